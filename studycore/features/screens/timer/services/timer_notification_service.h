#pragma once
// The timer's local notifications: the ongoing one while a run is going (id 100) and the
// completion scheduled for when a run ends in the background (id 101). The Linux desktop has no
// facility for them: every request completes with nothing shown, and the timer behaves the same.

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/date_time.h"
#include "features/screens/timer/models/activity_item.h"
#include "features/screens/timer/models/pomodoro_session.h"
#include "features/screens/timer/models/timer_mode.h"

namespace pexaro {

class TimerNotificationService {
 public:
  static constexpr int kOngoingId = 100;
  static constexpr int kCompletionId = 101;

  static TimerNotificationService& instance();

  struct Ongoing {
    ActivityItem activity;
    TimerMode mode = TimerMode::stopwatch;
    std::optional<int64_t> phaseDurationMs;
    int completedSessions = 0;
    std::optional<PomodoroPhase> phase;
    int sessionsUntilLongBreak = 4;
    int64_t startedAtMs = 0;
    std::optional<int64_t> targetDurationMs;
  };
  struct Completion {
    ActivityItem activity;
    DateTime at;
    int64_t durationMinutes = 0;
    TimerMode mode = TimerMode::stopwatch;
    std::optional<PomodoroPhase> phase;
    int sessionNumber = 0;
    int sessionsUntilLongBreak = 4;
  };

  // What one notification says and shows.
  struct Content {
    int id = 0;
    std::string channel;
    std::string title;
    std::string body;
    std::string summary;
    std::string ticker;
    // Elapsed whole seconds at the request (the ongoing one).
    std::optional<int64_t> chronometerSeconds;
    // 0..100 in Pomodoro mode with a phase length.
    std::optional<double> progress;
  };
  static Content ongoingContent(const Ongoing& request, int64_t nowMs);
  static Content completionContent(const Completion& request);

  // Failures of the facility are swallowed. A completion instant not after now schedules nothing.
  void showOngoingTimer(const Ongoing& request);
  void scheduleCompletion(const Completion& request);
  void cancelOngoingNotification();
  void cancelScheduledCompletion();
  void cancelAll();

  // What the desktop was asked to do (diagnostics and tests); nothing reaches the screen.
  int ongoingRequests() const { return ongoingRequests_; }
  int scheduledRequests() const { return scheduledRequests_; }
  const std::optional<Content>& lastOngoing() const { return lastOngoing_; }
  const std::optional<Content>& lastCompletion() const { return lastCompletion_; }
  void resetForTesting() {
    ongoingRequests_ = scheduledRequests_ = 0;
    lastOngoing_.reset();
    lastCompletion_.reset();
  }

 private:
  TimerNotificationService() = default;
  int ongoingRequests_ = 0;
  int scheduledRequests_ = 0;
  std::optional<Content> lastOngoing_;
  std::optional<Content> lastCompletion_;
};

}  // namespace pexaro
