// Leagues and rankings: the XP boards (national, state, tier, followed users; this week or all
// time), the league summary with its tier ladder and past weeks, and private leagues joined by
// an eight-character code. League weeks run Monday 00:00 to Sunday 24:00 on the Brasília clock.
// A tier is the level's: it rises the moment the XP reaches its floor and never falls, so the
// league, the profile and the player card always name the same one.

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "crypto.h"
#include "db.h"
#include "earned_xp.h"
#include "guardian.h"
#include "registry.h"
#include "seeded_students.h"

namespace devbackend {
namespace {

constexpr long long kLgWeekMs = 7 * kDayMs;
constexpr long long kLgMaxMembers = 50;
constexpr int kLgWrongCodesAllowed = 5;
constexpr long long kLgWrongCodeWindowMs = 10 * 60'000;
// The first XP of each tier: the first XP of levels 1, 5, 10, 18, 30 and 50.
constexpr long long kLgTierFloor[6] = {0, 400, 2025, 7225, 21025, 60025};
// Letters and digits that cannot be read one for another (no I, O, 0, 1).
constexpr const char* kLgCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// ---- weeks

long long lgWeekStartDay(long long ms) {
  const long long day = brasiliaDayIndex(ms);
  const long long dow = ((day + 3) % 7 + 7) % 7;  // 0 = Monday (1970-01-01 was a Thursday)
  return day - dow;
}
long long lgDayStartMs(long long day) {
  return day * kDayMs - kBrasiliaOffsetMs;
}
long long lgWeekStartMs(long long ms) {
  return lgDayStartMs(lgWeekStartDay(ms));
}
std::string lgWeekIso(long long weekStartMs) {
  return brasiliaDateIso(brasiliaDayIndex(weekStartMs));
}
long long lgWeekMsOfIso(const std::string& iso) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(iso.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return 0;
  return lgDayStartMs(brasiliaDayOfDate(y, m, d));
}

int lgTierForXp(long long xp) {
  int t = 0;
  for (int i = 0; i < 6; ++i)
    if (xp >= kLgTierFloor[i]) t = i;
  return t;
}

// ---- who is ranked

struct LgPerson {
  std::string id, name, username, stateCode;
  Json avatarUrl, avatarConfig;
  std::string nameStyle = "none", nameSpeed = "normal";
  long long xp = 0, streak = 0;
  int tier = 0;
  bool shown = true;
};

std::string lgStr(const Json& row, const char* key) {
  return row.contains(key) && row[key].is_string() ? row[key].get<std::string>() : std::string();
}

bool lgIsGuardian(const Json& profile) {
  const Json& perms = profile.contains("user_permissions") ? profile["user_permissions"] : Json();
  if (perms.is_array())
    for (const auto& p : perms)
      if (p == "guardian") return true;
  return false;
}

std::map<std::string, int> lgTiers(CallContext& ctx) {
  std::map<std::string, int> tiers;
  for (const auto& r : ctx.db().query("SELECT user_id, tier FROM league_standing"))
    if (r[0].is_string() && r[1].is_number_integer())
      tiers[r[0].get<std::string>()] = static_cast<int>(r[1].get<long long>());
  return tiers;
}

// Everyone with a profile a board can show (the hidden ones too: the caller learns she is
// hidden), guardians left out.
std::map<std::string, LgPerson> lgPeople(CallContext& ctx) {
  const auto tiers = lgTiers(ctx);
  const auto heldOff = guardianRankingsHeldOff(ctx);
  std::map<std::string, LgPerson> out;
  for (const auto& p : ctx.select("user_profiles")) {
    if (lgIsGuardian(p)) continue;
    LgPerson person;
    person.id = p.value("user_id", std::string());
    if (person.id.empty()) continue;
    person.name = lgStr(p, "name");
    person.username = lgStr(p, "username");
    person.stateCode = lgStr(p, "state_code");
    person.avatarUrl = p.contains("avatar_url") ? p["avatar_url"] : Json();
    if (p.contains("avatar_config") && p["avatar_config"].is_object())
      person.avatarConfig = p["avatar_config"];
    else
      person.avatarConfig = Json::object();
    if (auto style = lgStr(p, "name_style"); !style.empty()) person.nameStyle = style;
    if (auto speed = lgStr(p, "name_speed"); !speed.empty()) person.nameSpeed = speed;
    person.xp = p.value("xp", 0LL);
    person.streak = p.value("current_streak", 0LL);
    person.shown = p.value("show_in_rankings", true) && !heldOff.count(person.id);
    auto t = tiers.find(person.id);
    person.tier = std::max(t != tiers.end() ? t->second : 0, lgTierForXp(person.xp));
    out.emplace(person.id, std::move(person));
  }
  return out;
}

// XP earned in the week starting at `weekMs` up to `nowMs` by every user, as every other screen
// counts it.
std::map<std::string, long long> lgWeekXp(CallContext& ctx, long long weekMs, long long nowMs) {
  return earnedXpTotals(ctx, weekMs, std::min(weekMs + kLgWeekMs, nowMs + 1));
}

// ---- week ends: results recorded, the tier kept as the week leaves it

void lgEnsureWeek(CallContext& ctx) {
  const long long now = ctx.nowMs();
  const long long weekMs = lgWeekStartMs(now);
  const std::string week = lgWeekIso(weekMs);
  auto people = lgPeople(ctx);
  std::map<std::string, std::string> standingWeek;
  for (const auto& r : ctx.db().query("SELECT user_id, week_start FROM league_standing"))
    if (r[0].is_string() && r[1].is_string())
      standingWeek[r[0].get<std::string>()] = r[1].get<std::string>();

  std::map<std::string, std::vector<std::string>> due;  // past week -> users
  for (const auto& [id, person] : people) {
    auto it = standingWeek.find(id);
    if (it == standingWeek.end()) {
      ctx.db().query(
          "INSERT OR IGNORE INTO league_standing (user_id, tier, week_start) VALUES (?, ?, ?)",
          {id, lgTierForXp(person.xp), week});
    } else if (it->second < week) {
      due[it->second].push_back(id);
    }
  }
  if (due.empty()) return;
  for (const auto& [pastWeek, ids] : due) {
    const long long pastMs = lgWeekMsOfIso(pastWeek);
    const auto xp = lgWeekXp(ctx, pastMs, pastMs + kLgWeekMs - 1);
    // Places among the shown users of the same tier that week.
    std::map<int, std::vector<std::pair<long long, std::string>>> byTier;
    for (const auto& [id, person] : people)
      if (person.shown) byTier[person.tier].push_back({xp.count(id) ? xp.at(id) : 0, id});
    for (auto& [tier, rows] : byTier)
      std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
      });
    for (const auto& id : ids) {
      const LgPerson& person = people.at(id);
      const auto& rows = byTier[person.tier];
      long long position = 0;
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].second == id) position = static_cast<long long>(i) + 1;
      ctx.db().query(
          "INSERT OR REPLACE INTO league_week_results (user_id, week_start, xp, position, "
          "participants, tier) VALUES (?, ?, ?, ?, ?, ?)",
          {id, pastWeek, xp.count(id) ? xp.at(id) : 0, position,
           static_cast<long long>(rows.size()), person.tier});
      const int raised = std::max(person.tier, lgTierForXp(person.xp));
      ctx.db().query("UPDATE league_standing SET tier = ?, week_start = ? WHERE user_id = ?",
                     {raised, week, id});
    }
  }
}

