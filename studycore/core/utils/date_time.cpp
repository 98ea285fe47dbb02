/*
 * Converts between instants, held as microseconds since 1970, and calendar fields in UTC or the
 * device's zone, and reads and writes them as ISO text. All calendar arithmetic goes through a
 * pair of inverse functions between dates and day numbers. Local times use the same arithmetic,
 * with the zone's offset added before splitting an instant or taken off after building one.
 * Reading tries a strict parser for the usual form first and leaves other texts to GLib.
 */
#include "core/utils/date_time.h"

#include <glib.h>

#include <cctype>
#include <string>

#include "core/time/clock.h"

namespace pexaro {

namespace {

// Rounds down where C++ division rounds toward zero, so times before 1970 fall in the right second
// and day: -1 / 86400 is 0, but floorDiv gives -1. The divisor must not be zero.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Rounding down keeps every remainder at zero or above. For us = -1: second -1 with 999999
// microseconds, day -1 with 86399 seconds left, so 1969-12-31 23:59:59.999999.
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

// The device zone, looked up again only when TZ changes (GLib's own lookup reads
// /etc/localtime on every call, which dominates reading thousands of stored times).
GTimeZone* localZone() {
  static GTimeZone* zone = nullptr;
  static std::string tzVar;
  static bool tzSet = false;
  const char* tz = g_getenv("TZ");
  bool changed = zone == nullptr || (tz != nullptr) != tzSet || (tz && tzVar != tz);
  if (changed) {
    // The cache owns the zone: callers must not release it, nor keep it across a later call, which
    // may free it here after TZ has changed.
    if (zone) g_time_zone_unref(zone);
    zone = g_time_zone_new_local();
    tzSet = tz != nullptr;
    tzVar = tz ? tz : "";
  }
  return zone;
}

int64_t localOffsetSeconds(int64_t utcSeconds) {
  GTimeZone* tz = localZone();
  gint interval = g_time_zone_find_interval(tz, G_TIME_TYPE_UNIVERSAL, utcSeconds);
  // If GLib finds no interval for the instant, the time is treated as UTC.
  return interval < 0 ? 0 : g_time_zone_get_offset(tz, interval);
}

// True when the time part of an ISO text carries "Z" or a numeric offset.
bool hasZone(std::string_view text) {
  // The search starts where the day stands, and the loop after the separator, so the date's own
  // hyphens are not taken for a negative offset.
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

// Days since 1970-01-01. Years are counted from March, which puts the leap day last, and grouped
// in eras of 400 years or 146097 days. 1970-01-01 becomes year 1969: era 4, year 369 of it, day
// 306, so 584388 + 135080 - 719468 = 0. The month must be 1 to 12, but the day may run over: day 0
// is the last day of the month before.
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
  // Takes out the era's leap days before dividing by 365; otherwise the last days of a year would
  // slip into the next.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDateTime f;
  f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February end the March-based year, so they belong to the next calendar year.
  f.year = static_cast<int>(yoe + era * 400 + (f.month <= 2));
  // 1970-01-01 was a Thursday (4).
  int64_t wd = floorDiv(z - 719468 + 3, 7);
  // Monday is 1 and Sunday 7: day 0 gives 3 + 1 = 4, and day -4 gives 6 + 1 = 7.
  f.weekday = static_cast<int>((z - 719468 + 3) - wd * 7) + 1;
  return f;
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second,
                         int microsecond) {
  // Wall-clock seconds as if they were UTC; the zone's interval turns them into an instant
  // (a time skipped by a daylight-saving change moves forward).
  gint64 wall = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  GTimeZone* tz = localZone();
  gint interval = g_time_zone_adjust_time(tz, G_TIME_TYPE_STANDARD, &wall);
  // Looked up after the adjustment, which may have moved wall. At an offset of -3 hours, 12:00 on
  // the wall becomes 15:00 UTC.
  int64_t offset = interval < 0 ? 0 : g_time_zone_get_offset(tz, interval);
  return DateTime((wall - offset) * 1000000 + microsecond, false);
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
  // The offset is found from the UTC second, then added so the UTC split yields wall-clock fields.
  return utcFields(us_ + localOffsetSeconds(secs) * 1000000);
}

std::string DateTime::toIso() const {
  CivilDateTime f = fields();
  char buf[64];
  int ms = f.microsecond / 1000;
  int rest = f.microsecond % 1000;
  // Years outside 0 to 9999 get a sign and six digits: 12025 is written +012025.
  const char* yearFmt = f.year < 0 ? "-%06d" : (f.year > 9999 ? "+%06d" : "%04d");
  int n = g_snprintf(buf, sizeof buf, yearFmt, f.year < 0 ? -f.year : f.year);
  // Microseconds appear only when there are some beyond the milliseconds. A local time gets no
  // suffix, so reading it back depends on the zone in force then.
  if (rest != 0) {
    g_snprintf(buf + n, sizeof buf - n, "-%02d-%02dT%02d:%02d:%02d.%03d%03d%s", f.month, f.day,
               f.hour, f.minute, f.second, ms, rest, utc_ ? "Z" : "");
  } else {
    g_snprintf(buf + n, sizeof buf - n, "-%02d-%02dT%02d:%02d:%02d.%03d%s", f.month, f.day, f.hour,
               f.minute, f.second, ms, utc_ ? "Z" : "");
  }
  return buf;
}

namespace {

bool digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

// The form this program writes ("2025-03-09T14:05:07.123", optional microseconds and "Z"),
// read without GLib's general parser; anything else goes to it.
std::optional<DateTime> parseCanonical(std::string_view s) {
  int y, mo, d, h, mi, sec, frac = 0;
  // The length test must come before the single characters are indexed.
  if (!digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
      !digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') ||
      !digits(s, 11, 2, h) || s[13] != ':' || !digits(s, 14, 2, mi) || s[16] != ':' ||
      !digits(s, 17, 2, sec)) {
    return std::nullopt;
  }
  size_t i = 19;
  if (i < s.size() && s[i] == '.') {
    size_t n = 0;
    while (i + 1 + n < s.size() && s[i + 1 + n] >= '0' && s[i + 1 + n] <= '9') ++n;
    if (n == 0 || n > 6 || !digits(s, i + 1, n, frac)) return std::nullopt;
    // Fills the fraction up to microseconds: ".5" is read as 5 and becomes 500000.
    for (size_t k = n; k < 6; ++k) frac *= 10;
    i += 1 + n;
  }
  bool utc = false;
  if (i < s.size() && (s[i] == 'Z' || s[i] == 'z')) {
    utc = true;
    ++i;
  }
  // Anything left over, such as "+02:00", sends the text to the general parser.
  if (i != s.size()) return std::nullopt;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || sec > 59) {
    return std::nullopt;
  }
  if (mo == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return std::nullopt;
  return utc ? DateTime::utc(y, mo, d, h, mi, sec, frac)
             : DateTime::local(y, mo, d, h, mi, sec, frac);
}

}  // namespace

std::optional<DateTime> DateTime::parseIso(std::string_view text, bool allowDateOnly) {
  // This form needs at least 19 characters, so a bare date never gets past allowDateOnly here.
  if (auto fast = parseCanonical(text)) return fast;
  std::string s(text);
  if (s.empty() || s.size() > 64) return std::nullopt;
  if (isDateOnly(s)) {
    if (!allowDateOnly) return std::nullopt;
    s += "T00:00:00";
  }
  // The device zone applies only when the text names none, so a bare date means local midnight.
  GDateTime* dt = g_date_time_new_from_iso8601(s.c_str(), localZone());
  if (dt == nullptr) return std::nullopt;
  int64_t us = g_date_time_to_unix(dt) * 1000000 + g_date_time_get_microsecond(dt);
  g_date_time_unref(dt);
  // A numeric offset is used but not kept: "14:05:00+02:00" becomes 12:05 marked as UTC.
  return DateTime(us, hasZone(s));
}

// Local midnight of the date t itself shows, so a UTC time is keyed by its UTC date.
DateTime dashDayKey(const DateTime& t) {
  CivilDateTime f = t.fields();
  return DateTime::local(f.year, f.month, f.day);
}

}  // namespace pexaro
