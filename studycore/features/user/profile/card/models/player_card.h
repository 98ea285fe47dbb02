#pragma once
// The shareable player card's data and the fixed rules that turn it into one highlight sentence.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/color.h"
#include "core/user/league_skin.h"
#include "features/user/achievements/models/achievement.h"

namespace pexaro {

struct PlayerCardData {
  std::string userId, name, username;
  std::optional<Json> avatarConfig;
  int64_t level = 1, xp = 0, currentStreak = 0, longestStreak = 0;
  double accuracy = 0;
  int64_t totalAnswered = 0;
  std::optional<int64_t> memberSinceDays;
  std::optional<std::string> stateCode, stateName;
  std::optional<int64_t> nationalXpRank, stateXpRank, focusWeeklyNationalRank, focusWeeklyStateRank;
  LeagueTier tier = LeagueTier::bronze;
  int64_t achievementsUnlocked = 0, achievementsTotal = 0;
  std::optional<Achievement> topAchievement;
};

// The card's tier names and colours.
std::string playerCardTierName(LeagueTier tier);
Color playerCardTierColor(LeagueTier tier);

struct CardHighlight {
  // A Font Awesome 6 Free glyph (solid, or regular when `regular`); an achievement's highlight
  // carries its picture instead.
  char32_t icon = 0;
  std::optional<std::string> picture;
  std::string text;
  Color color;
  int score = 0;
  bool regular = false;

  // Every rule's highlight plus the fallback, highest score first (ties keep the rules' order).
  static std::vector<CardHighlight> rank(const PlayerCardData& data);
  static CardHighlight pick(const PlayerCardData& data) { return rank(data).front(); }
};

// The unlocked achievement with the greatest reward; equal rewards go to the later unlock.
std::optional<Achievement> pickTopAchievement(const std::vector<Achievement>& list);

}  // namespace pexaro
