/*
 * Turns achievement records from JSON into typed values and back, and holds the tables of
 * categories, tiers and icons that the conversion uses. fromJson() reads fields through small
 * typed readers: an absent optional field gets a default, while a value of the wrong kind throws
 * RecordFormatError. Unknown category, icon, colour and tier values fall back instead of failing.
 * The tables are built once on first use, and their order matters, because some lookups index them
 * by enum value and another takes the last match.
 */
#include "features/user/achievements/models/achievement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/theme/palette.h"

namespace pexaro {

namespace {

std::string achievementRequiredText(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (!v || !v->is_string()) throw RecordFormatError("achievement: " + std::string(key));
  return v->get<std::string>();
}

// Any JSON number, truncated toward zero.
int64_t achievementWhole(const Json& map, std::string_view key, int64_t fallback) {
  const Json* v = json_kinds::present(map, key);
  if (!v) return fallback;
  // Whole numbers are read directly: passing them through a double would lose digits above 2^53.
  if (v->is_number_integer()) return v->get<int64_t>();
  // 12.9 becomes 12 and -12.9 becomes -12.
  if (v->is_number_float()) return static_cast<int64_t>(std::trunc(v->get<double>()));
  throw RecordFormatError("achievement: " + std::string(key));
}

double achievementReal(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (!v) return 0;
  if (!v->is_number()) throw RecordFormatError("achievement: " + std::string(key));
  return v->get<double>();
}

std::optional<std::string> achievementOptText(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw RecordFormatError("achievement: " + std::string(key));
  return v->get<std::string>();
}

bool achievementFlag(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (!v) return false;
  // No coercion: 1 or "true" in place of a JSON boolean is an error.
  if (!v->is_boolean()) throw RecordFormatError("achievement: " + std::string(key));
  return v->get<bool>();
}

// Icon key → picture name. Groups share one picture; the last key of a group is the one written
// back.
const std::vector<std::pair<const char*, const char*>>& achIconMap() {
  // A list of pairs rather than a map, since iconName() depends on the order. Moving local_pizza
  // above lunch_dining would change the key written for food.
  static const std::vector<std::pair<const char*, const char*>> kMap{
      {"local_library", "book"},
      {"hourglass_bottom", "hourglass_bottom"},
      {"military_tech", "military_tech"},
      {"emoji_events", "trophy"},
      {"timer", "timer"},
      {"watch_later", "watch_later"},
      {"workspace_premium", "crown"},
      {"star", "star"},
      {"self_improvement", "self_improvement"},
      {"spa", "spa"},
      {"favorite", "favorite"},
      {"lunch_dining", "food"},
      {"local_pizza", "food"},
      {"whatshot", "flame"},
      {"local_fire_department", "flame"},
      {"label", "label"},
      {"psychology", "psychology"},
      {"school", "school"},
      {"bolt", "bolt"},
      {"trending_up", "trending_up"},
      {"leaderboard", "leaderboard"},
      {"diamond", "diamond"},
      {"help_center", "question"},
      {"quiz", "question"},
      {"question_answer", "question_answer"},
      {"library_books", "library_books"},
      {"auto_stories", "book"},
      {"assignment", "assignment"},
      {"grid_view", "grid_view"},
      {"target", "target"},
      {"route", "route"},
      {"repeat", "repeat"},
      {"calendar_month", "calendar_month"},
      {"flag", "flag"},
      {"hourglass_full", "hourglass_full"},
      {"timer_3", "timer_3"},
      {"auto_awesome", "auto_awesome"},
      {"bar_chart", "bar_chart"},
      {"menu_book", "menu_book"},
      {"stars", "crown"},
      {"local_dining", "local_dining"},
      {"check_circle", "check_circle"},
      {"gps_fixed", "gps_fixed"},
      {"verified", "verified"},
      {"crown", "crown"},
      {"rocket_launch", "rocket_launch"},
      {"local_cafe", "local_cafe"},
      {"cloud", "cloud"},
  };
  return kMap;
}

}  // namespace

const std::vector<AchievementCategoryInfo>& achievementCategories() {
  using C = AchievementCategory;
  // Entries must stand in the order of the enum's values, as achievementCategoryInfo() uses the
  // value as an index.
  static const std::vector<AchievementCategoryInfo> kAll{
      {C::all, "all", "Todas", "grid_view", palette::kSecondaryText.argb()},
      {C::focus, "focus", "Foco", "timer", palette::kBrandPurple.argb()},
      {C::rest, "rest", "Descanso", "spa", palette::kInfo.argb()},
      {C::pomodoro, "pomodoro", "Pomodoro", "food", palette::kErrorRed.argb()},
      {C::tag, "tag", "Matéria", "label", palette::kSuccess.argb()},
      // One-off: the streak category's flame.
      {C::streak, "streak", "Sequência", "flame", 0xFFFF6B35},
      {C::level, "level", "Nível", "trend", palette::kAccentGold.argb()},
      {C::questions, "questions", "Questões", "question", palette::kLightPurple.argb()},
      // One-off: the precision category's teal.
      {C::precision, "precision", "Precisão", "gps_fixed", 0xFF26A69A},
      {C::simulation, "simulation", "Simulados", "assignment", palette::kWarning.argb()},
      {C::ranking, "ranking", "Ranking", "leaderboard", palette::kAccentGold.argb()},
      {C::cycle, "cycle", "Ciclo", "target", palette::kBrandPurple.argb()},
  };
  return kAll;
}

const AchievementCategoryInfo& achievementCategoryInfo(AchievementCategory c) {
  return achievementCategories()[static_cast<std::size_t>(c)];
}

AchievementCategory achievementCategoryFromKey(std::string_view key) {
  for (const auto& c : achievementCategories())
    if (key == c.key) return c.value;
  // Also reached with an empty key, which fromJson() passes when a record has no category.
  return AchievementCategory::focus;
}

const std::vector<EmblemTierInfo>& emblemTiers() {
  using T = EmblemTier;
  static const std::vector<EmblemTierInfo> kAll{
      // One-off: the tiers' own colours.
      {T::comum, 1, "Comum", 0xFF9EA3AE},
      {T::raro, 2, "Raro", 0xFF4FB3F6},
      {T::epico, 3, "Épico", palette::kTierEpic.argb()},
      {T::lendario, 4, "Lendário", 0xFFF5B83D},
      {T::mitico, 5, "Mítico", palette::kTierMythic.argb()},
  };
  return kAll;
}

const EmblemTierInfo& emblemTierInfo(EmblemTier t) {
  return emblemTiers()[static_cast<std::size_t>(t)];
}

EmblemTier emblemTierFromLevel(int64_t level) {
  // Level 3 gives index 2, Épico. Levels outside 2..5, such as 0, 1 or 9, end as Comum.
  if (level >= 2 && level <= 5) return emblemTiers()[static_cast<std::size_t>(level - 1)].value;
  return EmblemTier::comum;
}

// Reads hex digits with any # removed. Six digits get an opaque FF in front, so #ECC855 becomes
// 0xFFECC855; eight bring their own alpha. Empty, overlong or non-hex text gives the gold accent.
AchColor Achievement::colorFromHex(std::string_view text) {
  std::string digits;
  for (char ch : text)
    if (ch != '#') digits.push_back(ch);
  if (digits.size() == 6) digits = "FF" + digits;
  // Sixteen hex digits are the most a 64-bit value can hold, so v cannot overflow below.
  if (digits.empty() || digits.size() > 16) return palette::kAccentGold.argb();
  uint64_t v = 0;
  for (char ch : digits) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return palette::kAccentGold.argb();
    v = v * 16 + static_cast<uint64_t>(d);
  }
  // Keeps the low 32 bits: 1FFECC855 comes out as 0xFFECC855.
  return static_cast<AchColor>(v & 0xFFFFFFFFu);
}