// ---- boards

struct LgBoard {
  std::vector<std::pair<long long, const LgPerson*>> rows;  // xp, person; best first
};

LgBoard lgRank(const std::vector<const LgPerson*>& field,
               const std::function<long long(const LgPerson&)>& xpOf) {
  LgBoard b;
  for (const LgPerson* p : field) b.rows.push_back({xpOf(*p), p});
  std::sort(b.rows.begin(), b.rows.end(), [](const auto& a, const auto& c) {
    if (a.first != c.first) return a.first > c.first;
    if (a.second->name != c.second->name) return a.second->name < c.second->name;
    return a.second->id < c.second->id;
  });
  return b;
}

Json lgRow(const LgPerson& p, long long position, long long xp, const std::string& viewer) {
  return Json{{"position", position},
              {"user_id", p.id},
              {"name", p.name},
              {"username", p.username},
              {"avatar_url", p.avatarUrl},
              {"avatar_config", p.avatarConfig},
              {"xp_total", xp},
              {"account_xp", p.xp},
              {"tier", p.tier},
              {"current_streak", p.streak},
              {"is_current_user", p.id == viewer},
              {"state_code", p.stateCode.empty() ? Json() : Json(p.stateCode)},
              {"name_style", p.nameStyle},
              {"name_speed", p.nameSpeed}};
}

