/*
 * Turns chart values into plot coordinates and finds the bar or point near the pointer. Pixel y
 * grows downwards, so ValueAxis::toY() subtracts from the plot's bottom edge, and bars build on
 * that mapping. Bar groups are spread by spaceAroundCentres(), and layoutBars() flattens them into
 * one list whose indexes hitRod() returns. Apart from ValueTransition, the functions here keep no
 * state. ValueTransition blends an old list of numbers into a new one by position, so callers must
 * keep the order of their values stable between calls.
 */
#include "core/widgets/charts/chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/motion/animation_controller.h"
#include "core/motion/ticker.h"

namespace pexaro::charts {

namespace {

// Ticks at multiples of the interval tolerate the rounding of repeated sums.
constexpr double kTickEpsilon = 1e-9;

// On each axis at most one of the two differences is positive, and the 0 wins between the edges,
// so a point inside gives 0. A point 3 to the right of the rect and 4 below it gives 5.
double distanceToRect(const Rect& r, Point p) {
  const double dx = std::max({r.x - p.x, 0.0, p.x - r.right()});
  const double dy = std::max({r.y - p.y, 0.0, p.y - r.bottom()});
  return std::hypot(dx, dy);
}

// The ends may come in either order, as on a falling segment; std::clamp itself requires low
// before high.
double clampTo(double v, double a, double b) {
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace

std::vector<double> ValueAxis::ticks() const {
  std::vector<double> out;
  const double step = interval > 0 ? interval : 1;
  // Written as a negation so that a NaN end fails it too and yields no ticks.
  if (!(max >= min) || !std::isfinite(min) || !std::isfinite(max)) return out;
  const double span = std::max(std::abs(min), std::abs(max));
  // The tolerance grows with the size of the ends, because the rounding error of k * step does as
  // well.
  const double eps = kTickEpsilon * std::max(1.0, span);
  // Bounded: an axis asks for a handful of lines, never thousands.
  const double first = std::ceil((min - eps) / step);
  // Multiplying a whole k avoids the drift of adding step again and again. For 3 to 10 with
  // interval 4, k starts at ceil(0.75) = 1 and gives 4 and 8.
  for (double k = first; k * step <= max + eps && out.size() < 1000; k += 1)
    out.push_back(k * step);
  return out;
}

double ValueAxis::toY(double value, const Rect& plot) const {
  const double span = max - min;
  if (!(span > 0)) return plot.bottom();
  // Values outside the axis are not clamped. With axis 0 to 10 and a plot at y 20 of height 100, 5
  // maps to 70 and 12 maps to 0, above the plot; callers clamp or skip where that matters.
  return plot.bottom() - (value - min) / span * plot.h;
}

int labelStep(std::size_t count, std::size_t limit) {
  if (limit == 0 || count <= limit) return 1;
  // Rounds up: 10 labels with a limit of 4 give step 3, so 0, 3, 6 and 9 are labelled.
  return static_cast<int>((count + limit - 1) / limit);
}

bool isLabelled(std::size_t index, std::size_t count, int step) {
  if (count == 0 || index >= count) return false;
  if (index + 1 == count) return true;
  return step <= 1 || index % static_cast<std::size_t>(step) == 0;
}

std::vector<std::pair<double, double>> dashSegments(double length, Dash dash) {
  std::vector<std::pair<double, double>> out;
  if (!(length > 0) || !(dash.on > 0)) return out;
  // A negative gap counts as 0, so the period is at least dash.on and the loop always advances.
  // Length 10 with 4 on and 5 off gives [0, 4) and [9, 10).
  const double period = dash.on + std::max(0.0, dash.off);
  for (double x = 0; x < length && out.size() < 100000; x += period)
    out.emplace_back(x, std::min(x + dash.on, length));
  return out;
}

std::vector<double> spaceAroundCentres(double left, double width,
                                       const std::vector<double>& widths) {
  std::vector<double> out;
  if (widths.empty()) return out;
  double used = 0;
  for (double w : widths) used += w;
  // Width 100 from left 0 with two groups of 20 leaves a gap of 30 and centres at 25 and 75.
  // Groups wider than the room make the gap negative, and they overlap instead of running out of
  // the width unevenly.
  const double gap = (width - used) / static_cast<double>(widths.size());
  double x = left + gap / 2;
  for (double w : widths) {
    out.push_back(x + w / 2);
    x += w + gap;
  }
  return out;
}

double BarGroup::width() const {
  double w = 0;
  for (const auto& r : rods) w += r.width;
  if (rods.size() > 1) w += rodSpace * static_cast<double>(rods.size() - 1);
  return w;
}

std::vector<RodBox> layoutBars(const std::vector<BarGroup>& groups, const ValueAxis& axis,
                               const Rect& plot) {
  std::vector<double> widths;
  widths.reserve(groups.size());
  for (const auto& g : groups) widths.push_back(g.width());
  const auto centres = spaceAroundCentres(plot.x, plot.w, widths);
  std::vector<RodBox> out;
  // Bars grow from zero, or from the nearest end of the axis when zero lies outside it. The clamps
  // here need axis.min not above axis.max.
  const double base = axis.toY(std::clamp(0.0, axis.min, axis.max), plot);
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    double x = centres[gi] - widths[gi] / 2;
    for (std::size_t ri = 0; ri < groups[gi].rods.size(); ++ri) {
      const auto& rod = groups[gi].rods[ri];
      RodBox box;
      box.group = gi;
      box.rod = ri;
      const double top = axis.toY(std::clamp(rod.value, axis.min, axis.max), plot);
      // A value below the base gives a top further down, so the smaller y and the absolute height
      // keep the rect upright. On an axis from -10 to 10 and a plot 100 high at y 0, the base is
      // 50 and -5 gives y 50, height 25.
      box.bar = Rect{x, std::min(top, base), rod.width, std::abs(base - top)};
      if (rod.background) {
        const double bt = axis.toY(std::clamp(*rod.background, axis.min, axis.max), plot);
        box.background = Rect{x, std::min(bt, base), rod.width, std::abs(base - bt)};
      }
      // Boxes go out group by group and rod by rod; a position in this list identifies a rod to
      // the callers.
      out.push_back(box);
      x += rod.width + groups[gi].rodSpace;
    }
  }
  return out;
}

std::optional<std::size_t> hitRod(const std::vector<RodBox>& boxes, Point p, double threshold) {
  std::optional<std::size_t> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const double d = distanceToRect(boxes[i].bar, p);
    // The threshold itself still counts, and the strict second test lets the earlier rod win a
    // tie.
    if (d <= threshold && d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

std::vector<CubicSegment> smoothCurve(const std::vector<Point>& points, double smoothness) {
  std::vector<CubicSegment> out;
  const std::size_t n = points.size();
  if (n < 2) return out;
  // Tangent at each point from its neighbours; flat at a peak or a valley, so a curve through a
  // maximum does not bulge above it.
  std::vector<Point> tangent(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Point prev = points[i == 0 ? 0 : i - 1];
    const Point next = points[i + 1 < n ? i + 1 : i];
    // An end point stands in for its own missing neighbour, which halves its tangent. Smoothness 0
    // makes the tangents zero, so the controls fall on the points and the segments are straight.
    Point t{(next.x - prev.x) / 2 * smoothness, (next.y - prev.y) / 2 * smoothness};
    if (i > 0 && i + 1 < n) {
      const double before = points[i].y - prev.y, after = next.y - points[i].y;
      // A product of zero, from a neighbour at the same height, flattens the tangent as well.
      if (before * after <= 0) t.y = 0;
    }
    tangent[i] = t;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Point a = points[i], b = points[i + 1];
    Point c1{a.x + tangent[i].x, a.y + tangent[i].y};
    Point c2{b.x - tangent[i + 1].x, b.y - tangent[i + 1].y};
    // A Bézier stays inside the hull of its points: keeping the controls inside the segment's
    // span keeps the curve there too.
    c1 = {clampTo(c1.x, a.x, b.x), clampTo(c1.y, a.y, b.y)};
    // Uneven spacing makes this necessary: for x at 0, 10 and 100 with smoothness 1, the middle
    // tangent is 50, which would put this control of the first segment at -40 instead of 0.
    c2 = {clampTo(c2.x, a.x, b.x), clampTo(c2.y, a.y, b.y)};
    out.push_back({a, c1, c2, b});
  }
  return out;
}

Point pointOn(const CubicSegment& s, double t) {
  const double u = 1 - t;
  // The four weights add up to 1; t = 0 gives the start of the segment and t = 1 its end.
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * s.from.x + b * s.c1.x + c * s.c2.x + d * s.to.x,
          a * s.from.y + b * s.c1.y + c * s.c2.y + d * s.to.y};
}

std::optional<std::size_t> nearestByX(const std::vector<Point>& points, double x, double within) {
  std::optional<std::size_t> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double d = std::abs(points[i].x - x);
    if (d <= within && d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

Rect placeTooltip(Point anchor, double w, double h, double gap, const Rect& bounds) {
  Rect r{anchor.x - w / 2, anchor.y - gap - h, w, h};
  // Below the anchor when there is no room above it.
  if (r.y < bounds.y) r.y = std::min(anchor.y + gap, bounds.bottom() - h);
  // The inner max keeps the range valid when the tooltip is wider than the bounds; it then starts
  // at their left edge.
  r.x = std::clamp(r.x, bounds.x, std::max(bounds.x, bounds.right() - w));
  // Runs last so that a tooltip too tall for the bounds keeps its top visible.
  r.y = std::max(r.y, bounds.y);
  return r;
}

ValueTransition::ValueTransition(TickerProvider& ticks, std::chrono::milliseconds duration,
                                 Curve curve)
    : controller_(std::make_unique<AnimationController>(ticks, duration)), curve_(curve) {
  // A value of 1 means a finished run, so nothing counts as in progress before data arrives.
  controller_->setValue(1);
  controller_->signalValue().connect([this] {
    if (frame_) frame_();
  });
}

ValueTransition::~ValueTransition() = default;

void ValueTransition::setTargets(std::vector<double> targets, double entering) {
  if (first_) {
    first_ = false;
    // Start and target are equal, so current() returns the data itself. The copy has to come
    // before the move on the next line.
    from_ = targets;
    to_ = std::move(targets);
    controller_->setValue(1);
    if (frame_) frame_();
    return;
  }
  // Read before from_ and to_ are replaced, so that a change in mid-run continues from what is on
  // screen.
  std::vector<double> shown = current();
  // Pairs old and new by position: {3, 5} shown and three targets start from {3, 5, entering},
  // while surplus old values are cut off.
  shown.resize(targets.size(), entering);
  from_ = std::move(shown);
  to_ = std::move(targets);
  controller_->forward(0.0);
}

std::vector<double> ValueTransition::current() const {
  const double raw = controller_->value();
  const double t = progress();
  std::vector<double> out(to_.size());
  for (std::size_t i = 0; i < to_.size(); ++i) {
    const double from = i < from_.size() ? from_[i] : to_[i];
    double ti = t;
    // A span of 0.5 stretches the first half of the run over the whole curve: raw 0.25 evaluates
    // it at 0.5, and from raw 0.5 on the value rests at its target. Spans outside (0, 1) follow
    // the whole run.
    if (i < spans_.size() && spans_[i] > 0 && spans_[i] < 1)
      ti = raw >= spans_[i] ? 1 : curve_(raw / spans_[i]);
    out[i] = from + (to_[i] - from) * ti;
  }
  return out;
}

double ValueTransition::progress() const {
  const double v = controller_->value();
  // Returns exactly 1 at the end, so the last frame lands on the targets whatever the curve yields
  // there.
  return v >= 1 ? 1 : curve_(v);
}

bool ValueTransition::animating() const {
  return controller_->isAnimating();
}

}  // namespace pexaro::charts
