#pragma once
// What the session guard calls around sign-in and sign-out for the profile core.

#include <optional>
#include <string>

#include "core/async/task.h"

namespace pexaro {

class ProfileSession {
 public:
  // Once the session is gone: forgets the profile in memory, the departing user's streak copy
  // and the age bracket, and the avatar configs held in memory.
  static Task<void> onSignedOut(std::optional<std::string> departingUserId);
};

}  // namespace pexaro
