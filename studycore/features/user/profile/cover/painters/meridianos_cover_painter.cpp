/*
 * Paints a globe rising from the bottom edge, with a lit rim and a satellite on an orbit, over a
 * star field. The parts that stand still are gathered in one function that can be kept as a layer;
 * the meridians turn with progress and are drawn afresh over it. The globe's centre g and radius r
 * place everything but the stars, so changing either moves the whole group.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

void MeridianosCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  CoverKit::stars(cr, w, h, pal.pale, 17, e, 1.6);
  // With h = 100, a width of 400 gives r = 144 and a width of 200 gives 105. As r stays within
  // 1.05 h and 1.6 h, the globe's top, h - 0.58 r, is always inside the cover.
  const double r = std::max(1.05 * h, std::min(0.36 * w, 1.6 * h));
  // Below the bottom edge: only the upper part of the globe shows.
  const CoverPoint g{0.78 * w, h + 0.42 * r};
  // The globe's glows, body, land and parallels keep their place and only fade in: painted once
  // per look and size, blitted at the intro's alpha.
  const double grid = std::max(0.007 * h, 0.8);
  auto globe = [&](cairo_t* c, double fade) {
    CoverKit::glow(c, g, pal.complementary, 1.25 * r, 0.5 * fade);
    CoverKit::glow(c, g, pal.light, 1.08 * r, 0.35 * fade);
    CoverKit::sphere(c, g, pal.main, pal.deep, r, fade);
    // The glows above may spread past the globe; from here the clip cuts land and parallels at its
    // edge.
    cairo_save(c);
    cairo_new_path(c);
    cairo_arc(c, g.x, g.y, r, 0, 2 * std::numbers::pi);
    cairo_clip(c);
    canvas::SeededRandom land(4);
    for (int i = 0; i < 9; ++i) {
      const double u1 = land.nextDouble(), u2 = land.nextDouble(), u3 = land.nextDouble();
      // Land is spread around straight up, the side of the globe that shows.
      const double phi = (u1 - 0.5) * 1.6 - std::numbers::pi / 2, rho = (0.25 + 0.6 * u2) * r;
      CoverKit::glow(c, {g.x + rho * std::cos(phi), g.y + rho * std::sin(phi)}, pal.complementary,
                     (0.12 + 0.16 * u3) * r, 0.55 * fade);
    }
    cairo_set_line_width(c, grid);
    for (int i = -4; i <= 4; ++i) {
      const double phi = i / 5.0 * std::numbers::pi / 2;
      cairo_new_path(c);
      oval(c, {g.x, g.y - 0.98 * r * std::sin(phi)}, 2 * r * std::cos(phi),
           0.36 * r * std::cos(phi));
      canvas::setColour(c, pal.pale.withOpacity(0.2 * fade));
      cairo_stroke(c);
    }
    cairo_restore(c);
  };
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  if (wholePixelOffset(cr) && iw == w && ih == h)
    keptLayer(cr, "globe|" + input.accent.hexRgb(), iw, ih, e, [&](cairo_t* c) { globe(c, 1); });
  else
    globe(cr, e);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, g.x, g.y, r, 0, 2 * std::numbers::pi);
  cairo_clip(cr);
  cairo_set_line_width(cr, grid);
  for (int i = 0; i < 8; ++i) {
    // The globe turns 0.9 rad during the intro.
    const double m = std::fabs(std::cos(i / 8.0 * std::numbers::pi + (1 - e) * 0.9)) * r;
    cairo_new_path(cr);
    oval(cr, g, 2 * m, 2 * r);
    canvas::setColour(cr, pal.pale.withOpacity(0.22 * e));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  ovalArc(cr, g, 2 * r - 2, 2 * r - 2, 1.05 * std::numbers::pi, 0.6 * std::numbers::pi);
  cairo_set_line_width(cr, std::max(0.02 * h, 1.5));
  blurredStroke(cr, 2, pal.pale.withOpacity(0.65 * e));
  cairo_new_path(cr);
  oval(cr, g, 2.6 * r, 1.55 * r);
  cairo_set_line_width(cr, 1.0);
  canvas::setColour(cr, pal.light.withOpacity(0.28 * e));
  cairo_stroke(cr);
  const double v = 1.22 * std::numbers::pi + (1 - e) * 0.5;
  // 1.3 r and 0.775 r are half the orbit's width and height above, which keeps the satellite on
  // the line while it slides the last 0.5 rad. Change both together.
  const CoverPoint s{g.x + 1.3 * r * std::cos(v), g.y + 0.775 * r * std::sin(v)};
  const double u = std::max(0.022 * h, 2.0);
  CoverKit::glow(cr, s, pal.light, 6 * u, 0.6 * e);
  cairo_new_path(cr);
  cairo_rectangle(cr, s.x - 0.8 * u, s.y - 0.8 * u, 1.6 * u, 1.6 * u);
  canvas::setColour(cr, pal.pale.withOpacity(e));
  cairo_fill(cr);
  cairo_new_path(cr);
  // Panels 2 u wide, centred 2.2 u from the middle, leave a gap of 0.4 u to the body on each side.
  cairo_rectangle(cr, s.x - 2.2 * u - u, s.y - 0.5 * u, 2 * u, u);
  cairo_rectangle(cr, s.x + 2.2 * u - u, s.y - 0.5 * u, 2 * u, u);
  canvas::setColour(cr, pal.light.withOpacity(0.9 * e));
  cairo_fill(cr);
}

}  // namespace pexaro
