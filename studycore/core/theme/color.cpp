/*
 * Converts packed ARGB colours to and from hex text, CSS text and HSL. Fractions in 0..1 become
 * bytes through channel(), and pack() then puts four bytes into one word. Colours are immutable
 * values here: withOpacity, withAlpha and lerp return new ones.
 */
#include "core/theme/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pexaro {

namespace {

// Out-of-range fractions are clamped and the rest round to nearest: 0.14 * 255 = 35.7 gives 36.
int channel(double v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Masks each part to its low byte and does not clamp, so 256 would become 0. Callers must pass
// 0..255, which includes the r, g and b given to fromRgbo.
std::uint32_t pack(int a, int r, int g, int b) {
  return (static_cast<std::uint32_t>(a & 0xFF) << 24) |
         (static_cast<std::uint32_t>(r & 0xFF) << 16) |
         (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color Color::fromRgbo(int r, int g, int b, double opacity) {
  return Color(pack(channel(opacity), r, g, b));
}

std::optional<Color> Color::parseHex(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : text) {
    int d = hexDigit(c);
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  // Six digits leave the top byte at zero, which would mean fully transparent, so opaque alpha is
  // filled in.
  if (text.size() == 6) v |= 0xFF000000u;
  return Color(v);
}

Color Color::withOpacity(double opacity) const {
  return withAlpha(channel(opacity));
}

Color Color::withAlpha(int alpha) const {
  return Color((argb_ & 0x00FFFFFFu) |
               (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24));
}

Color Color::lerp(Color a, Color b, double t) {
  // Halfway from 0 to 255 is 127.5, which rounds to 128. The clamp keeps a t outside 0..1 from
  // wrapping in pack().
  auto mix = [t](int x, int y) {
    return static_cast<int>(std::lround(std::clamp(x + (y - x) * t, 0.0, 255.0)));
  };
  return Color(pack(mix(a.alpha(), b.alpha()), mix(a.red(), b.red()), mix(a.green(), b.green()),
                    mix(a.blue(), b.blue())));
}

std::string Color::hexRgb() const {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", red(), green(), blue());
  return buf;
}

std::string Color::css() const {
  if (alpha() == 255) return hexRgb();
  char buf[48];
  // Three decimals are plenty for 8-bit alpha and keep the C locale's point.
  int milli = static_cast<int>(std::lround(opacity() * 1000));
  // Alpha 128 is 0.50196, so milli is 502 and the text ends in "0.502".
  std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%d.%03d)", red(), green(), blue(), milli / 1000,
                milli % 1000);
  return buf;
}

HslColor HslColor::fromColor(Color c) {
  double r = c.redF(), g = c.greenF(), b = c.blueF();
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double delta = mx - mn;
  HslColor out;
  out.alpha = c.opacity();
  out.lightness = (mx + mn) / 2;
  // Greys keep hue and saturation 0; leaving here also avoids dividing by a zero delta below.
  if (delta == 0) return out;
  if (mx == r) {
    out.hue = 60 * std::fmod((g - b) / delta, 6.0);
  } else if (mx == g) {
    out.hue = 60 * ((b - r) / delta + 2);
  } else {
    out.hue = 60 * ((r - g) / delta + 4);
  }
  // fmod keeps the sign, so a red with more blue than green comes out negative: r=1, g=0, b=0.5
  // gives -30, stored as 330.
  if (out.hue < 0) out.hue += 360;
  out.saturation = delta / (1 - std::fabs(2 * out.lightness - 1));
  out.saturation = std::clamp(out.saturation, 0.0, 1.0);
  return out;
}

Color HslColor::toColor() const {
  double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
  // Sector number of the hue circle: 360 wraps to 0, and 270 gives 4.5, so blue gets the full
  // chroma and red half of it.
  double h = std::fmod(hue, 360.0) / 60.0;
  double x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (h < 1) {
    r = chroma, g = x;
  } else if (h < 2) {
    r = x, g = chroma;
  } else if (h < 3) {
    g = chroma, b = x;
  } else if (h < 4) {
    g = x, b = chroma;
  } else if (h < 5) {
    r = x, b = chroma;
  } else {
    r = chroma, b = x;
  }
  // Shifts all three channels so that the midpoint of the largest and smallest equals the
  // lightness.
  double m = lightness - chroma / 2;
  return Color(pack(channel(alpha), channel(r + m), channel(g + m), channel(b + m)));
}

}  // namespace pexaro
