/*
 * Paints a ringed planet over a star field, with three orbit lines around it and a moon on each.
 * The planet is drawn between the two halves of its ring, so it hides the far half while the near
 * half crosses in front. Ring, orbits and moons share one tilt and have to keep to it together.
 * The eased progress drives the opacities, the sweep of the ring and the travel of the moons.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

namespace orbitas_cover {

using namespace cover_draw;

constexpr double kTilt = -0.22;

// Half of the ring: the far half grows over the top from the left end, the near half under the
// planet from the right end.
void ring(cairo_t* cr, CoverPoint p, const CoverPalette& pal, bool behind, double r, double e) {
  const double sweep = e * std::numbers::pi;
  if (sweep <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, p.x, p.y);
  cairo_rotate(cr, kTilt);
  const double w = 3.3 * r, h = 0.78 * r;
  cairo_new_path(cr);
  ovalArc(cr, {0, 0}, w, h, behind ? std::numbers::pi : 0, sweep);
  cairo_set_line_width(cr, 0.16 * r);
  strokeWith(cr, linear(-w / 2, 0, w / 2, 0,
                        {{0, pal.complementary.withOpacity(0.75 * e)},
                         {0.5, pal.pale.withOpacity(0.85 * e)},
                         {1, pal.main.withOpacity(0.7 * e)}}));
  if (!behind) {
    cairo_new_path(cr);
    ovalArc(cr, {0, 0}, w - 0.28 * r, h - 0.28 * r, 0, sweep);
    cairo_set_line_width(cr, 0.04 * r);
    canvas::setColour(cr, pal.pale.withOpacity(0.35 * e));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

}  // namespace orbitas_cover

namespace cover_geometry {
Circle planet(double w, double h) {
  using namespace cover_draw;
  using namespace orbitas_cover;
  // At 400 by 100 the height decides: r = min(62, 88) = 62. The centre is then at (334.9, 58), so
  // the planet stops just short of the right edge and runs past the bottom one.
  const double r = std::min(0.62 * h, 0.22 * w);
  return {w - 1.05 * r, 0.58 * h, r};
}
}  // namespace cover_geometry

void OrbitasCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  using namespace orbitas_cover;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  CoverKit::stars(cr, w, h, pal.pale, 11, e);
  const auto planet = cover_geometry::planet(w, h);
  const double r = planet.r;
  const CoverPoint p{planet.x, planet.y};
  for (int i = 0; i < 3; ++i) {
    const double a = (1.9 + 0.75 * i) * r;
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_rotate(cr, kTilt);
    cairo_new_path(cr);
    oval(cr, {0, 0}, 2 * a, 0.6 * a);
    // The current path is not part of Cairo's saved state, so the tilted oval outlives the restore
    // and is stroked below.
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.0);
    canvas::setColour(cr, pal.light.withOpacity((0.22 - 0.05 * i) * e));
    cairo_stroke(cr);
  }
  CoverKit::glow(cr, p, pal.main, 2.3 * r, 0.45 * e);
  ring(cr, p, pal, true, r, e);
  CoverKit::sphere(cr, p, pal.light, pal.deep, r, e, pal.pale);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, p.x, p.y, r, 0, 2 * std::numbers::pi);
  // The bands are straight lines as wide as the planet; the clip trims their ends to its round
  // edge.
  cairo_clip(cr);
  for (int j = 0; j < 5; ++j) {
    const double y = p.y - 0.6 * r + 0.32 * r * j;
    const bool even = j % 2 == 0;
    line(cr, {p.x - r, y - 0.12 * r}, {p.x + r, y + 0.12 * r}, (even ? 0.08 : 0.13) * r,
         (even ? pal.complementary : pal.pale).withOpacity(0.16 * e));
  }
  cairo_restore(cr);
  ring(cr, p, pal, false, r, e);
  struct Moon {
    int orbit;
    double start, size;
  };
  for (const Moon& moon : {Moon{0, 2.2, 0.1}, Moon{1, 3.9, 0.075}, Moon{2, 0.9, 0.06}}) {
    const double a = (1.9 + 0.75 * moon.orbit) * r;
    // A moon starts 1.6 radians before its resting angle and arrives at e = 1: the first one goes
    // from 0.6 to 2.2.
    const double t = moon.start - (1 - e) * 1.6;
    const double ox = a * std::cos(t), oy = 0.3 * a * std::sin(t);
    // The same rotation that cairo_rotate gives the orbit lines, worked out by hand; with another
    // angle the moons would leave their lines.
    const CoverPoint at{p.x + ox * std::cos(kTilt) - oy * std::sin(kTilt),
                        p.y + ox * std::sin(kTilt) + oy * std::cos(kTilt)};
    const double m = std::max(moon.size * h, 2.5);
    CoverKit::glow(cr, at, pal.complementary, 3.5 * m, 0.4 * e);
    CoverKit::sphere(cr, at, pal.pale, pal.mid, m, e);
  }
}

}  // namespace pexaro
