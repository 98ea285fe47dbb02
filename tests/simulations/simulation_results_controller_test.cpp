// The result screen's state on a fake clock: the timed reveal, the celebration after it, the
// streak sheet at 3550 ms, the 15 s guard, the waiting hand-off and its reloads, and nothing at
// all once the screen is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "features/screens/simulations/controllers/simulation_results_controller.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using std::chrono::milliseconds;
using test::FakeClock;

constexpr const char* kRcRoom = "6f0b2d9e-1a2b-4c3d-8e9f-0a1b2c3d4e5f";

SimulationResultModel rcResult(int64_t score, bool waiting = false,
                               std::string roomStatus = "finished") {
  SimulationResultModel r;
  r.scorePct = score;
  r.correct = score / 10;
  r.total = 10;
  r.waitingResults = waiting;
  r.roomStatus = std::move(roomStatus);
  return r;
}

// A backend whose replies the test hands out one by one, and a log of what the screen did.
struct RcHarness {
  struct Pending {
    std::shared_ptr<std::optional<SimulationResult<SimulationResultModel>>> reply =
        std::make_shared<std::optional<SimulationResult<SimulationResultModel>>>();
  };
  std::vector<Pending> fetches;
  std::vector<std::string> log;
  StreakResult streak;
  int cacheDrops = 0;
  int completed = 31;
  bool reduced = false;
  bool waitingReachable = true;

  SimulationResultsController::Deps deps() {
    SimulationResultsController::Deps d;
    d.fetch = [this](std::string) -> Task<SimulationResult<SimulationResultModel>> {
      fetches.push_back(Pending{});
      auto slot = fetches.back().reply;
      while (!slot->has_value()) co_await delay(milliseconds(1));
      co_return **slot;
    };
    d.dropCaches = [this] { ++cacheDrops; };
    d.activateStreak = [this]() -> Task<StreakResult> {
      log.push_back("streak");
      co_return streak;
    };
    d.refreshProfile = [this] { log.push_back("profile"); };
    d.notifyStreak = [this](int64_t days) { log.push_back("notify " + std::to_string(days)); };
    d.triggerStreakCheck = [this](int64_t days) {
      log.push_back("streak check " + std::to_string(days));
    };
    d.completedCount = [this]() -> Task<int64_t> { co_return completed; };
    d.triggerSimulationsCheck = [this](int64_t n) {
      log.push_back("simulations check " + std::to_string(n));
    };
    return d;
  }
  SimulationResultsController::View view() {
    SimulationResultsController::View v;
    v.reducedMotion = [this] { return reduced; };
    v.playCelebration = [this] { log.push_back("celebrate"); };
    v.showStreakSheet = [this](const StreakResult&) { log.push_back("streak sheet"); };
    v.goWaiting = [this](const std::string& id) {
      log.push_back("go waiting " + id);
      return waitingReachable;
    };
    return v;
  }
  void answer(SimulationResult<SimulationResultModel> reply, std::size_t i) {
    ASSERT_LT(i, fetches.size());
    *fetches[i].reply = std::move(reply);
  }
  int count(const std::string& what) const {
    return static_cast<int>(std::count(log.begin(), log.end(), what));
  }
};

// Advances in steps of `step` so the fake fetches' polling settles between timers.
void rcAdvance(FakeClock& clock, milliseconds total, milliseconds step = milliseconds(1)) {
  for (milliseconds t{0}; t < total; t += step) clock.advance(step);
}

