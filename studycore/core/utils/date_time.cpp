#include "core/utils/date_time.h"

#include <glib.h>

#include <cctype>
#include <string>

#include "core/time/clock.h"

namespace pexaro {

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

CivilDateTime utcFields(int64_t us) {
  int64_t secs = floorDiv(us, 1000000);
  int micro = static_cast<int>(us - secs * 1000000);
  int64_t days = floorDiv(secs, 86400);
  int64_t rem = secs - days * 86400;
  CivilDateTime f = civilFromDays(days);
  f.hour = static_cast<int>(rem / 3600);
  f.minute = static_cast<int>((rem % 3600) / 60);
  f.second = static_cast<int>(rem % 60);
  f.microsecond = micro;
  return f;
}

// True when the time part of an ISO text carries "Z" or a numeric offset.
bool hasZone(std::string_view text) {
  size_t t = text.find_first_of("Tt ", 8);
  if (t == std::string_view::npos) return false;
  for (size_t i = t + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == 'Z' || c == 'z' || c == '+' || c == '-') return true;
  }
  return false;
}

bool isDateOnly(std::string_view text) {
  // YYYY-MM-DD (a longer or signed year is not expected here)
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace

int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = floorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDateTime civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = floorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDateTime f;
  f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  f.year = static_cast<int>(yoe + era * 400 + (f.month <= 2));
  // 1970-01-01 was a Thursday (4).
  int64_t wd = floorDiv(z - 719468 + 3, 7);
  f.weekday = static_cast<int>((z - 719468 + 3) - wd * 7) + 1;
  return f;
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second,
                         int microsecond) {
  GDateTime* dt = g_date_time_new_local(year, month, day, hour, minute, second);
  if (dt == nullptr) {
    // Outside GLib's range: fall back to the fields read as UTC.
    return utc(year, month, day, hour, minute, second, microsecond).toLocal();
  }
  int64_t us = g_date_time_to_unix(dt) * 1000000 + microsecond;
  g_date_time_unref(dt);
  return DateTime(us, false);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second,
                       int microsecond) {
  int64_t secs = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return DateTime(secs * 1000000 + microsecond, true);
}

DateTime DateTime::now() {
  return fromEpochMs(Clock::instance().nowMs(), false);
}

int64_t DateTime::epochMs() const {
  return floorDiv(us_, 1000);
}

CivilDateTime DateTime::fields() const {
  if (utc_) return utcFields(us_);
  int64_t secs = floorDiv(us_, 1000000);
  GDateTime* dt = g_date_time_new_from_unix_local(secs);
  if (dt == nullptr) return utcFields(us_);
  CivilDateTime f;
  f.year = g_date_time_get_year(dt);
  f.month = g_date_time_get_month(dt);
  f.day = g_date_time_get_day_of_month(dt);
  f.hour = g_date_time_get_hour(dt);
  f.minute = g_date_time_get_minute(dt);
  f.second = g_date_time_get_second(dt);
  f.weekday = g_date_time_get_day_of_week(dt);
  f.microsecond = static_cast<int>(us_ - secs * 1000000);
  g_date_time_unref(dt);
  return f;
}

std::string DateTime::toIso() const {
  CivilDateTime f = fields();
  char buf[64];
  int ms = f.microsecond / 1000;
  int rest = f.microsecond % 1000;
  const char* yearFmt = f.year < 0 ? "-%06d" : (f.year > 9999 ? "+%06d" : "%04d");
  int n = g_snprintf(buf, sizeof buf, yearFmt, f.year < 0 ? -f.year : f.year);
  if (rest != 0) {
    g_snprintf(buf + n, sizeof buf - n, "-%02d-%02dT%02d:%02d:%02d.%03d%03d%s", f.month, f.day,
               f.hour, f.minute, f.second, ms, rest, utc_ ? "Z" : "");
  } else {
    g_snprintf(buf + n, sizeof buf - n, "-%02d-%02dT%02d:%02d:%02d.%03d%s", f.month, f.day, f.hour,
               f.minute, f.second, ms, utc_ ? "Z" : "");
  }
  return buf;
}

std::optional<DateTime> DateTime::parseIso(std::string_view text, bool allowDateOnly) {
  std::string s(text);
  if (s.empty() || s.size() > 64) return std::nullopt;
  if (isDateOnly(s)) {
    if (!allowDateOnly) return std::nullopt;
    s += "T00:00:00";
  }
  GTimeZone* tz = g_time_zone_new_local();
  GDateTime* dt = g_date_time_new_from_iso8601(s.c_str(), tz);
  g_time_zone_unref(tz);
  if (dt == nullptr) return std::nullopt;
  int64_t us = g_date_time_to_unix(dt) * 1000000 + g_date_time_get_microsecond(dt);
  g_date_time_unref(dt);
  return DateTime(us, hasZone(s));
}

}  // namespace pexaro
