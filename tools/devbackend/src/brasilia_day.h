#pragma once
// The server's study day runs on the Brasília wall clock (UTC-3, no daylight saving).

namespace devbackend {

inline constexpr long long kDayMs = 86'400'000;
inline constexpr long long kBrasiliaOffsetMs = -3LL * 3'600'000;

// Days since 1970-01-01 on the Brasília clock (floor division, so times before 1970 count too).
inline long long brasiliaDayIndex(long long ms) {
  const long long local = ms + kBrasiliaOffsetMs;
  return local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs;
}

}  // namespace devbackend
