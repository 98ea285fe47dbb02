#include "earned_xp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "brasilia_day.h"
#include "db.h"
#include "registry.h"

namespace devbackend {
namespace {

constexpr long long kXpWeekMs = 7 * kDayMs;
// The seeded students' pace is their study of the last year, not since 1970.
constexpr long long kPaceWeeks = 53;

long long xpDayStartMs(long long day) {
  return day * kDayMs - kBrasiliaOffsetMs;
}

// FNV-1a, continued from `h` (the hash of the text before).
unsigned xpPaceHash(std::string_view text, unsigned h = 2166136261u) {
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

struct XpSum {
  CallContext& ctx;
  const std::optional<std::string>& user;
  EarnedXp out;

  void add(const std::string& id, long long day, long long xp) {
    if (xp > 0) out[id][day] = addSaturated(out[id][day], xp);
  }
  // `sql` selects user id, stamp (an instant or a day index) and XP, with "?" for the range and
  // the user filter appended. Rows are read in place.
  void rows(const std::string& sql, long long from, long long to, bool byDay) {
    std::vector<Json> params{from, to};
    std::string q = sql;
    if (user) q += " AND user_id = ?", params.push_back(*user);
    try {
      ctx.db().each(q, params, [&](const Db::Row& r) {
        if (r.isText(0) && r.isInteger(1) && r.isInteger(2))
          add(std::string(r.text(0)), byDay ? r.integer(1) : brasiliaDayIndex(r.integer(1)),
              r.integer(2));
      });
    } catch (const std::exception&) {
      // A feature whose table this database lacks adds nothing.
    }
  }
};

// The days of [from, to) whose start lies in the range: day-stamped rows count whole.
long long xpFirstDay(long long from) {
  const long long d = brasiliaDayIndex(from);
  return xpDayStartMs(d) >= from ? d : d + 1;
}

}  // namespace

long long brasiliaWeekStartMs(long long ms) {
  const long long day = brasiliaDayIndex(ms);
  const long long dow = ((day + 3) % 7 + 7) % 7;  // 0 = Monday (1970-01-01 was a Thursday)
  return xpDayStartMs(day - dow);
}

namespace {

constexpr const char* kXpCredits = "xp_credits";

// Where XP is credited: each source's rows name the user, the XP and the stamp that dates it (an
// instant in ms, an ISO time, a Brasília day index or an ISO date), with an extra condition for
// some. The sums from scratch and the kept week totals are both written from this one list.
struct XpSource {
  enum class Stamp { ms, isoTime, day, isoDate };
  const char* table;
  const char* xp;
  Stamp kind;
  const char* stamp;
  const char* condition = nullptr;  // over the row's columns, each written "R.column"
};
const std::vector<XpSource>& xpSources() {
  using S = XpSource::Stamp;
  static const std::vector<XpSource> sources = {
      {"question_answers", "xp_earned", S::ms, "answered_ms"},
      {"enem_answers", "xp_earned", S::ms, "answered_ms"},
      {"qod_bonus_awards", "xp", S::ms, "awarded_ms"},
      // Mock exams count when they were handed in.
      {"simulation_room_members", "xp_earned", S::isoTime, "finished_at", "R.status = 'submitted'"},
      // Focus time on the day it was studied, and the weekly goal's bonus when it was paid.
      {"timer_focus_xp_credits", "xp", S::day, "day"},
      {"timer_goal_bonus_payments", "xp", S::isoTime, "paid_at"},
      // A claimed mission pays in its own week (it cannot be claimed before it is completed).
      {"profile_weekly_missions", "xp_reward", S::isoTime, "completed_at", "R.is_claimed = 1"},
      // The profile's older history, kept by day.
      {"profile_xp_days", "xp", S::isoDate, "day"},
      // Whatever else pays XP (a cycle block, the daily streak) writes its line here.
      {kXpCredits, "xp", S::ms, "credited_ms"},
  };
  return sources;
}

bool xpByDay(const XpSource& src) {
  return src.kind == XpSource::Stamp::day || src.kind == XpSource::Stamp::isoDate;
}

// The source's columns and condition as SQL over the row `r` ("" for the table's own, "NEW." or
// "OLD." in a trigger).
std::string xpColumn(const std::string& r, const char* column) {
  return r + column;
}
std::string xpCondition(const XpSource& src, const std::string& r) {
  if (!src.condition) return {};
  std::string out = src.condition;
  for (std::size_t at = out.find("R."); at != std::string::npos; at = out.find("R.", at + r.size()))
    out.replace(at, 2, r);
  return out;
}
// The row's stamp as an instant (ms) or a day index, by its kind.
std::string xpStamp(const XpSource& src, const std::string& r) {
  const std::string col = xpColumn(r, src.stamp);
  switch (src.kind) {
    case XpSource::Stamp::isoTime:
      return "CAST(ROUND((julianday(" + col + ") - 2440587.5) * 86400000) AS INTEGER)";
    case XpSource::Stamp::isoDate:
      return "CAST(julianday(" + col + ") - 2440587.5 AS INTEGER)";
    default:
      return col;
  }
}
// The row's Brasília day index (floor division, as brasiliaDayIndex).
std::string xpDayOf(const XpSource& src, const std::string& r) {
  const std::string stamp = xpStamp(src, r);
  if (xpByDay(src)) return stamp;
  const std::string local = "(" + stamp + " + (" + std::to_string(kBrasiliaOffsetMs) + "))";
  return "(CASE WHEN " + local + " >= 0 THEN " + local + " / " + std::to_string(kDayMs) +
         " ELSE (" + local + " - " + std::to_string(kDayMs - 1) + ") / " + std::to_string(kDayMs) +
         " END)";
}
// The day index of the Monday of the row's league week.
std::string xpWeekOf(const XpSource& src, const std::string& r) {
  const std::string day = xpDayOf(src, r);
  return "(" + day + " - ((" + day + " + 3) % 7 + 7) % 7)";
}
// What the row credits: its XP when it counts, else 0.
std::string xpCredit(const XpSource& src, const std::string& r) {
  const std::string xp = xpColumn(r, src.xp);
  std::string when = "typeof(" + xpColumn(r, "user_id") + ") = 'text' AND typeof(" + xp +
                     ") = 'integer' AND " + xp + " > 0 AND typeof(" + xpStamp(src, r) +
                     ") = 'integer'";
  if (src.condition) when += " AND " + xpCondition(src, r);
  return "(CASE WHEN " + when + " THEN " + xp + " ELSE 0 END)";
}
// The rows of a range, summed from scratch: user id, stamp and XP, "?" for the range's ends.
std::string xpRangeSql(const XpSource& src) {
  std::string sql = std::string("SELECT user_id, ") + xpStamp(src, "") + " AS stamp_at, " + src.xp +
                    " FROM " + src.table + " WHERE " + src.xp + " > 0 AND ";
  if (src.condition) sql += xpCondition(src, "") + " AND ";
  return sql + "stamp_at >= ? AND stamp_at < ?";
}

// ---- the kept week totals

constexpr const char* kXpWeeks = "earned_xp_weeks";
constexpr const char* kXpMaxSql = "9223372036854775807";

// The row's credit added to its user's week, held at the top of the range.
std::string xpAddSql(const XpSource& src, const std::string& r) {
  const std::string credit = xpCredit(src, r);
  return std::string("INSERT INTO ") + kXpWeeks + " (user_id, week_day, xp) SELECT " +
         xpColumn(r, "user_id") + ", " + xpWeekOf(src, r) + ", " + credit + " WHERE " + credit +
         " > 0 ON CONFLICT (user_id, week_day) DO UPDATE SET xp = MIN(xp + excluded.xp, " +
         kXpMaxSql + ")";
}
// The row's credit taken back; a week left at nothing goes.
std::string xpSubtractSql(const XpSource& src, const std::string& r) {
  const std::string credit = xpCredit(src, r);
  const std::string where =
      " WHERE user_id = " + xpColumn(r, "user_id") + " AND week_day = " + xpWeekOf(src, r);
  return std::string("UPDATE ") + kXpWeeks + " SET xp = xp - " + credit + where + " AND " + credit +
         " > 0; DELETE FROM " + kXpWeeks + where + " AND xp <= 0";
}

bool xpTableExists(Db& db, const char* table) {
  return !db.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {table})
              .empty();
}

// The triggers that keep the totals with every write of a crediting row, whoever writes it (a
// procedure, the REST path, plain SQL), in that write's own transaction; then the totals are
// added up anew from the rows, so that a database written before the triggers agrees too.
void xpInstallKeptWeeks(CallContext& ctx) {
  Db& db = ctx.db();
  for (const XpSource& src : xpSources()) {
    const std::string t = src.table;
    for (const char* verb : {"insert", "update", "delete"})
      db.exec("DROP TRIGGER IF EXISTS " + std::string(kXpWeeks) + "_" + t + "_" + verb);
    if (!xpTableExists(db, src.table)) continue;
    const std::string name = std::string(kXpWeeks) + "_" + t + "_";
    db.exec("CREATE TRIGGER " + name + "insert AFTER INSERT ON " + t + " BEGIN " +
            xpAddSql(src, "NEW.") + "; END");
    db.exec("CREATE TRIGGER " + name + "delete AFTER DELETE ON " + t + " BEGIN " +
            xpSubtractSql(src, "OLD.") + "; END");
    db.exec("CREATE TRIGGER " + name + "update AFTER UPDATE ON " + t + " BEGIN " +
            xpSubtractSql(src, "OLD.") + "; " + xpAddSql(src, "NEW.") + "; END");
  }
  rebuildKeptWeekXp(ctx);
}

}  // namespace

// The kept totals of every student in memory: the league week under way, with the seeded
// students' pace, refreshed by the rows written since (Db::takeChanged).
struct WeekXpKept {
  bool loaded = false;
  long long weekDay = 0;
  struct Slot {
    long long written = 0;
    double paceWeekly = 0;  // the week's pace at its end
    bool paced = false;
  };
  // Users by slot: a slot keeps its place while its user has XP or a pace this week, so a
  // board can keep a student's slot between calls. `epoch` moves on whenever a slot is given or
  // taken back.
  std::vector<Slot> slots;
  std::vector<std::size_t> freeSlots;
  std::unordered_map<std::string, std::size_t> slotOf;
  std::uint64_t epoch = 1;
  std::unordered_map<long long, std::string> userOfXpRow, userOfPaceRow;

