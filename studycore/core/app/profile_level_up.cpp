/*
 * Forwards three calls to the UserProfileService singleton, so that users of the header need not
 * include the service itself.
 */
#include "core/app/profile_level_up.h"

#include "core/user/user_profile_service.h"

namespace pexaro {

std::optional<LevelUpInfo> consumeProfileLevelUp() {
  return UserProfileService::instance().consumeLevelUp();
}

ChangeNotifier& profileNotifier() {
  return UserProfileService::instance();
}

Task<void> profileOnAppResumed() {
  return UserProfileService::instance().onAppResumed();
}

}  // namespace pexaro
