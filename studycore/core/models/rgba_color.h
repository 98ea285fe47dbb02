#pragma once
// An sRGB colour with channels from 0 to 1, as records hold it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace pexaro {

struct RgbaColor {
  double r = 0, g = 0, b = 0, a = 1;

  static RgbaColor fromArgb(uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
            ((argb >> 24) & 0xFF) / 255.0};
  }
  // Each channel times 255, rounded to the nearest integer, alpha first.
  uint32_t toArgb() const {
    auto ch = [](double v) {
      long n = std::lround(std::clamp(v, 0.0, 1.0) * 255.0);
      return static_cast<uint32_t>(n);
    };
    return (ch(a) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
  }
  RgbaColor withOpacity(double opacity) const { return {r, g, b, opacity}; }
  // "#RRGGBB" in upper case; alpha is not written.
  std::string hexRgb() const {
    static const char* digits = "0123456789ABCDEF";
    uint32_t v = toArgb();
    std::string s = "#";
    for (int shift : {20, 16, 12, 8, 4, 0}) s.push_back(digits[(v >> shift) & 0xF]);
    return s;
  }
  bool operator==(const RgbaColor&) const = default;
};

}  // namespace pexaro