  Slot& slotFor(const std::string& id) {
    if (auto it = slotOf.find(id); it != slotOf.end()) return slots[it->second];
    ++epoch;
    std::size_t at = slots.size();
    if (!freeSlots.empty()) {
      at = freeSlots.back();
      freeSlots.pop_back();
    } else {
      slots.emplace_back();
    }
    slots[at] = {};
    slotOf[id] = at;
    return slots[at];
  }
  // A user left with nothing this week is not kept (a deleted account leaves no trace here).
  void releaseIfEmpty(const std::string& id) {
    auto it = slotOf.find(id);
    if (it == slotOf.end()) return;
    const Slot& slot = slots[it->second];
    if (slot.written != 0 || slot.paced) return;
    ++epoch;
    freeSlots.push_back(it->second);
    slotOf.erase(it);
  }
  void clear() {
    ++epoch;
    slots.clear();
    freeSlots.clear();
    slotOf.clear();
    userOfXpRow.clear();
    userOfPaceRow.clear();
  }
};

namespace {

// Rows by rowid, a few hundred to a statement.
void xpEachRowid(Db& db, const std::string& select, const std::vector<long long>& rowids,
                 const std::function<void(const Db::Row&)>& onRow) {
  for (std::size_t from = 0; from < rowids.size(); from += 500) {
    const std::size_t n = std::min<std::size_t>(500, rowids.size() - from);
    std::vector<Json> params(rowids.begin() + from, rowids.begin() + from + n);
    std::string marks;
    for (std::size_t k = 0; k < n; ++k) marks += k ? ", ?" : "?";
    db.each(select + " WHERE rowid IN (" + marks + ")", params, onRow);
  }
}

// A seeded student's pace over one whole week (its ISO Monday): her weekly XP, a little more or
// less from week to week.
double xpPaceOfWeek(unsigned idHash, long long weeklyXp, const std::string& weekIso) {
  return static_cast<double>(weeklyXp) *
         (0.75 + static_cast<double>(xpPaceHash(weekIso, idHash) % 50) / 100.0);
}
// The part of that pace earned when `fraction` of the week has passed: spread evenly.
long long xpPaceUpTo(double weekly, double fraction) {
  return static_cast<long long>(std::floor(weekly * std::clamp(fraction, 0.0, 1.0)));
}
double xpWeekFraction(long long weekMs, long long t) {
  return static_cast<double>(t - weekMs) / kXpWeekMs;
}

void sumEarnedXp(XpSum& sum, long long fromMs, long long toMs) {
  CallContext& ctx = sum.ctx;
  const std::optional<std::string>& user = sum.user;
  const long long now = ctx.nowMs();
  const long long to = std::min(toMs, now + 1);
  if (to <= fromMs) return;
  const long long fromDay = xpFirstDay(fromMs), toDay = xpFirstDay(to);  // [fromDay, toDay)
  for (const XpSource& src : xpSources()) {
    if (xpByDay(src))
      sum.rows(xpRangeSql(src), fromDay, toDay, true);
    else
      sum.rows(xpRangeSql(src), fromMs, to, false);
  }

  // Seeded students study at their own pace, spread evenly over the week as it passes.
  try {
    std::vector<Json> params;
    std::string q = "SELECT user_id, weekly_xp FROM league_pace";
    if (user) q += " WHERE user_id = ?", params.push_back(*user);
    const long long firstWeek =
        std::max(brasiliaWeekStartMs(fromMs), brasiliaWeekStartMs(now) - kPaceWeeks * kXpWeekMs);
    std::vector<std::string> weeks;
    for (long long w = firstWeek; w < to; w += kXpWeekMs)
      weeks.push_back(brasiliaDateIso(brasiliaDayIndex(w)));
    ctx.db().each(q, params, [&](const Db::Row& r) {
      if (!r.isText(0) || !r.isInteger(1)) return;
      const std::string id(r.text(0));
      const unsigned idHash = xpPaceHash(id);
      long long w = firstWeek;
      for (const auto& week : weeks) {
        const double weekly = xpPaceOfWeek(idHash, r.integer(1), week);
        for (long long d = 0; d < 7; ++d) {
          const long long start = std::max(w + d * kDayMs, fromMs);
          const long long end = std::min(w + (d + 1) * kDayMs, to);
          if (end > start)
            sum.add(id, brasiliaDayIndex(w) + d,
                    xpPaceUpTo(weekly, xpWeekFraction(w, end)) -
                        xpPaceUpTo(weekly, xpWeekFraction(w, start)));
        }
        w += kXpWeekMs;
      }
    });
  } catch (const std::exception&) {
  }
}

// The kept totals as they stand, for the week under way.
void xpRefreshKeptWeek(CallContext& ctx, WeekXpKept& kw, long long weekDay) {
  Db& db = ctx.db();
  const Db::Changed xpRows = db.takeChanged(kXpWeeks);
  const Db::Changed paceRows = db.takeChanged("league_pace");
  const std::string weekIso = brasiliaDateIso(weekDay);
  auto putXp = [&](const Db::Row& r) {
    if (!r.isText(1) || !r.isInteger(2) || r.integer(2) != weekDay || !r.isInteger(3)) return;
    std::string id(r.text(1));
    kw.slotFor(id).written = r.integer(3);
    kw.userOfXpRow[r.integer(0)] = std::move(id);
  };
  auto putPace = [&](const Db::Row& r) {
    if (!r.isText(1) || !r.isInteger(2)) return;
    std::string id(r.text(1));
    auto& slot = kw.slotFor(id);
    slot.paced = true;
    slot.paceWeekly = xpPaceOfWeek(xpPaceHash(id), r.integer(2), weekIso);
    kw.userOfPaceRow[r.integer(0)] = std::move(id);
  };
  const std::string xpSelect = std::string("SELECT rowid, user_id, week_day, xp FROM ") + kXpWeeks;
  const std::string paceSelect = "SELECT rowid, user_id, weekly_xp FROM league_pace";
  if (!kw.loaded || kw.weekDay != weekDay || xpRows.all || paceRows.all) {
    kw.clear();
    kw.loaded = true;
    kw.weekDay = weekDay;
    db.each(xpSelect + " WHERE week_day = ?", {weekDay}, putXp);
    try {
      db.each(paceSelect, {}, putPace);
    } catch (const std::exception&) {
      // Without the leagues' table no one keeps a pace.
    }
    return;
  }
  std::vector<std::string> touched;
  for (long long rowid : xpRows.rowids)
    if (auto it = kw.userOfXpRow.find(rowid); it != kw.userOfXpRow.end()) {
      kw.slotFor(it->second).written = 0;
      touched.push_back(std::move(it->second));
      kw.userOfXpRow.erase(it);
    }
  for (long long rowid : paceRows.rowids)
    if (auto it = kw.userOfPaceRow.find(rowid); it != kw.userOfPaceRow.end()) {
      kw.slotFor(it->second).paced = false;
      touched.push_back(std::move(it->second));
      kw.userOfPaceRow.erase(it);
    }
  xpEachRowid(db, xpSelect, xpRows.rowids, putXp);
  if (!paceRows.rowids.empty()) xpEachRowid(db, paceSelect, paceRows.rowids, putPace);
  for (const auto& id : touched) kw.releaseIfEmpty(id);
}

}  // namespace

void rebuildKeptWeekXp(CallContext& ctx) {
  Db& db = ctx.db();
  db.query(std::string("DELETE FROM ") + kXpWeeks + " WHERE 1");  // a WHERE: rows reported
  for (const XpSource& src : xpSources()) {
    if (!xpTableExists(db, src.table)) continue;
    const std::string credit = xpCredit(src, "src.");
    db.query(std::string("INSERT INTO ") + kXpWeeks +
             " (user_id, week_day, xp) SELECT src.user_id, " + xpWeekOf(src, "src.") + ", " +
             credit + " FROM " + src.table + " AS src WHERE " + credit +
             " > 0 ON CONFLICT (user_id, week_day) DO UPDATE SET xp = MIN(xp + " + "excluded.xp, " +
             kXpMaxSql + ")");
  }
}

EarnedXp earnedXpByDay(CallContext& ctx, long long fromMs, long long toMs,
                       const std::optional<std::string>& user) {
  XpSum sum{ctx, user, {}};
  sumEarnedXp(sum, fromMs, toMs);
  return std::move(sum.out);
}

WeekXp currentWeekXp(CallContext& ctx) {
  WeekXpKept& kw = ctx.db().kept<WeekXpKept>("earned_xp_kept_week");
  const long long now = ctx.nowMs();
  const long long weekMs = brasiliaWeekStartMs(now);
  xpRefreshKeptWeek(ctx, kw, brasiliaDayIndex(weekMs));
  WeekXp out;
  out.fraction_ = xpWeekFraction(weekMs, std::min(weekMs + kXpWeekMs, now + 1));
  out.kept_ = &kw;
  return out;
}

long long WeekXp::slotOf(const std::string& user) const {
  if (!kept_) return -1;
  auto it = kept_->slotOf.find(user);
  return it == kept_->slotOf.end() ? -1 : static_cast<long long>(it->second);
}

std::uint64_t WeekXp::epoch() const {
  return kept_ ? kept_->epoch : 0;
}

long long WeekXp::ofSlot(long long slot) const {
  if (!kept_ || slot < 0 || slot >= static_cast<long long>(kept_->slots.size())) return 0;
  const auto& e = kept_->slots[static_cast<std::size_t>(slot)];
  long long xp = std::max(0LL, e.written);
  if (e.paced) {
    const long long pace = xpPaceUpTo(e.paceWeekly, fraction_);
    if (pace > 0) xp = addSaturated(xp, pace);
  }
  return xp;
}

long long WeekXp::of(const std::string& user) const {
  return ofSlot(slotOf(user));
}

XpTotals weekXpTotals(CallContext& ctx, long long weekMs) {
  XpTotals out;
  const long long day = brasiliaDayIndex(weekMs);
  ctx.db().each(std::string("SELECT user_id, xp FROM ") + kXpWeeks + " WHERE week_day = ?", {day},
                [&](const Db::Row& r) {
                  if (r.isText(0) && r.isInteger(1) && r.integer(1) > 0)
                    out[std::string(r.text(0))] = r.integer(1);
                });
  // The pace of a week of the last year, up to its end or to now.
  const long long now = ctx.nowMs();
  if (weekMs < brasiliaWeekStartMs(now) - kPaceWeeks * kXpWeekMs) return out;
  const double fraction = xpWeekFraction(weekMs, std::min(weekMs + kXpWeekMs, now + 1));
  const std::string weekIso = brasiliaDateIso(day);
  try {
    ctx.db().each("SELECT user_id, weekly_xp FROM league_pace", {}, [&](const Db::Row& r) {
      if (!r.isText(0) || !r.isInteger(1)) return;
      const std::string id(r.text(0));
      const long long pace =
          xpPaceUpTo(xpPaceOfWeek(xpPaceHash(id), r.integer(1), weekIso), fraction);
      if (pace > 0) out[id] = addSaturated(out[id], pace);
    });
  } catch (const std::exception&) {
  }
  return out;
}

namespace {

long long xpLevelOf(long long xp) {
  if (xp <= 0) return 1;
  long long l = 1;
  while (25 * l * l <= xp) ++l;  // level L begins at 25 (L - 1)^2
  return l;
}

}  // namespace

// The total and level follow the ledger line in the same transaction.
void moveXpTotal(CallContext& ctx, const std::string& user, long long delta) {
  Json rows = ctx.select("user_profiles", Json{{"user_id", user}});
  if (rows.empty() || delta == 0) return;
  const long long total = std::max(0LL, addSaturated(rows[0].value("xp", 0LL), delta));
  ctx.update("user_profiles", Json{{"user_id", user}},
             Json{{"xp", total}, {"level", xpLevelOf(total)}, {"updated_at", ctx.nowIso()}});
}

long long creditXp(CallContext& ctx, const std::string& user, long long xp,
                   const std::string& source, const std::string& ref) {
  if (xp <= 0) return 0;
  Json key{{"user_id", user}, {"source", source}, {"ref", ref}};
  if (!ctx.select(kXpCredits, key).empty()) return 0;
  Json row = key;
  row["xp"] = xp;
  row["credited_ms"] = ctx.nowMs();
  ctx.insert(kXpCredits, row);
  moveXpTotal(ctx, user, xp);
  return xp;
}

long long withdrawXp(CallContext& ctx, const std::string& user, const std::string& source,
                     const std::string& ref) {
  Json key{{"user_id", user}, {"source", source}, {"ref", ref}};
  Json rows = ctx.select(kXpCredits, key);
  if (rows.empty()) return 0;
  const long long xp = rows[0].value("xp", 0LL);
  ctx.remove(kXpCredits, key);
  moveXpTotal(ctx, user, -xp);
  return xp;
}

void registerEarnedXp(Registry& registry) {
  Table credits;
  credits.name = kXpCredits;
  credits.columns = {Column{"user_id", ColumnType::uuid, false, Column::Default::none, {}},
                     Column{"source", ColumnType::text, false, Column::Default::none, {}},
                     Column{"ref", ColumnType::text, false, Column::Default::none, {}},
                     Column{"xp", ColumnType::integer, false, Column::Default::none, {}},
                     Column{"credited_ms", ColumnType::integer, false, Column::Default::none, {}}};
  credits.primaryKey = {"user_id", "source", "ref"};
  credits.read = Access::owner;
  credits.write = Access::nobody;
  credits.realtime = false;
  registry.addTable(credits);

  registry.addTable(keptWeeksTable(kXpWeeks, "xp"));
  registry.addStartup(xpInstallKeptWeeks);
}

}  // namespace devbackend
