// Leagues and rankings: the XP boards (national, state, tier, followed users; this week or all
// time), the league summary with its tier ladder and past weeks, and private leagues joined by
// an eight-character code. League weeks run Monday 00:00 to Sunday 24:00 on the Brasília clock.
// A tier is the level's: it rises the moment the XP reaches its floor and never falls, so the
// league, the profile and the player card always name the same one.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "crypto.h"
#include "db.h"
#include "earned_xp.h"
#include "focus_weeks.h"
#include "guardian.h"
#include "league_board.h"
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
  long long xp = 0, streak = 0;
  int tier = 0;
  bool shown = true;
  // Her guardian's control or the age rules keep her state from the others.
  bool stateHidden = false;
  // As stored: her own ranking choice and birth date, which the rules above read.
  bool ownChoice = true;
  std::optional<long long> birthYear, birthMonth;
  int storedTier = -1;  // her standing's, none yet: -1
  // Her place among the week's kept totals, as of their epoch.
  mutable long long weekSlot = -1;
  mutable std::uint64_t weekEpoch = 0;
  // The same among the focus week's (focus_weeks.h).
  mutable long long focusSlot = -1;
  mutable std::uint64_t focusEpoch = 0;
  // The rules' stamp `shown` and `stateHidden` were worked out at (0: not yet).
  std::uint64_t rulesStamp = 0;
  // `shown` as last counted in LgPeople::shownVersion (a row read again keeps it).
  bool shownCounted = false;
};

struct LgPeople {
  std::vector<LgPerson> list;
  std::unordered_map<std::string, std::size_t> index;  // id -> place in list
  // Moves on whenever anyone comes onto the boards or leaves them: what another board kept of
  // who is shown holds while it stays.
  std::uint64_t shownVersion = 1;
  const LgPerson* find(const std::string& id) const {
    auto it = index.find(id);
    return it != index.end() ? &list[it->second] : nullptr;
  }
};

std::string lgStr(const Json& v) {
  return v.is_string() ? v.get<std::string>() : std::string();
}

bool lgIsGuardian(const Json& perms) {
  if (perms.is_array())
    for (const auto& p : perms)
      if (p == "guardian") return true;
  return false;
}
// The stored permissions (JSON text): only a text that names the role is parsed.
bool lgIsGuardianText(const Json& stored) {
  if (!stored.is_string()) return lgIsGuardian(stored);
  const std::string& text = stored.get_ref<const std::string&>();
  if (text.find("guardian") == std::string::npos) return false;
  return lgIsGuardian(Json::parse(text, nullptr, false));
}

std::string lgPlaceholders(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
  return out;
}

// The profiles every board ranks, kept beside the database: read whole once, then only the
// rows written since (Db::takeChanged), so that a board of 100 000 students does not read them
// all on each call. Guardians are left out; so are their standings' tiers, kept apart.
struct LgCrowd {
  LgPeople people;
  std::unordered_map<long long, std::size_t> placeOfRowid;
  std::vector<long long> rowidAt;  // beside people.list
  std::unordered_map<long long, std::string> standingOfRowid;
  std::unordered_map<std::string, int> tierOf;
  // Moves on when a guardian's link or control is written or the month turns (the ages).
  std::uint64_t rulesStamp = 1;
  long long rulesMonth = -1;
  // Whether each row dropped while rows are read again was counted as shown, by id.
  std::unordered_map<std::string, bool> droppedShown;
};

constexpr const char* kLgProfileColumns =
    "SELECT rowid, user_id, name, username, state_code, xp, current_streak, show_in_rankings, "
    "user_permissions, birth_year, birth_month FROM user_profiles";

void lgDropRow(LgCrowd& c, long long rowid) {
  auto it = c.placeOfRowid.find(rowid);
  if (it == c.placeOfRowid.end()) return;
  const std::size_t at = it->second, last = c.people.list.size() - 1;
  c.droppedShown[c.people.list[at].id] = c.people.list[at].shownCounted;
  c.people.index.erase(c.people.list[at].id);
  c.placeOfRowid.erase(it);
  if (at != last) {  // the last row takes the freed place
    c.people.list[at] = std::move(c.people.list[last]);
    c.rowidAt[at] = c.rowidAt[last];
    c.people.index[c.people.list[at].id] = at;
    c.placeOfRowid[c.rowidAt[at]] = at;
  }
  c.people.list.pop_back();
  c.rowidAt.pop_back();
}

