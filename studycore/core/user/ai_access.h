#pragma once
// Whether the AI tutor is open to this account: never for the youngest age bracket, otherwise as
// the guardian's controls say (open without controls, closed while they are unknown).

namespace pexaro {

struct AiAccess {
  static bool allowed();
};

}  // namespace pexaro
