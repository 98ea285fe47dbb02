#pragma once
// The chart layer's pure geometry: value axes, category slots and their label steps, dashed lines,
// bar rods, smooth lines that never overshoot their points, hit-testing and the data transition.
// Everything here works in plot coordinates and needs no display; chart_view.h draws it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/motion/curves.h"
#include "core/theme/color.h"

namespace pexaro {
class AnimationController;
class TickerProvider;
}  // namespace pexaro

namespace pexaro::charts {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  bool contains(Point p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A value axis from min to max with labels and grid lines at every multiple of the interval.
struct ValueAxis {
  double min = 0, max = 1;
  double interval = 1;  // not above 0 counts as 1
  std::function<std::string(double)> label;

  // The multiples of the interval from min to max, both ends included when they are multiples.
  std::vector<double> ticks() const;
  // Pixel y of a value inside the plot (max at the top); a degenerate axis maps to the bottom.
  double toY(double value, const Rect& plot) const;
};

// Which categories carry a label: every step-th from the first, and always the last.
int labelStep(std::size_t count, std::size_t limit);
bool isLabelled(std::size_t index, std::size_t count, int step);

// Dashes [start, end) along a line of the given length, starting with a dash at 0 and cut at the
// end.
struct Dash {
  double on = 4, off = 5;
};
std::vector<std::pair<double, double>> dashSegments(double length, Dash dash);

// The centres of groups of the given widths spread over [left, left + width) with equal space
// around each (half a gap before the first and after the last).
std::vector<double> spaceAroundCentres(double left, double width,
                                       const std::vector<double>& widths);

// One bar (rod) of a bar chart and what stands behind it.
struct BarRod {
  double value = 0;
  double width = 8;
  double topRadius = 0;                       // top corners; the bottom ones are square
  Color bottom{0xFF808080}, top{0xFF808080};  // vertical gradient
  std::optional<double> background;           // a rod behind, from 0 to this value
  Color backgroundColour{0xFF2B2432};
};
struct BarGroup {
  std::vector<BarRod> rods;
  double rodSpace = 0;  // between the rods of the group
  double width() const;
};

// Where a rod lands in the plot.
struct RodBox {
  std::size_t group = 0, rod = 0;
  Rect bar;                        // 0..value
  std::optional<Rect> background;  // 0..background
};
std::vector<RodBox> layoutBars(const std::vector<BarGroup>& groups, const ValueAxis& axis,
                               const Rect& plot);
// The rod whose bar lies within `threshold` of p (nearest first); the rod behind does not count.
std::optional<std::size_t> hitRod(const std::vector<RodBox>& boxes, Point p, double threshold);

// A cubic Bézier piece of a curved line.
struct CubicSegment {
  Point from, c1, c2, to;
};
// A curve through the points (x ascending). smoothness 0 gives straight segments; the control
// points never leave the vertical span of their segment, so the curve never overshoots.
std::vector<CubicSegment> smoothCurve(const std::vector<Point>& points, double smoothness);
// The point of the curve at parameter t of a segment.
Point pointOn(const CubicSegment& s, double t);
// The point nearest to x horizontally, when it is within `within`.
std::optional<std::size_t> nearestByX(const std::vector<Point>& points, double x, double within);

// Where a tooltip of size w × h goes: centred on the anchor and `gap` above it. It may leave the
// plot; it is only kept inside `bounds` (the area the chart may paint, its overflow included).
Rect placeTooltip(Point anchor, double w, double h, double gap, const Rect& bounds);

// A change of data: each value runs from where it was shown to its new target. New values start
// at `entering` (0 for bars); values that leave drop out at once.
class ValueTransition {
 public:
  ValueTransition(TickerProvider& ticks, std::chrono::milliseconds duration, Curve curve);
  ~ValueTransition();
  ValueTransition(const ValueTransition&) = delete;
  ValueTransition& operator=(const ValueTransition&) = delete;

  // The first data is shown at once; later ones animate (at once with reduced motion).
  void setTargets(std::vector<double> targets, double entering = 0);
  const std::vector<double>& targets() const { return to_; }
  std::vector<double> current() const;
  double progress() const;
  bool animating() const;
  // Called on every frame of the transition.
  void onFrame(std::function<void()> callback) { frame_ = std::move(callback); }
  // The share of the run value i takes, in (0, 1] (1 for values beyond the list): a value with a
  // shorter span reaches its target earlier, each on its own curve.
  void setSpans(std::vector<double> spans) { spans_ = std::move(spans); }
  // Where the run starts from: the values shown before the last change.
  const std::vector<double>& origins() const { return from_; }

 private:
  std::unique_ptr<AnimationController> controller_;
  Curve curve_;
  std::vector<double> from_, to_, spans_;
  bool first_ = true;
  std::function<void()> frame_;
};

}  // namespace pexaro::charts
