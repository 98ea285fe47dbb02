/*
 * Paints a tilted answer sheet whose bubbles fill in one after another, then an upright tick
 * badge. A list of marks, one per column and row, is drawn up first and steers both the empty
 * rings and the filled bubbles. The rings come from a kept layer with holes clipped out at the
 * marks, or are drawn one by one without the filled ones. The tilt is undone before the badge.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

void GabaritoCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  // The bubble radius, which also sets the column and row steps; its floor of 4 keeps both loops
  // below advancing.
  const double b = std::max(0.055 * h, 4.0);
  const double empty = std::max(0.008 * h, 0.9);
  auto tilt = [&](cairo_t* c) {
    cairo_translate(c, w / 2, h / 2);
    cairo_rotate(c, -0.16);
    cairo_translate(c, -w / 2, -h / 2);
  };
  // Columns of bubbles: x of each column's first bubble, y of each row.
  std::vector<double> columns, rows;
  for (double x0 = 0.3 * w; x0 < 1.1 * w; x0 += 16.8 * b) columns.push_back(x0);
  for (double y = -0.1 * h; y < 1.15 * h; y += 2.6 * b) rows.push_back(y);
  // Which bubble each row marks, and from when.
  struct Mark {
    CoverPoint at;
    unsigned option;
    bool shown;
  };
  std::vector<Mark> marks;
  canvas::SeededRandom rng(41);
  for (size_t u = 0; u < columns.size(); ++u)
    for (size_t r = 0; r < rows.size(); ++r) {
      // Drawn for every row, shown or not, so the chosen options do not change as the intro runs.
      const unsigned marked = rng.nextInt(5);
      // One row per 1/40 of the intro, each column 9/40 after the one before.
      const double at = std::clamp((9.0 * u + r) / 40, 0.0, 0.92);
      marks.push_back({{columns[u] + 2.7 * b * marked, rows[r]}, marked, e > at});
    }
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  // Tested before the tilt, since the layer is blitted through the untilted matrix saved below.
  const bool keep = wholePixelOffset(cr) && iw == w && ih == h;
  cairo_matrix_t upright;
  cairo_get_matrix(cr, &upright);
  cairo_save(cr);
  tilt(cr);
  for (const double x0 : columns) {
    cairo_new_path(cr);
    canvas::roundedRect(cr, x0 - 1.4 * b, -0.2 * h, 14.8 * b, 1.4 * h, b);
    canvas::setColour(cr, pal.light.withOpacity(0.06 * e));
    cairo_fill(cr);
  }
  // The empty bubbles keep their place and only fade in: every bubble is painted once per look
  // and size and blitted at the intro's alpha, cut out where a mark has filled one.
  auto bubbles = [&](cairo_t* c, double fade, bool all) {
    size_t k = 0;
    for (const double x0 : columns)
      for (const double y : rows) {
        // The loops must run in the order that filled marks, columns outside and rows inside,
        // because k only counts up.
        const Mark& m = marks[k++];
        for (unsigned o = 0; o < 5; ++o)
          if (all || !m.shown || o != m.option)
            ring(c, {x0 + 2.7 * b * o, y}, b, empty, pal.light.withOpacity(0.3 * fade));
      }
  };
  if (keep) {
    cairo_save(cr);
    cairo_new_path(cr);
    // Under the even-odd rule a circle inside the big rectangle counts as outside, which makes the
    // holes. The circles reach 1 past the ring's outer edge.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, -w, -h, 3 * w, 3 * h);
    for (const Mark& m : marks) {
      if (!m.shown) continue;
      cairo_new_sub_path(cr);
      cairo_arc(cr, m.at.x, m.at.y, b + empty / 2 + 1, 0, 6.283185307179586);
    }
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The clip stays where it was set, in tilted space. The layer holds its own tilt, so blitting
    // it through the tilted matrix would turn it twice.
    cairo_set_matrix(cr, &upright);
    keptLayer(cr, "gabarito|" + input.accent.hexRgb(), iw, ih, e, [&](cairo_t* c) {
      tilt(c);
      bubbles(c, 1, true);
    });
    cairo_restore(cr);
  } else {
    bubbles(cr, e, false);
  }
  for (const Mark& m : marks) {
    if (!m.shown) continue;
    CoverKit::glow(cr, m.at, pal.main, 3 * b, 0.55);
    cairo_new_path(cr);
    cairo_arc(cr, m.at.x, m.at.y, b, 0, 6.283185307179586);
    fillWith(cr, radial(m.at.x - 0.3 * b, m.at.y - 0.3 * b, b,
                        {{0, pal.pale}, {1, m.option % 2 ? pal.complementary : pal.main}}));
  }
  cairo_restore(cr);
  // The badge grows from 0.8 to full size as s goes from 0 to 1; its tick is given in fractions of
  // r and scales along.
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
