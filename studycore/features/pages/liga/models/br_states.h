#pragma once
// The 27 Brazilian federative units (26 states and the Federal District) by their two-letter
// code, in the fixed order every state list and picker shows them.

#include <array>
#include <string>
#include <string_view>

namespace pexaro {

struct BrState {
  std::string_view code;
  std::string_view name;
};

extern const std::array<BrState, 27> brStates;

// The unit's name; a code that is not in the table (exact, upper case) comes back unchanged.
std::string brStateName(std::string_view code);

}  // namespace pexaro