// The whole board as a reply: a page of rows and the viewer's own row with the gap to the place
// above.
Json lgBoardReply(const LgBoard& board, const std::string& viewer, long long offset,
                  long long limit) {
  Json entries = Json::array();
  Json me = nullptr;
  for (size_t i = 0; i < board.rows.size(); ++i) {
    const long long position = static_cast<long long>(i) + 1;
    const auto& [xp, person] = board.rows[i];
    if (static_cast<long long>(i) >= offset && static_cast<long long>(i) < offset + limit)
      entries.push_back(lgRow(*person, position, xp, viewer));
    if (person->id == viewer) {
      me = lgRow(*person, position, xp, viewer);
      if (i > 0) {
        me["xp_next_position"] = board.rows[i - 1].first - xp + 1;
        me["ahead_username"] = board.rows[i - 1].second->username;
      } else {
        me["xp_next_position"] = nullptr;
        me["ahead_username"] = nullptr;
      }
    }
  }
  return Json{{"entries", entries},
              {"current_user", me},
              {"participants", static_cast<long long>(board.rows.size())}};
}

std::string lgPeriod(const Json& params) {
  const Json& v = params.contains("p_period") ? params["p_period"] : Json();
  if (v.is_null()) return "week";
  if (!v.is_string() || (v != "week" && v != "all"))
    throw PgError("22023", "p_period must be \"week\" or \"all\"");
  return v.get<std::string>();
}

std::optional<std::string> lgText(const Json& params, const char* key) {
  if (!params.contains(key) || params[key].is_null()) return std::nullopt;
  if (!params[key].is_string()) throw PgError("22023", std::string(key) + " must be text");
  return params[key].get<std::string>();
}

long long lgInt(const Json& params, const char* key, long long fallback) {
  if (!params.contains(key) || params[key].is_null()) return fallback;
  if (!params[key].is_number_integer())
    throw PgError("22023", std::string(key) + " must be an integer");
  return params[key].get<long long>();
}

std::set<std::string> lgFollowed(CallContext& ctx, const std::string& me) {
  std::set<std::string> out;
  for (const auto& r :
       ctx.db().query("SELECT following_id FROM user_follows WHERE follower_id = ?", {me}))
    if (r[0].is_string()) out.insert(r[0].get<std::string>());
  return out;
}

// The field of a public board and the XP it counts.
std::vector<const LgPerson*> lgField(const std::map<std::string, LgPerson>& people,
                                     const std::string& scope,
                                     const std::optional<std::string>& state, int tier,
                                     const std::set<std::string>& followed, const std::string& me) {
  std::vector<const LgPerson*> field;
  for (const auto& [id, p] : people) {
    if (!p.shown) continue;
    if (scope == "estadual" && (!state || p.stateCode != *state)) continue;
    if (scope == "liga" && p.tier != tier) continue;
    if (scope == "amigos" && id != me && !followed.count(id)) continue;
    field.push_back(&p);
  }
  return field;
}

Json lgGetLeagueRanking(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  lgEnsureWeek(ctx);
  const std::string period = lgPeriod(params);
  const std::string scope = lgText(params, "p_scope").value_or("nacional");
  if (scope != "nacional" && scope != "estadual" && scope != "liga" && scope != "amigos")
    throw PgError("22023", "unknown p_scope");
  std::optional<std::string> state = lgText(params, "p_state_code");
  if (state && state->empty()) state.reset();
  const long long limit = std::clamp(lgInt(params, "p_limit", 30), 1LL, 100LL);
  const long long offset = std::max(0LL, lgInt(params, "p_offset", 0));
  const auto people = lgPeople(ctx);
  auto mine = people.find(me);
  const int myTier = mine != people.end() ? mine->second.tier : 0;
  int tier = static_cast<int>(std::clamp(lgInt(params, "p_tier", myTier), 0LL, 5LL));
  const long long now = ctx.nowMs();
  const long long weekMs = lgWeekStartMs(now);
  std::map<std::string, long long> week;
  if (period == "week") week = lgWeekXp(ctx, weekMs, now);
  const auto field = lgField(people, scope, state, tier, lgFollowed(ctx, me), me);
  LgBoard board = lgRank(field, [&](const LgPerson& p) {
    if (period == "all") return p.xp;
    auto it = week.find(p.id);
    return it != week.end() ? it->second : 0LL;
  });
  Json reply = lgBoardReply(board, me, offset, limit);
  reply["scope"] = scope;
  reply["period"] = period;
  reply["state_code"] = scope == "estadual" && state ? Json(*state) : Json();
  reply["tier"] = scope == "liga" ? Json(tier) : Json();
  reply["viewer_hidden"] = mine != people.end() && !mine->second.shown;
  reply["week_ends_at"] = Backend::isoFromMs(weekMs + kLgWeekMs);
  return reply;
}

Json lgSlot(const LgBoard& board, const std::string& me) {
  for (size_t i = 0; i < board.rows.size(); ++i)
    if (board.rows[i].second->id == me)
      return Json{{"pos", static_cast<long long>(i) + 1},
                  {"total", static_cast<long long>(board.rows.size())}};
  return Json{{"pos", nullptr}, {"total", static_cast<long long>(board.rows.size())}};
}

