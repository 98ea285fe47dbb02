// The chart layer's category chart and radial bars without a display: stacking, step lines and
// their gaps, the legend's wrap and toggles, taps and tracking, the zoom window, label thinning,
// and the rings' geometry and hits.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/widgets/charts/cartesian_chart.h"
#include "core/widgets/charts/radial_bar.h"

namespace pexaro::charts {
namespace {

// A fixed text width keeps the legend's and labels' geometry exact.
double tenPerChar(const std::string& s, const ChartTextStyle&) {
  // Counts bytes, not characters, which comes to the same thing for the ASCII names used here.
  return 10.0 * static_cast<double>(s.size());
}

CartesianSeries columns(std::string name, std::vector<std::optional<double>> values,
                        bool tappable = false) {
  CartesianSeries s;
  s.name = std::move(name);
  s.values = std::move(values);
  s.tappable = tappable;
  return s;
}

// Markers are switched on as well, so a test can check the points separately from the line through
// them.
CartesianSeries steps(std::string name, std::vector<std::optional<double>> values) {
  CartesianSeries s;
  s.name = std::move(name);
  s.kind = SeriesKind::stepLine;
  s.values = std::move(values);
  s.markers = true;
  return s;
}

// Categories are named c0, c1 and so on. A column takes half its slot, which leaves a quarter of
// the slot free on either side for taps that miss the column.
CartesianModel model(std::size_t n, std::vector<CartesianSeries> series, bool zoomable = false) {
  CartesianModel m;
  for (std::size_t i = 0; i < n; ++i) m.categories.push_back("c" + std::to_string(i));
  m.series = std::move(series);
  m.zoomable = zoomable;
  m.columnFraction = 0.5;
  return m;
}

// Installs the fixed text measure, so every chart made here lays out its legend and labels without
// a font.
CartesianChart chartOf(CartesianModel m) {
  CartesianChart c;
  c.setMeasure(tenPerChar);
  c.setModel(std::move(m));
  return c;
}

// Keeps the layout's order, so when the whole range is visible, index i of the result is category
// i.
std::vector<ColumnBox> columnsOf(const CartesianLayout& l, std::size_t series) {
  std::vector<ColumnBox> out;
  for (const auto& c : l.columns)
    if (c.series == series) out.push_back(c);
  return out;
}

TEST(CartesianChartTest, ColumnsStackInSeriesOrderAndAHiddenSeriesLeavesTheStack) {
  auto chart = chartOf(model(3, {columns("a", {2.0, 1.0, 0.0}), columns("b", {1.0, 3.0, 2.0})}));
  auto l = chart.layout(400, 240);
  EXPECT_EQ(l.axis.min, 0);
  EXPECT_GE(l.axis.max, 4.0) << "the axis covers the tallest stack, 1 + 3";
  const auto a = columnsOf(l, 0), b = columnsOf(l, 1);
  // The zero value in the third category still gets a box, so positions in the list and categories
  // stay in step.
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // y grows downwards, so the bottom edge of b meets the top edge of a.
    EXPECT_NEAR(b[i].box.bottom(), a[i].box.y, 1e-9) << "b rests on a";
    EXPECT_NEAR(a[i].box.x, b[i].box.x, 1e-9);
    EXPECT_NEAR(a[i].box.w, l.slot * 0.5, 1e-9);
    EXPECT_NEAR(a[i].box.bottom(), l.axis.toY(0, l.plot), 1e-9);
  }
  EXPECT_NEAR(a[0].box.h, 2 * b[0].box.h, 1e-9);
  // Hidden, a stands out of the stack: b starts at 0 and the axis shrinks to b alone.
  chart.toggle(0);
  // A layout is a snapshot: it has to be computed again before a toggle shows in it.
  l = chart.layout(400, 240);
  EXPECT_TRUE(columnsOf(l, 0).empty());
  const auto alone = columnsOf(l, 1);
  ASSERT_EQ(alone.size(), 3u);
  EXPECT_NEAR(alone[1].box.bottom(), l.axis.toY(0, l.plot), 1e-9);
  // On its own b peaks at 3, so the axis no longer needs to reach the old stack of 4.
  EXPECT_LT(l.axis.max, 4.0);
}

TEST(CartesianChartTest, AStepLineHoldsEachLevelAcrossItsSlotAndBreaksAtEmptyPoints) {
  auto chart = chartOf(model(5, {steps("meta", {2.0, 2.0, std::nullopt, 3.0, 1.0})}));
  const auto l = chart.layout(500, 240);
  // The gap does not create a second line: the series keeps one entry, which holds its separate
  // runs.
  ASSERT_EQ(l.lines.size(), 1u);
  const auto& runs = l.lines[0].second;
  ASSERT_EQ(runs.size(), 2u) << "the empty third point splits the line";
  // First run: slots 0 and 1 at one level, from slot 0's left edge to slot 1's right edge.
  ASSERT_EQ(runs[0].size(), 4u);
  EXPECT_NEAR(runs[0].front().x, l.plot.x, 1e-9);
  EXPECT_NEAR(runs[0].back().x, l.plot.x + 2 * l.slot, 1e-9);
  for (const auto& p : runs[0]) EXPECT_NEAR(p.y, l.axis.toY(2, l.plot), 1e-9);
  // Second run: a riser at the boundary between slots 3 and 4.
  ASSERT_EQ(runs[1].size(), 4u);
  // Points 1 and 2 share an x and differ in y, which makes the riser vertical: the level 3 is held
  // to the end of its slot, then drops to 1.
  EXPECT_NEAR(runs[1][1].x, runs[1][2].x, 1e-9);
  EXPECT_NEAR(runs[1][1].y, l.axis.toY(3, l.plot), 1e-9);
  EXPECT_NEAR(runs[1][2].y, l.axis.toY(1, l.plot), 1e-9);
  // Markers on the present points only, at their slot centres.
  ASSERT_EQ(l.markers.size(), 4u);
  for (const auto& m : l.markers) EXPECT_NE(m.category, 2u);
  EXPECT_NEAR(l.markers[0].at.x, l.plot.x + l.slot / 2, 1e-9);
}

TEST(CartesianChartTest, TheLegendWrapsItsItemsAndATapTogglesTheSeries) {
  // Items: 9 + 5 + 10 per char; "cronometro" 114, "registrado" 114, "meta" 54; gap 14.
  auto chart = chartOf(model(2, {columns("cronometro", {1.0, 1.0}),
                                 columns("registrado", {1.0, 1.0}), steps("meta", {1.0, 2.0})}));
  // The first two items need 114 + 14 + 114 = 242 of the 250 px. The third would bring it to 242 +
  // 14 + 54 = 310, so it wraps here and fits at 600.
  auto l = chart.layout(250, 240);
  ASSERT_EQ(l.legend.size(), 3u);
  EXPECT_EQ(l.legend[0].box.y, 0);
  EXPECT_EQ(l.legend[1].box.y, 0);
  EXPECT_GT(l.legend[2].box.y, 0) << "the third item does not fit on the first line";
  EXPECT_EQ(l.legend[2].box.x, 0);
  EXPECT_GT(l.plot.y, l.legend[2].box.bottom()) << "the plot starts under the legend";
  const auto wide = chart.layout(600, 240);
  EXPECT_EQ(wide.legend[2].box.y, 0);
  // A one-line legend hands its spare height back to the plot.
  EXPECT_LT(wide.plot.y, l.plot.y);
  // A tap on "registrado" hides it, a second tap shows it again; the plot is not tracked.
  const Point onItem{l.legend[1].box.x + 20, l.legend[1].box.y + 5};
  auto r = chart.tap(l, onItem);
  EXPECT_TRUE(r.legend);
  EXPECT_TRUE(chart.hidden(1));
  EXPECT_FALSE(chart.tracked());
  EXPECT_TRUE(chart.layout(250, 240).legend[1].hidden);
  // New data keeps the choice (by name), as when the view rebuilds.
  chart.setModel(model(2, {columns("cronometro", {2.0, 1.0}), columns("registrado", {1.0, 3.0})}));
  EXPECT_TRUE(chart.hidden(1));
  // The old tap point is still good, because the first legend line has the same items in the same
  // places.
  chart.tap(chart.layout(250, 240), onItem);
  EXPECT_FALSE(chart.hidden(1));
}

TEST(CartesianChartTest, ATapTracksItsCategoryAndOnlyATappableSegmentReportsAColumn) {
  auto m = model(
      4, {columns("timer", {2.0, 2.0, 2.0, 2.0}, true), columns("hand", {1.0, 1.0, 1.0, 1.0})});
  // The title carries the category index, so the tooltip text shows which category is being
  // tracked.
  m.tooltip = [](std::size_t i) { return TooltipContent{"semana " + std::to_string(i), {}}; };
  auto chart = chartOf(m);
  const auto l = chart.layout(400, 240);
  const auto timer = columnsOf(l, 0)[2].box, hand = columnsOf(l, 1)[2].box;
  // The centre of the lower segment, in the one series marked as tappable, so both the column and
  // the category are reported.
  auto r = chart.tap(l, {timer.x + timer.w / 2, timer.y + timer.h / 2});
  ASSERT_TRUE(r.column);
  EXPECT_EQ(r.column->series, 0u);
  EXPECT_EQ(r.column->category, 2u);
  EXPECT_EQ(chart.tracked(), 2u);
  EXPECT_EQ(chart.trackedTooltip().title, "semana 2");
  // The hand-logged segment on top of it: tracked, but no column tap.
  r = chart.tap(l, {hand.x + hand.w / 2, hand.y + hand.h / 2});
  EXPECT_FALSE(r.column);
  EXPECT_EQ(r.category, 2u);
  // Beside the column, above it, in the same slot: the week is tracked.
  r = chart.tap(l, {timer.x - 2, l.plot.y + 3});
  EXPECT_FALSE(r.column);
  EXPECT_EQ(chart.tracked(), 2u);
  r = chart.tap(l, {l.plot.x + l.slot * 0.5, l.plot.y + 3});
  EXPECT_EQ(chart.tracked(), 0u);
  // Left of the plot (on the value labels): nothing is tracked.
  chart.tap(l, {l.plot.x - 10, l.plot.y + 20});
  EXPECT_FALSE(chart.tracked());
  EXPECT_TRUE(chart.trackedTooltip().empty());
}

TEST(CartesianChartTest, ZoomAndPanMoveOnlyTheHorizontalWindowWithinItsBounds) {
  std::vector<std::optional<double>> values;
  for (int i = 0; i < 52; ++i) values.push_back(1.0 + i % 7);
  auto chart = chartOf(model(52, {columns("a", values)}, true));
  auto l = chart.layout(800, 240);
  const ValueAxis before = l.axis;
  const double plotY = l.plot.y, plotH = l.plot.h;
  // The category under the pointer stays under it.
  const double x = l.plot.x + l.plot.w * 0.76;
  const auto under = chart.categoryAt(l, x);
  chart.zoomAt(l, x, 4);
  EXPECT_NEAR(chart.windowSpan(), 13, 1e-9);
  EXPECT_TRUE(chart.zoomed());
  l = chart.layout(800, 240);
  EXPECT_EQ(chart.categoryAt(l, x), under);
  EXPECT_EQ(l.axis.max, before.max) << "zoom is along x only";
  EXPECT_EQ(l.plot.y, plotY);
  EXPECT_EQ(l.plot.h, plotH);
  // A window of 13 that starts between two categories touches 14 of them, so 15 leaves one to
  // spare.
  EXPECT_LE(l.columns.size(), 15u) << "only the window's columns are laid out";
  // Never closer than four categories, never wider than all.
  chart.zoomAt(l, x, 100);
  EXPECT_NEAR(chart.windowSpan(), 4, 1e-9);
  chart.zoomAt(chart.layout(800, 240), x, 0.001);
  EXPECT_NEAR(chart.windowSpan(), 52, 1e-9);
  EXPECT_NEAR(chart.windowStart(), 0, 1e-9);
  // Panning stops at both ends.
  chart.zoomAt(chart.layout(800, 240), l.plot.x, 4);
  l = chart.layout(800, 240);
  // A positive distance moves towards earlier categories, and there are none before 0. A negative
  // one moves towards the end, where the start stops at 52 - 13 = 39.
  chart.panBy(l, 10 * l.slot);
  EXPECT_NEAR(chart.windowStart(), 0, 1e-9);
  chart.panBy(l, -1000 * l.slot);
  EXPECT_NEAR(chart.windowStart(), 52 - chart.windowSpan(), 1e-9);
  // Going back two slots from 39 gives 37, so the overshoot of the previous pan was dropped and
  // not saved up. The same layout can be reused because panning leaves the slot width alone.
  chart.panBy(l, 2 * l.slot);
  EXPECT_NEAR(chart.windowStart(), 50 - chart.windowSpan(), 1e-9);
  // The same data again keeps the window; other weeks reset it.
  chart.setModel(model(52, {columns("a", values)}, true));
  EXPECT_TRUE(chart.zoomed());
  // Twelve categories with a single value: a series may be shorter than the category list.
  chart.setModel(model(12, {columns("a", {1.0})}, true));
  EXPECT_FALSE(chart.zoomed());
  // A chart that does not zoom ignores both.
  auto still = chartOf(model(52, {columns("a", values)}, false));
  const auto sl = still.layout(800, 240);
  still.zoomAt(sl, x, 4);
  still.panBy(sl, 100);
  EXPECT_FALSE(still.zoomed());
  EXPECT_EQ(still.windowStart(), 0);
}

TEST(CartesianChartTest, CategoryLabelsThinOutUntilTheyNeitherCrowdNorOverlap) {
  struct Case {
    double width;
    std::size_t count;
    double zoom;
  };
  // The cases run from 52 labels in 320 px, where most must go, to 4 in the same width. The last
  // one zooms by 8, to 52 / 8 = 6.5 categories, so the thinning has to follow the window and not
  // the full count.
  for (const Case c :
       {Case{320, 52, 1}, Case{800, 52, 1}, Case{1200, 12, 1}, Case{320, 4, 1}, Case{800, 52, 8}}) {
    SCOPED_TRACE(std::to_string(c.width) + " px, " + std::to_string(c.count) + " x" +
                 std::to_string(c.zoom));
    std::vector<std::optional<double>> v(c.count, 1.0);
    auto m = model(c.count, {columns("a", v)}, true);
    for (auto& label : m.categories) label = "09/03";  // 50 px wide here
    auto chart = chartOf(m);
    auto l = chart.layout(c.width, 240);
    if (c.zoom > 1) {
      chart.zoomAt(l, l.plot.x, c.zoom);
      l = chart.layout(c.width, 240);
    }
    ASSERT_FALSE(l.labels.empty());
    EXPECT_LE(static_cast<double>(l.labels.size()), l.plot.w / 100 * 12 + 1);
    // All labels are 50 px wide here, so a distance of at least 50 between neighbours means that
    // they do not overlap.
    for (std::size_t i = 1; i < l.labels.size(); ++i)
      EXPECT_GE(l.labels[i].x - l.labels[i - 1].x, 50.0) << "labels " << i - 1 << " and " << i;
    if (c.count <= 12 && c.width >= 1200) EXPECT_EQ(l.labels.size(), c.count) << "all fit";
  }
  // Zoomed in, a pan keeps the labelled categories the same (no shimmer).
  std::vector<std::optional<double>> v(52, 1.0);
  auto chart = chartOf(model(52, {columns("a", v)}, true));
  auto l = chart.layout(400, 240);
  chart.zoomAt(l, l.plot.x, 3);
  l = chart.layout(400, 240);
  // The distance in categories between two neighbouring labels. With fewer than two labels it
  // falls back to 1, which also avoids a modulo by zero below.
  const auto step = l.labels.size() > 1 ? l.labels[1].category - l.labels[0].category : 1;
  // A pan by a fraction of a slot puts the window's start off the label step. Labels counted from
  // the window's first category would change here, while labels on multiples of the step stay put.
  chart.panBy(l, -l.slot * 3.4);
  for (const auto& label : chart.layout(400, 240).labels) EXPECT_EQ(label.category % step, 0u);
}

TEST(CartesianChartTest, TheValueAxisEndsOnANiceStepAboveTheData) {
  struct Case {
    double max, interval, top;
  };
  // Without data the axis still spans 0 to 1, so it never has zero height. A maximum that already
  // falls on a step gets no extra one: 0.4 ends at 0.4 and 100 at 100, while 12 goes up to 15 in
  // steps of 5.
  for (const Case c : {Case{0, 0.25, 1}, Case{1, 0.25, 1}, Case{7.3, 2, 8}, Case{12, 5, 15},
                       Case{38, 10, 40}, Case{0.4, 0.1, 0.4}, Case{100, 25, 100}}) {
    SCOPED_TRACE(c.max);
    const auto axis = niceAxis(c.max);
    EXPECT_NEAR(axis.interval, c.interval, 1e-9);
    EXPECT_NEAR(axis.max, c.top, 1e-9);
    // The count includes the tick at zero, so there are at most five steps.
    EXPECT_LE(axis.ticks().size(), 6u);
  }
}

TEST(CartesianChartTest, TheTrackedTooltipSitsRightOfTheLineUnlessItWouldLeaveTheChart) {
  const Rect plot{40, 30, 500, 200};
  // The box starts 8 px right of the line at 100 and is aligned with the top of the plot.
  auto r = CartesianChart::placeTrackTooltip(100, 120, 60, plot, 544);
  EXPECT_EQ(r.x, 108);
  EXPECT_EQ(r.y, 30);
  // On the right it would end at 500 + 8 + 120 = 628, past the chart's 544, so it flips and ends 8
  // px left of the line.
  r = CartesianChart::placeTrackTooltip(500, 120, 60, plot, 544);
  EXPECT_EQ(r.right(), 492);
  // Neither side has room: the right end would be 268 of 150, and flipping gives 60 - 8 - 200 =
  // -148, which is held at 0.
  r = CartesianChart::placeTrackTooltip(60, 200, 60, plot, 150);
  EXPECT_EQ(r.x, 0) << "never off the left edge";
}

TEST(CartesianChartTest, TheIntroGrowsEachSeriesOverItsOwnDuration) {
  auto col = columns("a", {4.0});
  col.duration = std::chrono::milliseconds(750);
  auto line = steps("b", {2.0});
  line.duration = std::chrono::milliseconds(900);
  auto chart = chartOf(model(1, {col, line}));
  // The intro lasts as long as the slowest series, and setIntro takes a fraction of that length.
  EXPECT_EQ(chart.introLength(), std::chrono::milliseconds(900));
  chart.setIntro(0);
  EXPECT_EQ(chart.seriesProgress(0), 0);
  // At the start the column is already in the layout, just with no height, so indexing it is
  // valid.
  EXPECT_EQ(chart.layout(300, 200).columns[0].box.h, 0);
  // 750 of 900 ms is the whole of the column's time but five sixths of the line's, so one series
  // is finished while the other still moves.
  chart.setIntro(750.0 / 900);
  EXPECT_DOUBLE_EQ(chart.seriesProgress(0), 1) << "the columns are done at 750 ms";
  EXPECT_LT(chart.seriesProgress(1), 1);
  chart.setIntro(1);
  EXPECT_EQ(chart.seriesProgress(1), 1);
}

TEST(RadialBarTest, RingsFillTheBandOutsideInWithTheirShareOfTheSweep) {
  RadialBarModel m;
  m.outerRadius = 0.96;
  m.innerRadius = 0.44;
  m.gap = 0.18;
  m.rings = {{50, 100}, {100, 100}, {150, 100}, {0, 100}};
  // Half the shorter side gives the radius, 100, and the rings are centred in the full 300 x 200
  // area.
  const auto rings = layoutRings(m, 300, 200);  // radius 100
  ASSERT_EQ(rings.size(), 4u);
  // The band from 96 down to 44 is shared by four rings, 13 px each. The gap takes 18% of that, so
  // a ring is 10.66 thick and the outer edges are at 96, 83, 70 and 57.
  const double band = (96.0 - 44.0) / 4;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(rings[i].outer, 96 - band * static_cast<double>(i), 1e-9);
    EXPECT_NEAR(rings[i].thickness(), band * 0.82, 1e-9);
    EXPECT_EQ(rings[i].centre, (Point{150, 100}));
    EXPECT_NEAR(rings[i].from, -M_PI / 2, 1e-9) << "starting at the top";
  }
  // The gap is cut from the inner side of a ring's share, so even the last ring stops 2.34 px
  // short of the band's inner edge.
  EXPECT_NEAR(rings[3].inner, 44 + band * 0.18, 1e-9);
  EXPECT_NEAR(rings[0].to - rings[0].from, M_PI, 1e-9);
  EXPECT_NEAR(rings[1].to - rings[1].from, 2 * M_PI, 1e-9);
  EXPECT_NEAR(rings[2].to - rings[2].from, 2 * M_PI, 1e-9) << "above the maximum is full";
  // A zero value keeps its ring, with an empty sweep, so the rings keep the indexes of the model.
  EXPECT_NEAR(rings[3].to, rings[3].from, 1e-9);
  // Half grown, each ring has half its sweep.
  const auto half = layoutRings(m, 300, 200, 0.5);
  EXPECT_NEAR(half[0].to - half[0].from, M_PI / 2, 1e-9);
}

