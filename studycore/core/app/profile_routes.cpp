/*
 * Turns a username into a route and opens it: targetFor picks the location, canOpen checks that
 * the router resolves it without an error, and open navigates only after that check.
 */
#include "core/app/profile_routes.h"

#include "core/app/app_routes.h"
#include "core/net/url.h"
#include "core/router/router.h"
#include "core/user/user_profile_service.h"

namespace pexaro::ProfileRoutes {

std::string of(std::string_view username) {
  return "/profile/" + percentEncode(username);
}

bool isMe(std::string_view username) {
  // Stays empty when no profile is in memory.
  std::optional<std::string> own;
  if (auto profile = UserProfileService::instance().currentProfile()) own = profile->username;
  return isOwnUsername(username, own);
}

// With own "ana", the name "ana" gives {"/eu", true} and "rui" gives {"/profile/rui", false}.
std::optional<Target> targetFor(std::string_view username, const std::optional<std::string>& own) {
  if (username.empty()) return std::nullopt;
  if (isOwnUsername(username, own)) return Target{"/eu", true};
  return Target{of(username), false};
}

bool canOpen(Router& router, std::string_view username, const std::optional<std::string>& own) {
  auto target = targetFor(username, own);
  return target && router.resolve(target->location, {}).error.empty();
}

void open(Router& router, std::string_view username, const std::optional<std::string>& own) {
  if (!canOpen(router, username, own)) return;
  // Dereferenced below without a test, because canOpen has already ruled out an empty target for
  // the same arguments.
  auto target = targetFor(username, own);
  if (target->replace)
    router.go(target->location);
  else
    router.push(target->location);
}

void open(Router& router, std::string_view username) {
  std::optional<std::string> own;
  if (auto profile = UserProfileService::instance().currentProfile()) own = profile->username;
  open(router, username, own);
}

}  // namespace pexaro::ProfileRoutes
