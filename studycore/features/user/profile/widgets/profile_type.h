#pragma once
// The text styles of the profile pages and of the views they share (the emblem detail, the
// showcase boards), all in Poppins.

#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro::ProfileType {

// Big figures: weight 700, tight letter spacing, line height 1.
inline LabelStyle display(double size, Color colour = palette::kWhite) {
  LabelStyle s;
  s.size = size;
  s.weight = 700;
  s.colour = colour;
  s.letterSpacing = -0.035 * size;
  s.lineHeight = 1.0;
  return s;
}

inline LabelStyle title(double size, Color colour = palette::kWhite) {
  LabelStyle s;
  s.size = size;
  s.weight = 700;
  s.colour = colour;
  s.letterSpacing = -0.2;
  s.lineHeight = 1.25;
  return s;
}

inline LabelStyle body(double size, Color colour = palette::kSecondaryText) {
  LabelStyle s;
  s.size = size;
  s.colour = colour;
  s.lineHeight = 1.45;
  return s;
}

inline LabelStyle caption(Color colour = palette::kTertiaryText, double size = 12) {
  LabelStyle s;
  s.size = size;
  s.weight = 500;
  s.colour = colour;
  s.lineHeight = 1.3;
  return s;
}

// A section's small upper-case line above its title.
inline LabelStyle eyebrow(Color colour) {
  LabelStyle s;
  s.size = 11;
  s.weight = 700;
  s.colour = colour;
  s.letterSpacing = 1.4;
  s.lineHeight = 1.2;
  return s;
}

}  // namespace pexaro::ProfileType
