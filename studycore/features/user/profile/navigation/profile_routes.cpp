/*
 * Decides whether a username means the signed-in user, and sends a tapped name either to the own
 * tab or to a public profile pushed on the router.
 */
#include "features/user/profile/navigation/profile_routes.h"

#include "core/net/url.h"
#include "core/router/router.h"
#include "core/user/user_profile_service.h"
#include "features/user/profile/services/profile_showcase_service.h"

namespace pexaro {

std::string ProfileRoutes::of(const std::string& username) {
  return "/profile/" + percentEncode(username);
}

bool ProfileRoutes::isMe(const std::string& username) {
  if (username == "_") return true;
  auto profile = UserProfileService::instance().currentProfile();
  if (!profile || profile->username.empty()) return false;
  // Both names pass through the same normalisation, so how either one was typed does not decide
  // the match.
  return ProfileShowcaseService::normalise(profile->username) ==
         ProfileShowcaseService::normalise(username);
}

void ProfileRoutes::open(Router& router, const std::string& username) {
  if (username.empty()) return;
  if (isMe(username)) {
    router.go("/eu");
    return;
  }
  (void)router.push(of(username));
}

}  // namespace pexaro