std::string Achievement::iconFor(std::string_view key) {
  for (const auto& [k, picture] : achIconMap())
    if (key == k) return picture;
  return "trophy";
}

// Goes through the whole table without stopping, so the last key of a picture wins. A round trip
// can therefore change the key: lunch_dining is read as food and written as local_pizza. An
// unknown picture gives the key of the default trophy.
std::string Achievement::iconName(std::string_view picture) {
  std::string found;
  for (const auto& [k, p] : achIconMap())
    if (picture == p) found = k;
  return found.empty() ? "emoji_events" : found;
}

double Achievement::progressPercent() const {
  // Guards the division below against zero and negative requirements. Otherwise 3 of 4 gives 0.75,
  // and 15 of 10 is held at 1.
  if (requirementValue < 1) return 0;
  return std::clamp(static_cast<double>(progressValue) / static_cast<double>(requirementValue), 0.0,
                    1.0);
}

// id, code and name must be present; a record without one of them throws and no partial
// achievement is returned.
Achievement Achievement::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("achievement: not an object");
  Achievement a;
  a.id = achievementRequiredText(map, "id");
  a.code = achievementRequiredText(map, "code");
  a.category = achievementCategoryFromKey(achievementOptText(map, "category").value_or(""));
  a.name = achievementRequiredText(map, "name");
  a.subtitle = achievementOptText(map, "subtitle");
  a.description = achievementOptText(map, "description").value_or("");
  a.icon = iconFor(achievementOptText(map, "icon").value_or(""));
  a.color = colorFromHex(achievementOptText(map, "icon_color_hex").value_or("#ECC855"));
  a.xpReward = achievementWhole(map, "xp_reward", 0);
  // Defaults to 1, not 0, so that a record without a requirement still gets a progress share.
  a.requirementValue = achievementWhole(map, "requirement_value", 1);
  a.triggerType = achievementOptText(map, "trigger_type").value_or("");
  a.isSecret = achievementFlag(map, "is_secret");
  a.sortOrder = achievementWhole(map, "sort_order", 0);
  a.tier = emblemTierFromLevel(achievementWhole(map, "tier", 1));
  a.title = achievementOptText(map, "title");
  a.rarity = achievementReal(map, "rarity");
  a.isUnlocked = achievementFlag(map, "is_unlocked");
  if (auto at = achievementOptText(map, "unlocked_at")) a.unlockedAt = DateTime::parseIso(*at);
  a.xpGranted = achievementWhole(map, "xp_granted", 0);
  a.notificationShown = achievementFlag(map, "notification_shown");
  a.progressValue = achievementWhole(map, "progress_value", 0);
  return a;
}