Json lgGetMySummary(CallContext& ctx, const Json&) {
  const std::string& me = ctx.requireUser();
  lgEnsureWeek(ctx);
  const auto people = lgPeople(ctx);
  auto mine = people.find(me);
  if (mine == people.end()) return nullptr;
  const LgPerson& p = mine->second;
  const long long now = ctx.nowMs();
  const long long weekMs = lgWeekStartMs(now);
  const auto week = lgWeekXp(ctx, weekMs, now);
  auto weekOf = [&](const LgPerson& q) {
    auto it = week.find(q.id);
    return it != week.end() ? it->second : 0LL;
  };
  auto allOf = [](const LgPerson& q) { return q.xp; };
  const std::set<std::string> none;
  const std::optional<std::string> state =
      p.stateCode.empty() ? std::nullopt : std::optional<std::string>(p.stateCode);
  Json rank = Json::object();
  for (const char* periodName : {"week", "all"}) {
    const bool isWeek = std::string(periodName) == "week";
    Json slots = Json::object();
    for (const char* scope : {"nacional", "estadual", "liga"}) {
      if (std::string(scope) == "estadual" && !state) {
        slots[scope] = nullptr;
        continue;
      }
      const auto field = lgField(people, scope, state, p.tier, none, me);
      slots[scope] = isWeek ? lgSlot(lgRank(field, weekOf), me) : lgSlot(lgRank(field, allOf), me);
    }
    rank[periodName] = slots;
  }
  Json history = Json::array();
  for (const auto& r :
       ctx.selectWhere("league_week_results", "user_id = ?", {me}, "week_start DESC")) {
    if (history.size() >= 8) break;
    history.push_back(
        Json{{"week_start", Backend::isoFromMs(lgWeekMsOfIso(r["week_start"].get<std::string>()))},
             {"xp", r["xp"]},
             {"position", r["position"]},
             {"participants", r["participants"]}});
  }
  Json out{{"xp", p.xp},
           {"tier", p.tier},
           {"tier_floor", kLgTierFloor[p.tier]},
           {"state_code", state ? Json(*state) : Json()},
           {"ranked", p.shown},
           {"week_start", Backend::isoFromMs(weekMs)},
           {"week_ends_at", Backend::isoFromMs(weekMs + kLgWeekMs)},
           {"week_xp", weekOf(p)},
           {"rank", rank},
           {"history", history}};
  if (p.tier < 5) out["next_tier_floor"] = kLgTierFloor[p.tier + 1];
  return out;
}

// ---- private leagues

struct LgLeague {
  std::string id, name, code, ownerId;
  long long maxMembers = kLgMaxMembers;
};

std::optional<LgLeague> lgLeague(CallContext& ctx, const std::string& id) {
  auto rows = ctx.select("private_leagues", Json{{"id", id}});
  if (rows.empty()) return std::nullopt;
  const Json& r = rows[0];
  return LgLeague{r["id"].get<std::string>(), r["name"].get<std::string>(),
                  r["code"].get<std::string>(), r["owner_id"].get<std::string>(),
                  r.value("max_members", kLgMaxMembers)};
}

// Members, oldest first.
std::vector<std::string> lgMembers(CallContext& ctx, const std::string& leagueId) {
  std::vector<std::string> out;
  for (const auto& r : ctx.db().query(
           "SELECT user_id FROM private_league_members WHERE league_id = ? ORDER BY joined_ms, "
           "user_id",
           {leagueId}))
    if (r[0].is_string()) out.push_back(r[0].get<std::string>());
  return out;
}

bool lgIsMember(CallContext& ctx, const std::string& leagueId, const std::string& userId) {
  return !ctx.select("private_league_members", Json{{"league_id", leagueId}, {"user_id", userId}})
              .empty();
}

LgLeague lgRequireLeague(CallContext& ctx, const Json& params) {
  auto id = lgText(params, "p_league_id");
  if (!id) raise("not_member");
  auto league = lgLeague(ctx, *id);
  if (!league) raise("not_member");
  return *league;
}

