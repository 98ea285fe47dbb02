/*
 * Maps each notification switch to a key in the preferences store and reads or writes it there.
 * Nothing is cached here, so every read reflects the store.
 */
#include "features/user/settings/config_service.h"

#include "core/prefs/preferences_store.h"

namespace pexaro {

// These strings name saved choices. Changing one makes the old choice unreachable, and the switch
// reads as on again.
const char* ConfigService::keyOf(ConfigSetting which) {
  switch (which) {
    case ConfigSetting::notifications:
      return "config_notifications_enabled";
    case ConfigSetting::timerNotifications:
      return kTimerNotificationsKey;
    case ConfigSetting::streakReminder:
      return "config_streak_reminder_enabled";
    case ConfigSetting::studyGoalReminder:
      return "config_study_goal_reminder_enabled";
    case ConfigSetting::dailyMotivation:
      return "config_daily_motivation_enabled";
    case ConfigSetting::weeklyRecap:
      return "config_weekly_recap_enabled";
  }
  return "";
}

bool ConfigService::get(ConfigSetting which) {
  return PreferencesStore::instance().getBool(keyOf(which)).value_or(true);
}

bool ConfigService::set(ConfigSetting which, bool value) {
  auto& prefs = PreferencesStore::instance();
  // An unset key equals neither true nor false, so a first explicit true is still written although
  // get already returns true.
  if (prefs.getBool(keyOf(which)) == value) return true;
  return prefs.setBool(keyOf(which), value);
}

}  // namespace pexaro