void lgPutRow(LgCrowd& c, const Db::Row& r) {
  if (!r.isText(1) || r.text(1).empty()) return;
  if (r.isText(8) && r.text(8).find("guardian") != std::string_view::npos &&
      lgIsGuardianText(Json(std::string(r.text(8)))))
    return;
  const long long rowid = r.integer(0);
  LgPerson person;
  person.id = r.text(1);
  // A REPLACE gave her profile a new rowid without telling: the old one goes.
  if (auto old = c.people.index.find(person.id); old != c.people.index.end())
    lgDropRow(c, c.rowidAt[old->second]);
  if (auto was = c.droppedShown.find(person.id); was != c.droppedShown.end()) {
    person.shownCounted = was->second;
    c.droppedShown.erase(was);
  }
  person.name = r.text(2);
  person.username = r.text(3);
  person.stateCode = r.text(4);
  person.xp = r.isInteger(5) ? r.integer(5) : 0;
  person.streak = r.isInteger(6) ? r.integer(6) : 0;
  person.ownChoice = !(r.isInteger(7) && r.integer(7) == 0);
  if (r.isInteger(9)) person.birthYear = r.integer(9);
  if (r.isInteger(10)) person.birthMonth = r.integer(10);
  if (auto t = c.tierOf.find(person.id); t != c.tierOf.end()) person.storedTier = t->second;
  c.people.index[person.id] = c.people.list.size();
  c.placeOfRowid[rowid] = c.people.list.size();
  c.people.list.push_back(std::move(person));
  c.rowidAt.push_back(rowid);
}

// Rows by rowid, a few hundred to a statement.
void lgEachRowid(Db& db, const std::string& select, const std::vector<long long>& rowids,
                 const std::function<void(const Db::Row&)>& onRow) {
  for (std::size_t from = 0; from < rowids.size(); from += 500) {
    const std::size_t n = std::min<std::size_t>(500, rowids.size() - from);
    std::vector<Json> params(rowids.begin() + from, rowids.begin() + from + n);
    db.each(select + " WHERE rowid IN (" + lgPlaceholders(n) + ")", params, onRow);
  }
}

LgCrowd& lgCrowd(CallContext& ctx) {
  Db& db = ctx.db();
  LgCrowd& c = db.kept<LgCrowd>("league_crowd");
  const Db::Changed profiles = db.takeChanged("user_profiles");
  if (profiles.all) {
    const std::uint64_t version = c.people.shownVersion + 1;
    c.people = {};
    c.people.shownVersion = version;
    c.placeOfRowid.clear();
    c.rowidAt.clear();
    db.each(kLgProfileColumns, {}, [&](const Db::Row& r) { lgPutRow(c, r); });
  } else if (!profiles.rowids.empty()) {
    for (long long rowid : profiles.rowids) lgDropRow(c, rowid);
    lgEachRowid(db, kLgProfileColumns, profiles.rowids, [&](const Db::Row& r) { lgPutRow(c, r); });
  }
  // A shown student whose row is gone (or is a guardian's now) left the boards.
  for (const auto& [id, shown] : c.droppedShown)
    if (shown) ++c.people.shownVersion;
  c.droppedShown.clear();
  const std::string standings = "SELECT rowid, user_id, tier FROM league_standing";
  auto setTier = [&](const std::string& id, int tier) {
    if (auto at = c.people.index.find(id); at != c.people.index.end())
      c.people.list[at->second].storedTier = tier;
  };
  auto putStanding = [&](const Db::Row& r) {
    if (!r.isText(1) || !r.isInteger(2)) return;
    std::string id(r.text(1));
    const int tier = static_cast<int>(std::clamp(r.integer(2), 0LL, 5LL));
    c.tierOf[id] = tier;
    setTier(id, tier);
    c.standingOfRowid[r.integer(0)] = std::move(id);
  };
  const Db::Changed stood = db.takeChanged("league_standing");
  if (stood.all) {
    c.standingOfRowid.clear();
    c.tierOf.clear();
    for (auto& p : c.people.list) p.storedTier = -1;
    db.each(standings, {}, putStanding);
  } else if (!stood.rowids.empty()) {
    for (long long rowid : stood.rowids)
      if (auto it = c.standingOfRowid.find(rowid); it != c.standingOfRowid.end()) {
        c.tierOf.erase(it->second);
        setTier(it->second, -1);
        c.standingOfRowid.erase(it);
      }
    lgEachRowid(db, standings, stood.rowids, putStanding);
  }
  return c;
}