// The league as one member sees it: the code goes to its owner only.
Json lgLeagueJson(CallContext& ctx, const LgLeague& league, const std::string& viewer,
                  const std::map<std::string, LgPerson>& people, long long weekMs, long long now,
                  const std::map<std::string, long long>& week) {
  const auto members = lgMembers(ctx, league.id);
  std::vector<const LgPerson*> field;
  for (const auto& m : members)
    if (auto it = people.find(m); it != people.end() && it->second.shown)
      field.push_back(&it->second);
  (void)weekMs, (void)now;
  const LgBoard board = lgRank(field, [&](const LgPerson& p) {
    auto it = week.find(p.id);
    return it != week.end() ? it->second : 0LL;
  });
  Json position = nullptr;
  long long myXp = 0;
  for (size_t i = 0; i < board.rows.size(); ++i)
    if (board.rows[i].second->id == viewer) {
      position = static_cast<long long>(i) + 1;
      myXp = board.rows[i].first;
    }
  const bool owner = league.ownerId == viewer;
  return Json{{"id", league.id},
              {"name", league.name},
              {"role", owner ? "owner" : "member"},
              {"member_count", static_cast<long long>(members.size())},
              {"max_members", league.maxMembers},
              {"code", owner ? Json(league.code) : Json()},
              {"week_position", position},
              {"week_xp", myXp},
              {"ranked_members", static_cast<long long>(board.rows.size())}};
}

std::string lgNewCode(CallContext& ctx) {
  for (;;) {
    const std::string bytes = crypto::randomBytes(8);
    std::string code;
    for (unsigned char b : bytes) code.push_back(kLgCodeAlphabet[b % 32]);
    if (ctx.select("private_leagues", Json{{"code", code}}).empty()) return code;
  }
}

// A code as typed: case and dashes do not matter.
std::string lgNormaliseCode(const std::string& typed) {
  std::string out;
  for (unsigned char c : typed) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out.push_back(static_cast<char>(c));
  }
  return out;
}

// 3 to 30 characters after trimming; no phone number, link or at sign.
std::string lgValidName(const Json& params) {
  auto raw = lgText(params, "p_name");
  if (!raw) raise("invalid_name");
  std::string name = *raw;
  const auto first = name.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) raise("invalid_name");
  name = name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
  size_t chars = 0, digits = 0;
  for (unsigned char c : name) {
    if ((c & 0xC0) != 0x80) ++chars;
    if (c >= '0' && c <= '9') ++digits;
    if (c < 0x20) raise("invalid_name");
  }
  if (chars < 3 || chars > 30 || digits >= 8) raise("invalid_name");
  std::string lower;
  for (unsigned char c : name) lower.push_back(static_cast<char>(std::tolower(c)));
  for (const char* bad : {"@", "http", "www.", "://", ".com", ".br", ".net", ".org"})
    if (lower.find(bad) != std::string::npos) raise("invalid_name");
  return name;
}

// Who may use private leagues: a student's account with a profile, shown in the rankings.
void lgRequireLeagueUser(CallContext& ctx, const std::string& me) {
  auto rows = ctx.select("user_profiles", Json{{"user_id", me}});
  if (rows.empty() || lgIsGuardian(rows[0])) raise("not_allowed");
  // A guardian's control (or the age rule) is not hers to switch back on in the settings.
  if (guardianHoldsOffRankings(ctx, me)) raise("not_allowed");
  if (!rows[0].value("show_in_rankings", true)) raise("rankings_off");
}

struct LgWeekView {
  std::map<std::string, LgPerson> people;
  long long now, weekMs;
  std::map<std::string, long long> week;
};
LgWeekView lgWeekView(CallContext& ctx) {
  LgWeekView v;
  v.people = lgPeople(ctx);
  v.now = ctx.nowMs();
  v.weekMs = lgWeekStartMs(v.now);
  v.week = lgWeekXp(ctx, v.weekMs, v.now);
  return v;
}

Json lgGetMyLeagues(CallContext& ctx, const Json&) {
  const std::string& me = ctx.requireUser();
  lgEnsureWeek(ctx);
  const LgWeekView v = lgWeekView(ctx);
  Json out = Json::array();
  for (const auto& r : ctx.db().query(
           "SELECT l.id FROM private_leagues l JOIN private_league_members m ON m.league_id = l.id "
           "WHERE m.user_id = ? ORDER BY m.joined_ms, l.id",
           {me}))
    if (auto league = lgLeague(ctx, r[0].get<std::string>()))
      out.push_back(lgLeagueJson(ctx, *league, me, v.people, v.weekMs, v.now, v.week));
  return out;
}

Json lgGetLeagueBoard(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  lgEnsureWeek(ctx);
  const LgLeague league = lgRequireLeague(ctx, params);
  if (!lgIsMember(ctx, league.id, me)) raise("not_member");
  const std::string period = lgPeriod(params);
  const LgWeekView v = lgWeekView(ctx);
  std::vector<const LgPerson*> field;
  for (const auto& m : lgMembers(ctx, league.id))
    if (auto it = v.people.find(m); it != v.people.end() && it->second.shown)
      field.push_back(&it->second);
  LgBoard board = lgRank(field, [&](const LgPerson& p) {
    if (period == "all") return p.xp;
    auto it = v.week.find(p.id);
    return it != v.week.end() ? it->second : 0LL;
  });
  Json reply = lgBoardReply(board, me, 0, 1000);
  reply["scope"] = "privada";
  reply["period"] = period;
  reply["state_code"] = nullptr;
  reply["tier"] = nullptr;
  auto mine = v.people.find(me);
  reply["viewer_hidden"] = mine != v.people.end() && !mine->second.shown;
  reply["week_ends_at"] = Backend::isoFromMs(v.weekMs + kLgWeekMs);
  reply["league"] = lgLeagueJson(ctx, league, me, v.people, v.weekMs, v.now, v.week);
  return reply;
}

