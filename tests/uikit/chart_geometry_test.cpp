/*
 * Pins the arithmetic of chart axes, bars, curves, tooltips and value transitions without drawing
 * anything. Rectangles are x, y, width and height with y growing downwards, so a larger value
 * lands at a smaller y. The bar tests follow the real chain: rods go into groups, layoutBars turns
 * groups and an axis into boxes, and hitRod searches those boxes. The transition tests move time
 * by pumping a ManualTickerProvider, so the values at a given moment can be computed exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "core/motion/ticker.h"
#include "core/widgets/charts/chart_geometry.h"

namespace pexaro::charts {
namespace {

using namespace std::chrono_literals;

TEST(ChartAxis, TicksAtEveryMultipleOfTheInterval) {
  struct Case {
    double min, max, interval;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {0, 100, 25, {0, 25, 50, 75, 100}},
      {0, 97.6, 24.4, {0, 24.4, 48.8, 73.2, 97.6}},  // 50 s top of a question chart
      {0, 10, 2.5, {0, 2.5, 5, 7.5, 10}},
      {0, 10, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // no interval counts as 1
      {5, 12, 5, {5, 10}},
      {3, 2, 1, {}},
  };
  for (const auto& c : cases) {
    ValueAxis a{c.min, c.max, c.interval, {}};
    const auto t = a.ticks();
    // Must stop the test on a mismatch, because the loop below uses the index of t to read c.ticks
    // and a longer t would run past its end.
    ASSERT_EQ(t.size(), c.ticks.size()) << c.max << "/" << c.interval;
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.ticks[i], 1e-9);
  }
}

TEST(ChartAxis, ValuesMapIntoThePlotWithTheTopAtMax) {
  ValueAxis a{0, 100, 25, {}};
  const Rect plot{34, 10, 200, 200};
  EXPECT_DOUBLE_EQ(a.toY(0, plot), 210);
  EXPECT_DOUBLE_EQ(a.toY(100, plot), 10);
  // The plot's bottom is 10 + 200 = 210, and 25 of 100 takes a quarter of the 200 height, so 210 -
  // 50 = 160.
  EXPECT_DOUBLE_EQ(a.toY(25, plot), 160);
  // With min equal to max there is no range to divide by, and the value goes to the plot's bottom
  // instead of becoming NaN or infinite.
  ValueAxis flat{0, 0, 1, {}};
  EXPECT_DOUBLE_EQ(flat.toY(5, plot), 210);
}

TEST(ChartAxis, LabelStepsAndTheAlwaysLabelledLast) {
  EXPECT_EQ(labelStep(10, 10), 1);
  // The step is count divided by limit, rounded up: 25 / 10 gives 3 and 7 / 6 gives 2. It stays at
  // least 1, even for no items.
  EXPECT_EQ(labelStep(25, 10), 3);
  EXPECT_EQ(labelStep(26, 10), 3);
  EXPECT_EQ(labelStep(90, 10), 9);
  EXPECT_EQ(labelStep(7, 6), 2);
  EXPECT_EQ(labelStep(6, 6), 1);
  EXPECT_EQ(labelStep(0, 6), 1);

  auto labelled = [](std::size_t count, std::size_t limit) {
    std::vector<std::size_t> out;
    const int step = labelStep(count, limit);
    for (std::size_t i = 0; i < count; ++i)
      if (isLabelled(i, count, step)) out.push_back(i);
    return out;
  };
  EXPECT_EQ(labelled(25, 10), (std::vector<std::size_t>{0, 3, 6, 9, 12, 15, 18, 21, 24}));
  // Step 3 ends at 24, and the last index 25 is labelled as well although it sits right beside it.
  EXPECT_EQ(labelled(26, 10), (std::vector<std::size_t>{0, 3, 6, 9, 12, 15, 18, 21, 24, 25}));
  EXPECT_EQ(labelled(7, 6), (std::vector<std::size_t>{0, 2, 4, 6}));
  EXPECT_EQ(labelled(6, 6), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  // Index 3 of 3 items is past the end, so it gets no label even though it is a multiple of the
  // step.
  EXPECT_FALSE(isLabelled(3, 3, 1));
}

TEST(ChartLines, DashesStartAtZeroAndAreCutAtTheEnd) {
  using Segs = std::vector<std::pair<double, double>>;
  // The pattern repeats every 7, so the second dash would run from 7 to 11 and is cut at 10.
  EXPECT_EQ(dashSegments(10, {4, 3}), (Segs{{0, 4}, {7, 10}}));
  // The period is 9, so a third dash would start exactly at the end, 18. No zero-length piece is
  // returned for it.
  EXPECT_EQ(dashSegments(18, {4, 5}), (Segs{{0, 4}, {9, 13}}));
  EXPECT_EQ(dashSegments(16, {6, 4}), (Segs{{0, 6}, {10, 16}}));
  EXPECT_TRUE(dashSegments(0, {4, 3}).empty());
  EXPECT_TRUE(dashSegments(10, {0, 3}).empty());
}

TEST(ChartBars, GroupsAreSpreadWithEqualSpaceAround) {
  const auto c = spaceAroundCentres(0, 100, {10, 10});
  // The free 80 is shared as 40 per group, half on either side: the first centre is 20 + 5 = 25,
  // the second 25 + 5 + 40 + 5 = 75.
  ASSERT_EQ(c.size(), 2u);
  EXPECT_DOUBLE_EQ(c[0], 25);
  EXPECT_DOUBLE_EQ(c[1], 75);
  const auto one = spaceAroundCentres(34, 200, {20});
  EXPECT_DOUBLE_EQ(one[0], 134);
  EXPECT_TRUE(spaceAroundCentres(0, 100, {}).empty());
}

BarRod rod(double value, double width, std::optional<double> background = std::nullopt) {
  BarRod r;
  r.value = value;
  r.width = width;
  r.background = background;
  return r;
}

TEST(ChartBars, RodsStandOnTheBaseWithTheirBackgroundBehind) {
  BarGroup a{{rod(50, 10)}, 0};
  BarGroup b{{rod(20, 10, 80.0)}, 0};
  BarGroup pair{{rod(60, 8), rod(40, 8)}, 4};
  EXPECT_DOUBLE_EQ(pair.width(), 20);
  const ValueAxis axis{0, 100, 25, {}};
  const Rect plot{0, 0, 300, 100};
  const auto boxes = layoutBars({a, b, pair}, axis, plot);
  ASSERT_EQ(boxes.size(), 4u);
  const double gap = (300.0 - 40) / 3;  // around each of the three groups
  EXPECT_NEAR(boxes[0].bar.x, gap / 2, 1e-9);
  EXPECT_DOUBLE_EQ(boxes[0].bar.y, 50);
  EXPECT_DOUBLE_EQ(boxes[0].bar.h, 50);
  EXPECT_FALSE(boxes[0].background);
  // x is 43.33 + 10 + 86.67 = 140. Value 20 on a 100 high plot is 20 tall, so its top is at 80.
  EXPECT_EQ(boxes[1].bar, (Rect{140, 80, 10, 20}));
  ASSERT_TRUE(boxes[1].background);
  EXPECT_EQ(*boxes[1].background, (Rect{140, 20, 10, 80}));
  // Two rods of a group, 4 apart.
  EXPECT_DOUBLE_EQ(boxes[3].bar.x - boxes[2].bar.right(), 4);
  // A value above the axis is drawn full, a negative one empty.
  const auto clamped = layoutBars({BarGroup{{rod(150, 10), rod(-5, 10)}, 0}}, axis, plot);
  EXPECT_DOUBLE_EQ(clamped[0].bar.y, 0);
  EXPECT_DOUBLE_EQ(clamped[1].bar.h, 0);
}

TEST(ChartBars, HitsWithinTheThresholdButNotOnTheRodBehind) {
  const ValueAxis axis{0, 100, 25, {}};
  const Rect plot{0, 0, 100, 100};
  const auto boxes = layoutBars({BarGroup{{rod(20, 10, 90.0)}, 0}}, axis, plot);  // x 45..55
  EXPECT_EQ(hitRod(boxes, {50, 90}, 4), std::optional<std::size_t>(0));
  // The bar ends at 55, so this point is 3.5 away and counts, while 59.5 below is 4.5 away and
  // does not.
  EXPECT_EQ(hitRod(boxes, {58.5, 90}, 4), std::optional<std::size_t>(0));
  EXPECT_EQ(hitRod(boxes, {50, 77}, 4), std::optional<std::size_t>(0));  // 3 above its top
  EXPECT_FALSE(hitRod(boxes, {59.5, 90}, 4));
  EXPECT_FALSE(hitRod(boxes, {50, 30}, 4));  // over the background rod only
  // The nearest of two close rods wins.
  const auto two = layoutBars({BarGroup{{rod(50, 4), rod(50, 4)}, 2}}, axis, plot);
  // The rods span 45..49 and 51..55. The point at 52 lies in the second and 3 from the first, so
  // both are within 4 and distance decides.
  EXPECT_EQ(hitRod(two, {two[1].bar.x + 1, 80}, 4), std::optional<std::size_t>(1));
}

TEST(ChartLine, TheCurvePassesThroughEveryPointAndNeverOvershoots) {
  const std::vector<Point> pts{{0, 50}, {10, 10}, {20, 90}, {30, 85}, {40, 86}, {50, 20}};
  const auto segs = smoothCurve(pts, 0.26);
  ASSERT_EQ(segs.size(), pts.size() - 1);
  for (std::size_t i = 0; i < segs.size(); ++i) {
    EXPECT_EQ(segs[i].from, pts[i]);
    EXPECT_EQ(segs[i].to, pts[i + 1]);
    // Between two neighbours the curve may not leave their own y range, or the line would show
    // values the data does not have.
    const double lo = std::min(pts[i].y, pts[i + 1].y), hi = std::max(pts[i].y, pts[i + 1].y);
    for (double t = 0; t <= 1.0; t += 0.05) {
      const Point p = pointOn(segs[i], t);
      EXPECT_GE(p.y, lo - 1e-9) << i << " " << t;
      EXPECT_LE(p.y, hi + 1e-9) << i << " " << t;
    }
  }
  // A peak stays flat: the tangents at (10, 10) are horizontal.
  EXPECT_DOUBLE_EQ(segs[0].c2.y, 10);
  EXPECT_DOUBLE_EQ(segs[1].c1.y, 10);
  // Smoothness 0 gives straight pieces.
  const auto straight = smoothCurve(pts, 0);
  EXPECT_EQ(straight[2].c1, pts[2]);
  EXPECT_EQ(straight[2].c2, pts[3]);
  EXPECT_TRUE(smoothCurve({{0, 0}}, 0.26).empty());
}

TEST(ChartLine, NearestPointHorizontallyWithinADistance) {
  const std::vector<Point> pts{{0, 0}, {50, 10}, {100, 30}};
  EXPECT_EQ(nearestByX(pts, 58, 10), std::optional<std::size_t>(1));
  EXPECT_EQ(nearestByX(pts, 92, 10), std::optional<std::size_t>(2));
  // 75 is 25 away from both 50 and 100, beyond the limit of 10.
  EXPECT_FALSE(nearestByX(pts, 75, 10));
  EXPECT_FALSE(nearestByX({}, 0, 10));
}

TEST(ChartTooltip, CentredAboveAndAllowedOutsideThePlot) {
  // The 300 x 200 chart widened by 64 on every side, which is how far a tooltip may stick out.
  const Rect bounds{-64, -64, 300 + 128, 200 + 128};
  // Above a bar at the plot's top edge it leaves the chart.
  const Rect r = placeTooltip({150, 10}, 100, 40, 16, bounds);
  // Centred: 150 - 100 / 2 = 100. Above with the gap: 10 - 40 - 16 = -46, still inside the bound
  // of -64.
  EXPECT_EQ(r, (Rect{100, -46, 100, 40}));
  // Near the left edge it reaches past the chart, up to the overflow.
  EXPECT_DOUBLE_EQ(placeTooltip({0, 100}, 120, 40, 16, bounds).x, -60);
  EXPECT_DOUBLE_EQ(placeTooltip({-40, 100}, 120, 40, 16, bounds).x, -64);
  // No room above: below the anchor.
  EXPECT_DOUBLE_EQ(placeTooltip({150, -50}, 100, 40, 16, bounds).y, -34);
}

TEST(ChartTransition, DataChangesRunFromTheShownValuesOver900ms) {
  ManualTickerProvider ticks;
  ValueTransition t(ticks, 900ms, curves::easeOutQuart);
  int frames = 0;
  t.onFrame([&] { ++frames; });
  t.setTargets({10, 20});
  EXPECT_EQ(t.current(), (std::vector<double>{10, 20}));  // the first data at once
  EXPECT_FALSE(t.animating());

  t.setTargets({30, 20, 50});
  EXPECT_TRUE(t.animating());
  EXPECT_EQ(t.current(), (std::vector<double>{10, 20, 0}));  // a new bar enters from 0
  ticks.pump(450ms);
  const auto mid = t.current();
  // 450 of 900 ms is half the time, so the curve is read at 0.5.
  const double eased = curves::easeOutQuart(0.5);
  EXPECT_NEAR(mid[0], 10 + 20 * eased, 1e-9);
  EXPECT_NEAR(mid[2], 50 * eased, 1e-9);
  // A new target mid-way starts from what is shown.
  t.setTargets({0});
  EXPECT_NEAR(t.current()[0], mid[0], 1e-9);
  ticks.pump(900ms);
  // The list has shrunk to the one new target; the two dropped bars are gone.
  EXPECT_EQ(t.current(), (std::vector<double>{0}));
  EXPECT_FALSE(t.animating());
  EXPECT_GT(frames, 2);
}

TEST(ChartTransition, ReducedMotionShowsTheFinalValuesAtOnce) {
  ManualTickerProvider ticks;
  // Set before the transition is created, so both changes below run under reduced motion.
  ticks.setMotionContext(MotionContext{true});
  ValueTransition t(ticks, 900ms, curves::easeOutCubic);
  t.setTargets({10});
  t.setTargets({90});
  EXPECT_EQ(t.current(), (std::vector<double>{90}));
  EXPECT_FALSE(t.animating());
}

}  // namespace
}  // namespace pexaro::charts
