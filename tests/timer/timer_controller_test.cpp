// The focus timer controller: transitions, completion, captures, restore and today's total.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_lifecycle.h"
#include "core/db/hive_db.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/services/timer_today_source.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "support/main_loop.h"
#include "timer_test_support.h"

namespace pexaro {
namespace {

using timer_test::TimerTest;

// Two ways to pass time are used throughout: advance() lets the due timers fire on the way, while
// jump() moves the clock without a tick, so the test calls onTick() itself to play a late one.
class TimerControllerTest : public TimerTest {
 protected:
  // Runs ready() to its end, because the stored mode, the configuration and any snapshot are
  // loaded there; whatever a test wants restored must be saved before this call. EXPECT is used
  // since an ASSERT does not compile in a function that returns a value.
  std::unique_ptr<TimerController> make(TimerController::Inputs inputs = {}) {
    auto c = std::make_unique<TimerController>(std::move(inputs));
    test::runTask(c->ready());
    EXPECT_TRUE(c->isInitialized());
    return c;
  }

  static TimerController::Inputs withActivity(std::string key) {
    TimerController::Inputs in;
    in.activityKey = std::move(key);
    return in;
  }
  static TimerController::Inputs withTopic(StudyTopicRef ref) {
    TimerController::Inputs in;
    in.studyTopic = std::move(ref);
    return in;
  }
  // Passes in the server's figure for today as a function, so a test can choose the answer, or no
  // answer, without a backend.
  static TimerController::Inputs withServer(TimerController::ServerTodaySeconds server) {
    TimerController::Inputs in;
    in.serverTodaySeconds = std::move(server);
    return in;
  }

  static StudyTopicRef topic(std::string id) {
    StudyTopicRef r;
    r.topicId = std::move(id);
    r.topicName = "Funções";
    r.subjectName = "Matemática";
    return r;
  }

