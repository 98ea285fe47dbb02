#include "features/user/achievements/models/achievement.h"

#include <cmath>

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
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float()) return static_cast<int64_t>(std::trunc(v->get<double>()));
  throw RecordFormatError("achievement: " + std::string(key));
}

}  // namespace

Achievement Achievement::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("achievement: not an object");
  Achievement a;
  a.id = achievementRequiredText(map, "id");
  a.code = achievementRequiredText(map, "code");
  a.name = achievementRequiredText(map, "name");
  a.description = json_kinds::optText(map, "description").value_or("");
  a.xpReward = achievementWhole(map, "xp_reward", 0);
  a.triggerType = json_kinds::optText(map, "trigger_type").value_or("");
  a.isUnlocked = json_kinds::optBool(map, "is_unlocked").value_or(false);
  a.notificationShown = json_kinds::optBool(map, "notification_shown").value_or(false);
  return a;
}

}  // namespace pexaro
