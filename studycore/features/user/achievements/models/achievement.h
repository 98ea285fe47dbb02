#pragma once
// One achievement as the backend sends it, with the progress of the user whose list was fetched;
// its category, its emblem tier and the rarity sentence. Immutable values; no backend here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/palette.h"
#include "core/utils/date_time.h"

namespace pexaro {

// A colour as its 32-bit alpha-red-green-blue value.
using AchColor = uint32_t;

// The filter chips' groups; `all` exists only for the filter.
enum class AchievementCategory {
  all,
  focus,
  rest,
  pomodoro,
  tag,
  streak,
  level,
  questions,
  precision,
  simulation,
  ranking,
  cycle
};

struct AchievementCategoryInfo {
  AchievementCategory value;
  const char* key;
  const char* label;
  const char* icon;  // picture name (see achievementIconFor); "trend" is the chip-only line chart
  AchColor color;
};

const std::vector<AchievementCategoryInfo>& achievementCategories();
const AchievementCategoryInfo& achievementCategoryInfo(AchievementCategory c);
// The first category whose key equals the text; `focus` otherwise.
AchievementCategory achievementCategoryFromKey(std::string_view key);

enum class EmblemTier { comum, raro, epico, lendario, mitico };

struct EmblemTierInfo {
  EmblemTier value;
  int level;
  const char* label;
  AchColor color;
};

const std::vector<EmblemTierInfo>& emblemTiers();
const EmblemTierInfo& emblemTierInfo(EmblemTier t);
// 2..5 name the higher tiers; every other number is `comum`.
EmblemTier emblemTierFromLevel(int64_t level);
// `lendario` and `mitico`: the medallion's glow and sheen.
inline bool emblemTierIsRare(EmblemTier t) {
  return emblemTierInfo(t).level > 3;
}

struct Achievement {
  std::string id;
  std::string code;
  AchievementCategory category = AchievementCategory::focus;
  std::string name;
  std::optional<std::string> subtitle;
  std::string description;
  std::string icon = "trophy";  // picture name
  AchColor color = palette::kAccentGold.argb();
  int64_t xpReward = 0;
  int64_t requirementValue = 1;
  std::string triggerType;
  bool isSecret = false;
  int64_t sortOrder = 0;
  EmblemTier tier = EmblemTier::comum;
  std::optional<std::string> title;
  double rarity = 0;
  bool isUnlocked = false;
  std::optional<DateTime> unlockedAt;
  int64_t xpGranted = 0;
  bool notificationShown = false;
  int64_t progressValue = 0;

  // "id", "code" and "name" are required texts; a value of the wrong kind throws
  // RecordFormatError.
  static Achievement fromJson(const Json& map);
  Json toJson() const;

  // "#" removed; six digits get an opaque alpha; unreadable text gives #ECC855.
  static AchColor colorFromHex(std::string_view text);
  // The picture of an icon key; any other key gives the trophy.
  static std::string iconFor(std::string_view key);
  // The key written back for a picture: the last key of its group; "emoji_events" for none.
  static std::string iconName(std::string_view picture);

  double progressPercent() const;
  bool operator==(const Achievement&) const = default;
};

// "Só 3,5% dos alunos têm", "Menos de 1% dos alunos têm", "Ninguém tem ainda".
std::string rarityPhrase(double percent);
// Views colour the phrase in the tier colour only for 0 < x <= 15.
inline bool rarityPhraseIsTinted(double percent) {
  return percent > 0 && percent <= 15;
}

}  // namespace pexaro
