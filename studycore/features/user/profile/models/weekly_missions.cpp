/*
 * Parses the weekly missions block and produces the labels, fractions and day counts that describe
 * its progress. WeeklyMissionsData::fromJson sets the week's bounds and builds each mission
 * through WeeklyMission::fromJson, which in turn uses parseHex for the icon colour. Changes return
 * copies: a claimed mission from copyWith is put back into the week with copyWithMission, matched
 * by its code.
 */
#include "features/user/profile/models/weekly_missions.h"

#include <algorithm>
#include <charconv>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "features/user/profile/models/profile_json.h"

namespace pexaro {

namespace pj = profile_json;

namespace {
constexpr int64_t kMissionDayUs = 86'400LL * 1'000'000;

// Singular and plural nouns for one trigger type, picked by the remaining amount.
struct MissionUnit {
  const char* trigger;
  const char* one;
  const char* many;
};
constexpr MissionUnit kMissionUnits[] = {{"questions_answered", "questão", "questões"},
                                         {"correct_answers", "acerto", "acertos"},
                                         {"active_days", "dia", "dias"},
                                         {"pomodoro_cycles", "ciclo", "ciclos"},
                                         {"simulations_completed", "simulado", "simulados"}};

// The fallback applies when the reader finds no number for the key.
int64_t missionNumber(const Json& map, const char* key, int64_t fallback) {
  return pj::strictNumber(map, key).value_or(fallback);
}

// Text that can't be read as a date gives none, the same as a missing key, and the caller picks
// the replacement.
std::optional<DateTime> missionIso(const Json& map, const char* key) {
  auto t = pj::text(map, key);
  return t ? DateTime::parseIso(*t, true) : std::nullopt;
}
}  // namespace

// Drops the first "#" and reads the rest as hexadecimal. "#FFF" becomes "FFFFFF" and then
// 0xFFFFFFFF, while "80FF0000" keeps its own alpha of 0x80.
Color WeeklyMission::parseHex(const std::optional<std::string>& text) {
  const Color fallback(palette::kBrandPurple);
  if (!text || text->empty()) return fallback;
  std::string rest = *text;
  if (auto hash = rest.find('#'); hash != std::string::npos) rest.erase(hash, 1);
  if (rest.empty()) return fallback;
  // Shorthand "#FFF" is the opaque colour it abbreviates, not a transparent one.
  if (rest.size() == 3) rest = {rest[0], rest[0], rest[1], rest[1], rest[2], rest[2]};
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value, 16);
  // The end check rejects texts that merely start with hex digits, such as "12G456", and the
  // length check rejects values that would not fit 32 bits.
  if (ec != std::errc() || end != rest.data() + rest.size() || rest.size() > 8) return fallback;
  if (rest.size() == 6) return Color(0xFF000000u | static_cast<uint32_t>(value));
  return Color(static_cast<uint32_t>(value));
}

// Leftover seconds are dropped, not rounded: 3,659 seconds is "1h", since 59 seconds make no full
// minute.
std::string WeeklyMission::formatHours(int64_t s) {
  int64_t h = s / 3600, m = (s % 3600) / 60;
  if (h == 0) return std::to_string(m) + "min";
  if (m == 0) return std::to_string(h) + "h";
  return std::to_string(h) + "h" + std::to_string(m) + "min";
}

WeeklyMission WeeklyMission::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("missão não é objeto");
  WeeklyMission m;
  m.code = pj::text(map, "code", "");
  m.title = pj::text(map, "title", "");
  m.description = pj::text(map, "description", "");
  m.icon = pj::text(map, "icon", "target");
  m.iconColor = parseHex(pj::text(map, "icon_color_hex"));
  m.triggerType = pj::text(map, "trigger_type", "");
  // Defaults to 1, so a mission without a target still has a usable divisor in progressPercent.
  m.targetValue = missionNumber(map, "target_value", 1);
  m.progress = missionNumber(map, "progress", 0);
  m.xpReward = missionNumber(map, "xp_reward", 0);
  m.isCompleted = pj::flag(map, "is_completed", false);
  m.isClaimed = pj::flag(map, "is_claimed", false);
  m.completedAt = missionIso(map, "completed_at");
  return m;
}

