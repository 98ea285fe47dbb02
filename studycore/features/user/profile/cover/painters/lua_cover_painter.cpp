/*
 * Paints nine moon phases on an arch, from new through full and back to new, over a star field.
 * Each moon is a dark disc, then its lit part from litPath, then a thin rim; the full one in the
 * middle is larger and adds glows and craters. Moons fade in from left to right.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

namespace lua_cover {

using namespace cover_draw;

// The lit part of a moon at phase p (0 and 1 new, 0.5 full); false for a new moon.
bool litPath(cairo_t* cr, CoverPoint m, double r, double p) {
  if (p <= 0.02 || p >= 0.98) return false;
  const bool waxing = p < 0.5;
  const double f = waxing ? 2 * p : 2 * (1 - p);
  // The half width of the terminator's ellipse as a share of r. At p = 0.125 a quarter is lit and
  // c = 0.5; at p = 0.25 it is 0.
  const double c = std::fabs(1 - 2 * f);
  cairo_new_path(cr);
  cairo_move_to(cr, m.x, m.y - r);
  if (waxing)
    cairo_arc(cr, m.x, m.y, r, -std::numbers::pi / 2, std::numbers::pi / 2);
  else
    cairo_arc_negative(cr, m.x, m.y, r, -std::numbers::pi / 2, -3 * std::numbers::pi / 2);
  // The terminator back to the top; at a quarter it is the straight diameter.
  const bool back = (waxing && f <= 0.5) || (!waxing && f > 0.5);
  if (c * r < 1e-6)
    cairo_line_to(cr, m.x, m.y - r);
  else
    ovalArc(cr, m, 2 * c * r, 2 * r, std::numbers::pi / 2,
            back ? -std::numbers::pi : std::numbers::pi);
  cairo_close_path(cr);
  return true;
}

}  // namespace lua_cover

void LuaCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  using namespace lua_cover;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  CoverKit::stars(cr, w, h, pal.pale, 3, e, 1.8);
  const double a = std::min(0.13 * h, 0.032 * w);
  for (int i = 0; i <= 8; ++i) {
    const double p = i / 8.0, s = std::sin(p * std::numbers::pi);
    const bool full = i == 4;
    const double r = full ? 1.9 * a : (1 + 0.25 * s) * a;
    // Moon i starts at 0.7 i / 9 and takes 0.3, so the last runs from about 0.62 to 0.92 and is
    // complete before the intro ends.
    const double k = std::clamp((e - 0.7 * i / 9) / 0.3, 0.0, 1.0);
    if (k <= 0) continue;
    const CoverPoint m{(0.3 + 0.66 * p) * w, (0.72 - 0.42 * s) * h};
    if (full) {
      CoverKit::glow(cr, m, pal.light, 5 * r, 0.5 * k);
      CoverKit::glow(cr, m, pal.pale, 2.2 * r, 0.35 * k);
    }
    disc(cr, m, r, pal.mid.withOpacity(0.9 * k));
    if (litPath(cr, m, r, p))
      fillWith(cr, radial(m.x - 0.3 * r, m.y - 0.4 * r, r,
                          {{0, pal.pale.withOpacity(k)}, {1, pal.light.withOpacity(k)}}));
    ring(cr, m, r, 1.0, pal.light.withOpacity(0.35 * k));
    if (full) {
      const Color crater = pal.light.withOpacity(0.55 * k);
      disc(cr, {m.x - 0.3 * r, m.y - 0.2 * r}, 0.18 * r, crater);
      disc(cr, {m.x + 0.35 * r, m.y + 0.25 * r}, 0.13 * r, crater);
      disc(cr, {m.x + 0.05 * r, m.y + 0.45 * r}, 0.09 * r, crater);
    }
  }
}

}  // namespace pexaro
