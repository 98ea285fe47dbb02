#pragma once
// The running-timer snapshot in the "timer_state" box, and the process-wide beacon that tells
// other screens about the run that is going.

#include <cstdint>
#include <optional>
#include <string>

#include "core/db/box_value.h"
#include "core/notify/value_notifier.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"
#include "features/screens/timer/models/pomodoro_session.h"
#include "features/screens/timer/models/timer_mode.h"

namespace pexaro {

struct TimerStateSnapshot {
  DateTime startedAt;
  TimerMode mode = TimerMode::stopwatch;
  std::string activity = "estudo";
  std::optional<int64_t> targetDurationMs;
  std::optional<int64_t> pomodoroWorkMinutes;
  PomodoroPhase pomodoroCurrentPhase = PomodoroPhase::work;
  int64_t pomodoroCompletedSessions = 0;
  bool isPaused = false;
  std::optional<int64_t> pausedElapsedMs;
  std::optional<StudyTopicRef> studyTopic;
  DateTime timestamp;

  BoxValue toMap() const;
  // Throws std::runtime_error when a key is missing, of the wrong kind or names no value.
  static TimerStateSnapshot fromMap(const BoxValue& map);
};

// Stateless: every owner makes its own; all share the box.
class TimerStorageService {
 public:
  // Write failures are swallowed: the run goes on in memory.
  void saveState(const TimerStateSnapshot& snapshot);
  // None when absent; a snapshot 25 hours old or older, or one that cannot be read, is deleted.
  std::optional<TimerStateSnapshot> loadState();
  void clearState();
};

struct TimerRunningInfo {
  DateTime startedAt;
  std::optional<int64_t> targetMs;
  std::string label;
  bool isPaused = false;
  // A paused run's frozen elapsed time: readers show it as is, whenever they read it.
  std::optional<int64_t> pausedElapsedMs;
  bool operator==(const TimerRunningInfo&) const = default;
};

class TimerBeacon {
 public:
  static TimerBeacon& instance();

  ValueNotifier<std::optional<TimerRunningInfo>>& info() { return info_; }
  const std::optional<DateTime>& lastClearedAt() const { return lastClearedAt_; }

  const TimerRunningInfo& publish(TimerRunningInfo info);
  void clear();

  void resetForTesting();

 private:
  TimerBeacon() = default;
  ValueNotifier<std::optional<TimerRunningInfo>> info_;
  std::optional<DateTime> lastClearedAt_;
};

// Another copy of the app running a timer; nothing on the desktop ever sets it.
class TimerTabLock {
 public:
  static TimerTabLock& instance();
  ValueNotifier<bool>& otherTabActive() { return otherTabActive_; }
  void acquire() {}
  void release() {}

 private:
  TimerTabLock() = default;
  ValueNotifier<bool> otherTabActive_{false};
};

}  // namespace pexaro
