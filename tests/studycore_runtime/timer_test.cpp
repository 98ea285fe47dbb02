#include <gtest/gtest.h>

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