  // Leaves behind what an earlier run would have stored. It has an effect only on a controller
  // made afterwards.
  void saveSnapshot(const TimerStateSnapshot& s) { TimerStorageService().saveState(s); }
};

TEST_F(TimerControllerTest, StopwatchWithoutTargetEndsAtTheTwoHourCap) {
  auto c = make();
  c->start();
  EXPECT_EQ(c->state(), TimerState::running);
  EXPECT_FALSE(c->targetProgress().has_value());
  // Three hours pass with no tick (the window was asleep); the first tick completes at the cap.
  jump(3 * 3600'000);
  c->onTick();
  EXPECT_EQ(c->state(), TimerState::idle);
  auto p = c->consumePendingSession();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->durationSeconds, 7200);
  // Consuming hands the session over once; a second call finds nothing, so it cannot be saved
  // twice.
  EXPECT_FALSE(c->consumePendingSession());
}

TEST_F(TimerControllerTest, FaceShowsMinutesBeyondAnHour) {
  auto c = make();
  c->start();
  // One second short of the cap is 7199 s, which the face shows as 119:59 and not as 1:59:59.
  jump(TimerController::kMaxElapsedMs - 1000);
  c->onTick();
  EXPECT_EQ(c->formattedTime(), "119:59");
  c->pause();
  EXPECT_EQ(c->formattedTime(), "119:59");
  // No time passes between pause and resume, so the next second lands exactly on the cap.
  c->resume();
  jump(1000);
  c->onTick();  // the cap: elapsed is set to exactly 7 200 000 before the reset
  EXPECT_EQ(c->consumePendingSession()->durationSeconds, 7200);
  EXPECT_EQ(c->formattedTime(), "00:00");
}

TEST_F(TimerControllerTest, TargetCompletesAtExactlyTheTargetWhenTicksComeLate) {
  auto c = make();
  c->start(25);
  EXPECT_EQ(c->targetMinutes(), 25);
  advance(10 * 60'000);
  EXPECT_EQ(c->elapsedSecondsNotifier().value(), 600);
  // 600 of 1500 s have run: 900 are left and the progress is 600 / 1500 = 0.4.
  EXPECT_EQ(c->remainingSeconds(), 900);
  EXPECT_DOUBLE_EQ(*c->targetProgress(), 0.4);
  // The run is now 26 min 0.123 s old, past its 25 minutes; the session must still be 1500 s long.
  jump(16 * 60'000 + 123);
  int notified = 0;
  auto sub = c->addListener([&] { ++notified; });
  c->onTick();
  // Completion changes state, elapsed time and pending session, yet listeners are told once.
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(c->state(), TimerState::idle);
  auto p = c->consumePendingSession();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->durationSeconds, 1500);
  EXPECT_EQ(p->mode, TimerMode::stopwatch);
  EXPECT_FALSE(p->pomodoroSessionNumber);
  EXPECT_FALSE(c->tickerActive());
}

TEST_F(TimerControllerTest, TicksChangeOnlyTheObservableValues) {
  auto c = make();
  c->start();
  int notified = 0, seconds = 0;
  auto a = c->addListener([&] { ++notified; });
  auto b = c->elapsedSecondsNotifier().addListener([&] { ++seconds; });
  advance(3000);  // twelve ticks
  // The general listeners are reserved for changes of state. A tick reaches just those who listen
  // to a value, and the seconds fire at 1, 2 and 3, not on all twelve ticks.
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(seconds, 3);
  EXPECT_EQ(c->milliseconds(), 3000);
  EXPECT_EQ(c->liveFocusSecondsNotifier().value(), 3);
}

// The minimum is 300 s for focus and 60 s for the breaks, pausa and descanso. An activity of the
// user's own, as minha_corrida, falls under the focus minimum. The rows sit on both sides of each
// limit, and 61'500 ms shows that part of a second is dropped: 61 is captured.
TEST_F(TimerControllerTest, StopCapturesOnlyFromTheMinimumTime) {
  struct Case {
    const char* activity;
    int64_t elapsedMs;
    std::optional<int64_t> captured;
  };
  const Case cases[] = {
      {"estudo", 299'900, std::nullopt}, {"estudo", 300'000, 300}, {"minha_corrida", 300'000, 300},
      {"pausa", 59'999, std::nullopt},   {"pausa", 60'000, 60},    {"descanso", 61'500, 61},
  };
  for (const auto& k : cases) {
    auto c = make(withActivity(k.activity));
    c->start();
    jump(k.elapsedMs);
    c->pause();  // reads the clock now: the elapsed value is exact
    // The screen can ask beforehand: hasMinimumTime() must agree with what stop() then does.
    EXPECT_EQ(c->hasMinimumTime(), k.captured.has_value()) << k.activity << " " << k.elapsedMs;
    c->stop();
    auto p = c->consumePendingSession();
    EXPECT_EQ(p.has_value(), k.captured.has_value()) << k.activity << " " << k.elapsedMs;
    if (p && k.captured) {
      EXPECT_EQ(p->durationSeconds, *k.captured);
    }
    EXPECT_EQ(c->state(), TimerState::idle);
    // Too short or not, the run is over after stop(); the minimum decides about the session alone.
    EXPECT_FALSE(c->startedAt());
  }
}

TEST_F(TimerControllerTest, TransitionsFollowTheirGuards) {
  auto c = make();
  int notified = 0;
  auto sub = c->addListener([&] { ++notified; });
  // None of these applies to an idle timer, so they leave the state alone and notify nobody.
  c->pause();
  c->resume();
  c->stop();
  c->discard();
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(c->state(), TimerState::idle);
  c->start();
  // A second start is ignored and does not begin the run anew: one notification for two calls.
  c->start();
  EXPECT_EQ(notified, 1);
  c->setMode(TimerMode::pomodoro);  // refused while running
  c->setActivity("treino");
  EXPECT_EQ(c->mode(), TimerMode::stopwatch);
  EXPECT_EQ(c->selectedActivity(), "estudo");
  // Resume acts on a paused run alone, just as the second pause further down finds nothing left to
  // pause.
  c->resume();
  EXPECT_EQ(notified, 1);
  c->pause();
  EXPECT_EQ(c->state(), TimerState::paused);
  EXPECT_TRUE(c->pausedElapsedMs());
  c->pause();
  EXPECT_EQ(notified, 2);
  c->resume();
  EXPECT_EQ(c->state(), TimerState::running);
  EXPECT_FALSE(c->pausedElapsedMs());
}

// Elapsed time is counted from the start, so a pause is taken out by moving the start. Five
// minutes run, ten paused: at the resume the start moves ten minutes on and the elapsed time is
// five again. Five more minutes give 600 s, not 1200.
TEST_F(TimerControllerTest, PauseMovesTheStartForwardAndTheDurationExcludesIt) {
  auto c = make();
  c->start();
  DateTime started = *c->startedAt();
  advance(5 * 60'000);
  c->pause();
  jump(10 * 60'000);
  EXPECT_EQ(c->milliseconds(), 5 * 60'000);
  c->resume();
  EXPECT_EQ(*c->startedAt(), started.addUs(10LL * 60'000'000));
  advance(5 * 60'000);
  c->stop();
  auto p = c->consumePendingSession();
  ASSERT_TRUE(p);
  // The session carries the moved start as well, so its start plus its duration is the moment of
  // the stop.
  EXPECT_EQ(p->startedAt, started.addUs(10LL * 60'000'000));
  EXPECT_EQ(p->durationSeconds, 600);
}

TEST_F(TimerControllerTest, ClockSetBackGivesZeroNotNegative) {
  auto c = make();
  c->start();
  advance(2000);
  // The clock now stands 58 s before the start. The elapsed time is held at 0 instead of going
  // negative, and the run goes on.
  jump(-60'000);
  c->onTick();
  EXPECT_EQ(c->milliseconds(), 0);
  EXPECT_EQ(c->formattedTime(), "00:00");
  EXPECT_EQ(c->state(), TimerState::running);
}

TEST_F(TimerControllerTest, DiscardNeverLeavesAPendingSession) {
  auto c = make();
  // The finished session is left unconsumed on purpose: neither it nor the second run may be
  // pending after the discard.
  c->start(5);
  jump(5 * 60'000);
  c->onTick();
  ASSERT_TRUE(c->pendingSession());
  c->start();
  // Twenty minutes are well over the focus minimum, so a stop here would have captured a session.
  jump(20 * 60'000);
  c->discard();
  EXPECT_FALSE(c->pendingSession());
  EXPECT_EQ(c->state(), TimerState::idle);
}

TEST_F(TimerControllerTest, PomodoroCycleCapturesWorkPhasesAndSelectsBreaks) {
  auto c = make(withTopic(topic("t1")));
  c->setMode(TimerMode::pomodoro);
  // The activity chosen before the cycle is remembered for its work phases: breaks select their
  // own, and the next work phase returns to treino.
  c->setActivity("treino");
  EXPECT_EQ(HiveDB::instance().config().get("last_mode")->asString(), "pomodoro");
  struct Step {
    PomodoroPhase phase;
    const char* activity;
    int64_t seconds;
    std::optional<int64_t> number;
  };
  using P = PomodoroPhase;
  // Three short breaks, then a long one after the fourth work phase, and the count of work phases
  // runs on to 5. Breaks have no number.
  const Step steps[] = {
      {P::work, "treino", 1500, 1}, {P::shortBreak, "pausa", 300, std::nullopt},
      {P::work, "treino", 1500, 2}, {P::shortBreak, "pausa", 300, std::nullopt},
      {P::work, "treino", 1500, 3}, {P::shortBreak, "pausa", 300, std::nullopt},
      {P::work, "treino", 1500, 4}, {P::longBreak, "descanso", 900, std::nullopt},
      {P::work, "treino", 1500, 5},
  };
  for (const auto& s : steps) {
    // A phase is entered when the one before it completes, but waits idle until start() is called.
    ASSERT_EQ(c->pomodoroSession().currentPhase, s.phase);
    c->start();
    EXPECT_EQ(c->selectedActivity(), s.activity);
    jump(s.seconds * 1000 + 700);  // a late tick
    c->onTick();
    auto p = c->consumePendingSession();
    ASSERT_TRUE(p);
    // The 700 ms by which the tick is late are not credited: the phase's own length is.
    EXPECT_EQ(p->durationSeconds, s.seconds);
    EXPECT_EQ(p->activityType, s.activity);
    EXPECT_EQ(p->pomodoroSessionNumber, s.number);
    // The topic goes with the work phases; a break is captured without it.
    EXPECT_EQ(p->studyTopic.has_value(), s.number.has_value());
    EXPECT_EQ(c->state(), TimerState::idle);
  }
  // The fifth work phase begins a new round, so a short break follows it, not another long one.
  EXPECT_EQ(c->pomodoroSession().completedSessions, 5);
  EXPECT_EQ(c->selectedActivity(), "pausa");
}

// Minimised, or covered whole by another window, nobody reads the time: the run wakes the app
// only at its next whole minute (the ongoing notice) and at its end, which still comes on time;
// back in front it ticks every quarter second again.
TEST_F(TimerControllerTest, HiddenTheRunWakesOnlyForItsMinutesAndItsEnd) {
  // The two ways of hiding come through separate lifecycle calls and must save the same wakeups.
  for (const bool covered : {false, true}) {
    SCOPED_TRACE(covered ? "covered" : "minimised");
    auto hide = [covered](bool hidden) {
      if (covered)
        AppLifecycle::publishCovered(hidden);
      else
        AppLifecycle::publish(hidden ? AppLifecycleState::paused : AppLifecycleState::resumed);
    };
    struct Case {
      const char* name;
      TimerMode mode;
      std::optional<int> targetMinutes;
      std::vector<int64_t> wakesAt;  // the elapsed times at which the hidden run wakes the app
      std::vector<std::string>
          notices;  // the ongoing notice's body after each wake short of the end
      int64_t durationSeconds;
    };
    // Wakes are due 1 ms past the whole minute. The last wake in a row is the end of the run,
    // which brings no ongoing notice: three wakes give two notices, and the one-minute phase, with
    // its single wake, gives none.
    const std::vector<Case> cases = {
        {"a one-minute work phase", TimerMode::pomodoro, std::nullopt, {60'001}, {}, 60},
        {"a three-minute target",
         TimerMode::stopwatch,
         3,
         {60'001, 120'001, 180'001},
         {"🎯 Estudo • restam 2 min", "⚡ Reta final! Menos de 1 min restante."},
         180},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(k.name);
      auto c = make();
      c->setMode(k.mode);
      // One-minute phases, so the work phase ends at the first whole minute.
      if (k.mode == TimerMode::pomodoro) c->updatePomodoroConfig({1, 1, 1, 4});
      const int64_t startMs = clock_.nowMs();
      c->start(k.targetMinutes);
      // Forty-one quarter-second ticks. Hiding then happens in mid-minute, so the first hidden
      // wake is 49'751 ms away and not a full minute.
      advance(10'250);
      EXPECT_EQ(c->milliseconds(), 10'250);
      hide(true);
      auto& notices = TimerNotificationService::instance();
      std::vector<int64_t> wakes;
      std::vector<std::string> said;
      // The count belongs to the shared notification service; a notice is recognised below by a
      // change from this figure. The loop stops after five wakes, so a run that never ends fails
      // the comparison instead of hanging.
      int requests = notices.ongoingRequests();
      // Straight to each timer the run leaves: every one of them is a wakeup of the app.
      while (c->state() == TimerState::running && wakes.size() < 5) {
        // A quarter-second ticker left running beside the minute timer would show up here as a
        // second pending timer.
        ASSERT_EQ(clock_.pendingTimers(), 1u) << "one timer, not a periodic one beside it";
        advance(clock_.nextDueInMs());
        wakes.push_back(clock_.nowMs() - startMs);
        // The last wake completes the run and resets the elapsed time to 0, so the check of the
        // time does not apply to it.
        if (c->state() != TimerState::running) break;
        EXPECT_EQ(c->milliseconds(), wakes.back()) << "a wake shows the time";
        if (notices.ongoingRequests() == requests) continue;
        requests = notices.ongoingRequests();
        said.push_back(notices.lastOngoing()->body);
      }
      EXPECT_EQ(wakes, k.wakesAt);
      EXPECT_EQ(said, k.notices) << "the notice keeps the minute while hidden";
      auto done = c->consumePendingSession();
      ASSERT_TRUE(done) << "the end came while hidden";
      EXPECT_EQ(done->durationSeconds, k.durationSeconds);
      if (k.mode == TimerMode::pomodoro)
        EXPECT_EQ(c->pomodoroSession().currentPhase, PomodoroPhase::shortBreak);
      hide(false);
      // A new run, begun in front, with which the short interval is checked; in Pomodoro it is the
      // break that follows.
      c->start();
      const int64_t from = c->milliseconds();
      advance(250);
      EXPECT_EQ(c->milliseconds(), from + 250) << "in front, quarter seconds again";
      c->stop();
    }
  }
}

TEST_F(TimerControllerTest, PomodoroActivityMovesThePhaseAndStopResetsTheCycle) {
  auto c = make();
  c->setMode(TimerMode::pomodoro);
  c->start();
  jump(25 * 60'000);
  c->onTick();
  ASSERT_EQ(c->pomodoroSession().currentPhase, PomodoroPhase::shortBreak);
  ASSERT_TRUE(c->consumePendingSession());
  // Between phases, choosing a break's activity also chooses its phase. The completed work phase
  // still counts.
  c->setActivity("descanso");
  EXPECT_EQ(c->pomodoroSession().currentPhase, PomodoroPhase::longBreak);
  EXPECT_EQ(c->pomodoroSession().completedSessions, 1);
  c->setActivity("pausa");
  c->start();
  advance(30'000);
  c->stop();
  EXPECT_FALSE(c->pendingSession());  // 30 s of a break
  // Stopping in mid-cycle goes back to the first work phase and a count of 0, while a completed
  // phase, as above, moves the cycle on.
  EXPECT_EQ(c->pomodoroSession(), (PomodoroSession{0, PomodoroPhase::work, PomodoroConfig{}}));
  // The stop leaves the break's activity selected; the next start puts the work activity back
  // because the phase is work again.
  EXPECT_EQ(c->selectedActivity(), "pausa");
  c->start();
  EXPECT_EQ(c->selectedActivity(), "estudo");
}

TEST_F(TimerControllerTest, PomodoroFaceCountsDownOrUp) {
  auto c = make();
  c->setMode(TimerMode::pomodoro);
  c->updatePomodoroConfig({1, 1, 1, 4});
  EXPECT_DOUBLE_EQ(*c->targetProgress(), 0.0);
  c->start();
  advance(20'250);
  // 39.75 s remain and are shown rounded up as 00:40. Counting up, the same moment shows 20 whole
  // seconds gone.
  EXPECT_EQ(c->formattedTime(), "00:40");
  EXPECT_EQ(c->remainingSeconds(), 40);
  // The direction is read when the face is formatted, so a change shows in the middle of a run.
  TimerStyleService::instance().update(
      {TimerFaceStyle::ring, TimerAccentPreset::automatic, PomodoroCountDirection::countUp});
  EXPECT_EQ(c->formattedTime(), "00:20");
  // Back to the defaults, as the style service is a shared instance.
  TimerStyleService::instance().update({});
  jump(60'000);
  c->onTick();
  EXPECT_EQ(c->remainingSeconds(), 1 * 60);  // the short break waits, idle
  // The waiting phase is the short break, now 0 minutes long: it has no target, and its progress
  // is 0 instead of a division by zero.
  c->updatePomodoroConfig({1, 0, 1, 4});
  EXPECT_DOUBLE_EQ(*c->targetProgress(), 0.0);
  EXPECT_FALSE(c->targetTotalMs());
}

TEST_F(TimerControllerTest, InitializationLoadsConfigAndMode) {
  TimerCacheService cache;
  // Saved before make(), since a controller reads the stored configuration and mode while it
  // initializes.
  cache.saveConfig({50, 10, 20, 2});
  cache.saveLastMode("pomodoro");
  auto c = make(withActivity("treino"));
  EXPECT_EQ(c->mode(), TimerMode::pomodoro);
  EXPECT_EQ(c->pomodoroSession().config, (PomodoroConfig{50, 10, 20, 2}));
  EXPECT_EQ(c->selectedActivity(), "treino");
  // A stored name that matches no mode gives the stopwatch, not an error.
  cache.saveLastMode("cronometro");
  EXPECT_EQ(make()->mode(), TimerMode::stopwatch);
}

// A cycle block opens the timer with its topic and the minutes that close it: the run is timed
// against them on the stopwatch even when Pomodoro was the last mode (whose phase would be a
// 5-minute break or its own length), and the last mode stored stays Pomodoro.
TEST_F(TimerControllerTest, ACycleTopicWithItsMinutesIsTimedOnTheStopwatch) {
  TimerCacheService cache;
  cache.saveConfig({5, 5, 15, 4});
  cache.saveLastMode("pomodoro");
  struct Case {
    bool withTopic;
    std::optional<int> minutes;
    TimerMode mode;
  };
  // Topic and minutes are needed together. With either one missing the stored mode, Pomodoro,
  // stands.
  for (const Case& k :
       {Case{true, 50, TimerMode::stopwatch}, Case{true, std::nullopt, TimerMode::pomodoro},
        Case{false, 50, TimerMode::pomodoro}}) {
    TimerController::Inputs in = k.withTopic ? withTopic(topic("t-1")) : TimerController::Inputs{};
    in.activityKey = "estudo";
    in.targetMinutes = k.minutes;
    auto c = make(std::move(in));
    EXPECT_EQ(c->mode(), k.mode) << k.withTopic << " " << k.minutes.value_or(0);
    EXPECT_EQ(c->selectedActivity(), "estudo");
  }
  // Built by a lambda because withTopic() sets no minutes.
  auto c = make([&] {
    auto in = withTopic(topic("t-1"));
    in.targetMinutes = 50;
    return in;
  }());
  EXPECT_EQ(c->suggestedTargetMinutes(), 50);
  // The minutes are a suggestion: the run gets its target when they are passed to start().
  c->start(*c->suggestedTargetMinutes());
  EXPECT_EQ(c->targetMinutes(), 50);
  // Going over to the stopwatch for this run did not overwrite the stored choice, as setMode()
  // would have.
  EXPECT_EQ(cache.loadLastMode(), "pomodoro");
}

TEST_F(TimerControllerTest, TodayTotalCountsTodaysFocusAndTheServerOnlyRaisesIt) {
  TimerCacheService cache;
  // The two focus sessions make 45 min 30 s, shown as 45. The break does not count, nor does the
  // session of the evening before.
  DateTime today = DateTime::local(2025, 3, 12, 8, 0, 0);
  cache.addSession(session("a", today, 25 * 60));
  cache.addSession(session("b", today.addUs(3600'000'000LL), 20 * 60 + 30, "treino"));
  cache.addSession(session("c", today.addUs(7200'000'000LL), 10 * 60, "pausa"));
  cache.addSession(session("d", DateTime::local(2025, 3, 11, 23, 0, 0), 50 * 60));
  struct Case {
    std::optional<int64_t> serverSeconds;
    int64_t minutes;
  };
  // The larger of the two figures wins; they are not added. No answer or 30 minutes leaves 45, and
  // 90 min 59 s gives 90.
  for (Case k : {Case{std::nullopt, 45}, Case{30 * 60, 45}, Case{90 * 60 + 59, 90}}) {
    // A coroutine lambda reads its captures through the closure, not from its own frame, so the
    // closure has to outlive the call. k is captured by value so that it does not depend on the
    // loop variable.
    auto server = [k]() -> Task<std::optional<int64_t>> { co_return k.serverSeconds; };
    auto c = make(withServer(server));
    test::drainMainContext();
    EXPECT_EQ(c->todayTotalMinutes(), k.minutes);
    // Asking again must give the same total: a refresh counts afresh and does not add to the last
    // figure.
    test::runTask(c->refreshTodayTotal());
    test::drainMainContext();
    EXPECT_EQ(c->todayTotalMinutes(), k.minutes);
  }
}

TEST_F(TimerControllerTest, BeaconFollowsTheRun) {
  auto& beacon = TimerBeacon::instance();
  auto c = make(withActivity("treino"));
  c->start(30);
  ASSERT_TRUE(beacon.info().value());
  EXPECT_EQ(beacon.info().value()->label, "Treino");
  EXPECT_EQ(beacon.info().value()->targetMs, 30 * 60'000);
  // The snapshot is already written at the start, so the run can be restored even if nothing else
  // happens to it.
  EXPECT_TRUE(HiveDB::instance().state().containsKey("snapshot"));
  advance(4 * 60'000);
  c->pause();
  // A minute passes in the pause, and the beacon goes on showing the four minutes reached before
  // it.
  jump(60'000);
  ASSERT_TRUE(beacon.info().value());
  EXPECT_TRUE(beacon.info().value()->isPaused);
  EXPECT_EQ(beacon.info().value()->pausedElapsedMs, 4 * 60'000);
  c->discard();
  // A discarded run must leave neither beacon nor snapshot, or the next controller would restore
  // it.
  EXPECT_FALSE(beacon.info().value());
  EXPECT_EQ(beacon.lastClearedAt(), now());
  EXPECT_FALSE(HiveDB::instance().state().containsKey("snapshot"));
}

TEST_F(TimerControllerTest, ClosingTheScreenKeepsTheRunForTheNextController) {
  {
    auto c = make();
    c->setMode(TimerMode::pomodoro);
    c->start();
    advance(3 * 60'000);
  }
  ASSERT_TRUE(HiveDB::instance().state().containsKey("snapshot"));
  ASSERT_TRUE(TimerBeacon::instance().info().value());
  // Nobody ticks during these seven minutes. They count all the same, as the snapshot holds the
  // start: 3 + 7 = 10 minutes.
  jump(7 * 60'000);
  auto c = make();
  EXPECT_EQ(c->state(), TimerState::running);
  EXPECT_EQ(c->mode(), TimerMode::pomodoro);
  EXPECT_EQ(c->milliseconds(), 10 * 60'000);
  EXPECT_TRUE(c->consumeRestoredFlag());
  // Flag and message can each be taken once, so the screen does not announce the same restore
  // again.
  EXPECT_FALSE(c->consumeRestoredFlag());
  EXPECT_EQ(c->consumeRestoredMessage(), "▶️ Sessão recuperada: 10min decorridos");
  EXPECT_TRUE(c->tickerActive());
}

// Each row stores a snapshot of a given age and opens a controller on it. A target or phase that
// has passed becomes a pending session of its planned length, while the message tells the whole
// time away: 1500 s beside 40 minutes. Age counts even for a paused run: 24 h 59 min is restored,
// 25 h is dropped without a word.
TEST_F(TimerControllerTest, RestoreTable) {
  struct Case {
    const char* name;
    TimerMode mode;
    std::optional<int64_t> targetMs;
    int64_t ageMs;
    std::optional<int64_t> pausedMs;
    std::optional<std::string> activity;
    TimerState state;
    int64_t elapsedMs;
    std::optional<int64_t> pendingSeconds;
    std::optional<std::string> message;
    std::string selected;
  };
  const int64_t min = 60'000;
  const Case cases[] = {
      {"stopwatch target passed", TimerMode::stopwatch, 25 * min, 40 * min, std::nullopt,
       std::string("treino"), TimerState::idle, 0, 1500,
       "✅ Sessão de 40min concluída enquanto você estava fora!", "treino"},
      {"stopwatch running", TimerMode::stopwatch, std::nullopt, 12 * min, std::nullopt,
       std::nullopt, TimerState::running, 12 * min, std::nullopt,
       "▶️ Sessão recuperada: 12min decorridos", "estudo"},
      {"pomodoro running", TimerMode::pomodoro, std::nullopt, 10 * min, std::nullopt,
       std::string("treino"), TimerState::running, 10 * min, std::nullopt,
       "▶️ Sessão recuperada: 10min decorridos", "treino"},
      {"pomodoro phase passed", TimerMode::pomodoro, std::nullopt, 30 * min, std::nullopt,
       std::string("treino"), TimerState::idle, 0, 1500,
       "✅ Fase concluída de 30min enquanto você estava fora!", "pausa"},
      {"paused long ago", TimerMode::pomodoro, std::nullopt, 20 * 60 * min, 7 * min + 30'000,
       std::string("treino"), TimerState::paused, 7 * min + 30'000, std::nullopt,
       "⏸️ Sessão pausada recuperada: 7min", "treino"},
      {"24 h 59 min", TimerMode::stopwatch, std::nullopt, (24 * 60 + 59) * min, 5 * min,
       std::nullopt, TimerState::paused, 5 * min, std::nullopt,
       "⏸️ Sessão pausada recuperada: 5min", "estudo"},
      {"25 h", TimerMode::stopwatch, std::nullopt, 25 * 60 * min, 5 * min, std::nullopt,
       TimerState::idle, 0, std::nullopt, std::nullopt, "estudo"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    TimerStateSnapshot s;
    // The age is in milliseconds and addUs takes microseconds.
    s.startedAt = now().addUs(-k.ageMs * 1000);
    s.mode = k.mode;
    // Rows without an activity keep the snapshot's default, which shows as estudo.
    if (k.activity) s.activity = *k.activity;
    s.targetDurationMs = k.targetMs;
    s.isPaused = k.pausedMs.has_value();
    s.pausedElapsedMs = k.pausedMs;
    saveSnapshot(s);
    auto c = make();
    EXPECT_EQ(c->state(), k.state);
    EXPECT_EQ(c->milliseconds(), k.elapsedMs);
    auto p = c->consumePendingSession();
    // Turned into an optional so that a row can expect no session at all without a null being
    // read.
    EXPECT_EQ(p ? std::optional<int64_t>(p->durationSeconds) : std::nullopt, k.pendingSeconds);
    EXPECT_EQ(c->consumeRestoredMessage(), k.message);
    EXPECT_EQ(c->selectedActivity(), k.selected);
    // A restored run is on the beacon at once; an ended one leaves nothing behind.
    EXPECT_EQ(TimerBeacon::instance().info().value().has_value(), k.state != TimerState::idle);
    EXPECT_EQ(HiveDB::instance().state().containsKey("snapshot"), k.state != TimerState::idle);
    // A restored run would stay in the snapshot and on the beacon after its controller is gone,
    // and the next row would find it there.
    c->discard();
  }
}

TEST_F(TimerControllerTest, RestoredTopicYieldsToTheScreensTopic) {
  TimerStateSnapshot s;
  s.startedAt = now().addUs(-60'000'000);
  s.studyTopic = topic("do-snapshot");
  saveSnapshot(s);
  auto c = make(withTopic(topic("da-tela")));
  EXPECT_EQ(c->studyTopic()->topicId, "da-tela");
  c->discard();
  // The discard removed the stored snapshot, so it is saved again for a screen that brings no
  // topic.
  saveSnapshot(s);
  EXPECT_EQ(make()->studyTopic()->topicId, "do-snapshot");
}

TEST_F(TimerControllerTest, ForegroundCompletesATargetThatPassedAway) {
  auto c = make();
  // A run with a target has an end known in advance, so going to the background schedules one
  // notice for it.
  c->start(10);
  c->didChangeAppLifecycleState(AppLifecycleState::paused);
  EXPECT_EQ(TimerNotificationService::instance().scheduledRequests(), 1);
  // Five minutes past the target: coming back must complete the run at 600 s, not at 900.
  jump(15 * 60'000);
  c->didChangeAppLifecycleState(AppLifecycleState::resumed);
  test::drainMainContext();
  EXPECT_EQ(c->state(), TimerState::idle);
  EXPECT_EQ(c->consumePendingSession()->durationSeconds, 600);
  // Paused: the snapshot is written, nothing is scheduled.
  c->start();
  c->pause();
  c->didChangeAppLifecycleState(AppLifecycleState::paused);
  // The count is still the one from the first run, since a paused run has no known end.
  EXPECT_EQ(TimerNotificationService::instance().scheduledRequests(), 1);
  EXPECT_TRUE(HiveDB::instance().state().containsKey("snapshot"));
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

// The window hidden during a run and shown again the next morning: the application's lifecycle
// reaches the controller, which keeps the run and schedules its end, then catches up (the target
// passed meanwhile completes), and counts today's focus afresh. A closed screen's controller
// hears nothing more.
TEST_F(TimerControllerTest, TheAppsLifecycleReachesTheController) {
  TimerCacheService cache;
  cache.addSession(session("a", DateTime::local(2025, 3, 12, 8, 0, 0), 25 * 60));
  // The server gives no figure, so today's total comes from the cached sessions alone.
  auto server = []() -> Task<std::optional<int64_t>> { co_return std::nullopt; };
  auto c = make(withServer(server));
  test::drainMainContext();
  EXPECT_EQ(c->todayTotalMinutes(), 25);
  c->start(10);
  // The checks compare with this count because the notification service is shared.
  const int scheduled = TimerNotificationService::instance().scheduledRequests();
  AppLifecycle::publish(AppLifecycleState::inactive);  // behind another window: nothing
  test::drainMainContext();
  EXPECT_EQ(TimerNotificationService::instance().scheduledRequests(), scheduled);
  AppLifecycle::publish(AppLifecycleState::paused);
  test::drainMainContext();
  EXPECT_EQ(TimerNotificationService::instance().scheduledRequests(), scheduled + 1);
  EXPECT_TRUE(HiveDB::instance().state().containsKey("snapshot"));
  // A whole day does two things: the ten-minute target passes, and the cached session of the 12th
  // becomes yesterday's, so the total falls from 25 to 0.
  jump(24LL * 3600'000);
  AppLifecycle::publish(AppLifecycleState::resumed);
  test::drainMainContext();
  EXPECT_EQ(c->state(), TimerState::idle);
  auto pending = c->consumePendingSession();
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->durationSeconds, 600);
  EXPECT_EQ(c->todayTotalMinutes(), 0);
  c->start();
  // The controller goes while its run is on. A listener left registered would be called on a
  // destroyed object by the publish that follows.
  c.reset();
  AppLifecycle::publish(AppLifecycleState::resumed);
  test::drainMainContext();
}

TEST_F(TimerControllerTest, SignOutLeavesNoRunOrCatalogueBehind) {
  ActivityItem own;
  own.key = "violao";
  own.label = "Violão";
  auto items = ActivityItem::defaults();
  items.push_back(own);
  // The user's own activity is put beside the defaults, so after the sign-out its key can be told
  // from a known one.
  UserActivityService::instance().replaceActivities(items);
  TimerStyleService::instance().update(
      {TimerFaceStyle::minimal, TimerAccentPreset::gold, PomodoroCountDirection::countUp});
  auto c = make(withActivity("violao"));
  c->start();
  ASSERT_EQ(TimerBeacon::instance().info().value()->label, "Violão");
  c.reset();  // the screen closes; the run lives on in the snapshot and the beacon
  ASSERT_TRUE(TimerBeacon::instance().info().value());
  HiveDB::instance().wipeAccountData();
  // Wiping the stored data does not reach what the beacon, the catalogue and the style service
  // hold in memory; this call resets those.
  resetTimerAccountState();
  EXPECT_FALSE(TimerBeacon::instance().info().value());
  // With the catalogue back at its defaults the key is unknown, and an unknown key resolves to
  // estudo.
  EXPECT_EQ(UserActivityService::instance().resolve("violao").key, "estudo");
  EXPECT_EQ(TimerStyleService::instance().config().value(), TimerStyleConfig{});
  // With the snapshot wiped as well, the next controller starts idle and has nothing to announce.
  auto next = make();
  EXPECT_EQ(next->state(), TimerState::idle);
  EXPECT_FALSE(next->consumeRestoredFlag());
}

}  // namespace
}  // namespace pexaro
