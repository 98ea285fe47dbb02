/*
 * Checks the timing and values of motion without waiting for real time. A ManualTickerProvider
 * moves animations by exactly the time pumped into it, and FakeScheduler does the same for delayed
 * calls, so most values can be compared almost exactly. Pumped time reaches the controller, which
 * turns it into a value, then into signals and completion callbacks; curves and tweens shape that
 * value. EntranceController depends on both clocks: its delay has to be advanced before pumped
 * frames can move it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/curves.h"
#include "core/motion/entrance_controller.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

TEST(AppMotionTest, DurationFollowsTheReportedSetting) {
  struct Case {
    MotionContext ctx;
    milliseconds in, out;
    bool reduced;
  };
  // A reduced context turns 300 ms into zero; otherwise the duration passes through unchanged.
  const Case cases[] = {
      {{true}, 300ms, 0ms, true},
      {{false}, 300ms, 300ms, false},
      {{std::nullopt}, 300ms, 300ms, false},  // not reported: not reduced
      {{true}, 0ms, 0ms, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppMotion::isReduced(c.ctx), c.reduced);
    EXPECT_EQ(AppMotion::duration(c.ctx, c.in), c.out);
  }
}

TEST(EntranceRuleTest, StaggerIsClampedToNineSteps) {
  // Each step adds 60 ms and the index is held to 0..8: index 3 waits 180 ms, 8 and 20 both wait
  // 480 ms, and a negative index does not wait.
  const std::pair<int, milliseconds> cases[] = {
      {0, 0ms}, {1, 60ms}, {3, 180ms}, {8, 480ms}, {9, 480ms}, {20, 480ms}, {-1, 0ms}, {-50, 0ms},
  };
  for (auto [index, delay] : cases) EXPECT_EQ(EntranceRule::staggerDelay(index), delay) << index;
}

TEST(EntranceRuleTest, FrameFadesAndRises) {
  auto start = EntranceRule::frameAt(0);
  EXPECT_EQ(start.opacity, 0);
  EXPECT_EQ(start.dy, 16);
  auto end = EntranceRule::frameAt(1);
  EXPECT_EQ(end.opacity, 1);
  EXPECT_EQ(end.dy, 0);
  auto mid = EntranceRule::frameAt(0.5);
  // Ease-out: more than half way at half time.
  EXPECT_GT(mid.opacity, 0.75);
  // The offset is tied to the opacity, so both arrive together: at opacity 0.875 there would be
  // 0.125 x 16 = 2 left to rise.
  EXPECT_NEAR(mid.dy, (1 - mid.opacity) * 16, 1e-9);
}

TEST(CurvesTest, EndpointsAndShapes) {
  const Curve all[] = {curves::linear,       curves::ease,           curves::easeIn,
                       curves::easeOut,      curves::easeInOut,      curves::easeInCubic,
                       curves::easeOutCubic, curves::easeInOutCubic, curves::easeOutQuart,
                       curves::easeInBack,   curves::easeOutBack,    curves::elasticOut,
                       curves::decelerate,   curves::fastOutSlowIn};
  // A curve that missed 0 or 1 would make an animation start with a jump or rest short of its
  // target.
  for (Curve c : all) {
    EXPECT_NEAR(c(0), 0, 1e-9);
    EXPECT_NEAR(c(1), 1, 1e-9);
  }
  // Out curves lead, in curves lag, back/elastic overshoot.
  EXPECT_GT(curves::easeOutCubic(0.3), 0.5);
  EXPECT_GT(curves::easeOutQuart(0.3), curves::easeOutCubic(0.3));
  EXPECT_LT(curves::easeInCubic(0.3), 0.1);
  EXPECT_NEAR(curves::easeInOut(0.5), 0.5, 1e-6);
  // Overshoot is sought by sampling, as the peak's place differs by curve. It lies inside the
  // range, so rounding in `t` that drops the last sample does no harm.
  double maxBack = 0, maxElastic = 0;
  for (double t = 0; t <= 1; t += 0.01) {
    maxBack = std::max(maxBack, curves::easeOutBack(t));
    maxElastic = std::max(maxElastic, curves::elasticOut(t));
  }
  EXPECT_GT(maxBack, 1.05);
  EXPECT_GT(maxElastic, 1.2);
  // The value dips below 0 early on, so a tween on this curve leaves its own range for a while.
  EXPECT_LT(curves::easeInBack(0.2), 0);
  // Cubic ease-out matches its closed form 1 - (1 - t)^3 closely.
  for (double t : {0.1, 0.25, 0.5, 0.75, 0.9})
    EXPECT_NEAR(curves::easeOutCubic(t), 1 - (1 - t) * (1 - t) * (1 - t), 0.03) << t;
}

TEST(AnimationControllerTest, ForwardReverseAndCompletion) {
  ManualTickerProvider ticks;
  // The first duration is for running forward, the second for reverse: 50 of 200 ms gives 0.25.
  AnimationController c(ticks, 200ms, 400ms);
  std::vector<AnimationStatus> statuses;
  c.signalStatus().connect([&](AnimationStatus s) { statuses.push_back(s); });
  int done = 0;
  c.forward([&] { ++done; });
  EXPECT_TRUE(c.isAnimating());
  ticks.pump(50ms);
  EXPECT_NEAR(c.value(), 0.25, 1e-9);
  ticks.pump(150ms);
  EXPECT_EQ(c.value(), 1);
  EXPECT_FALSE(c.isAnimating());
  EXPECT_EQ(done, 1);
  // A finished run must let go of its ticker, or it would go on asking for frames.
  EXPECT_EQ(ticks.activeTickers(), 0);

  // Reverse uses its own duration.
  c.reverse();
  // 100 of the 400 ms takes a quarter off, from 1 to 0.75.
  ticks.pump(100ms);
  EXPECT_NEAR(c.value(), 0.75, 1e-9);
  ticks.pump(300ms);
  EXPECT_EQ(c.value(), 0);
  // Each change is reported once and in order, with no extra status from the frames between.
  EXPECT_EQ(statuses,
            (std::vector<AnimationStatus>{AnimationStatus::forward, AnimationStatus::completed,
                                          AnimationStatus::reverse, AnimationStatus::dismissed}));
}

TEST(AnimationControllerTest, PartialRunScalesWithDistance) {
  ManualTickerProvider ticks;
  AnimationController c(ticks, 400ms);
  // Half the distance is left, so the run takes half of 400 ms: 100 ms covers 0.25 and the next
  // 100 ms reaches 1.
  c.setValue(0.5);
  c.forward();
  ticks.pump(100ms);
  EXPECT_NEAR(c.value(), 0.75, 1e-9);
  ticks.pump(100ms);
  EXPECT_EQ(c.value(), 1);
  EXPECT_TRUE(c.isCompleted());
}

TEST(AnimationControllerTest, ReducedMotionEndsAtOnceAndStillCallsBack) {
  ManualTickerProvider ticks;
  ticks.setMotionContext({true});
  AnimationController c(ticks, 420ms);
  int values = 0, done = 0;
  c.signalValue().connect([&] { ++values; });
  c.forward([&] { ++done; });
  // No time is pumped in this test: forward() itself sets the end value and calls back before it
  // returns.
  EXPECT_EQ(c.value(), 1);
  EXPECT_TRUE(c.isCompleted());
  EXPECT_FALSE(c.isAnimating());
  EXPECT_EQ(done, 1);
  // Listeners hear of the end value once.
  EXPECT_EQ(values, 1);
  // A loop without duration would never come to rest, so with reduced motion it does not start.
  c.repeat();
  EXPECT_FALSE(c.isAnimating());
}

TEST(AnimationControllerTest, RepeatLoopsUntilStopped) {
  ManualTickerProvider ticks;
  AnimationController c(ticks, 100ms);
  c.repeat(/*reverse=*/true);
  ticks.pump(100ms);
  EXPECT_EQ(c.value(), 1);
  // The way back has begun: 50 of 100 ms down from 1 gives 0.5. The pumps are split at the turning
  // points, so no result rests on how time left over from one leg is used.
  ticks.pump(50ms);
  EXPECT_NEAR(c.value(), 0.5, 1e-9);
  EXPECT_EQ(c.status(), AnimationStatus::reverse);
  ticks.pump(50ms);
  ticks.pump(25ms);
  EXPECT_NEAR(c.value(), 0.25, 1e-9);
  c.stop();
  ticks.pump(100ms);
  EXPECT_NEAR(c.value(), 0.25, 1e-9);
  // forward() after repeat() ends the loop.
  c.repeat();
  c.forward();
  ticks.pump(1000ms);
  // The long pump outlasts the 100 ms run; a loop that had survived would be moving again in this
  // one.
  ticks.pump(50ms);
  EXPECT_EQ(c.value(), 1);
  EXPECT_FALSE(c.isAnimating());
}

