#include "core/app/profile_level_up.h"

#include "core/user/user_profile_service.h"

namespace pexaro {

std::optional<ProfileLevelUp> consumeProfileLevelUp() {
  auto info = UserProfileService::instance().consumeLevelUp();
  if (!info) return std::nullopt;
  return ProfileLevelUp{info->oldLevel, info->newLevel, info->newXp};
}

ChangeNotifier& profileNotifier() {
  return UserProfileService::instance();
}

Task<void> profileOnAppResumed() {
  return UserProfileService::instance().onAppResumed();
}

}  // namespace pexaro