// The rules of this call (guardians' controls, ages on today's date) and the tiers applied to
// the kept rows; a profile without a standing yet (a new account) gets one for this week.
// A student's rules are worked out again only when her row was read again or the rules' stamp
// moved: a board of 100 000 does not look each one up among the guardians on every call.
void lgApplyRules(CallContext& ctx, LgCrowd& c, const std::vector<LgPerson*>& rows) {
  Db& db = ctx.db();
  const Db::Changed links = db.takeChanged("guardian_links");
  const Db::Changed controls = db.takeChanged("guardian_controls");
  const BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  const long long month = static_cast<long long>(today.year) * 12 + today.month;
  if (links.all || !links.rowids.empty() || controls.all || !controls.rowids.empty() ||
      month != c.rulesMonth) {
    ++c.rulesStamp;
    c.rulesMonth = month;
  }
  std::optional<GuardianBoardRules> rules;
  std::vector<LgPerson*> unstood;
  for (LgPerson* p : rows) {
    if (p->rulesStamp != c.rulesStamp) {
      if (!rules) rules.emplace(ctx);
      p->shown = p->ownChoice && !rules->holdsOffRankings(p->id, p->birthYear, p->birthMonth);
      p->stateHidden = rules->hidesState(p->id, p->birthYear, p->birthMonth);
      p->rulesStamp = c.rulesStamp;
      if (p->shown != p->shownCounted) {
        p->shownCounted = p->shown;
        ++c.people.shownVersion;
      }
    }
    if (p->storedTier < 0) unstood.push_back(p);
    p->tier = std::max(p->storedTier, lgTierForXp(p->xp));
  }
  if (unstood.empty()) return;
  const std::string week = lgWeekIso(lgWeekStartMs(ctx.nowMs()));
  // Read back by their rowids on the next call (not before: this call's transaction may roll back).
  for (const LgPerson* p : unstood)
    ctx.db().query(
        "INSERT OR IGNORE INTO league_standing (user_id, tier, week_start) VALUES (?, ?, ?)",
        {p->id, lgTierForXp(p->xp), week});
}

// Everyone with a profile a board can show (the hidden ones too: the caller learns she is
// hidden), guardians left out. Valid until the next call of lgEveryone or lgPeopleOf.
const LgPeople& lgEveryone(CallContext& ctx) {
  LgCrowd& c = lgCrowd(ctx);
  std::vector<LgPerson*> rows;
  rows.reserve(c.people.list.size());
  for (auto& p : c.people.list) rows.push_back(&p);
  lgApplyRules(ctx, c, rows);
  return c.people;
}

// Just these users (a league's members), as a list of their own.
LgPeople lgPeopleOf(CallContext& ctx, const std::vector<std::string>& ids) {
  LgCrowd& c = lgCrowd(ctx);
  std::vector<LgPerson*> rows;
  for (const auto& id : ids)
    if (auto it = c.people.index.find(id); it != c.people.index.end())
      rows.push_back(&c.people.list[it->second]);
  lgApplyRules(ctx, c, rows);
  LgPeople out;
  for (const LgPerson* p : rows) {
    out.index[p->id] = out.list.size();
    out.list.push_back(*p);
  }
  return out;
}

// What a shown row carries beyond the ranking: the avatar and the name's style.
struct LgLooks {
  Json avatarUrl, avatarConfig = Json::object();
  std::string nameStyle = "none", nameSpeed = "normal";
};

std::map<std::string, LgLooks> lgLooks(CallContext& ctx, const std::vector<std::string>& ids) {
  std::map<std::string, LgLooks> out;
  if (ids.empty()) return out;
  std::vector<Json> params(ids.begin(), ids.end());
  for (const auto& r : ctx.db().query(
           "SELECT user_id, avatar_url, avatar_config, name_style, name_speed FROM user_profiles "
           "WHERE user_id IN (" +
               lgPlaceholders(ids.size()) + ")",
           params)) {
    if (!r[0].is_string()) continue;
    LgLooks looks;
    looks.avatarUrl = r[1];
    if (r[2].is_string()) {
      Json config = Json::parse(r[2].get<std::string>(), nullptr, false);
      if (config.is_object()) looks.avatarConfig = std::move(config);
    }
    if (auto style = lgStr(r[3]); !style.empty()) looks.nameStyle = style;
    if (auto speed = lgStr(r[4]); !speed.empty()) looks.nameSpeed = speed;
    out[r[0].get<std::string>()] = std::move(looks);
  }
  return out;
}

// Her XP this week, by the slot she keeps while the week's totals keep theirs.
long long lgWeekOf(const WeekXp& week, const LgPerson& p) {
  if (p.weekEpoch != week.epoch()) {
    p.weekSlot = week.slotOf(p.id);
    p.weekEpoch = week.epoch();
  }
  return week.ofSlot(p.weekSlot);
}

long long lgXpOf(const XpTotals& week, const std::string& id) {
  auto it = week.find(id);
  return it != week.end() ? it->second : 0LL;
}

// ---- week ends: results recorded, the tier kept as the week leaves it

