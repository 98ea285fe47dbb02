#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/user/user_profile.h"

namespace pexaro {

// Local reminders and push messages show nothing on the desktop: every operation completes at
// once. They stay so callers keep one code path.
class NotificationService {
 public:
  static NotificationService& instance();
  Task<void> initialize() { co_return; }
  void onUserActivity() {}
  void onAppResumed() {}
};

class FcmService {
 public:
  static FcmService& instance();
  Task<void> initialize() { co_return; }
  bool initialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

class SmartNotificationService {
 public:
  static SmartNotificationService& instance();
  Task<void> scheduleAll(int64_t /*currentStreak*/) { co_return; }
  Task<void> rescheduleAll() { co_return; }
  Task<void> cancelAll() { co_return; }
  // The reminders shown at once (the debug screen's triggers).
  Task<void> fireStreakNow(int64_t /*currentStreak*/) { co_return; }
  Task<void> fireStudyGoalNow() { co_return; }
  Task<void> fireDailyMotivationNow() { co_return; }
  Task<void> fireWeeklyRecapNow() { co_return; }
};

class StudyCycleNotificationService {
 public:
  static StudyCycleNotificationService& instance();
  Task<void> sync() { co_return; }
  Task<void> cancelAll() { co_return; }
};

// The last synchronised reminder settings of the signed-in user.
struct SmartNotificationState {
  bool notificationsEnabled = true;
  bool streakReminder = true;
  bool studyGoalReminder = true;
  bool dailyMotivation = true;
  bool weeklyRecap = true;
  std::optional<std::string> dailyTime;
  int64_t currentStreak = 0;

  // None for anything that is not a JSON object of these kinds; absent or null fields take
  // their defaults.
  static std::optional<SmartNotificationState> fromJsonText(const std::string& text);
  std::string toJsonText() const;
  bool operator==(const SmartNotificationState&) const = default;
};

inline constexpr const char* kSmartNotificationStateKey = "smart_notifications_sync_state_v2";

// What the bootstrap reads and calls; shared() wires the process-wide services (the app root
// defines it, with the settings' switches). A switch left unset reads as on.
struct NotificationBootstrapDeps {
  std::function<bool()> remindersAllowed;  // the guardian's control
  std::function<bool()> notificationsEnabled;
  std::function<bool()> streakReminderEnabled;
  std::function<bool()> studyGoalReminderEnabled;
  std::function<bool()> dailyMotivationEnabled;
  std::function<bool()> weeklyRecapEnabled;
  // Loads the study-cycle state, then synchronises its reminders.
  std::function<Task<void>()> syncStudyCycle;
  std::function<Task<void>()> resetStudyCycle;

  static NotificationBootstrapDeps shared();
};

class NotificationBootstrapService {
 public:
  static NotificationBootstrapService& instance();
  explicit NotificationBootstrapService(NotificationBootstrapDeps deps) : deps_(std::move(deps)) {}

  Task<void> syncForUser(std::optional<UserProfile> profile);
  Task<void> clearAll();

 private:
  NotificationBootstrapDeps deps_;
};

}  // namespace pexaro
