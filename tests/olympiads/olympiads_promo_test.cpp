// The sign-up promotion of the public olympiad pages: its two-hour cooldown, the visitor's timers
// on a fake clock, and the badge star's vertices.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/prefs/preferences_store.h"
#include "features/screens/olympiads/services/auth_promo_service.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

class AuthPromoTest : public ::testing::Test {
 protected:
  test::FakeClock clock_{1741608000000};
  test::TempDir dir_{"pexaro-promo"};
  PreferencesStore prefs_{dir_.path() / "preferences.json"};
  AuthPromoService service_{&prefs_};
};

TEST_F(AuthPromoTest, CooldownOfTwoHours) {
  EXPECT_TRUE(runTask(service_.canShow())) << "never shown";
  runTask(service_.markShown());
  EXPECT_EQ(prefs_.getInt(kAuthPromoLastShownKey), clock_.nowMs());
  struct Case {
    int64_t agoMs;
    bool allowed;
  } cases[] = {{0, false},
               {(119 * 60) * 1000, false},  // 1 h 59 min
               {7'200'000 - 1, false},
               {7'200'000, true},  // 2 h
               {3 * 7'200'000, true},
               {-60'000, false}};  // a stamp in the future
  for (const auto& c : cases) {
    prefs_.setInt(kAuthPromoLastShownKey, clock_.nowMs() - c.agoMs);
    EXPECT_EQ(runTask(service_.canShow()), c.allowed) << c.agoMs << " ms ago";
  }
}

TEST_F(AuthPromoTest, FailingStoreLetsItShow) {
  // The store's file sits below a plain file: nothing can be written there.
  std::filesystem::path blocker = dir_.path() / "blocker";
  { std::ofstream(blocker) << "x"; }
  PreferencesStore broken(blocker / "preferences.json");
  AuthPromoService service(&broken);
  AuthPromoSchedule schedule({{}, [](std::function<void()>) {}}, &service);
  schedule.start(false);
  clock_.advance(std::chrono::seconds(10));
  test::runUntil([&] { return schedule.openings() == 1; });
  EXPECT_EQ(schedule.openings(), 1) << "the promotion still opens; the failed write is swallowed";
  EXPECT_FALSE(std::filesystem::exists(blocker / "preferences.json"));
  // A value of another kind reads as missing.
  prefs_.setString(kAuthPromoLastShownKey, "ontem");
  EXPECT_TRUE(runTask(service_.canShow()));
}

TEST_F(AuthPromoTest, VisitorTimersOnAFakeClock) {
  int pills = 0;
  std::function<void()> close;
  AuthPromoSchedule schedule(
      {[&] { ++pills; }, [&](std::function<void()> closed) { close = std::move(closed); }},
      &service_);
  schedule.start(false);
  clock_.advance(std::chrono::milliseconds(799));
  EXPECT_EQ(pills, 0);
  clock_.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(pills, 1);
  EXPECT_TRUE(schedule.pillShown());
  clock_.advance(std::chrono::milliseconds(9199));
  EXPECT_EQ(schedule.openings(), 0);
  clock_.advance(std::chrono::milliseconds(1));
  test::runUntil([&] { return schedule.openings() == 1; });
  EXPECT_EQ(schedule.openings(), 1) << "after 10 s";
  EXPECT_TRUE(schedule.promoOpen());
  test::runUntil([&] { return prefs_.getInt(kAuthPromoLastShownKey).has_value(); });
  EXPECT_EQ(prefs_.getInt(kAuthPromoLastShownKey), clock_.nowMs());

  // The pill does nothing while it is open, and opens it again once it has closed.
  schedule.onCtaTap();
  EXPECT_EQ(schedule.openings(), 1);
  ASSERT_TRUE(close);
  close();
  EXPECT_FALSE(schedule.promoOpen());
  EXPECT_TRUE(schedule.pillShown()) << "closing keeps the pill";
  clock_.advance(std::chrono::minutes(5));
  schedule.onCtaTap();
  EXPECT_EQ(schedule.openings(), 2);
  EXPECT_EQ(clock_.pendingTimers(), 0u);
}

TEST_F(AuthPromoTest, WithinTheCooldownOnlyThePill) {
  prefs_.setInt(kAuthPromoLastShownKey, clock_.nowMs() - 119 * 60 * 1000);
  int pills = 0;
  AuthPromoSchedule schedule({[&] { ++pills; }, [](std::function<void()>) {}}, &service_);
  schedule.start(false);
  clock_.advance(std::chrono::seconds(11));
  test::runFor(std::chrono::milliseconds(20));
  EXPECT_EQ(pills, 1);
  EXPECT_EQ(schedule.openings(), 0);
  schedule.onCtaTap();
  EXPECT_EQ(schedule.openings(), 1) << "a tap always opens it";
}

TEST_F(AuthPromoTest, SignedInOrLeftEarlyNothingRuns) {
  {
    AuthPromoSchedule schedule(
        {[] { ADD_FAILURE() << "pill"; }, [](std::function<void()>) { ADD_FAILURE() << "promo"; }},
        &service_);
    schedule.start(true);
    EXPECT_EQ(clock_.pendingTimers(), 0u) << "no timer for a signed-in user";
    clock_.advance(std::chrono::seconds(20));
  }
  {
    AuthPromoSchedule schedule({{}, [](std::function<void()>) { ADD_FAILURE() << "promo"; }},
                               &service_);
    schedule.start(false);
    clock_.advance(std::chrono::seconds(5));
  }  // the visitor leaves within 10 s
  EXPECT_EQ(clock_.pendingTimers(), 0u);
  clock_.advance(std::chrono::seconds(10));
  EXPECT_FALSE(prefs_.containsKey(kAuthPromoLastShownKey)) << "no new showing time";
}

TEST(StarPainter, PointsOfTheFourPointedStar) {
  const auto p = starPainterPoints(6, 6);
  auto near = [](std::pair<double, double> a, double x, double y) {
    return std::abs(a.first - x) < 1e-9 && std::abs(a.second - y) < 1e-9;
  };
  // The points touch the middle of each side of the 6 × 6 square: up, right, down, left.
  EXPECT_TRUE(near(p[0], 3, 0));
  EXPECT_TRUE(near(p[2], 6, 3));
  EXPECT_TRUE(near(p[4], 3, 6));
  EXPECT_TRUE(near(p[6], 0, 3));
  // The inner vertices lie on the diagonals at 0.4 of the half width.
  const double d = 0.4 * 3 / std::sqrt(2.0);
  EXPECT_TRUE(near(p[1], 3 + d, 3 - d));
  EXPECT_TRUE(near(p[3], 3 + d, 3 + d));
  EXPECT_TRUE(near(p[5], 3 - d, 3 + d));
  EXPECT_TRUE(near(p[7], 3 - d, 3 - d));
  // The radius follows the width; the centre the height.
  const auto q = starPainterPoints(4, 10);
  EXPECT_TRUE(near(q[0], 2, 3));
  EXPECT_TRUE(near(q[4], 2, 7));
}

}  // namespace
}  // namespace pexaro
