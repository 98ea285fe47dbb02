#pragma once
// The engine behind the timer screen: a stopwatch (optionally with a target) or a Pomodoro cycle,
// timed from wall-clock instants, captured as a pending session when a run ends, kept alive
// across the screen's closing in the running-timer snapshot and the beacon.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_lifecycle.h"
#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "core/notify/value_notifier.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"
#include "features/screens/timer/models/pomodoro_session.h"
#include "features/screens/timer/models/timer_mode.h"
#include "features/screens/timer/models/timer_session_entry.h"
#include "features/screens/timer/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_storage_service.h"

namespace pexaro {

enum class TimerState { idle, running, paused };

// The 250 ms tick of a running run; starting an active ticker does nothing.
class TimerTicker {
 public:
  explicit TimerTicker(std::function<void()> onTick) : onTick_(std::move(onTick)) {}
  void start();
  void stop() {
    running_ = false;
    timer_.cancel();
  }
  bool isActive() const { return running_ && timer_.isActive(); }
  // With the app out of sight (minimised) nobody reads the time: one tick only at the moment
  // `untilDue` names (a phase's end, the ongoing notice's next minute), at most a minute away.
  void setHidden(bool hidden, std::function<int64_t()> untilDue = {});

 private:
  void arm();

  std::function<void()> onTick_;
  std::function<int64_t()> untilDue_;
  bool running_ = false;
  bool hidden_ = false;
  Timer timer_;
};

class TimerController : public ChangeNotifier {
 public:
  static constexpr int64_t kMaxElapsedMs = 7'200'000;
  static constexpr int64_t kTickMs = 250;

  // Today's focus seconds as the server counts them (the focus cockpit), or none when there is
  // no figure (signed out, no cockpit yet).
  using ServerTodaySeconds = std::function<Task<std::optional<int64_t>>()>;
  // The default: a refresh of the focus cockpit.
  static Task<std::optional<int64_t>> cockpitTodaySeconds();

  struct Inputs {
    std::optional<std::string> activityKey;
    std::optional<StudyTopicRef> studyTopic;
    std::optional<int> targetMinutes;
    ServerTodaySeconds serverTodaySeconds;
  };

  explicit TimerController(Inputs inputs = {});
  ~TimerController() override;
  TimerController(const TimerController&) = delete;
  TimerController& operator=(const TimerController&) = delete;

  // Completes when the initialization started by the constructor has finished.
  Task<void> ready();

  void start(std::optional<int> targetMinutes = std::nullopt);
  void pause();
  void resume();
  void stop();
  void discard();
  void setMode(TimerMode mode);
  void setActivity(const std::string& key);
  void setLastWorkActivity(const std::string& key);
  void setStudyTopic(std::optional<StudyTopicRef> ref);
  void updatePomodoroConfig(const PomodoroConfig& config);
  Task<void> refreshTodayTotal();
  std::optional<TimerSessionEntry> consumePendingSession();
  std::optional<std::string> consumeRestoredMessage();
  bool consumeRestoredFlag();
  void didChangeAppLifecycleState(AppLifecycleState state);
  // Runs what the tick runs; the ticker calls it every 250 ms.
  void onTick();

  // Idempotent; the destructor calls it.
  void dispose();

  int64_t milliseconds() const { return elapsedMs_.value(); }
  const std::string& formattedTime();
  std::optional<int64_t> targetTotalMs() const;
  std::optional<double> targetProgress() const;
  int64_t remainingSeconds() const;
  std::optional<int64_t> targetMinutes() const;
  bool hasMinimumTime() const;
  bool selectedActivityIsBreak() const;
  int64_t sessionSeed() const;

  ValueNotifier<int64_t>& elapsedMsNotifier() { return elapsedMs_; }
  ValueNotifier<int64_t>& elapsedSecondsNotifier() { return elapsedSeconds_; }
  ValueNotifier<int64_t>& liveFocusSecondsNotifier() { return liveFocusSeconds_; }