TEST(SimRevealTimeline, StepsAt550130020502800) {
  FakeClock clock;
  SimRevealController reveal;
  EXPECT_EQ(reveal.step(), 0) << "before start the hero is shown";
  std::vector<std::pair<int64_t, int>> seen;
  const int64_t t0 = clock.steadyMs();
  auto sub = reveal.addListener([&] { seen.push_back({clock.steadyMs() - t0, reveal.step()}); });
  auto run = test::launch(reveal.start());
  clock.advance(milliseconds(3000));
  EXPECT_TRUE(run.done());
  const std::vector<std::pair<int64_t, int>> expected{
      {0, -1}, {550, 0}, {1300, 1}, {2050, 2}, {2800, 3}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(reveal.shows(3));

  // Only once.
  seen.clear();
  auto again = test::launch(reveal.start());
  clock.advance(milliseconds(3000));
  EXPECT_TRUE(seen.empty());
}

TEST(SimRevealTimeline, DisposeStopsAndRevealAllJumps) {
  FakeClock clock;
  SimRevealController reveal;
  auto run = test::launch(reveal.start());
  clock.advance(milliseconds(1400));
  EXPECT_EQ(reveal.step(), 1);
  EXPECT_FALSE(reveal.shows(2)) << "a part of step 2 stays hidden at step 1";
  reveal.revealAll();
  EXPECT_TRUE(reveal.shows(2));
  reveal.dispose();
  int notified = 0;
  auto sub = reveal.addListener([&] { ++notified; });
  clock.advance(milliseconds(3000));
  EXPECT_EQ(notified, 0);
  reveal.revealAll();
  EXPECT_EQ(notified, 0) << "a disposed controller changes nothing";
}

TEST(SimulationResultsFlow, HighScoreRevealsCelebratesOnceThenStreakSheet) {
  FakeClock clock;
  RcHarness h;
  h.streak.status = StreakUpdateStatus::updated;
  h.streak.newStreak = 5;
  SimulationResultsController c(kRcRoom, h.deps(), h.view());
  c.load();
  EXPECT_TRUE(c.loading());
  test::drainMainContext();
  ASSERT_EQ(h.fetches.size(), 1u);
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(80)), 0);
  rcAdvance(clock, milliseconds(5));
  ASSERT_TRUE(c.result());
  EXPECT_FALSE(c.loading());
  EXPECT_EQ(c.celebrationReason(), CelebrationReason::highScore);
  EXPECT_EQ(h.cacheDrops, 1);
  EXPECT_EQ(h.count("streak"), 1);
  // The profile is read again after the streak, so Today's goal and level see the exam's XP.
  ASSERT_EQ(h.count("profile"), 1);
  EXPECT_LT(std::find(h.log.begin(), h.log.end(), "streak") - h.log.begin(),
            std::find(h.log.begin(), h.log.end(), "profile") - h.log.begin());
  EXPECT_EQ(h.count("streak check 5"), 1);
  EXPECT_EQ(h.count("simulations check 31"), 1);

  // 100 ms pause, then the reveal; the celebration right after its last step.
  rcAdvance(clock, milliseconds(100 + 2790));
  EXPECT_EQ(c.reveal().step(), 2);
  EXPECT_EQ(h.count("celebrate"), 0);
  rcAdvance(clock, milliseconds(20));
  EXPECT_EQ(c.reveal().step(), 3);
  EXPECT_EQ(h.count("celebrate"), 1);
  EXPECT_EQ(h.count("streak sheet"), 0);
  // The sheet 3550 ms after the reveal began.
  rcAdvance(clock, milliseconds(3550 - 2810 - 10));
  EXPECT_EQ(h.count("streak sheet"), 0);
  rcAdvance(clock, milliseconds(20));
  EXPECT_EQ(h.count("streak sheet"), 1);

  // "Tentar novamente" with the same result: no second streak, celebration, reveal or drop.
  c.load();
  test::drainMainContext();
  ASSERT_EQ(h.fetches.size(), 2u);
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(80)), 1);
  rcAdvance(clock, milliseconds(8000), milliseconds(5));
  EXPECT_EQ(h.count("streak"), 1);
  EXPECT_EQ(h.count("profile"), 1);
  EXPECT_EQ(h.count("celebrate"), 1);
  EXPECT_EQ(h.count("streak sheet"), 1);
  EXPECT_EQ(h.cacheDrops, 1);
}

TEST(SimulationResultsFlow, ReducedMotionShowsEverythingAtOnce) {
  FakeClock clock;
  RcHarness h;
  h.reduced = true;
  h.streak.status = StreakUpdateStatus::reset;
  h.streak.newStreak = 1;
  SimulationResultsController c(kRcRoom, h.deps(), h.view());
  c.load();
  test::drainMainContext();
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(95)), 0);
  rcAdvance(clock, milliseconds(110));
  EXPECT_EQ(c.reveal().step(), 3);
  EXPECT_EQ(h.count("celebrate"), 1);
  EXPECT_EQ(h.count("streak sheet"), 1);
}

