#pragma once
// The settings' notification switches, kept in the preferences store. A key never written reads
// as on; the focus timer and the reminder sync read them too.

#include <array>

namespace pexaro {

enum class ConfigSetting {
  notifications,  // master switch of the smart reminders
  timerNotifications,
  streakReminder,
  studyGoalReminder,
  dailyMotivation,
  weeklyRecap,
};

inline constexpr std::array<ConfigSetting, 6> kConfigSwitches{
    ConfigSetting::notifications,   ConfigSetting::timerNotifications,
    ConfigSetting::streakReminder,  ConfigSetting::studyGoalReminder,
    ConfigSetting::dailyMotivation, ConfigSetting::weeklyRecap};

struct ConfigService {
  static constexpr const char* kTimerNotificationsKey = "config_timer_notifications_enabled";

  static const char* keyOf(ConfigSetting which);
  // True when never set.
  static bool get(ConfigSetting which);
  // Writes only a value that differs from what is stored; false when the store could not keep
  // it (its file cannot be written).
  static bool set(ConfigSetting which, bool value);

  static bool getNotificationsEnabled() { return get(ConfigSetting::notifications); }
  static bool getTimerNotificationsEnabled() { return get(ConfigSetting::timerNotifications); }
  static bool getStreakReminderEnabled() { return get(ConfigSetting::streakReminder); }
  static bool getStudyGoalReminderEnabled() { return get(ConfigSetting::studyGoalReminder); }
  static bool getDailyMotivationEnabled() { return get(ConfigSetting::dailyMotivation); }
  static bool getWeeklyRecapEnabled() { return get(ConfigSetting::weeklyRecap); }
};

}  // namespace pexaro
