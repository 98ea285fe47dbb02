#pragma once
// The deeper reading of a period from "get_timer_pro_analytics": focus score, consistency, deep
// focus days, the best weekday and time window, Pomodoro figures and the strongest tag.

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

struct PeakWindow {
  int64_t startHour = 0;
  int64_t endHour = 0;
  int64_t minutes = 0;
  static PeakWindow fromJson(const Json& j);
  bool operator==(const PeakWindow&) const = default;
};

struct PomodoroAnalytics {
  int64_t workSessions = 0;
  int64_t completedCycles = 0;
  int64_t breakRatio = 0;  // a percentage
  static PomodoroAnalytics fromJson(const Json& j);
  bool operator==(const PomodoroAnalytics&) const = default;
};

struct BestTagInsight {
  std::string tag;
  int64_t avgMinutes = 0;
  int64_t sessionCount = 0;
  static BestTagInsight fromJson(const Json& j);
  bool operator==(const BestTagInsight&) const = default;
};

// Numbers must be JSON numbers or null (null and absent are 0, reals truncated); "peak_window"
// and "pomodoro" objects or null. Any other kind throws RecordFormatError.
struct AdvancedTimerAnalytics {
  int64_t focusScore = 0;
  int64_t consistencyScore = 0;
  int64_t periodDays = 0;
  int64_t activeDays = 0;
  int64_t deepFocusDays = 0;
  // 1 Monday .. 7 Sunday; any other value: no pattern.
  int64_t bestWeekday = 0;
  PeakWindow peakWindow;
  PomodoroAnalytics pomodoro;
  std::optional<BestTagInsight> bestTag;

  static AdvancedTimerAnalytics fromJson(const Json& j);
  bool hasBestWeekday() const { return bestWeekday >= 1 && bestWeekday <= 7; }
  bool operator==(const AdvancedTimerAnalytics&) const = default;
};

}  // namespace pexaro