TEST(SimulationResultsFlow, NothingAfterDispose) {
  FakeClock clock;
  RcHarness h;
  h.streak.status = StreakUpdateStatus::updated;
  h.streak.newStreak = 3;
  auto c = std::make_unique<SimulationResultsController>(kRcRoom, h.deps(), h.view());
  c->load();
  test::drainMainContext();
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(90)), 0);
  rcAdvance(clock, milliseconds(1500));
  EXPECT_EQ(c->reveal().step(), 1);
  c.reset();  // the student leaves mid-reveal
  rcAdvance(clock, milliseconds(6000), milliseconds(5));
  EXPECT_EQ(h.count("celebrate"), 0);
  EXPECT_EQ(h.count("streak sheet"), 0);
}

TEST(SimulationResultsFlow, LateResultReplacesTheTimeoutView) {
  FakeClock clock;
  RcHarness h;
  SimulationResultsController c(kRcRoom, h.deps(), h.view());
  c.load();
  test::drainMainContext();
  rcAdvance(clock, milliseconds(15000), milliseconds(5));
  EXPECT_FALSE(c.loading());
  EXPECT_EQ(c.error(), "load_timeout");
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(85)), 0);
  rcAdvance(clock, milliseconds(10));
  EXPECT_FALSE(c.error()) << "the result takes the error view's place";
  ASSERT_TRUE(c.result());
  rcAdvance(clock, milliseconds(3000), milliseconds(5));
  EXPECT_EQ(h.count("celebrate"), 1);
}

TEST(SimulationResultsFlow, FailuresShowTheErrorView) {
  FakeClock clock;
  RcHarness h;
  SimulationResultsController c(kRcRoom, h.deps(), h.view());
  c.load();
  test::drainMainContext();
  h.answer(SimulationResult<SimulationResultModel>::failure("network_error"), 0);
  rcAdvance(clock, milliseconds(5));
  EXPECT_EQ(c.error(), "network_error");
  EXPECT_FALSE(c.loading());
  EXPECT_EQ(h.count("streak"), 0);
  c.load();
  EXPECT_TRUE(c.loading());
  EXPECT_FALSE(c.error()) << "retrying clears the error";
  test::drainMainContext();
  h.answer(SimulationResult<SimulationResultModel>{}, 1);  // no data, no code
  rcAdvance(clock, milliseconds(5));
  EXPECT_EQ(c.error(), "unexpected_error");
}

TEST(SimulationResultsFlow, OpenRoomSendsToWaitingOnce) {
  SimulationResultsController::forgetRedirectsForTesting();
  FakeClock clock;
  RcHarness h;
  SimulationResultsController c(kRcRoom, h.deps(), h.view());
  c.load();
  test::drainMainContext();
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(0, true, "started")), 0);
  rcAdvance(clock, milliseconds(5));
  EXPECT_EQ(h.count(std::string("go waiting ") + kRcRoom), 1);
  EXPECT_TRUE(c.redirected());
  EXPECT_FALSE(c.reloadPending());
  EXPECT_EQ(h.count("celebrate"), 0);
}

// The waiting screen gives up after 45 s and comes back: the room is not sent there again for a
// while, so the two screens never take turns.
TEST(SimulationResultsFlow, ARoomJustSentToWaitIsNotSentBack) {
  SimulationResultsController::forgetRedirectsForTesting();
  FakeClock clock;
  auto openOnce = [&](RcHarness& h) {
    auto c = std::make_unique<SimulationResultsController>(kRcRoom, h.deps(), h.view());
    c->load();
    test::drainMainContext();
    h.answer(SimulationResult<SimulationResultModel>::success(rcResult(0, true, "started")), 0);
    rcAdvance(clock, milliseconds(5));
    return c;
  };
  RcHarness first;
  auto c1 = openOnce(first);
  EXPECT_EQ(first.count(std::string("go waiting ") + kRcRoom), 1);
  c1.reset();
  rcAdvance(clock, milliseconds(45000), milliseconds(100));
  RcHarness second;
  auto c2 = openOnce(second);
  EXPECT_EQ(second.count(std::string("go waiting ") + kRcRoom), 0);
  EXPECT_TRUE(c2->processing());
  EXPECT_TRUE(c2->reloadPending());
  c2.reset();
  clock.advance(std::chrono::minutes(6));
  RcHarness later;
  auto c3 = openOnce(later);
  EXPECT_EQ(later.count(std::string("go waiting ") + kRcRoom), 1) << "long after, it waits again";
}