void lgEnsureWeek(CallContext& ctx) {
  const long long now = ctx.nowMs();
  const std::string week = lgWeekIso(lgWeekStartMs(now));
  // Standings left in a past week: none on nearly every call, which the index tells at once.
  const auto dueWeeks = ctx.db().query(
      "SELECT DISTINCT week_start FROM league_standing WHERE week_start < ? ORDER BY week_start",
      {week});
  if (dueWeeks.empty()) return;
  const LgPeople& people = lgEveryone(ctx);
  for (const auto& w : dueWeeks) {
    if (!w[0].is_string()) continue;
    const std::string pastWeek = w[0].get<std::string>();
    const long long pastMs = lgWeekMsOfIso(pastWeek);
    const auto xp = weekXpTotals(ctx, pastMs);
    // Places among the shown users of the same tier that week, ranked once for all of them.
    std::map<int, std::vector<std::pair<long long, std::string>>> byTier;
    for (const auto& p : people.list)
      if (p.shown) byTier[p.tier].push_back({lgXpOf(xp, p.id), p.id});
    std::unordered_map<std::string, long long> place;
    for (auto& [tier, rows] : byTier) {
      std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
      });
      for (std::size_t i = 0; i < rows.size(); ++i)
        place[rows[i].second] = static_cast<long long>(i) + 1;
    }
    for (const auto& r :
         ctx.db().query("SELECT user_id FROM league_standing WHERE week_start = ?", {pastWeek})) {
      if (!r[0].is_string()) continue;
      const std::string id = r[0].get<std::string>();
      const LgPerson* found = people.find(id);
      if (!found) {
        // No longer a student on the boards (a guardian now, or gone): moved on without a result.
        ctx.db().query("UPDATE league_standing SET week_start = ? WHERE user_id = ?", {week, id});
        continue;
      }
      const LgPerson& person = *found;
      auto at = place.find(id);
      ctx.db().query(
          "INSERT OR REPLACE INTO league_week_results (user_id, week_start, xp, position, "
          "participants, tier) VALUES (?, ?, ?, ?, ?, ?)",
          {id, pastWeek, lgXpOf(xp, id), at != place.end() ? at->second : 0LL,
           static_cast<long long>(byTier[person.tier].size()), person.tier});
      const int raised = std::max(person.tier, lgTierForXp(person.xp));
      ctx.db().query("UPDATE league_standing SET tier = ?, week_start = ? WHERE user_id = ?",
                     {raised, week, id});
    }
  }
}

// ---- boards

// One place on a board: the XP it counts and who.
struct LgRanked {
  long long xp;
  const LgPerson* person;
};
// Best first: more XP, then the name, then the id.
bool lgAhead(const LgRanked& a, const LgRanked& b) {
  if (a.xp != b.xp) return a.xp > b.xp;
  if (a.person->name != b.person->name) return a.person->name < b.person->name;
  return a.person->id < b.person->id;
}

Json lgRow(const LgPerson& p, const LgLooks& looks, long long position, long long xp,
           const std::string& viewer) {
  const bool ownRow = p.id == viewer;
  const bool stateShown = !p.stateCode.empty() && (ownRow || !p.stateHidden);
  return Json{{"position", position},
              {"user_id", p.id},
              {"name", p.name},
              {"username", p.username},
              {"avatar_url", looks.avatarUrl},
              {"avatar_config", looks.avatarConfig},
              {"xp_total", xp},
              {"account_xp", p.xp},
              {"tier", p.tier},
              {"current_streak", p.streak},
              {"is_current_user", ownRow},
              {"state_code", stateShown ? Json(p.stateCode) : Json()},
              {"name_style", looks.nameStyle},
              {"name_speed", looks.nameSpeed}};
}

// The viewer's place on a board without ranking it all: one more than those ahead of her, and
// the nearest of them.
struct LgPlace {
  std::optional<LgRanked> mine, above;
  long long position = 0;
};
LgPlace lgPlaceOf(const std::vector<LgRanked>& field, const std::string& viewer) {
  LgPlace out;
  for (const auto& r : field)
    if (r.person->id == viewer) out.mine = r;
  if (!out.mine) return out;
  long long ahead = 0;
  for (const auto& r : field)
    if (lgAhead(r, *out.mine)) {
      ++ahead;
      if (!out.above || lgAhead(*out.above, r)) out.above = r;
    }
  out.position = ahead + 1;
  return out;
}

