/*
 * Derives level, XP within the level and bar progress from total XP; level n starts at 25 * (n -
 * 1)^2.
 */
#include "core/utils/level_utils.h"

#include <algorithm>
#include <cmath>

namespace pexaro {

int64_t LevelUtils::levelFromXp(int64_t xp) {
  if (xp <= 0) return 1;
  return static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(xp)) / 5.0)) + 1;
}

std::optional<LevelUpInfo> LevelUtils::checkLevelUp(int64_t oldXp, int64_t newXp) {
  if (newXp <= oldXp) return std::nullopt;
  int64_t before = levelFromXp(oldXp), after = levelFromXp(newXp);
  if (after <= before) return std::nullopt;
  return LevelUpInfo{before, after, newXp};
}

int64_t LevelUtils::xpInCurrentLevel(int64_t xp) {
  if (xp < 1) return xp;
  int64_t l = levelFromXp(xp) - 1;
  return xp - 25 * l * l;
}

int64_t LevelUtils::xpSpanForLevel(int64_t level) {
  if (level > 1) return 25 * level * level - 25 * (level - 1) * (level - 1);
  return 25 * level * level;
}

// For 130 XP the level is 3, which starts at 100 and spans 225 - 100 = 125, so the result is 30 /
// 125 = 0.24. Negative XP passes through xpInCurrentLevel() unchanged and is clamped to 0.
double LevelUtils::progressInLevel(int64_t xp) {
  int64_t span = xpSpanForLevel(levelFromXp(xp));
  if (span <= 0) return 1.0;
  return std::clamp(static_cast<double>(xpInCurrentLevel(xp)) / static_cast<double>(span), 0.0,
                    1.0);
}

}  // namespace pexaro