Json lgCreateLeague(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  lgRequireLeagueUser(ctx, me);
  const std::string name = lgValidName(params);
  const long long now = ctx.nowMs();
  LgLeague league{crypto::uuid4(), name, lgNewCode(ctx), me, kLgMaxMembers};
  ctx.insert("private_leagues", Json{{"id", league.id},
                                     {"name", league.name},
                                     {"code", league.code},
                                     {"owner_id", me},
                                     {"max_members", league.maxMembers},
                                     {"created_at", ctx.nowIso()}});
  ctx.insert("private_league_members",
             Json{{"league_id", league.id}, {"user_id", me}, {"joined_ms", now}});
  lgEnsureWeek(ctx);
  const LgWeekView v = lgWeekView(ctx);
  return lgLeagueJson(ctx, league, me, v.people, v.weekMs, v.now, v.week);
}

Json lgJoinLeague(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  lgRequireLeagueUser(ctx, me);
  const long long now = ctx.nowMs();
  // Wrong codes are counted outside the database: a refused call rolls its writes back.
  static std::map<std::string, std::vector<long long>> wrongCodes;
  auto& mine = wrongCodes[me];
  mine.erase(std::remove_if(mine.begin(), mine.end(),
                            [&](long long at) { return at <= now - kLgWrongCodeWindowMs; }),
             mine.end());
  if (static_cast<int>(mine.size()) >= kLgWrongCodesAllowed) raise("rate_limited");
  const std::string code = lgNormaliseCode(lgText(params, "p_code").value_or(""));
  auto rows =
      code.size() == 8 ? ctx.select("private_leagues", Json{{"code", code}}) : Json::array();
  if (rows.empty()) {
    mine.push_back(now);
    raise("invalid_code");
  }
  auto league = lgLeague(ctx, rows[0]["id"].get<std::string>());
  if (!league) raise("invalid_code");
  if (lgIsMember(ctx, league->id, me)) raise("already_member");
  if (static_cast<long long>(lgMembers(ctx, league->id).size()) >= league->maxMembers)
    raise("league_full");
  ctx.insert("private_league_members",
             Json{{"league_id", league->id}, {"user_id", me}, {"joined_ms", now}});
  lgEnsureWeek(ctx);
  const LgWeekView v = lgWeekView(ctx);
  return lgLeagueJson(ctx, *league, me, v.people, v.weekMs, v.now, v.week);
}

LgLeague lgRequireOwner(CallContext& ctx, const Json& params, const std::string& me) {
  auto id = lgText(params, "p_league_id");
  if (!id) raise("not_owner");
  auto league = lgLeague(ctx, *id);
  if (!league || league->ownerId != me) raise("not_owner");
  return *league;
}

Json lgRenameLeague(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const LgLeague league = lgRequireOwner(ctx, params, me);
  const std::string name = lgValidName(params);
  ctx.update("private_leagues", Json{{"id", league.id}}, Json{{"name", name}});
  return Json{{"id", league.id}, {"name", name}};
}

Json lgRotateCode(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const LgLeague league = lgRequireOwner(ctx, params, me);
  const std::string code = lgNewCode(ctx);
  ctx.update("private_leagues", Json{{"id", league.id}}, Json{{"code", code}});
  return Json{{"id", league.id}, {"code", code}};
}

Json lgKickMember(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const LgLeague league = lgRequireOwner(ctx, params, me);
  auto target = lgText(params, "p_user_id");
  if (!target || !lgIsMember(ctx, league.id, *target)) raise("not_member");
  if (*target == me) raise("not_allowed");
  ctx.remove("private_league_members", Json{{"league_id", league.id}, {"user_id", *target}});
  return Json{{"ok", true}};
}

void lgDropLeague(CallContext& ctx, const std::string& id) {
  ctx.remove("private_league_members", Json{{"league_id", id}});
  ctx.remove("private_leagues", Json{{"id", id}});
}

