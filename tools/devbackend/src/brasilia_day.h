#pragma once
// The server's study day runs on the Brasília wall clock (UTC-3, no daylight saving).

#include <cstdio>
#include <string>

namespace devbackend {

inline constexpr long long kDayMs = 86'400'000;
inline constexpr long long kBrasiliaOffsetMs = -3LL * 3'600'000;

// Days since 1970-01-01 on the Brasília clock (floor division, so times before 1970 count too).
inline long long brasiliaDayIndex(long long ms) {
  const long long local = ms + kBrasiliaOffsetMs;
  return local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs;
}

struct BrasiliaDate {
  int year, month, day;
};

// A day index (as brasiliaDayIndex gives it) to its proleptic Gregorian date.
inline BrasiliaDate brasiliaDateOfDay(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

inline long long brasiliaDayOfDate(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// "YYYY-MM-DD" of a day index.
inline std::string brasiliaDateIso(long long day) {
  const BrasiliaDate c = brasiliaDateOfDay(day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
  return buf;
}

}  // namespace devbackend
