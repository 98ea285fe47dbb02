/*
 * Reads instants on the study clock by shifting them by the fixed offset and taking the UTC
 * fields. The current day, its ISO text and the default week all derive from now(), so they agree
 * on when a day turns.
 */
#include "core/utils/study_day.h"

#include <cstdio>

#include "core/time/clock.h"

namespace pexaro {

CivilDateTime StudyDay::now() {
  CivilDateTime f = at(DateTime::fromEpochMs(Clock::instance().nowMs()));
  f.microsecond = 0;
  return f;
}

// 01:30 UTC on the 10th reads as 22:30 on the 9th, so it counts for the 9th.
CivilDateTime StudyDay::at(const DateTime& instant) {
  return DateTime::fromEpochUs(instant.epochUs() + kOffsetMs * 1000, true).fields();
}

DateTime StudyDay::instant(int year, int month, int day, int hour, int minute, int second) {
  return DateTime::utc(year, month, day, hour, minute, second).addUs(-kOffsetMs * 1000);
}

DateTime StudyDay::today() {
  CivilDateTime f = now();
  return DateTime::local(f.year, f.month, f.day);
}

std::string StudyDay::iso(const CivilDateTime& d) {
  char buf[32];
  // The sign is written apart so the year keeps four digits: -5 gives "-0005".
  if (d.year < 0) {
    std::snprintf(buf, sizeof buf, "-%04d-%02d-%02d", -d.year, d.month, d.day);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  }
  return buf;
}

std::string StudyDay::todayIso() {
  return iso(now());
}

DateTime StudyDay::weekStart(const std::optional<CivilDateTime>& date) {
  CivilDateTime d = date.value_or(now());
  // Calendar arithmetic on the date alone, so a zone change inside the week cannot shift it.
  int64_t days = daysFromCivil(d.year, d.month, d.day);
  CivilDateTime c = civilFromDays(days);
  // Weekday 1 is Monday, so a Sunday (7) goes back six days.
  CivilDateTime monday = civilFromDays(days - (c.weekday - 1));
  return DateTime::local(monday.year, monday.month, monday.day);
}

std::string formatStudyDuration(int64_t seconds) {
  if (seconds < 1) return "0min";
  // Rounding comes before the split into hours, so 3570 seconds give "1h", not "60min".
  int64_t minutes = (seconds + 30) / 60;  // halves up
  int64_t h = minutes / 60;
  int64_t m = minutes % 60;
  if (h == 0) return std::to_string(m) + "min";
  if (m == 0) return std::to_string(h) + "h";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lldh%02lld", static_cast<long long>(h),
                static_cast<long long>(m));
  return buf;
}

}  // namespace pexaro
