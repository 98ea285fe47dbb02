#pragma once
// Colours of study groups as the backend sends them ("#RRGGBB" texts).

#include <string_view>

#include "core/theme/color.h"
#include "core/theme/palette.h"

namespace pexaro {

inline constexpr Color kDefaultCycleColor{palette::kBrandPurple};

// Every "#" removed and the rest trimmed: exactly six hexadecimal digits give that opaque
// colour; anything else gives the default cycle colour.
Color parseHexColor(std::string_view text);

}  // namespace pexaro
