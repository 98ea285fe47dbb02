#pragma once
// A circular chart of radial bars, free of any display: concentric rings, each a bar swept from
// the start angle by its value's share of the maximum over a track, and which ring a point
// touches. radial_bar_view.h draws it.

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/widgets/charts/chart_geometry.h"

namespace pexaro::charts {

struct RadialRing {
  double value = 0;
  double maximum = 100;
  Color colour{0xFF8B45A3};
};

struct RadialBarModel {
  std::vector<RadialRing> rings;  // the first outermost
  // Shares of the chart's radius (half the smaller side of its box).
  double outerRadius = 0.96;
  double innerRadius = 0.5;
  double gap = 0.18;  // share of each ring's band left empty between rings
  // Degrees, 0 at the top and growing clockwise.
  double startAngle = 0, endAngle = 360;
  bool roundedEnds = true;
  Color track{0x8C2E2E2E};
  std::chrono::milliseconds duration{900};  // the rings grow in
};

struct RingGeometry {
  Point centre;
  double inner = 0, outer = 0;  // radii
  double from = 0, to = 0;      // radians (Cairo's: 0 at 3 o'clock, clockwise)
  double trackTo = 0;           // the track's end
  double thickness() const { return outer - inner; }
  double mid() const { return (inner + outer) / 2; }
};

// Each ring in a box of w × h, at `progress` (0..1) of the growth.
std::vector<RingGeometry> layoutRings(const RadialBarModel& model, double w, double h,
                                      double progress = 1);
// The ring whose band holds p (the gap below a ring counts as that ring's).
std::optional<std::size_t> hitRing(const std::vector<RingGeometry>& rings, Point p);

}  // namespace pexaro::charts