Json Achievement::toJson() const {
  // Exactly # plus six digits plus the end mark. The mask below keeps it at six digits and drops
  // alpha, which colorFromHex() restores as FF.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(color & 0xFFFFFFu));
  Json j = Json::object();
  j["id"] = id;
  j["code"] = code;
  j["category"] = achievementCategoryInfo(category).key;
  j["name"] = name;
  // Absent texts are written as null, so the key is there in any case.
  j["subtitle"] = subtitle ? Json(*subtitle) : Json();
  j["description"] = description;
  j["icon"] = iconName(icon);
  j["icon_color_hex"] = hex;
  j["xp_reward"] = xpReward;
  j["requirement_value"] = requirementValue;
  j["trigger_type"] = triggerType;
  j["is_secret"] = isSecret;
  j["sort_order"] = sortOrder;
  // Writes the level, not the enum value: Lendário is 4, which emblemTierFromLevel() reads back.
  j["tier"] = emblemTierInfo(tier).level;
  j["title"] = title ? Json(*title) : Json();
  j["rarity"] = rarity;
  j["is_unlocked"] = isUnlocked;
  j["unlocked_at"] = unlockedAt ? Json(unlockedAt->toIso()) : Json();
  j["xp_granted"] = xpGranted;
  j["notification_shown"] = notificationShown;
  j["progress_value"] = progressValue;
  return j;
}

// Builds the phrase for a share x in percent. From 1 to below 10 it keeps one decimal with a
// comma: 3.25 rounds to 33 tenths and reads 3,3, while 4.0 reads 4. From 10 up it rounds to whole
// numbers.
std::string rarityPhrase(double x) {
  if (x <= 0) return "Ninguém tem ainda";
  if (x < 1) return "Menos de 1% dos alunos têm";
  std::string n;
  if (x < 10) {
    const long long tenths = std::llround(x * 10);
    n = std::to_string(tenths / 10);
    // 9.96 rounds to 100 tenths, so the remainder is 0 and it reads 10, not 10,0.
    if (tenths % 10 != 0) n += "," + std::to_string(tenths % 10);
  } else {
    n = std::to_string(std::llround(x));
  }
  // Tests x itself, not the rounded text: 15.4 reads 15% but goes without the Só.
  if (x <= 15) return "Só " + n + "% dos alunos têm";
  return n + "% dos alunos têm";
}

}  // namespace pexaro
