#include "features/screens/timer/ranking/timer_weekly_ranking.h"

#include <cmath>

#include <fmt/format.h>

namespace pexaro {

namespace {

const Json* member(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

int64_t number(const Json& map, const char* key) {
  const Json* v = member(map, key);
  if (!v) return 0;
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float()) {
    double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 9.0e18) throw RecordFormatError(key);
    return static_cast<int64_t>(std::trunc(d));
  }
  throw RecordFormatError(std::string("não é número: ") + key);
}

std::string text(const Json& map, const char* key) {
  const Json* v = member(map, key);
  if (!v) return "";
  if (!v->is_string()) throw RecordFormatError(std::string("não é texto: ") + key);
  return v->get<std::string>();
}

std::optional<std::string> optText(const Json& map, const char* key) {
  const Json* v = member(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw RecordFormatError(std::string("não é texto: ") + key);
  return v->get<std::string>();
}

bool flag(const Json& map, const char* key) {
  const Json* v = member(map, key);
  if (!v) return false;
  if (!v->is_boolean()) throw RecordFormatError(std::string("não é booleano: ") + key);
  return v->get<bool>();
}

Json optJson(const std::optional<std::string>& v) {
  return v ? Json(*v) : Json(nullptr);
}

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

std::string weeklyRankingTimeLabel(int64_t totalSeconds) {
  const int64_t minutes = totalSeconds / 60;
  if (minutes <= 0) return "< 1min";
  const int64_t hours = minutes / 60, rest = minutes % 60;
  if (hours == 0) return fmt::format("{}min", minutes);
  if (rest == 0) return fmt::format("{}h", hours);
  return fmt::format("{}h {}min", hours, rest);
}

TimerWeeklyRankingEntry TimerWeeklyRankingEntry::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("linha do ranking não é objeto");
  TimerWeeklyRankingEntry e;
  e.position = number(map, "position");
  e.userId = text(map, "user_id");
  e.name = text(map, "name");
  e.username = text(map, "username");
  e.avatarUrl = optText(map, "avatar_url");
  e.totalSeconds = number(map, "total_seconds");
  e.currentStreak = number(map, "current_streak");
  e.isCurrentUser = flag(map, "is_current_user");
  e.stateCode = optText(map, "state_code");
  e.nameStyle = NameStyleConfig::fromJson(map);
  return e;
}

Json TimerWeeklyRankingEntry::toJson() const {
  Json j = Json::object();
  j["position"] = position;
  j["user_id"] = userId;
  j["name"] = name;
  j["username"] = username;
  j["avatar_url"] = optJson(avatarUrl);
  j["total_seconds"] = totalSeconds;
  j["current_streak"] = currentStreak;
  j["is_current_user"] = isCurrentUser;
  j["state_code"] = optJson(stateCode);
  const Json style = nameStyle.toJson();
  for (auto it = style.begin(); it != style.end(); ++it) j[it.key()] = it.value();
  return j;
}

std::string TimerWeeklyRankingEntry::displayName() const {
  std::string n = trimmed(name);
  if (!n.empty()) return n;
  if (!username.empty()) return "@" + username;
  return "Usuário";
}

std::string TimerWeeklyRankingEntry::timeLabel() const {
  return weeklyRankingTimeLabel(totalSeconds);
}

TimerWeeklyRankingData TimerWeeklyRankingData::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("ranking não é objeto");
  TimerWeeklyRankingData d;
  if (const Json* rows = member(map, "entries")) {
    if (!rows->is_array()) throw RecordFormatError("entries não é lista");
    for (const auto& row : *rows) d.entries.push_back(TimerWeeklyRankingEntry::fromJson(row));
  }
  if (const Json* me = member(map, "current_user"))
    d.currentUser = TimerWeeklyRankingEntry::fromJson(*me);
  if (auto week = optText(map, "week_start")) d.weekStart = DateTime::parseIso(*week, true);
  if (auto scope = optText(map, "scope")) d.scope = *scope;
  d.stateCode = optText(map, "state_code");
  return d;
}

Json TimerWeeklyRankingData::toJson() const {
  Json rows = Json::array();
  for (const auto& e : entries) rows.push_back(e.toJson());
  Json j = Json::object();
  j["entries"] = std::move(rows);
  j["scope"] = scope;
  j["state_code"] = optJson(stateCode);
  j["week_start"] = weekStart ? Json(weekStart->toIso()) : Json(nullptr);
  j["current_user"] = currentUser ? currentUser->toJson() : Json(nullptr);
  return j;
}

bool TimerWeeklyRankingData::currentUserInEntries() const {
  for (const auto& e : entries)
    if (e.isCurrentUser) return true;
  return false;
}

}  // namespace pexaro
