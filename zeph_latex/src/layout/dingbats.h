#pragma once
// Check marks, crosses and arrows drawn from polygons for the code points the math font lacks.

#include <cstdint>

#include "zeph_latex/layout/path_command.h"

namespace zeph::latex {

// An outline in em of the font size, y downward, filled with the non-zero rule.
struct DrawnSymbol {
  double width = 0, height = 0, depth = 0;
  PathCommands commands;
};

bool isDrawnSymbol(std::uint32_t cp);
// The cached symbol (the same object on every call), or null outside the drawable set.
const DrawnSymbol* drawnSymbol(std::uint32_t cp);

}  // namespace zeph::latex