Json lgLeaveLeague(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const LgLeague league = lgRequireLeague(ctx, params);
  if (!lgIsMember(ctx, league.id, me)) raise("not_member");
  ctx.remove("private_league_members", Json{{"league_id", league.id}, {"user_id", me}});
  if (league.ownerId == me) {
    // The oldest member takes the league over; the last one out takes it along.
    const auto rest = lgMembers(ctx, league.id);
    if (rest.empty())
      lgDropLeague(ctx, league.id);
    else
      ctx.update("private_leagues", Json{{"id", league.id}}, Json{{"owner_id", rest.front()}});
  }
  return Json{{"ok", true}};
}

Json lgDeleteLeague(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const LgLeague league = lgRequireOwner(ctx, params, me);
  lgDropLeague(ctx, league.id);
  return Json{{"ok", true}};
}

// ---- tables

Column lgCol(std::string name, ColumnType type, bool nullable = false,
             Column::Default def = Column::Default::none, Json value = nullptr) {
  return Column{std::move(name), type, nullable, def, std::move(value)};
}

void lgAddTables(Registry& registry) {
  using D = Column::Default;
  Table standing;
  standing.name = "league_standing";
  standing.columns = {lgCol("user_id", ColumnType::uuid), lgCol("tier", ColumnType::integer),
                      lgCol("week_start", ColumnType::text)};
  standing.primaryKey = {"user_id"};
  standing.read = Access::owner;
  standing.write = Access::nobody;
  standing.realtime = false;
  registry.addTable(standing);

  Table results;
  results.name = "league_week_results";
  results.columns = {
      lgCol("user_id", ColumnType::uuid),         lgCol("week_start", ColumnType::text),
      lgCol("xp", ColumnType::integer),           lgCol("position", ColumnType::integer),
      lgCol("participants", ColumnType::integer), lgCol("tier", ColumnType::integer)};
  results.primaryKey = {"user_id", "week_start"};
  results.read = Access::owner;
  results.write = Access::nobody;
  results.realtime = false;
  registry.addTable(results);

  // The seeded students' weekly study, spread over the week as it passes.
  Table pace;
  pace.name = "league_pace";
  pace.columns = {lgCol("user_id", ColumnType::uuid), lgCol("weekly_xp", ColumnType::integer)};
  pace.primaryKey = {"user_id"};
  pace.read = Access::nobody;
  pace.write = Access::nobody;
  pace.realtime = false;
  registry.addTable(pace);

  // Codes are read through the procedures only, by owners.
  Table leagues;
  leagues.name = "private_leagues";
  leagues.columns = {lgCol("id", ColumnType::uuid, false, D::uuid),
                     lgCol("name", ColumnType::text),
                     lgCol("code", ColumnType::text),
                     lgCol("owner_id", ColumnType::uuid),
                     lgCol("max_members", ColumnType::integer, false, D::value, kLgMaxMembers),
                     lgCol("created_at", ColumnType::timestamp, false, D::now)};
  leagues.primaryKey = {"id"};
  leagues.indexes = {{"code"}};
  leagues.read = Access::nobody;
  leagues.write = Access::nobody;
  leagues.realtime = false;
  registry.addTable(leagues);

  Table members;
  members.name = "private_league_members";
  members.columns = {lgCol("league_id", ColumnType::uuid), lgCol("user_id", ColumnType::uuid),
                     lgCol("joined_ms", ColumnType::integer)};
  members.primaryKey = {"league_id", "user_id"};
  members.indexes = {{"user_id"}};
  members.read = Access::nobody;
  members.write = Access::nobody;
  members.realtime = false;
  registry.addTable(members);
}

// ---- seed

std::optional<std::string> lgUserByEmail(CallContext& ctx, const std::string& email) {
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {email});
  if (rows.empty()) return std::nullopt;
  return rows[0][0].get<std::string>();
}

// Tiers of the pool in seeding order: most in the middle tiers, a few masters.
constexpr int kLgPoolTiers[20] = {1, 2, 0, 2, 1, 3, 0, 1, 2, 4, 3, 1, 2, 0, 5, 2, 1, 3, 4, 0};