// The board as a reply: a page of rows and the viewer's own row with the gap to the place above.
// Only the page is put in order.
Json lgBoardReply(CallContext& ctx, std::vector<LgRanked> field, const std::string& viewer,
                  long long offset, long long limit) {
  const LgPlace place = lgPlaceOf(field, viewer);
  const auto n = static_cast<long long>(field.size());
  const long long from = std::min(offset, n), to = std::min(from + limit, n);
  if (from < n) {
    std::nth_element(field.begin(), field.begin() + from, field.end(), lgAhead);
    std::partial_sort(field.begin() + from, field.begin() + to, field.end(), lgAhead);
  }
  std::vector<std::string> ids;
  for (long long i = from; i < to; ++i) ids.push_back(field[i].person->id);
  if (place.mine) ids.push_back(viewer);
  const auto looks = lgLooks(ctx, ids);
  auto looksOf = [&](const std::string& id) {
    auto it = looks.find(id);
    return it != looks.end() ? it->second : LgLooks{};
  };
  Json entries = Json::array();
  for (long long i = from; i < to; ++i) {
    const LgPerson& p = *field[i].person;
    entries.push_back(lgRow(p, looksOf(p.id), i + 1, field[i].xp, viewer));
  }
  Json me = nullptr;
  if (place.mine) {
    me = lgRow(*place.mine->person, looksOf(viewer), place.position, place.mine->xp, viewer);
    me["xp_next_position"] = place.above ? Json(place.above->xp - place.mine->xp + 1) : Json();
    me["ahead_username"] = place.above ? Json(place.above->person->username) : Json();
  }
  return Json{{"entries", entries}, {"current_user", me}, {"participants", n}};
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

// The field of a public board with the XP it counts. A student whose state is kept from the
// others is on no state's board.
std::vector<LgRanked> lgField(const LgPeople& people, const std::string& scope,
                              const std::optional<std::string>& state, int tier,
                              const std::set<std::string>& followed, const std::string& me,
                              const std::function<long long(const LgPerson&)>& xpOf) {
  std::vector<LgRanked> field;
  for (const auto& p : people.list) {
    if (!p.shown) continue;
    if (scope == "estadual" && (!state || p.stateHidden || p.stateCode != *state)) continue;
    if (scope == "liga" && p.tier != tier) continue;
    if (scope == "amigos" && p.id != me && !followed.count(p.id)) continue;
    field.push_back({xpOf(p), &p});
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
  const LgPeople& people = lgEveryone(ctx);
  const LgPerson* mine = people.find(me);
  const int myTier = mine ? mine->tier : 0;
  int tier = static_cast<int>(std::clamp(lgInt(params, "p_tier", myTier), 0LL, 5LL));
  const long long now = ctx.nowMs();
  const long long weekMs = lgWeekStartMs(now);
  std::optional<WeekXp> week;
  if (period == "week") week = currentWeekXp(ctx);
  const std::set<std::string> followed =
      scope == "amigos" ? lgFollowed(ctx, me) : std::set<std::string>();
  auto field = lgField(people, scope, state, tier, followed, me,
                       [&](const LgPerson& p) { return week ? lgWeekOf(*week, p) : p.xp; });
  Json reply = lgBoardReply(ctx, std::move(field), me, offset, limit);
  reply["scope"] = scope;
  reply["period"] = period;
  reply["state_code"] = scope == "estadual" && state ? Json(*state) : Json();
  reply["tier"] = scope == "liga" ? Json(tier) : Json();
  reply["viewer_hidden"] = mine && !mine->shown;
  reply["week_ends_at"] = Backend::isoFromMs(weekMs + kLgWeekMs);
  return reply;
}

Json lgSlot(const std::vector<LgRanked>& field, const std::string& me) {
  const LgPlace place = lgPlaceOf(field, me);
  const auto total = static_cast<long long>(field.size());
  return Json{{"pos", place.mine ? Json(place.position) : Json()}, {"total", total}};
}

Json lgGetMySummary(CallContext& ctx, const Json&) {
  const std::string& me = ctx.requireUser();
  lgEnsureWeek(ctx);
  const LgPeople& people = lgEveryone(ctx);
  const LgPerson* mine = people.find(me);
  if (!mine) return nullptr;
  const LgPerson& p = *mine;
  const long long now = ctx.nowMs();
  const long long weekMs = lgWeekStartMs(now);
  const WeekXp week = currentWeekXp(ctx);
  // Each student's week looked up once for the six boards.
  std::vector<long long> weekXp;
  weekXp.reserve(people.list.size());
  for (const auto& q : people.list) weekXp.push_back(lgWeekOf(week, q));
  auto weekOf = [&](const LgPerson& q) {
    return weekXp[static_cast<std::size_t>(&q - people.list.data())];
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
      slots[scope] = isWeek ? lgSlot(lgField(people, scope, state, p.tier, none, me, weekOf), me)
                            : lgSlot(lgField(people, scope, state, p.tier, none, me, allOf), me);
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
                  const LgPeople& people, const WeekXp& week) {
  const auto members = lgMembers(ctx, league.id);
  std::vector<LgRanked> field;
  for (const auto& m : members)
    if (const LgPerson* p = people.find(m); p && p->shown) field.push_back({week.of(m), p});
  const LgPlace place = lgPlaceOf(field, viewer);
  const bool owner = league.ownerId == viewer;
  return Json{{"id", league.id},
              {"name", league.name},
              {"role", owner ? "owner" : "member"},
              {"member_count", static_cast<long long>(members.size())},
              {"max_members", league.maxMembers},
              {"code", owner ? Json(league.code) : Json()},
              {"week_position", place.mine ? Json(place.position) : Json()},
              {"week_xp", place.mine ? place.mine->xp : 0LL},
              {"ranked_members", static_cast<long long>(field.size())}};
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
  if (rows.empty() || lgIsGuardian(rows[0].value("user_permissions", Json()))) raise("not_allowed");
  // A guardian's control (or the age rule) is not hers to switch back on in the settings.
  if (guardianHoldsOffRankings(ctx, me)) raise("not_allowed");
  if (!rows[0].value("show_in_rankings", true)) raise("rankings_off");
}

// The members of some leagues and their week: only their rows are read.
struct LgWeekView {
  LgPeople people;
  long long now = 0, weekMs = 0;
  WeekXp week;
};
LgWeekView lgWeekView(CallContext& ctx, const std::vector<std::string>& leagueIds) {
  std::set<std::string> members;
  for (const auto& id : leagueIds)
    for (auto& m : lgMembers(ctx, id)) members.insert(std::move(m));
  const std::vector<std::string> ids(members.begin(), members.end());
  LgWeekView v;
  v.people = lgPeopleOf(ctx, ids);
  v.now = ctx.nowMs();
  v.weekMs = lgWeekStartMs(v.now);
  v.week = currentWeekXp(ctx);
  return v;
}

Json lgGetMyLeagues(CallContext& ctx, const Json&) {
  const std::string& me = ctx.requireUser();
  lgEnsureWeek(ctx);
  std::vector<LgLeague> leagues;
  for (const auto& r : ctx.db().query(
           "SELECT l.id FROM private_leagues l JOIN private_league_members m ON m.league_id = l.id "
           "WHERE m.user_id = ? ORDER BY m.joined_ms, l.id",
           {me}))
    if (auto league = lgLeague(ctx, r[0].get<std::string>())) leagues.push_back(*league);
  std::vector<std::string> ids;
  for (const auto& l : leagues) ids.push_back(l.id);
  const LgWeekView v = lgWeekView(ctx, ids);
  Json out = Json::array();
  for (const auto& league : leagues) out.push_back(lgLeagueJson(ctx, league, me, v.people, v.week));
  return out;
}

Json lgGetLeagueBoard(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  lgEnsureWeek(ctx);
  const LgLeague league = lgRequireLeague(ctx, params);
  if (!lgIsMember(ctx, league.id, me)) raise("not_member");
  const std::string period = lgPeriod(params);
  const LgWeekView v = lgWeekView(ctx, {league.id});
  std::vector<LgRanked> field;
  for (const auto& p : v.people.list)
    if (p.shown) field.push_back({period == "all" ? p.xp : v.week.of(p.id), &p});
  Json reply = lgBoardReply(ctx, std::move(field), me, 0, 1000);
  reply["scope"] = "privada";
  reply["period"] = period;
  reply["state_code"] = nullptr;
  reply["tier"] = nullptr;
  const LgPerson* mine = v.people.find(me);
  reply["viewer_hidden"] = mine && !mine->shown;
  reply["week_ends_at"] = Backend::isoFromMs(v.weekMs + kLgWeekMs);
  reply["league"] = lgLeagueJson(ctx, league, me, v.people, v.week);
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
  const LgWeekView v = lgWeekView(ctx, {league.id});
  return lgLeagueJson(ctx, league, me, v.people, v.week);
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
  const LgWeekView v = lgWeekView(ctx, {league->id});
  return lgLeagueJson(ctx, *league, me, v.people, v.week);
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
  standing.indexes = {{"week_start"}};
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
    // Her last four weeks' results are written at start-up, from the rows every seed wrote.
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

// The demo student's last four weeks in Prata, as the week's end would have recorded them: her
// XP and her place among the Prata students of that week, from the kept week totals (the rows
// of her answers, exams, focus and older days). Once: a week recorded stays as it was.
void lgSeedHistory(CallContext& ctx) {
  const auto aluna = lgUserByEmail(ctx, "aluna@pexaro.dev");
  if (!aluna || !ctx.select("league_week_results", Json{{"user_id", *aluna}}).empty()) return;
  std::vector<std::string> prata;
  for (const auto& r : ctx.db().query(
           "SELECT user_id FROM league_standing WHERE tier = 1 AND user_id <> ?", {*aluna}))
    if (r[0].is_string()) prata.push_back(r[0].get<std::string>());
  if (prata.empty()) return;
  const long long weekMs = lgWeekStartMs(ctx.nowMs());
  for (int w = 1; w <= 4; ++w) {
    const long long pastMs = weekMs - w * kLgWeekMs;
    const XpTotals xp = weekXpTotals(ctx, pastMs);
    const long long mine = lgXpOf(xp, *aluna);
    long long position = 1;
    for (const auto& id : prata)
      if (lgXpOf(xp, id) > mine) ++position;
    ctx.db().query(
        "INSERT OR REPLACE INTO league_week_results (user_id, week_start, xp, position, "
        "participants, tier) VALUES (?, ?, ?, ?, ?, 1)",
        {*aluna, lgWeekIso(pastMs), mine, position, static_cast<long long>(prata.size()) + 1});
  }
}

// ---- a crowd for the throughput benchmark (test hooks only)

// `p_count` students more (none unless asked, at most 200 000), as a large service holds them:
// Portuguese names, every state, XP from beginners to masters, most of them studying this week
// (their pace and a few answers), some hidden by their own choice and some too young to be ranked;
// the caller follows sixty of each crowd. Written straight to the tables, in the call's one
// transaction.
Json lgDevCrowd(CallContext& ctx, const Json& params) {
  const std::string& me = ctx.requireUser();
  const long long count = boundedInt(params, "p_count", 0, 200'000, 0, "invalid_count");
  static const char* const kFirst[] = {
      "Ana",     "João",   "Maria",    "Pedro",  "Beatriz",   "Lucas",   "Júlia",   "Gabriel",
      "Larissa", "Rafael", "Camila",   "Mateus", "Letícia",   "Gustavo", "Isabela", "Felipe",
      "Mariana", "Thiago", "Fernanda", "Diego",  "Yasmin",    "Bruno",   "Lívia",   "Caio",
      "Sofia",   "Enzo",   "Heloísa",  "Arthur", "Valentina", "Davi",    "Alice",   "Samuel"};
  static const char* const kLast[] = {
      "Silva",    "Santos",  "Oliveira",  "Souza",   "Lima",       "Pereira",
      "Ferreira", "Costa",   "Rodrigues", "Almeida", "Nascimento", "Carvalho",
      "Araújo",   "Ribeiro", "Gomes",     "Martins", "Rocha",      "Barbosa",
      "Melo",     "Cardoso", "Teixeira",  "Moura",   "Cavalcanti", "Dias"};
  static const char* const kStates[][2] = {{"AC", "Acre"},
                                           {"AL", "Alagoas"},
                                           {"AP", "Amapá"},
                                           {"AM", "Amazonas"},
                                           {"BA", "Bahia"},
                                           {"CE", "Ceará"},
                                           {"DF", "Distrito Federal"},
                                           {"ES", "Espírito Santo"},
                                           {"GO", "Goiás"},
                                           {"MA", "Maranhão"},
                                           {"MT", "Mato Grosso"},
                                           {"MS", "Mato Grosso do Sul"},
                                           {"MG", "Minas Gerais"},
                                           {"PA", "Pará"},
                                           {"PB", "Paraíba"},
                                           {"PR", "Paraná"},
                                           {"PE", "Pernambuco"},
                                           {"PI", "Piauí"},
                                           {"RJ", "Rio de Janeiro"},
                                           {"RN", "Rio Grande do Norte"},
                                           {"RS", "Rio Grande do Sul"},
                                           {"RO", "Rondônia"},
                                           {"RR", "Roraima"},
                                           {"SC", "Santa Catarina"},
                                           {"SP", "São Paulo"},
                                           {"SE", "Sergipe"},
                                           {"TO", "Tocantins"}};
  const long long now = ctx.nowMs();
  const long long weekMs = lgWeekStartMs(now);
  const BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(now));
  const std::string iso = ctx.nowIso();
  unsigned long long seed = 0x9E3779B97F4A7C15ULL;
  auto next = [&seed]() {  // splitmix64: the same crowd on every run
    unsigned long long z = (seed += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  };
  std::vector<std::string> followed;
  for (long long i = 0; i < count; ++i) {
    const std::string id = crypto::uuid4();
    const char* first = kFirst[next() % 32];
    const char* last = kLast[next() % 24];
    const auto& state = kStates[next() % 27];
    // Most students near the start, a long tail up to the masters.
    const double u = static_cast<double>(next() % 1'000'000) / 1'000'000.0;
    const long long xp = static_cast<long long>(80'000.0 * u * u * u * u);
    const long long level = static_cast<long long>(std::sqrt(static_cast<double>(xp)) / 5) + 1;
    const long long roll = static_cast<long long>(next() % 100);
    // 3 in 100 are 14 or 15 without a guardian yet; the others 16 to 19.
    const long long age = roll < 3 ? 14 + roll % 2 : 16 + static_cast<long long>(next() % 4);
    const long long month = 1 + static_cast<long long>(next() % 12);
    const bool shown = next() % 50 != 0;
    std::string username = first;
    username += ".";
    username += last;
    for (auto& c : username)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    username += "." + std::to_string(i);
    ctx.db().query(
        "INSERT INTO user_profiles (user_id, name, username, avatar_config, state, state_code, "
        "main_goals, birth_month, birth_year, level, xp, current_streak, longest_streak, "
        "total_questions_answered, correct_answers, onboarding_completed, user_permissions, "
        "show_in_rankings, name_style, name_speed, created_at, updated_at) VALUES (?, ?, ?, '{}', "
        "?, ?, '[]', ?, ?, ?, ?, ?, ?, 0, 0, 1, '[\"user\"]', ?, 'none', 'normal', ?, ?)",
        {id, std::string(first) + " " + last, username, state[1], state[0], month,
         static_cast<long long>(today.year) - age, level, xp, static_cast<long long>(next() % 40),
         static_cast<long long>(40 + next() % 60), shown ? 1 : 0, iso, iso});
    if (next() % 10 < 7)
      ctx.db().query("INSERT INTO league_pace (user_id, weekly_xp) VALUES (?, ?)",
                     {id, static_cast<long long>(40 + next() % 860)});
    if (next() % 3 == 0)
      for (long long a = 1 + static_cast<long long>(next() % 3); a > 0; --a)
        ctx.db().query(
            "INSERT INTO question_answers (user_id, question_id, alternative_id, is_correct, "
            "time_spent, xp_earned, answered_ms, created_at) VALUES (?, ?, 'a', 1, 90, ?, ?, ?)",
            {id, "crowd-" + std::to_string(next() % 500), static_cast<long long>(10 + next() % 21),
             weekMs + static_cast<long long>(
                          next() % static_cast<unsigned long long>(std::max(1LL, now - weekMs))),
             iso});
    if (static_cast<long long>(followed.size()) < 60 && i % std::max(1LL, count / 60) == 0)
      followed.push_back(id);
  }
  for (const auto& id : followed)
    ctx.db().query(
        "INSERT OR IGNORE INTO user_follows (follower_id, following_id, created_at) VALUES (?, ?, "
        "?)",
        {me, id, iso});
  return Json{{"added", count}, {"followed", static_cast<long long>(followed.size())}};
}

// The anchor of that benchmark: the national all-time board's page and the caller's place read
// straight from the profiles by SQL, with no rule, week or tier applied.
Json lgDevPlainBoard(CallContext& ctx, const Json&) {
  const std::string& me = ctx.requireUser();
  Json entries = Json::array();
  for (const auto& r : ctx.db().query(
           "SELECT user_id, name, username, xp FROM user_profiles ORDER BY xp DESC LIMIT 30"))
    entries.push_back(Json{{"user_id", r[0]}, {"name", r[1]}, {"username", r[2]}, {"xp", r[3]}});
  auto place = ctx.db().query(
      "SELECT COUNT(*) + 1 FROM user_profiles WHERE xp > (SELECT xp FROM user_profiles WHERE "
      "user_id = ?)",
      {me});
  return Json{{"entries", entries}, {"position", place.empty() ? Json() : place[0][0]}};
}

}  // namespace

void registerLeagueHistory(Registry& registry) {
  registry.addStartup(lgSeedHistory);
}

// ---- the kept students, for the boards of other measures

BoardStudents::BoardStudents(CallContext& ctx) : people_(&lgEveryone(ctx)) {}

std::uint64_t BoardStudents::shownVersion() const {
  return static_cast<const LgPeople*>(people_)->shownVersion;
}

std::optional<BoardStudent> BoardStudents::find(const std::string& id) const {
  const LgPerson* p = static_cast<const LgPeople*>(people_)->find(id);
  if (!p) return std::nullopt;
  return BoardStudent{p->stateCode, p->shown, p->stateHidden};
}

BoardPlaces allTimeBoardPlaces(CallContext& ctx, const std::string& userId) {
  const LgPeople& people = lgEveryone(ctx);
  const LgPerson* mine = people.find(userId);
  BoardPlaces out;
  if (!mine || !mine->shown) return out;
  const bool inState = !mine->stateCode.empty() && !mine->stateHidden;
  const std::string& state = mine->stateCode;
  // Counted in one pass, not sorted: those ahead of her in the board's own order.
  const LgRanked me{mine->xp, mine};
  long long national = 0, local = 0;
  for (const auto& p : people.list) {
    if (!p.shown) continue;
    const bool ahead = lgAhead(LgRanked{p.xp, &p}, me);
    ++out.national.of;
    national += ahead;
    if (inState && !p.stateHidden && p.stateCode.size() == state.size() && p.stateCode == state) {
      ++out.state.of;
      local += ahead;
    }
  }
  out.national.position = national + 1;
  if (inState)
    out.state.position = local + 1;
  else
    out.state.of = 0;
  return out;
}

std::vector<FocusRanked> focusBoardField(CallContext& ctx, const FocusWeek& week,
                                         const std::optional<std::string>& state) {
  std::vector<FocusRanked> out;
  for (const auto& p : lgEveryone(ctx).list) {
    if (!p.shown || (state && (p.stateHidden || p.stateCode != *state))) continue;
    if (p.focusEpoch != week.epoch()) {
      p.focusSlot = week.slotOf(p.id);
      p.focusEpoch = week.epoch();
    }
    if (const long long seconds = week.ofSlot(p.focusSlot); seconds > 0)
      out.push_back({&p.id, seconds});
  }
  return out;
}

void registerLeagues(Registry& registry) {
  lgAddTables(registry);
  registry.addReadProcedure("get_league_ranking", lgGetLeagueRanking);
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
  registry.addProcedure("dev_league_crowd", lgDevCrowd);
  registry.addProcedure("dev_league_plain_board", lgDevPlainBoard);
}

}  // namespace devbackend