TEST(RadialBarTest, ATapFindsTheRingUnderItGapsIncludedAndNothingOutside) {
  RadialBarModel m;
  m.innerRadius = 0.5;
  m.rings = {{10, 100}, {20, 100}};
  const auto rings = layoutRings(m, 200, 200);
  const Point c{100, 100};
  // Moves straight to the right of the centre, a quarter turn from the top. The rings are filled
  // to 10% and 20%, 36 and 72 degrees, so these points lie beyond both arcs: the whole circle of a
  // ring takes the tap, not just its filled part.
  auto at = [&](double r) { return Point{c.x + r, c.y}; };
  EXPECT_EQ(hitRing(rings, at(rings[0].mid())), 0u);
  EXPECT_EQ(hitRing(rings, at(rings[1].mid())), 1u);
  // The space between two rings belongs to the outer one, so a tap there is not lost.
  EXPECT_EQ(hitRing(rings, at((rings[0].inner + rings[1].outer) / 2)), 0u) << "the gap below 0";
  EXPECT_FALSE(hitRing(rings, at(rings[0].outer + 1)));
  EXPECT_FALSE(hitRing(rings, at(rings[1].inner - 1))) << "the hole in the middle";
  EXPECT_FALSE(hitRing(rings, c));
  // A model without rings yields an empty list and does not divide the band by zero.
  EXPECT_TRUE(layoutRings(RadialBarModel{}, 200, 200).empty());
}

}  // namespace
}  // namespace pexaro::charts
