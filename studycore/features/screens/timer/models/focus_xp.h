#pragma once
// The XP a focus session earns and the total-hours milestones that are celebrated.

#include <array>
#include <cstdint>

namespace pexaro {

// The first 3 credited hours of a day earn 1 XP a whole minute, the next 13 hours 1 XP per whole
// 2 minutes, nothing beyond 16 hours. `creditedToday`: today's seconds the backend already
// credited; a negative value counts as 0.
inline int64_t focusXpFor(int64_t seconds, int64_t creditedToday = 0) {
  if (seconds <= 0) return 0;
  auto clamp = [](int64_t v, int64_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  int64_t credited = creditedToday < 0 ? 0 : creditedToday;
  int64_t cap = clamp(57'600 - credited, 57'600);
  int64_t credit = clamp(seconds, cap);
  int64_t room = clamp(10'800 - credited, 10'800);
  int64_t full = clamp(credit, room);
  return full / 60 + (credit - full) / 120;
}

inline constexpr std::array<int64_t, 6> kFocusMilestoneHours{50, 100, 250, 500, 1000, 2000};

// Hours of the highest milestone reached by `totalSeconds` of focus; 0 when none.
inline int64_t focusMilestoneReached(int64_t totalSeconds) {
  int64_t reached = 0;
  for (int64_t m : kFocusMilestoneHours) {
    if (totalSeconds >= m * 3600) reached = m;
  }
  return reached;
}

}  // namespace pexaro
