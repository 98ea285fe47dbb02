/*
 * Paints five ages as silhouettes from left to right, with a rising sun behind them, a strip of
 * ground, lit windows and a timeline across the top. The lambda for an age only adds to the
 * current path, so the caller has to clear the path first and then fill and stroke it. The
 * skyscrapers are built a second time, unpainted, to test where windows may go. Progress moves the
 * sun and the timeline and fades the lights in, while the buildings keep their shape.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

namespace tempo_cover {

using namespace cover_draw;

// Takes two opposite corners, not a width and a height, and only adds to the path.
void rect(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

}  // namespace tempo_cover

void TempoCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  using namespace tempo_cover;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  const double ground = 0.84 * h, q = 0.1 * h;
  // The sun rises from 0.72 h to 0.52 h.
  const CoverPoint sun{0.6 * w, ground - (0.12 + 0.2 * e) * h};
  CoverKit::glow(cr, sun, pal.complementary, 1.3 * h, 0.45 * e);
  CoverKit::glow(cr, sun, pal.light, 0.5 * h, 0.55 * e);
  disc(cr, sun, 0.2 * h, pal.pale.withOpacity(0.85 * e));
  CoverKit::stars(cr, w, 0.5 * h, pal.pale, 9, 0.7 * e, 0.9);

  auto pyramids = [&] {
    // Neighbouring pyramids may overlap: at 400 by 100 the first ends at x = 54 and the second
    // starts at 12. The outline then runs back along the ground, and Cairo's default winding rule
    // fills the shared area instead of leaving a hole.
    const double pts[][2] = {{0, ground},
                             {0.06 * w - 3 * q, ground},
                             {0.06 * w, ground - 3.4 * q},
                             {0.06 * w + 3 * q, ground},
                             {0.13 * w - 4 * q, ground},
                             {0.13 * w, ground - 4.8 * q},
                             {0.13 * w + 4 * q, ground},
                             {0.2 * w - 2.5 * q, ground},
                             {0.2 * w, ground - 2.6 * q},
                             {0.2 * w + 2.5 * q, ground},
                             {0.24 * w, ground},
                             {0.24 * w, h},
                             {0, h}};
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    for (size_t i = 1; i < std::size(pts); ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
    cairo_close_path(cr);
  };
  auto temple = [&] {
    cairo_move_to(cr, 0.27 * w - 0.4 * q, ground - 3.2 * q);
    cairo_line_to(cr, 0.335 * w, ground - 4.5 * q);
    cairo_line_to(cr, 0.4 * w + 0.4 * q, ground - 3.2 * q);
    cairo_close_path(cr);
    for (int i = 0; i < 6; ++i) {
      // Six columns 0.026 w apart: the last one stands at 0.27 w + 5 * 0.026 w = 0.4 w, just
      // inside the right end of the roof.
      const double x = 0.27 * w + i * 0.026 * w;
      rect(cr, x - 0.28 * q, ground - 3.2 * q, x + 0.28 * q, ground);
    }
    rect(cr, 0.27 * w - 0.6 * q, ground - 0.3 * q, 0.4 * w + 0.6 * q, h);
  };
  auto castle = [&] {
    auto tower = [&](double x, double width, double height) {
      rect(cr, x - width / 2, ground - height, x + width / 2, h);
      const double d = width / 5;
      // The top is cut into fifths, and the steps 0, 2 and 4 raise a block on the first, third and
      // fifth, leaving two gaps.
      for (int m = 0; m <= 4; m += 2)
        rect(cr, x - width / 2 + m * d, ground - height - d, x - width / 2 + (m + 1) * d,
             ground - height);
    };
    tower(0.46 * w, 1.6 * q, 4.6 * q);
    rect(cr, 0.46 * w, ground - 2.6 * q, 0.56 * w, h);
    tower(0.56 * w, 1.6 * q, 3.8 * q);
    tower(0.51 * w, 1.2 * q, 6 * q);
  };
  auto factory = [&] {
    const double a = 0.62 * w, t = 0.03 * w;
    cairo_move_to(cr, a, h);
    cairo_line_to(cr, a, ground - 1.6 * q);
    // A saw-tooth roof: a slope up over one width t, then a straight drop back to the wall's
    // height.
    for (int k = 1; k <= 4; ++k) {
      cairo_line_to(cr, a + k * t, ground - 2.8 * q);
      cairo_line_to(cr, a + k * t, ground - 1.6 * q);
    }
    cairo_line_to(cr, a + 4 * t, h);
    cairo_close_path(cr);
    rect(cr, a + 0.5 * t, ground - 5.4 * q, a + 0.9 * t, ground);
    rect(cr, a + 2.2 * t, ground - 4.4 * q, a + 2.6 * t, ground);
  };
  auto skyscrapers = [&] {
    // The generator is local with a fixed seed, so a second call builds the same towers. The
    // window test below depends on that.
    canvas::SeededRandom rng(6);
    for (double x = 0.77 * w; x < w;) {
      const double bw = (1.2 + 1.6 * rng.nextDouble()) * q;
      const double bh = (3 + 5.5 * rng.nextDouble()) * q;
      rect(cr, x, ground - bh, x + bw, h);
      x += bw + 0.25 * q;
    }
  };
  auto groundFill = [&] { return linear(w / 2, 0, w / 2, h, {{0, pal.mid}, {1, pal.deep}}); };
  const std::function<void()> ages[] = {pyramids, temple, castle, factory, skyscrapers};
  const double outline = std::max(0.008 * h, 0.8);
  for (const auto& age : ages) {
    cairo_new_path(cr);
    age();
    cairo_set_source(cr, groundFill());
    // cairo_set_source takes its own reference, so the one from groundFill is released here; the
    // context keeps the pattern alive for the fill.
    cairo_pattern_destroy(cairo_get_source(cr));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, outline);
    canvas::setColour(cr, pal.light.withOpacity(0.3 * e));
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  // Painted after the ages, so it covers the foot of their outlines below ground level.
  rect(cr, 0, ground, w, h);
  fillWith(cr, groundFill());
  // Lit windows only where a try falls inside a building.
  cairo_new_path(cr);
  skyscrapers();
  canvas::SeededRandom windows(2);
  // Hits are collected first because adding a window's rectangle right away would change the path
  // that the next try is tested against.
  std::vector<CoverPoint> lit;
  for (int i = 0; i < 40; ++i) {
    const double x = (0.78 + 0.22 * windows.nextDouble()) * w;
    const double y = ground - (0.6 + 5 * windows.nextDouble()) * q;
    if (canvas::pathContains(cr, x, y)) lit.push_back({x, y});
  }
  cairo_new_path(cr);
  for (const CoverPoint& p : lit) cairo_rectangle(cr, p.x, p.y, 0.22 * q, 0.3 * q);
  canvas::setColour(cr, pal.light.withOpacity(0.75 * e));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0.18 * h);
  cairo_line_to(cr, e * w, 0.18 * h);
  cairo_set_line_width(cr, std::max(0.012 * h, 1.2));
  strokeWith(cr,
             linear(0, h / 2, w, h / 2, {{0, pal.complementary}, {0.5, pal.pale}, {1, pal.main}}));
  const double r = std::max(0.03 * h, 2.5);
  // The positions must stay in ascending order, as the loop ends at the first one the line has not
  // reached. At e = 0.5 the marks at 0.13 w and 0.335 w show.
  for (double x : {0.13 * w, 0.335 * w, 0.51 * w, 0.68 * w, 0.88 * w}) {
    if (x > e * w) break;
    line(cr, {x, 0.18 * h}, {x, 0.18 * h + q}, 1.0, pal.light.withOpacity(0.45));
    CoverKit::glow(cr, {x, 0.18 * h}, pal.light, 5 * r, 0.55);
    disc(cr, {x, 0.18 * h}, r, pal.pale);
  }
}

}  // namespace pexaro
