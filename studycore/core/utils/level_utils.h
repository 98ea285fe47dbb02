#pragma once
// The client's level rule: level = floor(sqrt(xp) / 5) + 1 for xp above 0, else 1. Used only to
// spot a level rise between two fetched profiles and to draw progress bars.

#include <cstdint>
#include <optional>

namespace pexaro {

struct LevelUpInfo {
  int64_t oldLevel = 1;
  int64_t newLevel = 1;
  int64_t newXp = 0;
  bool isMultiLevelUp() const { return newLevel - oldLevel > 1; }
  bool operator==(const LevelUpInfo&) const = default;
};

class LevelUtils {
 public:
  static int64_t levelFromXp(int64_t xp);
  static std::optional<LevelUpInfo> checkLevelUp(int64_t oldXp, int64_t newXp);
  static int64_t xpInCurrentLevel(int64_t xp);
  static int64_t xpSpanForLevel(int64_t level);
  static double progressInLevel(int64_t xp);
};

}  // namespace pexaro
