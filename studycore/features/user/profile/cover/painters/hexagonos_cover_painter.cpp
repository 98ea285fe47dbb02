/*
 * Paints a honeycomb that fills in from the right and, later in the intro, a molecule of four
 * fused rings with a dot on each atom. Both are built from the same pointy hexagon and the cell
 * size s, the molecule's rings being 1.25 times as large. The atoms come from a function shared
 * with the tests, which uses the same ring centres as the painting, so the dots land on the ring
 * corners.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

namespace hexagonos_cover {

using namespace cover_draw;

// The width of a pointy hexagon of radius 1, and so the distance between neighbours in a row.
constexpr double kSqrt3 = 1.7320508075688772;

// A hexagon with a vertex at the top and the bottom.
void hex(cairo_t* cr, CoverPoint c, double r) {
  // Leaves the closed path current, so a caller can fill it with preserve and then stroke it.
  cairo_new_path(cr);
  for (int k = 0; k < 6; ++k) {
    const double phi = (30 + 60 * k) * std::numbers::pi / 180;
    const double x = c.x + r * std::cos(phi), y = c.y + r * std::sin(phi);
    if (k == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

struct Ring {
  int column, row;
};
constexpr Ring kRings[] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}};

CoverPoint ringCentre(double w, double h, double s, Ring ring) {
  const double big = 1.25 * s;
  // Odd rows move half a ring to the left, which lets {1, 1} sit in the notch between {0, 0} and
  // {1, 0} and share an edge with both.
  return {0.68 * w + ring.column * kSqrt3 * big - (ring.row % 2 ? kSqrt3 * big / 2 : 0),
          0.38 * h + ring.row * 1.5 * big};
}

double cellSize(double h) {
  return std::max(0.16 * h, 8.0);
}

}  // namespace hexagonos_cover

namespace cover_geometry {
std::vector<CoverPoint> moleculeAtoms(double w, double h) {
  using namespace cover_draw;
  using namespace hexagonos_cover;
  const double s = cellSize(h), big = 1.25 * s;
  std::vector<CoverPoint> atoms;
  for (const Ring& cell : kRings) {
    const CoverPoint c = ringCentre(w, h, s, cell);
    for (int k = 0; k < 6; ++k) {
      const double phi = (30 + 60 * k) * std::numbers::pi / 180;
      // Rounding makes a corner reached from two rings compare equal despite tiny differences. The
      // 24 corners come down to 17 when shared ones round alike; rings of radius 10 or more keep
      // distinct corners from merging.
      const CoverPoint v{std::round(c.x + big * std::cos(phi)),
                         std::round(c.y + big * std::sin(phi))};
      if (std::none_of(atoms.begin(), atoms.end(),
                       [&](const CoverPoint& a) { return a.x == v.x && a.y == v.y; }))
        atoms.push_back(v);
    }
  }
  return atoms;
}
}  // namespace cover_geometry

void HexagonosCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  using namespace hexagonos_cover;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  const double s = cellSize(h), step = kSqrt3 * s;
  canvas::SeededRandom rng(8);
  const double outline = std::max(0.008 * h, 0.8);
  int row = 0;
  for (double y = -s; y < h + s; y += 1.5 * s, ++row) {
    for (double x = -step + (row % 2 ? step / 2 : 0); x < w + step; x += step) {
      const double v = std::clamp(x / w, 0.0, 1.0);
      // The right side fills in first.
      const double reveal = std::clamp(1.3 * e - (1 - v), 0.0, 1.0);
      // Drawn even for cells whose fill is skipped, so a cell keeps its tint through the intro.
      const double d = rng.nextDouble();
      const double a = 0.04 + 0.22 * v + (d > 0.86 ? 0.18 : 0);
      hex(cr, {x, y}, 0.94 * s);
      if (a * reveal > 0.01) {
        canvas::setColour(cr, Color::lerp(pal.main, pal.complementary, d).withOpacity(a * reveal));
        cairo_fill_preserve(cr);
      }
      cairo_set_line_width(cr, outline);
      canvas::setColour(cr, pal.light.withOpacity((0.1 + 0.18 * v) * std::max(reveal, 0.3)));
      cairo_stroke(cr);
    }
  }
  const double a = CoverKit::stage(e, 0.35, 0.65);
  // Leaves before the line join is changed, so nothing needs putting back.
  if (a <= 0) return;
  const double big = 1.25 * s;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Ring& cell : kRings) {
    const CoverPoint c = ringCentre(w, h, s, cell);
    CoverKit::glow(cr, c, pal.main, 1.6 * big, 0.45 * a);
    hex(cr, c, big);
    canvas::setColour(cr, pal.light.withOpacity(0.16 * a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(0.018 * h, 1.6));
    canvas::setColour(cr, pal.pale.withOpacity(0.85 * a));
    cairo_stroke(cr);
    ring(cr, c, 0.55 * big, std::max(0.01 * h, 1.0), pal.complementary.withOpacity(0.8 * a));
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  const double q = std::max(0.026 * h, 2.2);
  for (const CoverPoint& atom : cover_geometry::moleculeAtoms(w, h)) {
    CoverKit::glow(cr, atom, pal.light, 4 * q, 0.5 * a);
    disc(cr, atom, q, pal.pale.withOpacity(a));
  }
}

}  // namespace pexaro
