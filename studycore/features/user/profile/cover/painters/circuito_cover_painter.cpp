/*
 * Paints a circuit board: a dot grid, twenty traces running out from a square chip, a blurred
 * pulse on each trace and the chip on top. The eased intro progress lengthens the traces, moves
 * the pulses and fades in most of the light. The layout is computed again on each paint from a
 * fixed seed, so it holds still between frames of one size.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/widgets/canvas.h"
#include "features/user/profile/cover/painters/cover_painters.h"

namespace pexaro {

namespace circuito_cover {

using namespace cover_draw;

// A polyline of three runs: straight out of the chip, a 45 degree bend, then straight out again.
struct Trace {
  CoverPoint points[4];
};

void tracePath(cairo_t* cr, const Trace& t) {
  cairo_new_path(cr);
  cairo_move_to(cr, t.points[0].x, t.points[0].y);
  for (int i = 1; i < 4; ++i) cairo_line_to(cr, t.points[i].x, t.points[i].y);
}

}  // namespace circuito_cover

void CircuitoCoverPainter::paint(cairo_t* cr, double w, double h) const {
  using namespace cover_draw;
  using namespace circuito_cover;
  const CoverPalette& pal = input.palette;
  const double e = CoverKit::ease(input.progress);
  // The grid step is also the unit for trace lengths: 20 at a height of 200, and never under 10 on
  // a thin strip.
  const double g = std::max(h / 10, 10.0);
  canvas::setColour(cr, pal.light.withOpacity(0.14 * e));
  cairo_new_path(cr);
  for (double y = g / 2; y < h; y += g)
    for (double x = g / 2; x < w; x += g) {
      // Separate sub-paths keep the dots unconnected while one fill paints them all.
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 0.9, 0, 6.283185307179586);
    }
  cairo_fill(cr);
  // At 800 by 200 this is min(124, 160) = 124, so the chip spans x 578 to 702.
  const double c = std::min(0.62 * h, 0.2 * w);
  const double left = 0.8 * w - c / 2, top = 0.5 * h - c / 2, right = left + c, bottom = top + c;
  canvas::SeededRandom rng(29);
  std::vector<Trace> traces;
  enum Side { kLeft, kTop, kBottom, kRight };
  // The order of the sides and the three numbers per trace fix the layout; changing either moves
  // the later traces.
  for (Side side : {kLeft, kTop, kBottom, kRight}) {
    for (int k = 1; k <= 5; ++k) {
      const double f = k / 6.0;
      const double u1 = rng.nextDouble(), u2 = rng.nextDouble(), u3 = rng.nextDouble();
      CoverPoint start, out;
      switch (side) {
        case kLeft:
          start = {left, top + f * c}, out = {-1, 0};
          break;
        case kTop:
          start = {left + f * c, top}, out = {0, -1};
          break;
        case kBottom:
          start = {left + f * c, bottom}, out = {0, 1};
          break;
        case kRight:
          start = {right, top + f * c}, out = {1, 0};
          break;
      }
      const double run1 = (0.6 + 1.4 * u1) * g, bend = (0.5 + 1.6 * u2) * g;
      // Traces in the first half of a side bend up or left, the others down or right, so they fan
      // out. The middle one, f = 0.5, counts as the second half.
      const double sigma = f >= 0.5 ? 1 : -1;
      // The left side has the wide free area, so its last run takes 0.15 to 0.6 of the width; the
      // others take 1 to 4 grid steps.
      const double run3 = side == kLeft ? w * (0.15 + 0.45 * u3) : g * (1 + 3 * u3);
      Trace t;
      t.points[0] = start;
      t.points[1] = {start.x + out.x * run1, start.y + out.y * run1};
      const bool across = side == kLeft || side == kRight;
      t.points[2] = across ? CoverPoint{t.points[1].x + out.x * bend, t.points[1].y + sigma * bend}
                           : CoverPoint{t.points[1].x + sigma * bend, t.points[1].y + out.y * bend};
      t.points[3] = {t.points[2].x + out.x * run3, t.points[2].y + out.y * run3};
      traces.push_back(t);
    }
  }
  const double width = std::max(0.012 * h, 1.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (size_t i = 0; i < traces.size(); ++i) {
    tracePath(cr, traces[i]);
    // Measured while the whole trace is the current path, which is then cleared for the partial
    // ones.
    const canvas::PathMeasure measure(cr);
    const double length = measure.length();
    cairo_new_path(cr);
    measure.appendSegment(cr, 0, e * length);
    cairo_set_line_width(cr, width);
    canvas::setColour(cr, (i % 2 == 0 ? pal.main : pal.complementary).withOpacity(0.65));
    cairo_stroke(cr);
    // Spreads the pulses' resting places between 0.3 and 0.79 of the length: trace 1 gets 0.67,
    // trace 2 gets 0.54.
    const double o = static_cast<double>((37 * i) % 50) / 100 + 0.3;
    const double head = length * o * e;
    cairo_new_path(cr);
    measure.appendSegment(cr, std::max(head - 0.6 * g, 0.0), head);
    cairo_set_line_width(cr, 1.8 * width);
    blurredStroke(cr, 1.5, pal.pale.withOpacity(0.9 * e));
    // The end rings wait until the traces have almost arrived.
    if (e > 0.95) {
      const double p = std::max(0.022 * h, 2.0);
      CoverKit::glow(cr, traces[i].points[3], pal.light, 4 * p, 0.5);
      ring(cr, traces[i].points[3], p, std::max(0.01 * h, 1.0), pal.pale);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  const CoverPoint centre{0.8 * w, 0.5 * h};
  CoverKit::glow(cr, centre, pal.main, 1.4 * c, 0.55 * e);
  cairo_new_path(cr);
  canvas::roundedRect(cr, left, top, c, c, 0.1 * c);
  // The body is opaque from the first frame and hides where the traces start, so it has to come
  // after them.
  fillWith(cr, linear(left, top, right, bottom, {{0, pal.mid}, {1, pal.deep}}));
  cairo_new_path(cr);
  canvas::roundedRect(cr, left, top, c, c, 0.1 * c);
  cairo_set_line_width(cr, width);
  canvas::setColour(cr, pal.light.withOpacity(0.9 * e));
  cairo_stroke(cr);
  const double inset = 0.24 * c, die = c - 2 * inset;
  cairo_new_path(cr);
  canvas::roundedRect(cr, left + inset, top + inset, die, die, 0.05 * c);
  fillWith(cr, linear(left + inset, centre.y, right - inset, centre.y,
                      {{0, pal.main.withOpacity(e)}, {1, pal.complementary.withOpacity(e)}}));
  CoverKit::glow(cr, centre, pal.pale, 0.8 * die, 0.55 * e);
}

}  // namespace pexaro