TEST(AnimationControllerTest, ALoopEndsWhenMotionIsReducedMidway) {
  ManualTickerProvider ticks;
  AnimationController c(ticks, 100ms);
  c.repeat(/*reverse=*/true);
  ticks.pump(50ms);
  ticks.setMotionContext({true});
  // The next frame ends the run; the loop must stop there, not restart itself without time.
  ticks.pump(60ms);
  EXPECT_FALSE(c.isAnimating());
  // The run was half way up when motion was reduced, and it ends at the target of that leg.
  EXPECT_EQ(c.value(), 1);
  EXPECT_TRUE(c.isCompleted());
}

TEST(AnimationControllerTest, MutedTickerHoldsFramesButKeepsTime) {
  ManualTickerProvider ticks;
  AnimationController c(ticks, 100ms);
  c.forward();
  ticks.mode()->setMuted(true);
  ticks.pump(50ms);
  EXPECT_EQ(c.value(), 0);
  ticks.mode()->setMuted(false);
  ticks.pump(10ms);
  // 50 ms muted plus 10 ms heard make 60 of 100 ms. A value of 0.1 would mean that the muted time
  // was lost.
  EXPECT_NEAR(c.value(), 0.6, 1e-9);
}

TEST(AnimationControllerTest, CurvedAnimationUsesReverseCurveWhileReversing) {
  ManualTickerProvider ticks;
  AnimationController c(ticks, 100ms);
  CurvedAnimation curved(c, curves::easeOutCubic, curves::easeInCubic);
  c.forward();
  ticks.pump(50ms);
  EXPECT_NEAR(curved.value(), curves::easeOutCubic(0.5), 1e-9);
  ticks.pump(50ms);
  c.reverse();
  ticks.pump(50ms);
  // The controller is at 0.5 both times, but the reverse curve gives about 0.125 where the forward
  // one gave about 0.875.
  EXPECT_NEAR(curved.value(), curves::easeInCubic(0.5), 1e-9);
  Tween<double> scale{0.9, 1.0};
  EXPECT_NEAR(scale.transform(0.5), 0.95, 1e-12);
}

