#include <gtest/gtest.h>

#include "core/router/page_transition.h"
#include "core/widgets/gesture_rules.h"
#include "core/widgets/sheet_snap.h"

namespace pexaro {
namespace {

TEST(SheetSnapRuleTest, SettlesOnTheNearestPointOrCloses) {
  const std::vector<double> snaps = {150, 300, 500};
  struct Case {
    double height, velocity;
    bool dismissible;
    std::optional<size_t> expected;
  };
  const Case cases[] = {
      {310, 0, true, 1},
      {420, 0, true, 2},
      {200, 0, true, 0},
      {100, 0, true, 0},            // less than 35 % below the lowest: stays
      {90, 0, true, std::nullopt},  // further down: closes
      {90, 0, false, 0},            // not dismissible: back to the lowest
      {320, 900, true, 1},          // a fling moves to the next point in its direction
      {320, -900, true, 2},         // fling up
      {140, 900, true, std::nullopt},
      {140, 900, false, 0},
      {600, 0, true, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SheetSnapRule::settle(snaps, c.height, c.velocity, c.dismissible), c.expected)
        << c.height << " @ " << c.velocity;
  EXPECT_EQ(SheetSnapRule::settle({}, 100, 0, true), std::nullopt);
  EXPECT_DOUBLE_EQ(SheetSnapRule::heightCap(1000), 880);
}

TEST(GestureRulesTest, PageViewSnapsAndPullNeedsEnoughTravel) {
  struct Case {
    double position, velocity;
    int expected;
  };
  for (const Case c : {Case{0.4, 0, 0}, Case{0.6, 0, 1}, Case{0.2, 2, 1}, Case{1.9, -2, 1},
                       Case{2.0, 5, 2}, Case{-0.3, 0, 0}, Case{2.7, 0, 2}})
    EXPECT_EQ(PageViewRule::settle(c.position, c.velocity, 3), c.expected) << c.position;
  EXPECT_EQ(PageViewRule::settle(0.7, 0, 0), 0);
  EXPECT_FALSE(PullToRefreshRule::triggers(159));
  EXPECT_TRUE(PullToRefreshRule::triggers(160));
  EXPECT_FALSE(PullToRefreshRule::triggers(-300));
}

TEST(GestureRulesTest, APullRefreshesOnceAndNeverWhileRefreshing) {
  PullToRefreshState s;
  // Short of the trigger: springs back, nothing runs.
  s.move(100);
  EXPECT_DOUBLE_EQ(s.offset(), 50);
  EXPECT_DOUBLE_EQ(s.progress(), 50.0 / 80);
  EXPECT_FALSE(s.release());
  EXPECT_FALSE(s.pulling());
  // Pulled in steps past the trigger, partly pushed back: what counts is where it ends.
  s.move(120);
  s.move(80);
  s.move(-30);
  EXPECT_TRUE(s.pulling());
  EXPECT_DOUBLE_EQ(s.progress(), 1);
  EXPECT_TRUE(s.release());
  EXPECT_TRUE(s.refreshing());
  EXPECT_DOUBLE_EQ(s.offset(), PullToRefreshRule::kRestPull);
  // A second release of the same pull, or a pull while refreshing, starts nothing.
  EXPECT_FALSE(s.release());
  s.move(400);
  EXPECT_FALSE(s.pulling());
  EXPECT_FALSE(s.release());
  s.finish();
  EXPECT_DOUBLE_EQ(s.offset(), 0);
  // Far past the trigger the indicator stops following; pushing up never goes below zero.
  s.move(1000);
  EXPECT_DOUBLE_EQ(s.offset(), PullToRefreshRule::kMaxPull);
  s.move(-5000);
  EXPECT_DOUBLE_EQ(s.offset(), 0);
  EXPECT_FALSE(s.release());
}

TEST(PageTransitionTest, FadesAndSlidesFourPercent) {
  const PageTransition t = defaultTransition();
  EXPECT_EQ(t.forward.count(), 220);
  EXPECT_EQ(t.reverse.count(), 300);
  auto start = t.frameAt(0, 500);
  EXPECT_EQ(start.opacity, 0);
  EXPECT_DOUBLE_EQ(start.dy, 20);  // 4 % of 500
  auto end = t.frameAt(1, 500);
  EXPECT_EQ(end.opacity, 1);
  EXPECT_EQ(end.dy, 0);
  auto mid = t.frameAt(0.5, 500);
  EXPECT_NEAR(mid.opacity, curves::easeOutCubic(0.5), 1e-12);
  EXPECT_GT(mid.opacity, 0.8);  // ease-out: most of the way at half time
  EXPECT_EQ(t.frameAt(-1, 500).opacity, 0);
  EXPECT_EQ(t.frameAt(2, 500).opacity, 1);
}

}  // namespace
}  // namespace pexaro
