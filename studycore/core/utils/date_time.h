#pragma once
// An instant with microsecond precision that remembers whether it is held in UTC or in the
// device's local zone; stored forms depend on that distinction (a trailing "Z" or none).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pexaro {

// Calendar fields of a date-time, read in the zone it is held in.
struct CivilDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
  int weekday = 4;  // 1 = Monday ... 7 = Sunday

  bool operator==(const CivilDateTime&) const = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int year, int month, int day);
CivilDateTime civilFromDays(int64_t days);

class DateTime {
 public:
  DateTime() = default;

  static DateTime fromEpochUs(int64_t us, bool utc = false) { return DateTime(us, utc); }
  static DateTime fromEpochMs(int64_t ms, bool utc = false) { return DateTime(ms * 1000, utc); }
  // Local wall-clock fields; a time that does not exist in the zone moves forward.
  static DateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int microsecond = 0);
  static DateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int microsecond = 0);
  // Current instant on the injectable clock, in local time.
  static DateTime now();

  // Any ISO 8601 date-time text; a "Z" or numeric offset gives a UTC value, text without one is
  // local time. With allowDateOnly a bare date reads as local midnight.
  static std::optional<DateTime> parseIso(std::string_view text, bool allowDateOnly = false);

  int64_t epochUs() const { return us_; }
  // Whole milliseconds, rounded down (also before the epoch).
  int64_t epochMs() const;
  bool isUtc() const { return utc_; }
  DateTime toLocal() const { return DateTime(us_, false); }
  DateTime toUtc() const { return DateTime(us_, true); }
  DateTime addUs(int64_t us) const { return DateTime(us_ + us, utc_); }

  CivilDateTime fields() const;
  // Date, "T", time with milliseconds, three more digits when the microseconds are not zero,
  // and "Z" for a UTC value.
  std::string toIso() const;

  // Same instant and same zone kind.
  bool operator==(const DateTime&) const = default;

 private:
  DateTime(int64_t us, bool utc) : us_(us), utc_(utc) {}
  int64_t us_ = 0;
  bool utc_ = false;
};

// The day key of per-day maps: local midnight of the calendar day the value names in its own
// zone (an instant written for 01:00 UTC on 10 March gives 10 March on every machine).
DateTime dashDayKey(const DateTime& t);

}  // namespace pexaro
