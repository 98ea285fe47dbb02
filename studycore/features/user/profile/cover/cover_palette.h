#pragma once
// What every cover painter receives: the six colours drawn from the profile's accent and the
// render input of one frame.

#include "core/theme/color.h"

namespace pexaro {

struct CoverPalette {
  Color deep;           // the darkest tone: backdrop end, sphere shadows, chip body
  Color mid;            // a dark tone: backdrop start, ground, moon discs
  Color main;           // the accent at full strength
  Color light;          // grid lines, outlines, glows
  Color complementary;  // a neighbouring hue for contrast
  Color pale;           // almost white, tinted by the accent

  // Greys (saturation under 0.25) are lifted to 0.35 so that black, white and grey accents still
  // give a coloured cover.
  static CoverPalette of(Color accent);
};

struct ProfileCoverSpec {
  Color accent;
  double progress = 1;  // raw intro progress 0..1, linear in time
  double avatarX = 0;   // the avatar's centre as a fraction of the width (repaint test only)
  CoverPalette palette;

  ProfileCoverSpec() : palette(CoverPalette::of(accent)) {}
  ProfileCoverSpec(Color accent, double progress, double avatarX)
      : accent(accent), progress(progress), avatarX(avatarX), palette(CoverPalette::of(accent)) {}

  // The palette follows from the accent, so it is not compared.
  bool sameAs(const ProfileCoverSpec& other) const {
    return accent == other.accent && progress == other.progress && avatarX == other.avatarX;
  }
};

}  // namespace pexaro