  TimerMode mode() const { return mode_; }
  TimerState state() const { return state_; }
  const std::string& selectedActivity() const { return selectedActivity_; }
  const std::string& lastWorkActivity() const { return lastWorkActivity_; }
  const std::optional<DateTime>& startedAt() const { return startedAt_; }
  const std::optional<TimerSessionEntry>& pendingSession() const { return pendingSession_; }
  const std::optional<int64_t>& targetDurationMs() const { return targetDurationMs_; }
  const std::optional<StudyTopicRef>& studyTopic() const { return studyTopic_; }
  const std::optional<int64_t>& pausedElapsedMs() const { return pausedElapsedMs_; }
  bool isInitialized() const { return isInitialized_; }
  const PomodoroSession& pomodoroSession() const { return pomodoro_; }
  int64_t todayTotalMinutes() const { return todayTotalMinutes_; }
  const std::optional<int>& suggestedTargetMinutes() const { return suggestedTargetMinutes_; }
  bool isDisposed() const { return isDisposed_; }
  bool tickerActive() const { return ticker_.isActive(); }

 private:
  static Task<void> initialize(TimerController* self, LifetimeObserver alive);
  static Task<void> syncTodayTotalFromServer(TimerController* self, LifetimeObserver alive);
  static Task<void> onAppForeground(TimerController* self, LifetimeObserver alive);
  Task<void> computeTodayTotal();
  Task<void> restoreBackgroundState();
  void onAppBackground();
  bool deferUntilReady(std::function<void()> op);

  int64_t currentElapsedMs() const;
  void setElapsedMs(int64_t ms);
  void syncLiveFocus();
  void checkCompletion();
  void completeStopwatchSession();
  void completePomodoroPhase();
  void capturePendingSession(int64_t seconds);
  void resetInternalState(bool clearPomodoro = true);
  void syncSelectedActivityWithPomodoroPhase();
  void rememberWorkActivity(const std::string& key);
  void persistState();
  void syncBeacon();
  void maybeRefreshOngoingNotification();
  void showOngoingNotification();
  int64_t minSecondsForCurrentActivity() const;
  // Milliseconds until a hidden run's next tick matters: its end, or its next whole minute.
  int64_t untilHiddenTickDue() const;
  std::optional<DateTime> completionTime() const;
  int64_t sessionDurationMinutes() const;

  TimerTicker ticker_;
  TimerStorageService storage_;
  TimerCacheService cache_;
  ValueNotifier<int64_t> elapsedMs_{0};
  ValueNotifier<int64_t> elapsedSeconds_{0};
  ValueNotifier<int64_t> liveFocusSeconds_{0};
  TimerMode mode_ = TimerMode::stopwatch;
  TimerState state_ = TimerState::idle;
  std::string selectedActivity_ = "estudo";
  std::string lastWorkActivity_ = "estudo";
  std::optional<DateTime> startedAt_;
  std::optional<TimerSessionEntry> pendingSession_;
  std::optional<int64_t> targetDurationMs_;
  std::optional<StudyTopicRef> studyTopic_;
  std::optional<int64_t> pausedElapsedMs_;
  bool isInitialized_ = false;
  bool restoredFlag_ = false;
  std::optional<std::string> restoredMessage_;
  PomodoroSession pomodoro_;
  int64_t todayTotalMinutes_ = 0;
  int64_t lastNotifiedMinute_ = -1;
  std::optional<int> suggestedTargetMinutes_;
  bool isDisposed_ = false;
  ServerTodaySeconds serverTodaySeconds_;

  struct TimeMemo {
    int64_t elapsedMs = -1;
    TimerMode mode = TimerMode::stopwatch;
    std::optional<int64_t> target;
    std::optional<int64_t> phaseMs;
    int direction = 0;
    std::string text = "00:00";
  } memo_;

  SharedTask<void> initialization_;
  // Operations asked for before the restore finished, run after it in order.
  std::vector<std::function<void()>> deferred_;
  // The application's lifecycle, heard from construction to dispose.
  sigc::connection lifecycle_, cover_;
  bool minimised_ = false, covered_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
