// "get_timer_weekly_ranking": this week's focused seconds (Sunday to Saturday on the Brasília
// clock) ranked nationally or within one state, from the rows of "timer_sessions". The seed gives
// the seeded students this week's sessions so that the demo student is 4th in São Paulo.

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "registry.h"
#include "seeded_students.h"

namespace devbackend {

namespace {

long long rankWeekStart(long long day) {
  return day - ((day % 7 + 7 + 4) % 7);
}

std::optional<long long> rankMsOfIso(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  GDateTime* dt = g_date_time_new_from_iso8601(v.get<std::string>().c_str(), nullptr);
  if (!dt) return std::nullopt;
  long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
  g_date_time_unref(dt);
  return ms;
}

bool rankIsBreak(const std::string& activity) {
  return activity == "pausa" || activity == "descanso";
}

// user → focused seconds of the week starting on `weekStart` (a Brasília day index).
std::map<std::string, long long> rankWeekSeconds(CallContext& ctx, long long weekStart) {
  std::map<std::string, long long> out;
  auto rows = ctx.db().query(
      "SELECT user_id, started_at, duration_seconds, activity_type FROM timer_sessions", {});
  for (const auto& r : rows) {
    if (!r[0].is_string()) continue;
    auto start = rankMsOfIso(r[1]);
    if (!start) continue;
    const long long day = brasiliaDayIndex(*start);
    if (day < weekStart || day >= weekStart + 7) continue;
    if (r[3].is_string() && rankIsBreak(r[3].get<std::string>())) continue;
    const long long seconds = r[2].is_number_integer() ? std::max(0LL, r[2].get<long long>()) : 0;
    out[r[0].get<std::string>()] += seconds;
  }
  return out;
}

Json rankParam(const Json& params, const char* key) {
  return params.is_object() && params.contains(key) ? params[key] : Json();
}

bool rankKnownState(const std::string& code) {
  static const char* const kCodes[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                       "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                       "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
  for (const char* c : kCodes)
    if (code == c) return true;
  return false;
}

struct RankProfile {
  Json name, username, avatar, stateCode, style, speed;
  long long streak = 0;
  bool shown = true;
};

std::map<std::string, RankProfile> rankProfiles(CallContext& ctx) {
  std::map<std::string, RankProfile> out;
  auto rows = ctx.db().query(
      "SELECT user_id, name, username, avatar_url, state_code, current_streak, show_in_rankings, "
      "name_style, name_speed FROM user_profiles",
      {});
  for (const auto& r : rows) {
    if (!r[0].is_string()) continue;
    RankProfile p;
    p.name = r[1];
    p.username = r[2];
    p.avatar = r[3];
    p.stateCode = r[4];
    p.streak = r[5].is_number_integer() ? r[5].get<long long>() : 0;
    p.shown = !(r[6].is_number_integer() && r[6].get<long long>() == 0) &&
              !(r[6].is_boolean() && !r[6].get<bool>());
    p.style = r[7].is_string() ? r[7] : Json("none");
    p.speed = r[8].is_string() ? r[8] : Json("normal");
    out.emplace(r[0].get<std::string>(), std::move(p));
  }
  return out;
}

Json rankRow(const std::string& userId, const RankProfile& p, long long position, long long seconds,
             const std::string& me) {
  return Json{{"position", position},
              {"user_id", userId},
              {"name", p.name.is_string() ? p.name : Json("")},
              {"username", p.username.is_string() ? p.username : Json("")},
              {"avatar_url", p.avatar.is_string() ? p.avatar : Json(nullptr)},
              {"total_seconds", seconds},
              {"current_streak", p.streak},
              {"is_current_user", userId == me},
              {"state_code", p.stateCode.is_string() ? p.stateCode : Json(nullptr)},
              {"name_style", p.style},
              {"name_speed", p.speed}};
}

Json getTimerWeeklyRanking(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const Json scopeParam = rankParam(params, "p_scope");
  const std::string scope = scopeParam.is_string() ? scopeParam.get<std::string>() : "nacional";
  if (scope != "nacional" && scope != "estadual") raise("invalid_scope");
  const auto profiles = rankProfiles(ctx);
  std::optional<std::string> state;
  if (scope == "estadual") {
    const Json code = rankParam(params, "p_state_code");
    if (code.is_string() && !code.get<std::string>().empty()) {
      state = code.get<std::string>();
    } else if (auto it = profiles.find(me);
               it != profiles.end() && it->second.stateCode.is_string()) {
      state = it->second.stateCode.get<std::string>();  // the student's own state
    }
    if (!state || !rankKnownState(*state)) raise("invalid_state");
  }
  const Json limitParam = rankParam(params, "p_limit");
  const long long limit =
      std::clamp(limitParam.is_number_integer() ? limitParam.get<long long>() : 30LL, 1LL, 100LL);

  const long long weekStart = rankWeekStart(brasiliaDayIndex(ctx.nowMs()));
  struct Racer {
    std::string userId;
    long long seconds;
  };
  std::vector<Racer> standing;
  for (const auto& [uid, seconds] : rankWeekSeconds(ctx, weekStart)) {
    auto it = profiles.find(uid);
    if (seconds <= 0 || it == profiles.end() || !it->second.shown) continue;
    if (state && !(it->second.stateCode.is_string() && it->second.stateCode == *state)) continue;
    standing.push_back({uid, seconds});
  }
  std::sort(standing.begin(), standing.end(), [](const Racer& a, const Racer& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.userId < b.userId;
  });
  Json entries = Json::array();
  Json currentUser = nullptr;
  for (size_t i = 0; i < standing.size(); ++i) {
    const auto& r = standing[i];
    Json row =
        rankRow(r.userId, profiles.at(r.userId), static_cast<long long>(i) + 1, r.seconds, me);
    if (r.userId == me) currentUser = row;
    if (static_cast<long long>(i) < limit) entries.push_back(std::move(row));
  }
  // Not ranked this week: her own row without a place.
  if (currentUser.is_null())
    if (auto it = profiles.find(me); it != profiles.end())
      currentUser = rankRow(me, it->second, 0, 0, me);
  return Json{{"entries", entries},
              {"current_user", currentUser},
              {"week_start", brasiliaDateIso(weekStart)},
              {"scope", scope},
              {"state_code", state ? Json(*state) : Json(nullptr)}};
}

// This week's sessions for the seeded students, on the days already gone by (today's before
// now): the demo student ends 4th in São Paulo behind three students of her state.
void seedWeeklyRanking(CallContext& ctx) {
  auto aluna = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  if (aluna.empty()) return;
  const std::string me = aluna[0][0].get<std::string>();
  const long long now = ctx.nowMs();
  const long long today = brasiliaDayIndex(now);
  const long long weekStart = rankWeekStart(today);
  auto week = rankWeekSeconds(ctx, weekStart);
  const long long mine = week.count(me) ? week.at(me) : 0;
  const auto profiles = rankProfiles(ctx);
  const auto students = seededStudentIds(ctx);

  // Room for sessions: from the week's first day 08:00 to 15 minutes ago.
  const long long firstMs = weekStart * kDayMs - kBrasiliaOffsetMs + 8 * 3'600'000LL;
  const long long lastMs = now - 15 * 60'000;
  int n = 0;
  auto give = [&](size_t index, long long seconds) {
    long long day = weekStart;
    while (seconds > 0 && day <= today) {
      long long at =
          day * kDayMs - kBrasiliaOffsetMs + (8 + (index % 5)) * 3'600'000LL + 45 * 60'000;
      long long block = std::min(seconds, 5400LL);
      if (at < firstMs) at = firstMs;
      if (at + block * 1000 > lastMs) block = std::max(0LL, (lastMs - at) / 1000);
      if (block >= 60) {
        char id[40];
        std::snprintf(id, sizeof id, "7a4b%04zu-0000-4000-8000-%012d", index, ++n);
        ctx.insert("timer_sessions",
                   Json{{"id", id},
                        {"user_id", students[index]},
                        {"started_at", Backend::isoFromMs(at)},
                        {"saved_at", Backend::isoFromMs(at + block * 1000)},
                        {"duration_seconds", block},
                        {"activity_type", "estudo"},
                        {"mode", "stopwatch"},
                        {"tags", Json::array({index % 2 ? "enem" : "matemática"})},
                        {"source", "app"}});
        seconds -= block;
      }
      ++day;
    }
  };
  // Three students of São Paulo ahead of her, with clear gaps; the others of her state behind.
  std::vector<size_t> sp;
  for (size_t i = 0; i < students.size(); ++i) {
    auto it = profiles.find(students[i]);
    if (it != profiles.end() && it->second.stateCode == "SP") sp.push_back(i);
  }
  long long ahead = 0;
  for (size_t k = 0; k < sp.size(); ++k) {
    const long long have = week.count(students[sp[k]]) ? week.at(students[sp[k]]) : 0;
    if (ahead < 3) {
      const long long want = mine + static_cast<long long>(3 - ahead) * 2700 + 900;
      if (have < want) give(sp[k], want - have);
      ++ahead;
      continue;
    }
    if (have < mine && have > 0) continue;
    // At or above her (or idle): this week's rows go, and a shorter week takes their place.
    for (const auto& row : ctx.selectWhere("timer_sessions", "user_id = ?", {students[sp[k]]})) {
      auto start = rankMsOfIso(row.contains("started_at") ? row["started_at"] : Json());
      if (start && brasiliaDayIndex(*start) >= weekStart && row.contains("id"))
        ctx.remove("timer_sessions", Json{{"id", row["id"]}});
    }
    const long long behind = mine - 600 - static_cast<long long>(k) * 240;
    if (behind >= 60) give(sp[k], behind);
  }
  // Everyone else of the pool with nothing this week gets a modest week of their own.
  for (size_t i = 0; i < students.size(); ++i) {
    if (std::find(sp.begin(), sp.end(), i) != sp.end()) continue;
    if (week.count(students[i]) && week.at(students[i]) > 0) continue;
    give(i, 1800 + static_cast<long long>((i * 53) % 40) * 300);
  }
}

}  // namespace

void registerTimerWeeklyRanking(Registry& registry) {
  registry.addProcedure("get_timer_weekly_ranking", getTimerWeeklyRanking);
  registry.addSeed(seedWeeklyRanking);
}

}  // namespace devbackend