WeeklyMission WeeklyMission::copyWith(bool claimed) const {
  WeeklyMission m = *this;
  m.isClaimed = claimed;
  return m;
}

// Works on target minus progress, so reaching or passing the target gives the finished text,
// whatever isCompleted says. Focus missions count seconds and are shown as time: 5,400 left gives
// "Faltam 1h 30min". Other types use the noun table, as in "Falta 1 dia" or "Faltam 3 dias", and
// an unknown type shows the bare number.
std::string WeeklyMission::remainingLabel() const {
  int64_t r = targetValue - progress;
  if (r <= 0) return "Concluída";
  if (triggerType == "focus_seconds") {
    int64_t h = r / 3600, m = (r % 3600) / 60;
    if (h == 0) return "Faltam " + std::to_string(m) + "min";
    std::string out = "Faltam " + std::to_string(h) + "h";
    if (m >= 1) out += " " + std::to_string(m) + "min";
    return out;
  }
  std::string word = r == 1 ? "Falta" : "Faltam";
  for (const auto& u : kMissionUnits)
    if (triggerType == u.trigger)
      return word + " " + std::to_string(r) + " " + (r == 1 ? u.one : u.many);
  return word + " " + std::to_string(r);
}

std::string WeeklyMission::progressLabel() const {
  if (triggerType == "focus_seconds")
    return formatHours(progress) + " / " + formatHours(targetValue);
  return std::to_string(progress) + " / " + std::to_string(targetValue);
}

// Returns a fraction from 0 to 1, not a percentage: 3 of 4 is 0.75 and 6 of 4 is capped at 1. A
// target below 1 gives 0, which avoids dividing by zero.
double WeeklyMission::progressPercent() const {
  if (targetValue < 1) return 0;
  return std::clamp(static_cast<double>(progress) / static_cast<double>(targetValue), 0.0, 1.0);
}

char32_t WeeklyMission::iconData() const {
  static const std::pair<const char*, char32_t> kIcons[] = {
      {"quiz", U'\uE082'},     {"target", U'\uE180'},   {"timer", U'\uE1E0'},
      {"flame", U'\uE0D2'},    {"bolt", U'\uE1B4'},     {"repeat", U'\uE146'},
      {"calendar", U'\uE2B7'}, {"clipboard", U'\uE086'}};
  for (const auto& [key, glyph] : kIcons)
    if (icon == key) return glyph;
  // An unknown icon name gets the same glyph as "target".
  return U'\uE180';
}

// A missing or null list gives a week without missions, but one entry that is not an object makes
// the whole block throw.
WeeklyMissionsData WeeklyMissionsData::fromJson(const Json& map) {
  WeeklyMissionsData d;
  d.weekStart = missionIso(map, "week_start").value_or(DateTime::now());
  // Six days after the start, because the end is the last day of the week: a start on the 3rd
  // gives the 9th.
  d.weekEnd = missionIso(map, "week_end").value_or(d.weekStart.addUs(6 * kMissionDayUs));
  if (auto it = map.find("missions"); it != map.end() && !it->is_null()) {
    if (!it->is_array()) throw RecordFormatError("\"missions\" não é lista");
    for (const auto& e : *it) d.missions.push_back(WeeklyMission::fromJson(e));
  }
  return d;
}

int WeeklyMissionsData::completedCount() const {
  return static_cast<int>(std::count_if(missions.begin(), missions.end(),
                                        [](const WeeklyMission& m) { return m.isCompleted; }));
}

// Whole days from the current study day to the week's end, so the last day itself gives 0. A week
// already over is held at 0 too.
int64_t WeeklyMissionsData::daysRemaining() const {
  int64_t d = (weekEnd.epochUs() - StudyDay::today().epochUs()) / kMissionDayUs;
  return std::max<int64_t>(d, 0);
}

// Replaces the mission that has the same code and keeps the list order. An unknown code returns an
// unchanged copy; nothing is added.
WeeklyMissionsData WeeklyMissionsData::copyWithMission(const WeeklyMission& mission) const {
  WeeklyMissionsData d = *this;
  for (auto& m : d.missions)
    if (m.code == mission.code) m = mission;
  return d;
}

}  // namespace pexaro
