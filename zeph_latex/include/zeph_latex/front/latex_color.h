#pragma once

#include <cstdint>
#include <string>

namespace zeph::latex {

// A colour as 32-bit ARGB, alpha in the top byte.
struct LatexColor {
  std::uint32_t argb = 0xFF000000;

  constexpr LatexColor() = default;
  constexpr explicit LatexColor(std::uint32_t v) : argb(v) {}
  constexpr bool operator==(const LatexColor&) const = default;

  constexpr int alpha() const { return static_cast<int>(argb >> 24); }

  // "#rrggbb", with "aa" after it when alpha is not 255.
  std::string toString() const;
};

}  // namespace zeph::latex
