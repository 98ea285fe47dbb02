#pragma once
// Study days count on a fixed UTC−3 clock (Brasília, no daylight-saving rule), whatever the
// device's zone.

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/date_time.h"

namespace pexaro {

class StudyDay {
 public:
  static constexpr int64_t kOffsetMs = -3LL * 3600 * 1000;

  // Wall-clock fields on the study clock (no fraction of a second).
  static CivilDateTime now();
  // Wall-clock fields of any instant on the study clock: its study day and hour.
  static CivilDateTime at(const DateTime& instant);
  // The instant a wall-clock time of the study clock names (held in UTC).
  static DateTime instant(int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0);
  // The current study day as a local date at midnight.
  static DateTime today();
  static std::string iso(const CivilDateTime& date);
  static std::string iso(const DateTime& date) { return iso(date.fields()); }
  static std::string todayIso();
  // Local midnight of the Monday of the week holding `date` (default: now on the study clock).
  static DateTime weekStart(const std::optional<CivilDateTime>& date = std::nullopt);
  static DateTime weekStart(const DateTime& date) { return weekStart(date.fields()); }
};

// Seconds as the short study-time text: "0min", "45min", "2h", "1h05".
std::string formatStudyDuration(int64_t seconds);

}  // namespace pexaro
