#pragma once
// The rings drawn around a profile's avatar, one painter per frame style, on a Cairo context of
// size x size (no window needed: thumbnails and tests draw them alike), and the ring's geometry.

#include <cairo.h>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/user/league_skin.h"
#include "features/user/profile/models/avatar_frame.h"

namespace pexaro::frame_ring {

struct Geometry {
  double stroke = 5;      // w = clamp(0.06 x size, 5, 10)
  double avatar = 0;      // size - 2w - 10
  double badgeFont = 10;  // clamp(0.095 x size, 10, 14)
};
Geometry geometry(double size);

// The six ornate frames spin in once; the plain, league and level frames stand still.
bool spins(AvatarFrame frame);
// The badge's colour under the ring: the league's for `liga`, the accent otherwise.
Color badgeColour(AvatarFrame frame, Color accent, int64_t level);
// Dark text on a badge of this colour: (L + 0.05)^2 > 0.15 with L its relative luminance.
bool badgeTextDark(Color colour);

struct Input {
  AvatarFrame frame = AvatarFrame::aro;
  Color accent{palette::kBrandPurple};
  LeagueTier tier = LeagueTier::bronze;
  double progress = 0;  // through the level, for `liga`
};
// Paints the ring of `input.frame` (nothing for `nivel`, drawn by the level ring).
void paint(cairo_t* cr, double size, const Input& input);

}  // namespace pexaro::frame_ring
