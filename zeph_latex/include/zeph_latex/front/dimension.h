#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zeph::latex {

enum class LengthUnit { pt, mm, cm, inch, bp, pc, dd, cc, nd, nc, sp, px, em, ex, mu };

// Size in TeX points; NaN for em, ex and mu (relative to the current font).
double points(LengthUnit unit);
// "pt", "in", ...
std::string_view writtenName(LengthUnit unit);
// "LengthUnit.inch"
std::string toString(LengthUnit unit);
// The unit written exactly as `name` (case-sensitive), or none.
std::optional<LengthUnit> parseLengthUnit(std::u16string_view name);

// A length as written: a number and a TeX unit.
struct Dimension {
  double value = 0;
  LengthUnit unit = LengthUnit::pt;

  constexpr Dimension() = default;
  constexpr Dimension(double v, LengthUnit u) : value(v), unit(u) {}

  constexpr Dimension operator-() const { return Dimension(-value, unit); }
  // Floating-point comparison: 0 equals -0 and NaN equals nothing.
  constexpr bool operator==(const Dimension& o) const { return value == o.value && unit == o.unit; }

  // "2.5em", "3pt", "-1in"; infinite or NaN values print TeX's largest dimension.
  std::string toString() const;
};

// "2.5em", "-3,5 mm" (spaces around the parts allowed); none when the text is no length.
std::optional<Dimension> parseDimension(std::u16string_view text);

}  // namespace zeph::latex

template <>
struct std::hash<zeph::latex::Dimension> {
  std::size_t operator()(const zeph::latex::Dimension& d) const noexcept {
    const double v = d.value == 0 ? 0.0 : d.value;  // 0 and -0 are equal
    return std::hash<double>()(v) * 31 + static_cast<std::size_t>(d.unit);
  }
};
