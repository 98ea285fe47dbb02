// "get_timer_weekly_ranking": this week's focused seconds (Sunday to Saturday on the Brasília
// clock) ranked nationally or within one state, from the week's totals kept beside
// "timer_sessions" (focus_weeks.h). The seed gives the seeded students this week's sessions so
// that the demo student is 4th in São Paulo.

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "crypto.h"
#include "db.h"
#include "focus_weeks.h"
#include "guardian.h"
#include "league_board.h"
#include "registry.h"
#include "seeded_students.h"

namespace devbackend {

namespace {

std::optional<long long> rankMsOfIso(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  GDateTime* dt = g_date_time_new_from_iso8601(v.get<std::string>().c_str(), nullptr);
  if (!dt) return std::nullopt;
  long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
  g_date_time_unref(dt);
  return ms;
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
  // Her guardian's control or the age rules keep her state from the others.
  bool stateHidden = false;
};

std::map<std::string, RankProfile> rankProfiles(CallContext& ctx) {
  std::map<std::string, RankProfile> out;
  const GuardianBoardRules rules(ctx);
  auto rows = ctx.db().query(
      "SELECT user_id, name, username, avatar_url, state_code, current_streak, show_in_rankings, "
      "name_style, name_speed, birth_year, birth_month FROM user_profiles",
      {});
  for (const auto& r : rows) {
    if (!r[0].is_string()) continue;
    RankProfile p;
    p.name = r[1];
    p.username = r[2];
    p.avatar = r[3];
    p.stateCode = r[4];
    p.streak = r[5].is_number_integer() ? r[5].get<long long>() : 0;
    const std::string& id = r[0].get_ref<const std::string&>();
    auto optInt = [](const Json& v) {
      return v.is_number_integer() ? std::optional<long long>(v.get<long long>()) : std::nullopt;
    };
    p.shown = !(r[6].is_number_integer() && r[6].get<long long>() == 0) &&
              !(r[6].is_boolean() && !r[6].get<bool>()) &&
              !rules.holdsOffRankings(id, optInt(r[9]), optInt(r[10]));
    p.stateHidden = rules.hidesState(id, optInt(r[9]), optInt(r[10]));
    p.style = r[7].is_string() ? r[7] : Json("none");
    p.speed = r[8].is_string() ? r[8] : Json("normal");
    out.emplace(r[0].get<std::string>(), std::move(p));
  }
  return out;
}

Json rankRow(const std::string& userId, const RankProfile& p, long long position, long long seconds,
             const std::string& me) {
  return Json{
      {"position", position},
      {"user_id", userId},
      {"name", p.name.is_string() ? p.name : Json("")},
      {"username", p.username.is_string() ? p.username : Json("")},
      {"avatar_url", p.avatar.is_string() ? p.avatar : Json(nullptr)},
      {"total_seconds", seconds},
      {"current_streak", p.streak},
      {"is_current_user", userId == me},
      {"state_code",
       p.stateCode.is_string() && (userId == me || !p.stateHidden) ? p.stateCode : Json(nullptr)},
      {"name_style", p.style},
      {"name_speed", p.speed}};
}

// The shown rows' profile fields, read for those rows alone.
std::map<std::string, RankProfile> rankProfilesOf(CallContext& ctx,
                                                  const std::vector<std::string>& ids) {
  std::map<std::string, RankProfile> out;
  for (std::size_t from = 0; from < ids.size(); from += 200) {
    const std::size_t n = std::min<std::size_t>(200, ids.size() - from);
    std::vector<Json> params(ids.begin() + static_cast<std::ptrdiff_t>(from),
                             ids.begin() + static_cast<std::ptrdiff_t>(from + n));
    std::string marks;
    for (std::size_t i = 0; i < n; ++i) marks += i ? ", ?" : "?";
    for (const auto& r : ctx.db().query(
             "SELECT user_id, name, username, avatar_url, state_code, current_streak, name_style, "
             "name_speed FROM user_profiles WHERE user_id IN (" +
                 marks + ")",
             params)) {
      if (!r[0].is_string()) continue;
      RankProfile p;
      p.name = r[1];
      p.username = r[2];
      p.avatar = r[3];
      p.stateCode = r[4];
      p.streak = r[5].is_number_integer() ? r[5].get<long long>() : 0;
      p.style = r[6].is_string() ? r[6] : Json("none");
      p.speed = r[7].is_string() ? r[7] : Json("normal");
      out.emplace(r[0].get<std::string>(), std::move(p));
    }
  }
  return out;
}

// The board reads the week's kept totals and the league's kept students: its cost follows the
// students with focus this week, not every session and profile stored.
Json getTimerWeeklyRanking(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const Json scopeParam = rankParam(params, "p_scope");
  const std::string scope = scopeParam.is_string() ? scopeParam.get<std::string>() : "nacional";
  if (scope != "nacional" && scope != "estadual") raise("invalid_scope");
  std::optional<std::string> state;
  if (scope == "estadual") {
    const Json code = rankParam(params, "p_state_code");
    if (code.is_string() && !code.get<std::string>().empty()) {
      state = code.get<std::string>();
    } else {
      auto own = ctx.db().query("SELECT state_code FROM user_profiles WHERE user_id = ?", {me});
      if (!own.empty() && own[0][0].is_string()) state = own[0][0].get<std::string>();
    }
    if (!state || !rankKnownState(*state)) raise("invalid_state");
  }
  const Json limitParam = rankParam(params, "p_limit");
  const long long limit =
      std::clamp(limitParam.is_number_integer() ? limitParam.get<long long>() : 30LL, 1LL, 100LL);

  const long long weekStart = focusWeekOfDay(brasiliaDayIndex(ctx.nowMs()));
  using Racer = FocusRanked;
  const FocusWeek week = currentFocusWeek(ctx);
  const long long mySeconds = week.of(me);
  std::vector<Racer> standing = focusBoardField(ctx, week, state);
  auto ahead = [](const Racer& a, const Racer& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : *a.id < *b.id;
  };
  // Only the page is put in order; her place is counted.
  const auto shown = std::min<std::size_t>(static_cast<std::size_t>(limit), standing.size());
  std::partial_sort(standing.begin(), standing.begin() + static_cast<std::ptrdiff_t>(shown),
                    standing.end(), ahead);
  std::optional<Racer> mine;
  for (const auto& r : standing)
    if (r.seconds == mySeconds && *r.id == me) mine = r;
  long long myPosition = 0;
  if (mine) {
    myPosition = 1;
    for (const auto& r : standing)
      if (ahead(r, *mine)) ++myPosition;
  }
  std::vector<std::string> ids{me};
  for (std::size_t i = 0; i < shown; ++i) ids.push_back(*standing[i].id);
  const auto profiles = rankProfilesOf(ctx, ids);
  Json entries = Json::array();
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& r = standing[i];
    auto p = profiles.find(*r.id);
    if (p == profiles.end()) continue;
    entries.push_back(rankRow(*r.id, p->second, static_cast<long long>(i) + 1, r.seconds, me));
  }
  Json currentUser = nullptr;
  if (auto p = profiles.find(me); p != profiles.end())
    currentUser = mine ? rankRow(me, p->second, myPosition, mine->seconds, me)
                       // Not ranked this week: her own row without a place.
                       : rankRow(me, p->second, 0, 0, me);
  return Json{{"entries", entries},
              {"current_user", currentUser},
              {"week_start", brasiliaDateIso(weekStart)},
              {"scope", scope},
              {"state_code", state ? Json(*state) : Json(nullptr)}};
}

// Focus of one student laid backwards from just before now, in blocks of at most 90 minutes
// 15 minutes apart, never before the week's start: everything lies in the past of this week.
// Returns the seconds that found room.
long long rankPlaceWeek(CallContext& ctx, const std::string& userId, size_t index,
                        long long seconds, long long weekStartMs, long long now, int& serial) {
  long long end = now - 2 * 60'000;
  long long placed = 0;
  while (seconds - placed >= 60) {
    long long block = std::min(seconds - placed, 5400LL);
    long long at = end - block * 1000;
    if (at < weekStartMs) {
      block = (end - weekStartMs) / 1000;
      at = weekStartMs;
    }
    if (block < 60) break;
    char id[40];
    std::snprintf(id, sizeof id, "7a4b%04zu-0000-4000-8000-%012d", index, ++serial);
    ctx.insert("timer_sessions", Json{{"id", id},
                                      {"user_id", userId},
                                      {"started_at", Backend::isoFromMs(at)},
                                      {"saved_at", Backend::isoFromMs(at + block * 1000)},
                                      {"duration_seconds", block},
                                      {"activity_type", "estudo"},
                                      {"mode", "stopwatch"},
                                      {"tags", Json::array({index % 2 ? "enem" : "matemática"})},
                                      {"source", "app"}});
    placed += block;
    end = at - 15 * 60'000;
  }
  return placed;
}

void rankClearWeek(CallContext& ctx, const std::string& userId, long long weekStart) {
  for (const auto& row : ctx.selectWhere("timer_sessions", "user_id = ?", {userId})) {
    auto start = rankMsOfIso(row.contains("started_at") ? row["started_at"] : Json());
    if (start && brasiliaDayIndex(*start) >= weekStart && row.contains("id"))
      ctx.remove("timer_sessions", Json{{"id", row["id"]}});
  }
}

// The São Paulo board of this week, set relative to the demo student's own week whatever the
// hour the seed runs: exactly three students of her state ahead of her, the rest of the state
// well behind. Students she follows keep the week the race gave them (the race counts them too);
// the others of her state get a week made anew. From a few minutes into the week on there is
// always room in the past for every session: the gaps shrink with the time gone by.
void seedWeeklyRanking(CallContext& ctx) {
  auto aluna = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  if (aluna.empty()) return;
  const std::string me = aluna[0][0].get<std::string>();
  const long long now = ctx.nowMs();
  const long long weekStart = focusWeekOfDay(brasiliaDayIndex(now));
  const long long weekStartMs = weekStart * kDayMs - kBrasiliaOffsetMs;
  int serial = 0;
  auto week = focusWeekFromRows(ctx, weekStart);
  // Sunday before her first session: a short one at the week's start, so that she is ranked.
  if (!week.count(me) || week.at(me) <= 0) {
    const long long seconds = std::min(25 * 60LL, (now - weekStartMs) / 2000 / 60 * 60);
    if (seconds >= 60) {
      ctx.insert("timer_sessions",
                 Json{{"id", "7a4bffff-0000-4000-8000-000000000001"},
                      {"user_id", me},
                      {"started_at", Backend::isoFromMs(weekStartMs)},
                      {"saved_at", Backend::isoFromMs(weekStartMs + seconds * 1000)},
                      {"duration_seconds", seconds},
                      {"activity_type", "estudo"},
                      {"mode", "stopwatch"},
                      {"tags", Json::array({"revisão"})},
                      {"source", "app"}});
      week[me] = seconds;
    }
  }
  const long long mine = week.count(me) ? week.at(me) : 0;
  const auto profiles = rankProfiles(ctx);
  const auto students = seededStudentIds(ctx);
  std::vector<std::string> followed;
  for (const auto& r :
       ctx.db().query("SELECT following_id FROM user_follows WHERE follower_id = ?", {me}))
    if (r[0].is_string()) followed.push_back(r[0].get<std::string>());
  auto isFollowed = [&](const std::string& id) {
    return std::find(followed.begin(), followed.end(), id) != followed.end();
  };
  auto secondsOf = [&](const std::string& id) { return week.count(id) ? week.at(id) : 0LL; };

  // Room a student has in this week's past, in 90-minute blocks 15 minutes apart.
  const long long past = std::max(0LL, (now - 2 * 60'000 - weekStartMs) / 1000);
  const long long room = std::max(0LL, past * 90 / 105 - 900);
  // The gap between places: 45 minutes once the week has room, less in its first hours.
  const long long gap = std::clamp((room - mine) / 4, 60LL, 2700LL);

  std::vector<size_t> sp;
  for (size_t i = 0; i < students.size(); ++i) {
    auto it = profiles.find(students[i]);
    if (it != profiles.end() && it->second.stateCode == "SP" && it->second.shown) sp.push_back(i);
  }
  long long ahead = 0;
  for (size_t i : sp)
    if (isFollowed(students[i]) && secondsOf(students[i]) > mine) ++ahead;
  long long behind = 0;
  for (size_t i : sp) {
    const std::string& id = students[i];
    if (isFollowed(id)) continue;
    rankClearWeek(ctx, id, weekStart);
    if (ahead < 3) {
      rankPlaceWeek(ctx, id, i, mine + (3 - ahead) * gap + gap / 3, weekStartMs, now, serial);
      ++ahead;
    } else {
      // 60 %, 55 %, 50 % … of her week: a session she deletes seldom costs her the place.
      const long long share = std::max(10LL, 60 - 5 * behind++);
      rankPlaceWeek(ctx, id, i, mine * share / 100 / 60 * 60, weekStartMs, now, serial);
    }
  }
  // Everyone else of the pool with nothing this week gets a modest week of their own.
  for (size_t i = 0; i < students.size(); ++i) {
    if (std::find(sp.begin(), sp.end(), i) != sp.end()) continue;
    if (secondsOf(students[i]) > 0) continue;
    rankPlaceWeek(ctx, students[i], i, 1800 + static_cast<long long>((i * 53) % 40) * 300,
                  weekStartMs, now, serial);
  }
}

// ---- a crowd's focus for the throughput benchmark (test hooks only)

// Up to `p_count` students with no session yet get this week's and last week's focus, as a
// large service holds it: one to four sessions a week, 25 to 120 minutes each, some of them a
// break. Written straight to the table, in the call's one transaction.
Json rankDevFocusCrowd(CallContext& ctx, const Json& params) {
  ctx.requireUser();
  const long long count = boundedInt(params, "p_count", 0, 200'000, 0, "invalid_count");
  // This week and the weeks before it each student has focus in (this one and the last unless
  // told).
  const long long weeks = boundedInt(params, "p_weeks", 1, 12, 2, "invalid_weeks");
  const long long now = ctx.nowMs();
  const long long weekStartMs = focusWeekOfDay(brasiliaDayIndex(now)) * kDayMs - kBrasiliaOffsetMs;
  const long long past = std::max(1LL, now - 3 * 3'600'000LL - weekStartMs);
  unsigned long long seed = 0xC2B2AE3D27D4EB4FULL;
  auto next = [&seed]() {  // splitmix64: the same crowd on every run
    unsigned long long z = (seed += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  };
  const auto users = ctx.db().query(
      "SELECT p.user_id FROM user_profiles p WHERE NOT EXISTS (SELECT 1 FROM timer_sessions s "
      "WHERE s.user_id = p.user_id) LIMIT ?",
      {count});
  long long sessions = 0;
  const std::string iso = ctx.nowIso();
  for (const auto& u : users) {
    if (!u[0].is_string()) continue;
    for (long long week = 0; week < weeks; ++week) {
      const long long n = 1 + static_cast<long long>(next() % 4);
      // Spread over the week gone by (this one) or the whole week (a past one), one a slot.
      const long long span = week == 0 ? past : 7 * kDayMs;
      const long long from = weekStartMs - week * 7 * kDayMs;
      for (long long k = 0; k < n; ++k) {
        const long long slot = span / n;
        const long long at = from + k * slot +
                             static_cast<long long>(
                                 next() % static_cast<unsigned long long>(std::max(1LL, slot / 2)));
        const bool pause = next() % 8 == 0;
        const long long seconds = pause ? 600 : 60 * (25 + static_cast<long long>(next() % 96));
        ctx.db().query(
            "INSERT INTO timer_sessions (id, user_id, started_at, saved_at, duration_seconds, "
            "activity_type, mode, tags, source, created_at) VALUES (?, ?, ?, ?, ?, ?, "
            "'stopwatch', '[\"enem\"]', 'app', ?)",
            {crypto::uuid4(), u[0], Backend::isoFromMs(at), Backend::isoFromMs(at + seconds * 1000),
             seconds, pause ? "pausa" : "estudo", iso});
        ++sessions;
      }
    }
  }
  return Json{{"students", static_cast<long long>(users.size())}, {"sessions", sessions}};
}

}  // namespace

void registerTimerWeeklyRanking(Registry& registry) {
  registry.addReadProcedure("get_timer_weekly_ranking", getTimerWeeklyRanking);
  registry.addSeed(seedWeeklyRanking);
  registry.addProcedure("dev_focus_crowd", rankDevFocusCrowd);
}

}  // namespace devbackend