TEST(SimulationResultsFlow, EndedRoomStillWaitingPollsWithOneReload) {
  FakeClock clock;
  RcHarness h;
  SimulationResultsController c(kRcRoom, h.deps(), h.view());
  c.load();
  test::drainMainContext();
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(0, true, "expired")), 0);
  rcAdvance(clock, milliseconds(5));
  EXPECT_EQ(h.count(std::string("go waiting ") + kRcRoom), 0);
  EXPECT_TRUE(c.reloadPending());
  rcAdvance(clock, milliseconds(3000), milliseconds(5));
  ASSERT_EQ(h.fetches.size(), 2u) << "one reload after 3 s";
  EXPECT_FALSE(c.reloadPending());
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(0, true, "expired")), 1);
  rcAdvance(clock, milliseconds(5));
  EXPECT_TRUE(c.reloadPending());
  rcAdvance(clock, milliseconds(3000), milliseconds(5));
  ASSERT_EQ(h.fetches.size(), 3u);
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(90)), 2);
  rcAdvance(clock, milliseconds(3500), milliseconds(5));
  EXPECT_FALSE(c.reloadPending());
  EXPECT_EQ(c.reveal().step(), 3) << "the released result is revealed";
  EXPECT_EQ(h.count("celebrate"), 1);
  EXPECT_EQ(h.count("streak"), 1) << "the streak runs once for the screen";
  EXPECT_EQ(h.cacheDrops, 1);
}

TEST(SimulationResultsFlow, HandOffNeverSendsBackAndKeepsChecking) {
  FakeClock clock;
  RcHarness h;
  SimulationResultsController c(kRcRoom, h.deps(), h.view(), /*handedOff=*/true);
  c.load();
  test::drainMainContext();
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(0, true, "started")), 0);
  rcAdvance(clock, milliseconds(5));
  EXPECT_EQ(h.count(std::string("go waiting ") + kRcRoom), 0);
  EXPECT_TRUE(c.processing());
  EXPECT_TRUE(c.reloadPending());
  // A failed check while processing asks again instead of dropping to the error view.
  rcAdvance(clock, milliseconds(3000), milliseconds(5));
  ASSERT_EQ(h.fetches.size(), 2u);
  h.answer(SimulationResult<SimulationResultModel>::failure("network_error"), 1);
  rcAdvance(clock, milliseconds(5));
  EXPECT_FALSE(c.error());
  EXPECT_TRUE(c.processing());
  EXPECT_TRUE(c.reloadPending());
  rcAdvance(clock, milliseconds(3000), milliseconds(5));
  ASSERT_EQ(h.fetches.size(), 3u);
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(60)), 2);
  rcAdvance(clock, milliseconds(5));
  EXPECT_FALSE(c.processing());
  EXPECT_EQ(c.result()->scorePct, 60);

  // Without a waiting screen to go to, an open room is handled the same way.
  SimulationResultsController::forgetRedirectsForTesting();
  RcHarness h2;
  h2.waitingReachable = false;
  SimulationResultsController c2(kRcRoom, h2.deps(), h2.view());
  c2.load();
  test::drainMainContext();
  h2.answer(SimulationResult<SimulationResultModel>::success(rcResult(0, true, "started")), 0);
  rcAdvance(clock, milliseconds(5));
  EXPECT_TRUE(c2.processing());
  EXPECT_TRUE(c2.reloadPending());
}

TEST(SimulationResultsFlow, ZeroStreakAndNoCountSendNoChecks) {
  FakeClock clock;
  RcHarness h;
  h.completed = 0;
  SimulationResultsController c(kRcRoom, h.deps(), h.view());
  c.load();
  test::drainMainContext();
  h.answer(SimulationResult<SimulationResultModel>::success(rcResult(40)), 0);
  rcAdvance(clock, milliseconds(3500), milliseconds(5));
  EXPECT_EQ(h.count("streak check 0"), 0);
  EXPECT_EQ(h.count("simulations check 0"), 1) << "the achievement service skips a 0 itself";
  EXPECT_EQ(h.count("celebrate"), 1) << "the overlay decides; without a reason it plays nothing";
  EXPECT_EQ(c.celebrationReason(), std::nullopt);
  EXPECT_EQ(h.count("streak sheet"), 0) << "an already counted day shows no sheet";
}

}  // namespace
}  // namespace pexaro
