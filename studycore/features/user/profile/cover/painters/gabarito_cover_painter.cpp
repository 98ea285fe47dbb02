#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

void GabaritoCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  const CoverPalette& pal = spec.palette;
  const double e = CoverKit::ease(spec.progress);
  const double b = std::max(0.055 * h, 4.0);
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, -0.16);
  cairo_translate(cr, -w / 2, -h / 2);
  canvas::SeededRandom rng(41);
  const double empty = std::max(0.008 * h, 0.9);
  int u = 0;
  for (double x0 = 0.3 * w; x0 < 1.1 * w; x0 += 16.8 * b, ++u) {
    cairo_new_path(cr);
    canvas::roundedRect(cr, x0 - 1.4 * b, -0.2 * h, 14.8 * b, 1.4 * h, b);
    canvas::setColour(cr, pal.light.withOpacity(0.06 * e));
    cairo_fill(cr);
    int r = 0;
    for (double y = -0.1 * h; y < 1.15 * h; y += 2.6 * b, ++r) {
      const unsigned marked = rng.nextInt(5);
      // One row per 1/40 of the intro, each column 9/40 after the one before.
      const double at = std::clamp((9.0 * u + r) / 40, 0.0, 0.92);
      for (unsigned o = 0; o < 5; ++o) {
        const CoverPoint c{x0 + 2.7 * b * o, y};
        if (o == marked && e > at) {
          CoverKit::glow(cr, c, pal.main, 3 * b, 0.55);
          cairo_new_path(cr);
          cairo_arc(cr, c.x, c.y, b, 0, 6.283185307179586);
          fillWith(cr, radial(c.x - 0.3 * b, c.y - 0.3 * b, b,
                              {{0, pal.pale}, {1, o % 2 ? pal.complementary : pal.main}}));
        } else {
          ring(cr, c, b, empty, pal.light.withOpacity(0.3 * e));
        }
      }
    }
  }
  cairo_restore(cr);
  const double s = CoverKit::stage(e, 0.75, 0.25);
  if (s <= 0) return;
  const CoverPoint c{0.88 * w, 0.42 * h};
  const double r = std::min(0.3 * h, 0.08 * w) * (0.8 + 0.2 * s);
  CoverKit::glow(cr, c, pal.complementary, 2.4 * r, 0.6 * s);
  disc(cr, c, r, pal.deep.withOpacity(0.85 * s));
  ring(cr, c, r, std::max(0.12 * r, 2.0), pal.pale.withOpacity(s));
  cairo_new_path(cr);
  cairo_move_to(cr, c.x - 0.45 * r, c.y + 0.02 * r);
  cairo_line_to(cr, c.x - 0.12 * r, c.y + 0.34 * r);
  cairo_line_to(cr, c.x + 0.48 * r, c.y - 0.32 * r);
  cairo_set_line_width(cr, std::max(0.18 * r, 2.5));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  canvas::setColour(cr, pal.pale.withOpacity(s));
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

}  // namespace pexaro
