#pragma once
// The running timer's motivational line: a pure choice from the run's minutes, its seed, today's
// minutes and the local clock. Changes once per five minutes and does not repeat within a run
// while the pool lasts.

#include <cstdint>
#include <string>

namespace pexaro {

struct TimerMotivMsg {
  // A code point of the line-icon font.
  int icon = 0;
  std::string message;
  bool operator==(const TimerMotivMsg&) const = default;
};

struct MotivationalMessages {
  static TimerMotivMsg getRunningMessage(int64_t elapsedMinutes, bool isFirstSession, int64_t seed,
                                         int64_t todayMinutes);

  // The seeded choices (exposed for their tests).
  static uint32_t mix(uint32_t x);
  static size_t pickIndex(uint32_t seed, uint32_t k, size_t n);
  static size_t drawWithoutRepeat(uint32_t seed, uint32_t slot, size_t n);
};

}  // namespace pexaro