TEST(ImplicitValueTest, RetargetingStartsFromTheCurrentValue) {
  ManualTickerProvider ticks;
  ImplicitValue opacity(ticks, 100ms, 0.0, curves::linear);
  EXPECT_EQ(opacity.value(), 0);
  opacity.setTarget(1);
  ticks.pump(50ms);
  EXPECT_NEAR(opacity.value(), 0.5, 1e-9);
  opacity.setTarget(0);  // turn around mid-way
  EXPECT_NEAR(opacity.value(), 0.5, 1e-9);
  // The new run takes the full 100 ms from 0.5 to 0, so half of it gives 0.25. It is not shortened
  // by distance as a partial AnimationController run is, which would be at 0 by now.
  ticks.pump(50ms);
  EXPECT_NEAR(opacity.value(), 0.25, 1e-9);
  ticks.pump(50ms);
  EXPECT_EQ(opacity.value(), 0);
}

// A stand-in for the delayed call of the view (a GLib timeout in the app).
struct FakeScheduler {
  // `at` is a moment on the scheduler's own clock, not a delay.
  struct Pending {
    milliseconds at;
    std::function<void()> fn;
  };
  milliseconds now{0};
  std::vector<Pending> pending;
  EntranceController::Schedule schedule() {
    // The function points back to this scheduler, which therefore has to outlive its users.
    return [this](milliseconds d, std::function<void()> fn) { pending.push_back({now + d, fn}); };
  }
  void advance(milliseconds d) {
    now += d;
    // The list is moved out first, because a call may schedule another and grow `pending` during
    // the loop. Such a new call waits for the next advance(), even if it is due already.
    auto due = std::move(pending);
    pending.clear();
    for (auto& p : due) {
      if (p.at <= now)
        p.fn();
      else
        pending.push_back(std::move(p));
    }
  }
};

TEST(EntranceControllerTest, StaggerDelayThenRun) {
  struct Case {
    int index;
    milliseconds startsAfter;
  };
  for (const Case c : {Case{0, 0ms}, Case{3, 180ms}, Case{20, 480ms}, Case{-4, 0ms}}) {
    ManualTickerProvider ticks;
    FakeScheduler sched;
    EntranceController e(ticks, c.index, sched.schedule());
    // The item is invisible from the start, so it does not flash up before its delay is over.
    EXPECT_EQ(e.frame().opacity, 0) << c.index;
    e.didChangeDependencies();
    if (c.startsAfter > 0ms) {
      // Stopping 1 ms short pins the delay exactly: index 3 must be still at 179 ms and run at 180
      // ms.
      sched.advance(c.startsAfter - 1ms);
      EXPECT_FALSE(e.running()) << c.index;
      sched.advance(1ms);
    } else {
      // Runs a call scheduled with no delay, and does nothing if the entrance has started without
      // one.
      sched.advance(0ms);
    }
    EXPECT_TRUE(e.running()) << c.index;
    ticks.pump(420ms);
    EXPECT_EQ(e.frame().opacity, 1);
    EXPECT_EQ(e.frame().dy, 0);
  }
}

TEST(EntranceControllerTest, ReducedMotionShowsAtOnceAndLaterChangesDoNothing) {
  ManualTickerProvider ticks;
  ticks.setMotionContext({true});
  FakeScheduler sched;
  EntranceController e(ticks, 5, sched.schedule());
  e.didChangeDependencies();
  EXPECT_EQ(e.frame().opacity, 1);
  EXPECT_EQ(e.frame().dy, 0);
  // Index 5 would otherwise wait 300 ms; here nothing is scheduled at all.
  EXPECT_TRUE(sched.pending.empty());
  // Dependencies can change again later, and the entrance must not play a second time.
  e.didChangeDependencies();
  EXPECT_TRUE(sched.pending.empty());
}

TEST(EntranceControllerTest, DisposedDuringDelayNeverStarts) {
  ManualTickerProvider ticks;
  FakeScheduler sched;
  {
    // Index 4 waits 240 ms, so the controller dies with its call still held by the scheduler.
    EntranceController e(ticks, 4, sched.schedule());
    e.didChangeDependencies();
  }
  sched.advance(1000ms);  // must not touch the dead controller (ASan would tell)
  EXPECT_EQ(ticks.activeTickers(), 0);
}

}  // namespace
}  // namespace pexaro
