#pragma once
// Where a user's profile opens: the own profile is the "Eu" tab, anyone else's public profile
// is pushed over the current page.

#include <optional>
#include <string>
#include <string_view>

namespace pexaro {

class Router;

namespace ProfileRoutes {

// "/profile/" + the username, percent-encoded so that no name can reach another route.
std::string of(std::string_view username);

// "_" or the signed-in user's username, ignoring letter case.
bool isMe(std::string_view username);

// The location a tap on `username` leads to, and whether it replaces the stack ("/eu") or is
// pushed; none for an empty username.
struct Target {
  std::string location;
  bool replace = false;
};
std::optional<Target> targetFor(std::string_view username, const std::optional<std::string>& own);

// Nothing for an empty username or a location the app does not have; the signed-in user's own
// name goes to "/eu", any other is pushed.
void open(Router& router, std::string_view username, const std::optional<std::string>& own);
// As above with the in-memory profile's own username.
void open(Router& router, std::string_view username);
// Whether `open` would go anywhere.
bool canOpen(Router& router, std::string_view username, const std::optional<std::string>& own);

}  // namespace ProfileRoutes

}  // namespace pexaro