void lgSeed(CallContext& ctx) {
  const auto students = seededStudentIds(ctx);
  const long long now = ctx.nowMs();
  const long long weekMs = lgWeekStartMs(now);
  const std::string week = lgWeekIso(weekMs);
  for (size_t i = 0; i < students.size(); ++i) {
    const int tier = kLgPoolTiers[i % 20];
    const long long span = tier < 5 ? kLgTierFloor[tier + 1] - kLgTierFloor[tier] : 30'000;
    const long long target =
        kLgTierFloor[tier] + span * static_cast<long long>(5 + (i * 37) % 90) / 100;
    auto rows = ctx.select("user_profiles", Json{{"user_id", students[i]}});
    if (rows.empty()) continue;
    const long long xp = std::max(rows[0].value("xp", 0LL), target);
    const long long level = xp <= 0 ? 1 : static_cast<long long>(std::sqrt(double(xp)) / 5) + 1;
    ctx.update("user_profiles", Json{{"user_id", students[i]}},
               Json{{"xp", xp},
                    {"level", level},
                    {"current_streak", static_cast<long long>((i * 13) % 24)}});
    ctx.db().query(
        "INSERT OR REPLACE INTO league_standing (user_id, tier, week_start) VALUES "
        "(?, ?, ?)",
        {students[i], lgTierForXp(xp), week});
    ctx.db().query("INSERT OR REPLACE INTO league_pace (user_id, weekly_xp) VALUES (?, ?)",
                   {students[i], 120 + static_cast<long long>((i * 71) % 700) + tier * 60});
  }
  const auto aluna = lgUserByEmail(ctx, "aluna@pexaro.dev");
  const auto aluno = lgUserByEmail(ctx, "aluno@pexaro.dev");
  if (aluna) {
    // Her last weeks were in Prata; her level reached Ouro this week.
    ctx.db().query(
        "INSERT OR REPLACE INTO league_standing (user_id, tier, week_start) VALUES "
        "(?, 1, ?)",
        {*aluna, week});
    const long long results[4][3] = {{310, 4, 14}, {265, 6, 14}, {190, 9, 13}, {120, 11, 12}};
    for (int w = 0; w < 4; ++w)
      ctx.db().query(
          "INSERT OR REPLACE INTO league_week_results (user_id, week_start, xp, position, "
          "participants, tier) VALUES (?, ?, ?, ?, ?, 1)",
          {*aluna, lgWeekIso(weekMs - (w + 1) * kLgWeekMs), results[w][0], results[w][1],
           results[w][2]});
  }
  if (aluno)
    ctx.db().query(
        "INSERT OR REPLACE INTO league_standing (user_id, tier, week_start) VALUES "
        "(?, 0, ?)",
        {*aluno, week});
  if (!aluna || students.size() < 30) return;

  auto seedLeague = [&](const std::string& name, const std::string& code, const std::string& owner,
                        const std::vector<std::string>& others, long long maxMembers) {
    const std::string id = crypto::uuid4();
    ctx.insert("private_leagues", Json{{"id", id},
                                       {"name", name},
                                       {"code", code},
                                       {"owner_id", owner},
                                       {"max_members", maxMembers},
                                       {"created_at", ctx.nowIso()}});
    long long joined = now - 40LL * kDayMs;
    ctx.insert("private_league_members",
               Json{{"league_id", id}, {"user_id", owner}, {"joined_ms", joined}});
    for (const auto& m : others)
      ctx.insert("private_league_members",
                 Json{{"league_id", id}, {"user_id", m}, {"joined_ms", joined += 3'600'000}});
  };
  // Her class: she created it; the demo boy and ten classmates joined.
  std::vector<std::string> classmates;
  if (aluno) classmates.push_back(*aluno);
  for (size_t i : {0u, 2u, 4u, 6u, 11u, 12u, 13u, 14u, 15u, 16u}) classmates.push_back(students[i]);
  seedLeague("3º ano B", "TURMA3B7", *aluna, classmates, kLgMaxMembers);
  // A study group she was invited to.
  std::vector<std::string> group{*aluna};
  for (size_t i : {3u, 5u, 7u, 17u, 18u, 21u, 22u}) group.push_back(students[i]);
  seedLeague("Cursinho Exatas", "EXATAS24", students[1], group, kLgMaxMembers);
  // A small club already full.
  seedLeague("Clube de Física", "FYSK2345", students[8],
             {students[9], students[10], students[19], students[20]}, 5);
}

}  // namespace

void registerLeagues(Registry& registry) {
  lgAddTables(registry);
  registry.addProcedure("get_league_ranking", lgGetLeagueRanking);
  registry.addProcedure("get_my_league_summary", lgGetMySummary);
  registry.addProcedure("get_my_leagues", lgGetMyLeagues);
  registry.addProcedure("get_league_board", lgGetLeagueBoard);
  registry.addProcedure("create_league", lgCreateLeague);
  registry.addProcedure("join_league", lgJoinLeague);
  registry.addProcedure("rename_league", lgRenameLeague);
  registry.addProcedure("rotate_league_code", lgRotateCode);
  registry.addProcedure("kick_league_member", lgKickMember);
  registry.addProcedure("leave_league", lgLeaveLeague);
  registry.addProcedure("delete_league", lgDeleteLeague);
  registry.addSeed(lgSeed);
}

}  // namespace devbackend
