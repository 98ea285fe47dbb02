/*
 * Derives a cover's six tones from one accent by keeping or turning its hue and setting saturation
 * and lightness per tone.
 */
#include "features/user/profile/cover/cover_palette.h"

#include <algorithm>
#include <cmath>

namespace pexaro {

namespace {

Color hsl(double hue, double saturation, double lightness) {
  hue = std::fmod(hue, 360.0);
  // fmod keeps the sign, so a negative hue gets a turn added: accent hue 35 gives a complementary
  // of -3, which becomes 357.
  if (hue < 0) hue += 360;
  HslColor c;
  c.hue = hue;
  c.saturation = std::clamp(saturation, 0.0, 1.0);
  c.lightness = std::clamp(lightness, 0.0, 1.0);
  c.alpha = 1;
  return c.toColor();
}

}  // namespace

CoverPalette CoverPalette::of(Color accent) {
  const HslColor a = HslColor::fromColor(accent.withOpacity(1));
  const double h = a.hue, l = a.lightness;
  const double s = a.saturation < 0.25 ? 0.35 : a.saturation;
  CoverPalette p;
  p.deep = hsl(h, 0.8 * s, 0.12);
  p.mid = hsl(h, 0.9 * s, 0.30);
  p.main = hsl(h, s, std::max(l, 0.5));
  p.light = hsl(h, s, 0.74);
  // Yellows and greens turn back towards orange; every other hue turns forward.
  p.complementary = hsl(h + (h >= 35 && h <= 150 ? -38 : 40), s, 0.60);
  p.pale = hsl(h, 0.6 * s, 0.93);
  return p;
}

}  // namespace pexaro
