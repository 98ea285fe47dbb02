/*
 * Paints graph paper with a rising curve, the tinted area below it and a marker on each peak. One
 * height function, curveY, feeds the area, the glow, the line and the peak search, so they agree
 * at any size. Progress is the share of the width the curve has covered; the paper only fades.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

void MalhaCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  // With h = 60 the floor of 9 applies: rows lie at 60, 51 and so on to 6, which leaves a partial
  // row on top.
  const double a = std::max(h / 9, 9.0);
  auto grid = [&](cairo_t* c, double fade) {
    const Color minor = pal.light.withOpacity(0.1 * fade),
                major = pal.light.withOpacity(0.22 * fade);
    int i = 0;
    for (double x = 0; x <= w; x += a, ++i)
      line(c, {x, 0}, {x, h}, i % 5 == 0 ? 1.1 : 0.7, i % 5 == 0 ? major : minor);
    // Anchored at the bottom edge: the top row is partial when h is not a multiple of the pitch.
    int j = 0;
    for (double y = h; y >= 0; y -= a, ++j)
      line(c, {0, y}, {w, y}, j % 5 == 0 ? 1.1 : 0.7, j % 5 == 0 ? major : minor);
  };
  // The paper keeps its place and only fades in: painted once per look and size, blitted at the
  // intro's alpha.
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  if (wholePixelOffset(cr) && iw == w && ih == h)
    keptLayer(cr, "malha|" + input.accent.hexRgb(), iw, ih, e, [&](cairo_t* c) { grid(c, 1); });
  else
    grid(cr, e);
  const double base = 0.8 * h;
  auto curveY = [&](double u) {
    const double t = u * std::numbers::pi;
    // The last factor grows from 0.55 to 1, so the swings get taller towards the right.
    return base - (0.3 + 0.22 * std::sin(2.6 * t + 0.6) + 0.12 * std::sin(6.1 * t + 1.3)) * h *
                      (0.55 + 0.45 * u);
  };
  auto curve = [&](bool area) {
    cairo_new_path(cr);
    if (area) cairo_move_to(cr, 0, h);
    for (int k = 0; k <= 90; ++k) {
      // The 90 steps are spread over the visible part, so the tip lies exactly at e, not at the
      // nearest fixed sample.
      const double u = k / 90.0 * e;
      if (k == 0 && !area)
        cairo_move_to(cr, u * w, curveY(u));
      else
        cairo_line_to(cr, u * w, curveY(u));
    }
    if (area) {
      cairo_line_to(cr, e * w, h);
      cairo_close_path(cr);
    }
  };
  curve(true);
  fillWith(cr, linear(w / 2, 0, w / 2, h,
                      {{0, pal.main.withOpacity(0.42)}, {1, pal.complementary.withOpacity(0.1)}}));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  curve(false);
  cairo_set_line_width(cr, std::max(0.05 * h, 5.0));
  blurredStroke(cr, 6, pal.main.withOpacity(0.25));
  curve(false);
  cairo_set_line_width(cr, std::max(0.016 * h, 2.0));
  // The gradient spans the full width, not the drawn part, so colours stay in place as the curve
  // grows.
  strokeWith(cr,
             linear(0, h / 2, w, h / 2, {{0, pal.complementary}, {0.5, pal.light}, {1, pal.pale}}));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // A marker on every top the curve has passed.
  bool wasFalling = false;
  // Samples are fixed at 1/200 of the width, independent of e, so markers do not drift between
  // frames.
  for (int k = 1; k <= 200; ++k) {
    const double v = k / 200.0, prev = (k - 1) / 200.0;
    if (v > e) break;
    // y grows downwards, so a larger y means the curve is falling. The first step is left out
    // below because it has no earlier slope to compare with.
    const bool falling = curveY(v) > curveY(prev);
    if (falling && !wasFalling && k > 1) {
      const CoverPoint top{prev * w, curveY(prev)};
      CoverKit::glow(cr, top, pal.light, 0.16 * h, 0.6);
      disc(cr, top, std::max(0.025 * h, 2.5), pal.pale);
    }
    wasFalling = falling;
  }
  line(cr, {0, base}, {w, base}, 1.4, pal.pale.withOpacity(0.35 * e));
}

}  // namespace pexaro
