#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>

#include <stdexcept>
#include <vector>

#include "core/async/timer.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;

TEST(TimerTest, OneShotFiresOnceAtItsTime) {
  FakeClock clock;
  int fired = 0;
  Timer timer = Timer::oneShot(320ms, [&] { ++fired; });
  EXPECT_TRUE(timer.isActive());
  clock.advance(319ms);
  EXPECT_EQ(fired, 0);
  clock.advance(1s);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(timer.tick(), 1);
}

TEST(TimerTest, PeriodicKeepsToItsStartTime) {
  FakeClock clock;
  std::vector<std::int64_t> at;
  Timer timer = Timer::periodic(250ms, [&] { at.push_back(clock.steadyMs()); });
  clock.advance(100ms);
  clock.advance(900ms);
  EXPECT_EQ(at, (std::vector<std::int64_t>{250, 500, 750, 1000}));
  EXPECT_EQ(timer.tick(), 4);
}

TEST(TimerTest, CancelAndDestroyStopIt) {
  FakeClock clock;
  int a = 0;
  int b = 0;
  Timer cancelled = Timer::periodic(10ms, [&] { ++a; });
  {
    Timer scoped = Timer::oneShot(10ms, [&] { ++b; });
  }
  cancelled.cancel();
  clock.advance(100ms);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST(TimerTest, CallbackMayCancelRestartOrDestroyItsTimer) {
  FakeClock clock;
  int ticks = 0;
  Timer selfCancelling;
  selfCancelling.startPeriodic(10ms, [&] {
    if (++ticks == 3) selfCancelling.cancel();
  });
  clock.advance(100ms);
  EXPECT_EQ(ticks, 3);

  int restarts = 0;
  Timer restarting;
  std::function<void()> again = [&] {
    if (++restarts < 3) restarting.start(5ms, again);
  };
  restarting.start(5ms, again);
  clock.advance(100ms);
  EXPECT_EQ(restarts, 3);

  auto owned = std::make_unique<Timer>();
  int destroyedAt = 0;
  owned->startPeriodic(10ms, [&] {
    ++destroyedAt;
    owned.reset();
  });
  clock.advance(100ms);
  EXPECT_EQ(destroyedAt, 1);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST(TimerTest, ThrowingCallbackKeepsThePeriodicTimerGoing) {
  FakeClock clock;
  int ticks = 0;
  Timer timer = Timer::periodic(10ms, [&] {
    ++ticks;
    throw std::runtime_error("tick failed");
  });
  EXPECT_NO_THROW(clock.advance(30ms));
  EXPECT_EQ(ticks, 3);
}

TEST(TimerTest, MovedTimerKeepsRunning) {
  FakeClock clock;
  int fired = 0;
  Timer first = Timer::oneShot(10ms, [&] { ++fired; });
  Timer second = std::move(first);
  EXPECT_FALSE(first.isActive());
  clock.advance(10ms);
  EXPECT_EQ(fired, 1);
}

TEST(TimerTest, OutlivingItsFakeClockIsHarmless) {
  Timer survivor;
  {
    FakeClock clock;
    survivor = Timer::oneShot(10ms, [] {});
  }
  // The clock is gone; cancelling must not touch it.
  survivor.cancel();
  EXPECT_FALSE(survivor.isActive());
}

TEST(TimerTest, RealClockFiresOnTheMainLoop) {
  bool fired = false;
  Timer timer = Timer::oneShot(5ms, [&] { fired = true; });
  EXPECT_TRUE(test::runUntil([&] { return fired; }));
}

// A condition that queues work above the default priority each time it is asked (as GDK queues
// crossing events for a window the condition moved) keeps the wait's time-out source from ever
// being dispatched: the wait still ends at its limit.
TEST(TimerTest, AWaitEndsAtItsLimitWhenEveryTurnHasWorkAboveTheDefaultPriority) {
  const auto start = std::chrono::steady_clock::now();
  auto queueUrgent = [] {
    GSource* s = g_idle_source_new();
    g_source_set_priority(s, G_PRIORITY_DEFAULT - 1);
    g_source_set_callback(
        s, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(s, nullptr);
    g_source_unref(s);
  };
  const bool held = test::runUntil(
      [&] {
        // Fed for 5 s only: a wait that outlives its limit ends this test late, never hangs it.
        if (std::chrono::steady_clock::now() - start < 5s) queueUrgent();
        return false;
      },
      300ms);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(held);
  EXPECT_LT(took, 3s) << "the 300 ms wait took "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                      << " ms";
  test::drainMainContext();
}

TEST(FakeClockTest, WallClockMovesWithTimeAndCanJump) {
  FakeClock clock(1000);
  EXPECT_EQ(Clock::instance().nowMs(), 1000);
  clock.advance(500ms);
  EXPECT_EQ(clock.nowMs(), 1500);
  clock.setNowMs(50);
  EXPECT_EQ(clock.nowMs(), 50);
  EXPECT_EQ(clock.steadyMs(), 500);
  {
    FakeClock inner(7);
    EXPECT_EQ(Clock::instance().nowMs(), 7);
  }
  EXPECT_EQ(&Clock::instance(), &clock);
}

}  // namespace
}  // namespace pexaro
