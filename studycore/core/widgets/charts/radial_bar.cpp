/*
 * Turns a radial bar model into ring geometry for a given box and growth progress, and finds the
 * ring under a point. Both functions work on plain numbers, so drawing and tap tests can share one
 * layout. Rings keep the model's order, outermost first, and the hit test depends on it when it
 * reads the next ring's outer radius.
 */
#include "core/widgets/charts/radial_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pexaro::charts {

namespace {

double radialAngle(double degrees) {
  // The quarter turn puts 0 degrees at the top: 0 becomes -π/2 and 90 becomes 0.
  return (degrees - 90) * std::numbers::pi / 180;
}

}  // namespace

std::vector<RingGeometry> layoutRings(const RadialBarModel& model, double w, double h,
                                      double progress) {
  std::vector<RingGeometry> out;
  const std::size_t n = model.rings.size();
  if (n == 0 || !(w > 0) || !(h > 0)) return out;
  const double radius = std::min(w, h) / 2;
  const double outer = radius * std::clamp(model.outerRadius, 0.0, 1.0);
  const double inner = std::min(outer, radius * std::clamp(model.innerRadius, 0.0, 1.0));
  // With the default shares, two rings in a 200 × 200 box run from radius 96 to 50, so each band
  // is 23 and each bar 18.86 thick.
  const double band = (outer - inner) / static_cast<double>(n);
  const double thickness = band * (1 - std::clamp(model.gap, 0.0, 0.95));
  const double sweep = model.endAngle - model.startAngle;
  const double grow = std::clamp(progress, 0.0, 1.0);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& ring = model.rings[i];
    RingGeometry g;
    g.centre = {w / 2, h / 2};
    g.outer = outer - band * static_cast<double>(i);
    g.inner = g.outer - thickness;
    // A maximum of zero or less gives an empty bar instead of a division by zero.
    const double share = ring.maximum > 0 ? std::clamp(ring.value / ring.maximum, 0.0, 1.0) : 0.0;
    g.from = radialAngle(model.startAngle);
    g.to = radialAngle(model.startAngle + sweep * share * grow);
    g.trackTo = radialAngle(model.endAngle);
    out.push_back(g);
  }
  return out;
}

std::optional<std::size_t> hitRing(const std::vector<RingGeometry>& rings, Point p) {
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const auto& g = rings[i];
    const double d = std::hypot(p.x - g.centre.x, p.y - g.centre.y);
    // The gap below a ring counts as that ring's, so no tap between two rings is lost.
    const double lower = i + 1 < rings.size() ? rings[i + 1].outer : g.inner;
    if (d >= lower && d <= g.outer) return i;
  }
  return std::nullopt;
}

}  // namespace pexaro::charts
