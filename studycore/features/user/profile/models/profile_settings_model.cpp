/*
 * Reads the profile settings from a flat JSON object, writes the editable ones back, and works out
 * when the name may be changed again. Visibility flags that are missing or null default to shown,
 * while a flag or text of the wrong kind throws through the profile_json readers. The name style
 * has no object of its own: its keys sit beside the others in both directions.
 */
#include "features/user/profile/models/profile_settings_model.h"

#include "features/user/profile/models/profile_json.h"

namespace pexaro {

namespace pj = profile_json;

namespace {
// Lenient, unlike the texts and flags: anything but an array gives an empty list. Elements that
// aren't text keep their JSON form, so 7 becomes "7".
std::vector<std::string> settingsIds(const Json& map, const char* key) {
  std::vector<std::string> out;
  auto it = map.find(key);
  if (it == map.end() || !it->is_array()) return out;
  for (const auto& e : *it) out.push_back(e.is_string() ? e.get<std::string>() : e.dump());
  return out;
}
}  // namespace

ProfileSettingsModel ProfileSettingsModel::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("configurações não são objeto");
  ProfileSettingsModel s;
  s.userId = pj::text(map, "user_id", "");
  s.showState = pj::flag(map, "show_state", true);
  s.showGoals = pj::flag(map, "show_goals", true);
  s.showStats = pj::flag(map, "show_stats", true);
  s.showStreak = pj::flag(map, "show_streak", true);
  s.showBio = pj::flag(map, "show_bio", true);
  s.showHeatmap = pj::flag(map, "show_heatmap", true);
  s.showAchievements = pj::flag(map, "show_achievements", true);
  s.showPerformance = pj::flag(map, "show_performance", true);
  s.showRecords = pj::flag(map, "show_records", true);
  s.showMedals = pj::flag(map, "show_medals", true);
  if (auto t = pj::text(map, "last_name_change")) s.lastNameChange = DateTime::parseIso(*t, true);
  s.previousName = pj::text(map, "previous_name");
  s.accentColor = pj::text(map, "accent_color");
  // Gets the whole map, because the style keys lie at the top level.
  s.nameStyle = NameStyleConfig::fromJson(map);
  s.coverTheme = pj::text(map, "cover_theme", "malha");
  s.avatarFrame = pj::text(map, "avatar_frame", "nivel");
  s.showcaseAchievements = settingsIds(map, "showcase_achievements");
  s.equippedTitle = pj::text(map, "equipped_title");
  s.featuredOlympiads = settingsIds(map, "featured_olympiads");
  return s;
}

// The user id, the previous name and the time of the last name change are read by fromJson but not
// written here.
Json ProfileSettingsModel::toJson() const {
  Json j = Json::object();
  j["show_state"] = showState;
  j["show_goals"] = showGoals;
  j["show_stats"] = showStats;
  j["show_streak"] = showStreak;
  j["show_bio"] = showBio;
  j["show_heatmap"] = showHeatmap;
  j["show_achievements"] = showAchievements;
  j["show_performance"] = showPerformance;
  j["show_records"] = showRecords;
  j["show_medals"] = showMedals;
  // An unset colour is written as an explicit null, so the key is always present; the title below
  // works the same way.
  j["accent_color"] = accentColor ? Json(*accentColor) : Json();
  j["cover_theme"] = coverTheme;
  j["avatar_frame"] = avatarFrame;
  j["showcase_achievements"] = showcaseAchievements;
  j["equipped_title"] = equippedTitle ? Json(*equippedTitle) : Json();
  j["featured_olympiads"] = featuredOlympiads;
  // The named copy must outlive the loop, since items() only refers to the object it walks. Being
  // merged last, a style key would replace an equal key set above.
  const Json style = nameStyle.toJson();
  for (const auto& [k, v] : style.items()) j[k] = v;
  return j;
}

// Requires lastNameChange to be set; both callers test it first. The division drops the started
// hour, so 23 h 59 min counts as 23.
int64_t ProfileSettingsModel::hoursSinceNameChange() const {
  return (DateTime::now().epochUs() - lastNameChange->epochUs()) / 3'600'000'000LL;
}

bool ProfileSettingsModel::canChangeName() const {
  return !lastNameChange || hoursSinceNameChange() >= 24;
}

int64_t ProfileSettingsModel::hoursUntilNameChange() const {
  if (!lastNameChange) return 0;
  // After 90 minutes one full hour has passed, so 23 are reported. The result reaches 0 exactly
  // when canChangeName() turns true.
  int64_t left = 24 - hoursSinceNameChange();
  return left > 0 ? left : 0;
}

}  // namespace pexaro
