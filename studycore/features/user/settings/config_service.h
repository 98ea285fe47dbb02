#pragma once
// The settings the focus timer reads.

namespace pexaro {

struct ConfigService {
  static constexpr const char* kTimerNotificationsKey = "config_timer_notifications_enabled";
  // True when never set.
  static bool getTimerNotificationsEnabled();
};

}  // namespace pexaro
