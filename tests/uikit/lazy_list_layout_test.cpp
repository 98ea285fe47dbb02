// The lazily built list's geometry: visible range, height cache, anchoring across inserts and
// removals, and the two-column form.
#include <gtest/gtest.h>

#include <vector>

#include "core/widgets/lazy_list_layout.h"

namespace pexaro {
namespace {

TEST(ListLayoutRange, VisibleRangeWithMargin) {
  struct Case {
    const char* name;
    int count;
    double top, viewport, margin;
    ListLayout::Range expected;
  };
  // 100 lines of 100 px (estimated), no gap.
  const std::vector<Case> cases = {
      {"top, no margin", 100, 0, 250, 0, {0, 3}},
      {"top, margin", 100, 0, 250, 100, {0, 4}},
      {"middle, margin both sides", 100, 1050, 300, 100, {9, 15}},
      {"line boundary excluded", 100, 200, 200, 0, {2, 4}},
      {"end clamps", 100, 9900, 500, 200, {97, 100}},
      {"past the end", 100, 20000, 500, 0, {99, 100}},
      {"empty list", 0, 0, 500, 100, {0, 0}},
      {"no viewport", 100, 0, 0, 100, {0, 0}},
  };
  for (const auto& c : cases) {
    ListLayout l(100);
    l.setCount(c.count);
    EXPECT_EQ(l.visible(c.top, c.viewport, c.margin), c.expected) << c.name;
  }
}

TEST(ListLayoutHeights, MeasuredKeptEstimatedFollowMean) {
  ListLayout l(100, 1, 10);
  l.setCount(5);
  EXPECT_DOUBLE_EQ(l.totalHeight(), 5 * 100 + 4 * 10);
  EXPECT_DOUBLE_EQ(l.setMeasured(1, 200), 200 - 100 + 4 * 100);  // mean 200 moves the other 4
  EXPECT_TRUE(l.measured(1));
  EXPECT_FALSE(l.measured(0));
  EXPECT_DOUBLE_EQ(l.heightOf(0), 200);
  l.setMeasured(0, 100);  // mean 150
  EXPECT_DOUBLE_EQ(l.heightOf(4), 150);
  EXPECT_DOUBLE_EQ(l.offsetOf(2), 100 + 10 + 200 + 10);
  EXPECT_EQ(l.lineAt(0), 0);
  EXPECT_EQ(l.lineAt(109), 0);
  EXPECT_EQ(l.lineAt(110), 1);
  EXPECT_EQ(l.lineAt(1e9), 4);
  // The same height again changes nothing.
  EXPECT_DOUBLE_EQ(l.setMeasured(0, 100), 0);
  // Forgotten: estimated again, the mean of what stays measured.
  l.invalidate(1);
  EXPECT_FALSE(l.measured(1));
  EXPECT_DOUBLE_EQ(l.heightOf(1), 100);
  // Out-of-range lines are ignored.
  EXPECT_DOUBLE_EQ(l.setMeasured(-1, 50), 0);
  EXPECT_DOUBLE_EQ(l.setMeasured(5, 50), 0);
  EXPECT_DOUBLE_EQ(l.heightOf(7), 0);
}

TEST(ListLayoutHeights, GrowingKeepsMeasuredLinesAndLastLineOfGridIsRemeasured) {
  ListLayout l(100);
  l.setCount(3);
  l.setMeasured(0, 50);
  l.setMeasured(2, 70);
  l.setCount(10);  // a page appended
  EXPECT_TRUE(l.measured(0));
  EXPECT_DOUBLE_EQ(l.heightOf(0), 50);
  EXPECT_FALSE(l.measured(3));

  ListLayout g(100, 2);
  g.setCount(3);  // lines {0,1} {2}
  g.setMeasured(0, 80);
  g.setMeasured(1, 60);
  g.setCount(4);  // the last line gains its second card
  EXPECT_TRUE(g.measured(0));
  EXPECT_FALSE(g.measured(1));
  EXPECT_EQ(g.lineCount(), 2);
}

TEST(ListLayoutAnchor, RowsInViewStayAcrossInsertsAndRemovalsAbove) {
  struct Case {
    const char* name;
    bool insert;
    int index, n;
    int expectedLine;
    double expectedWithin;
  };
  // Viewport top 30 px into line 10.
  const std::vector<Case> cases = {
      {"insert above", true, 3, 4, 14, 30},
      {"insert at the anchor row", true, 10, 1, 11, 30},
      {"insert below", true, 12, 5, 10, 30},
      {"remove above", false, 2, 3, 7, 30},
      {"remove the anchor row", false, 9, 3, 9, 0},
      {"remove below", false, 11, 2, 10, 30},
  };
  for (const auto& c : cases) {
    ListLayout l(100);
    l.setCount(40);
    for (int i = 0; i < 40; ++i) l.setMeasured(i, 100 + i);  // all measured, all distinct
    const double top = l.offsetOf(10) + 30;
    auto a = l.anchorAt(top);
    ASSERT_EQ(a.line, 10);
    ASSERT_DOUBLE_EQ(a.within, 30);
    // What the first row in view shows, by its measured height.
    const double shownHeight = c.expectedWithin == 0 ? 0 : l.heightOf(10);
    if (c.insert) {
      a = l.shiftedForInsert(a, c.index, c.n);
      l.insert(c.index, c.n);
    } else {
      a = l.shiftedForRemove(a, c.index, c.n);
      l.remove(c.index, c.n);
    }
    EXPECT_EQ(a.line, c.expectedLine) << c.name;
    EXPECT_DOUBLE_EQ(a.within, c.expectedWithin) << c.name;
    if (shownHeight > 0) EXPECT_DOUBLE_EQ(l.heightOf(a.line), shownHeight) << c.name;
    // The new top puts that row at the same place.
    EXPECT_DOUBLE_EQ(l.topFor(a) - l.offsetOf(a.line), c.expectedWithin) << c.name;
  }
}

TEST(ListLayoutAnchor, MeasuringAboveTheViewDoesNotMoveTheRowsInView) {
  ListLayout l(100);
  l.setCount(1000);
  l.setMeasured(500, 100);
  const double top = l.offsetOf(500) + 10;
  const auto a = l.anchorAt(top);
  // Lines above come into measure with other heights (a row grew while off screen).
  l.setMeasured(3, 400);
  l.setMeasured(4, 20);
  EXPECT_DOUBLE_EQ(l.topFor(a) - l.offsetOf(500), 10);
  EXPECT_EQ(l.anchorAt(l.topFor(a)).line, 500);
}

TEST(ListLayoutColumns, TwoColumnLines) {
  ListLayout l(100, 2, 24);
  l.setCount(7);
  EXPECT_EQ(l.lineCount(), 4);
  EXPECT_EQ(l.lineOf(5), 2);
  EXPECT_EQ(l.firstItemOf(3), 6);
  EXPECT_DOUBLE_EQ(l.totalHeight(), 4 * 100 + 3 * 24);
  l.setMeasured(0, 300);
  // Inserting in a grid moves cards between lines: from there on they are measured again.
  l.insert(1, 1);
  EXPECT_TRUE(l.measured(0) == false);
  EXPECT_EQ(l.lineCount(), 4);
  l.setColumns(1);
  EXPECT_EQ(l.lineCount(), 8);
  EXPECT_FALSE(l.measured(0));
}

TEST(ListLayoutScale, TenThousandRows) {
  ListLayout l(120);
  l.setCount(10000);
  for (int i = 0; i < 10000; i += 7) l.setMeasured(i, 80 + i % 50);
  const double total = l.totalHeight();
  EXPECT_GT(total, 0);
  const auto r = l.visible(total / 2, 800, 400);
  EXPECT_FALSE(r.empty());
  EXPECT_LT(r.last - r.first, 30);
  EXPECT_EQ(l.lineAt(total + 10), 9999);
  l.remove(0, 10000);
  EXPECT_EQ(l.lineCount(), 0);
  EXPECT_DOUBLE_EQ(l.totalHeight(), 0);
  EXPECT_EQ(l.lineAt(0), -1);
}

}  // namespace
}  // namespace pexaro
