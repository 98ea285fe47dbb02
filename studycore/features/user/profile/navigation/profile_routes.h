#pragma once
// The one way to open a user's profile: the signed-in user's own name goes to the Me tab.

#include <string>

namespace pexaro {

class Router;

struct ProfileRoutes {
  // "/profile/" and the username, percent-encoded so that no name can reach another route.
  static std::string of(const std::string& username);
  // "_" or the signed-in user's username, ignoring letter case.
  static bool isMe(const std::string& username);
  // Goes to "/eu" for the own profile, else pushes the profile; an empty name does nothing.
  static void open(Router& router, const std::string& username);
};

}  // namespace pexaro
