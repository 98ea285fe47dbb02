/*
 * Clears the profile core's per-user state at sign-out; the departing id is passed on because the
 * streak service can no longer read it from an ended session.
 */
#include "core/user/profile_session.h"

#include "core/user/age_service.h"
#include "core/user/avatar_cache_service.h"
#include "core/user/streak_service.h"
#include "core/user/user_profile_service.h"

namespace pexaro {

Task<void> ProfileSession::onSignedOut(std::optional<std::string> departingUserId) {
  UserProfileService::instance().clearCache();
  co_await StreakService::instance().clearCache(departingUserId);
  AgeNotifier::instance().reset();
  AgeService::instance().resetForTesting();
  AvatarCacheService::instance().clearMemory();
}

}  // namespace pexaro
