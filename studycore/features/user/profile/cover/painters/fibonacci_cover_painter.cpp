/*
 * Paints a golden-rectangle tiling, the spiral through its squares and a sunflower head of seeds.
 * The tiling is built once on a unit grid and scaled to the cover on every paint; the same placed
 * squares give both the tinted tiles and the quarter arcs of the spiral. Progress fades the tiles,
 * lengthens the spiral and adds seeds from the centre outwards. The seed count comes from a
 * function shared with the tests, whose radius formula is repeated in paint, so the two must
 * change together.
 */
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

namespace fibonacci_cover {

using namespace cover_draw;

struct Box {
  double x0, y0, x1, y1;
};

// The eight squares 1, 1, 2, 3, 5, 8, 13, 21 on a unit grid, each laid against the bounds of
// those before it, turning right, up, left, down.
const std::array<Box, 8>& squares(Box& bounds) {
  // Filled by the initialiser of the list below, which runs once, on the first call; later calls
  // only copy it out.
  static Box finalBounds;
  static const std::array<Box, 8> list = [] {
    std::array<Box, 8> s{};
    s[0] = {0, 0, 1, 1};
    Box b = s[0];
    for (int i = 1; i < 8; ++i) {
      // A square laid left or right takes the height of the bounds, one laid above or below takes
      // their width. After squares 0 and 1 the bounds are 2 by 1, so square 2 has side 2 and sits
      // on top; after all eight they are 34 by 21.
      const double bw = b.x1 - b.x0, bh = b.y1 - b.y0;
      Box q{};
      switch (i % 4) {
        case 1:
          q = {b.x1, b.y0, b.x1 + bh, b.y0 + bh};
          break;
        case 2:
          q = {b.x0, b.y0 - bw, b.x0 + bw, b.y0};
          break;
        case 3:
          q = {b.x0 - bh, b.y0, b.x0, b.y0 + bh};
          break;
        default:
          q = {b.x0, b.y1, b.x0 + bw, b.y1 + bw};
          break;
      }
      s[i] = q;
      b = {std::min(b.x0, q.x0), std::min(b.y0, q.y0), std::max(b.x1, q.x1), std::max(b.y1, q.y1)};
    }
    finalBounds = b;
    return s;
  }();
  bounds = finalBounds;
  return list;
}

}  // namespace fibonacci_cover

namespace cover_geometry {
int sunflowerSeeds(double w, double h) {
  using namespace cover_draw;
  using namespace fibonacci_cover;
  const double rf = std::min(0.62 * h, 0.17 * w);
  // The count follows the area of the head: w = 600 and h = 100 give rf = 62 and 3844 / 18, so 214
  // seeds. From a radius of about 68 the cap of 260 holds.
  return std::min(static_cast<int>(std::round(rf * rf / 18)), 260);
}
}  // namespace cover_geometry

void FibonacciCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  using namespace fibonacci_cover;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  Box bounds{};
  const auto& unit = squares(bounds);
  // The tiling is 1.15 times the cover's height, so it runs past the top and bottom edges.
  const double k = 1.15 * h / (bounds.y1 - bounds.y0);
  const CoverPoint o{0.4 * w, 0.52 * h},
      mid{(bounds.x0 + bounds.x1) / 2, (bounds.y0 + bounds.y1) / 2};
  auto place = [&](const Box& b) {
    return Box{o.x + k * (b.x0 - mid.x), o.y + k * (b.y0 - mid.y), o.x + k * (b.x1 - mid.x),
               o.y + k * (b.y1 - mid.y)};
  };
  const double outline = std::max(0.009 * h, 1.0);
  for (int i = 0; i < 8; ++i) {
    const double t = i / 7.0;
    const Box p = place(unit[i]);
    cairo_new_path(cr);
    cairo_rectangle(cr, p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0);
    fillWith(
        cr,
        linear(
            p.x0, p.y0, p.x1, p.y1,
            {{0, Color::lerp(pal.pale, pal.main, t).withOpacity((0.42 - 0.3 * t) * e)},
             {1, Color::lerp(pal.complementary, pal.mid, t).withOpacity((0.3 - 0.22 * t) * e)}}));
    cairo_new_path(cr);
    cairo_rectangle(cr, p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0);
    cairo_set_line_width(cr, outline);
    canvas::setColour(cr, pal.light.withOpacity(0.5 * e));
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    const Box p = place(unit[i]);
    const double d = p.x1 - p.x0;
    // The pivot is the corner that makes each quarter arc start where the last one ended. Square 0
    // ends at (1, 1) on the unit grid, and square 1, turning about (1, 0), starts there. A
    // different turning order in squares() needs different pivots here.
    CoverPoint pivot;
    switch (i % 4) {
      case 0:
        pivot = {p.x1, p.y0};
        break;
      case 1:
        pivot = {p.x0, p.y0};
        break;
      case 2:
        pivot = {p.x0, p.y1};
        break;
      default:
        pivot = {p.x1, p.y1};
        break;
    }
    const double start = std::numbers::pi - i * std::numbers::pi / 2;
    cairo_arc_negative(cr, pivot.x, pivot.y, d, start, start - std::numbers::pi / 2);
  }
  // Measured while the whole spiral is still the current path; the visible part is then cut by
  // length, so the tip advances evenly with e.
  const canvas::PathMeasure spiral(cr);
  cairo_new_path(cr);
  spiral.appendSegment(cr, 0, e * spiral.length());
  cairo_set_line_width(cr, std::max(0.035 * h, 3.0));
  blurredStroke(cr, 4, pal.light.withOpacity(0.4));
  spiral.appendSegment(cr, 0, e * spiral.length());
  cairo_set_line_width(cr, std::max(0.016 * h, 1.6));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  canvas::setColour(cr, pal.pale);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  const CoverPoint f{0.84 * w, 0.5 * h};
  const double rf = std::min(0.62 * h, 0.17 * w);
  CoverKit::glow(cr, f, pal.main, 1.4 * rf, 0.45 * e);
  const int n = cover_geometry::sunflowerSeeds(w, h);
  const int m = static_cast<int>(std::round(e * n));
  const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
  for (int i = 0; i < m; ++i) {
    // Divided by the final count n, not by m, so a seed keeps its place while others are added.
    // The square root spreads the seeds evenly over the area, and with n = 0 the loop never runs.
    const double share = static_cast<double>(i) / n;
    const double dist = std::sqrt(share) * rf, angle = i * golden;
    disc(cr, {f.x + dist * std::cos(angle), f.y + dist * std::sin(angle)},
         std::max((0.028 + 0.03 * share) * rf, 1.0),
         Color::lerp(pal.pale, i % 2 ? pal.complementary : pal.main, share));
  }
}

}  // namespace pexaro
