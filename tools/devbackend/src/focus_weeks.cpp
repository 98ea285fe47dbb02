#include "focus_weeks.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "brasilia_day.h"
#include "db.h"
#include "registry.h"

namespace devbackend {
namespace {

constexpr const char* kFocusWeeks = "timer_focus_weeks";

// The SQL of one session row `r` ("" for the table's own, "NEW." or "OLD." in a trigger): its
// week and the seconds it counts. A break counts nothing; a stored row past the rules (from
// before they held) counts a whole day at most.
std::string fwWeekSql(const std::string& r) {
  const std::string local =
      "(iso_ms(" + r + "started_at) + (" + std::to_string(kBrasiliaOffsetMs) + "))";
  const std::string day = "(CASE WHEN " + local + " >= 0 THEN " + local + " / " +
                          std::to_string(kDayMs) + " ELSE (" + local + " - " +
                          std::to_string(kDayMs - 1) + ") / " + std::to_string(kDayMs) + " END)";
  return "(" + day + " - ((" + day + " % 7 + 7 + 4) % 7))";
}
std::string fwSecondsSql(const std::string& r) {
  return "(CASE WHEN typeof(" + r + "user_id) = 'text' AND typeof(" + r +
         "duration_seconds) = 'integer' AND " + r + "duration_seconds > 0 AND (typeof(" + r +
         "activity_type) != 'text' OR " + r + "activity_type NOT IN ('pausa', 'descanso')) AND " +
         "iso_ms(" + r + "started_at) IS NOT NULL THEN MIN(" + r + "duration_seconds, " +
         std::to_string(16 * 3600) + ") ELSE 0 END)";
}

std::string fwAddSql(const std::string& r) {
  const std::string seconds = fwSecondsSql(r);
  return std::string("INSERT INTO ") + kFocusWeeks + " (user_id, week_day, seconds) SELECT " + r +
         "user_id, " + fwWeekSql(r) + ", " + seconds + " WHERE " + seconds +
         " > 0 ON CONFLICT (user_id, week_day) DO UPDATE SET seconds = seconds + excluded.seconds";
}
std::string fwSubtractSql(const std::string& r) {
  const std::string seconds = fwSecondsSql(r);
  const std::string where = " WHERE user_id = " + r + "user_id AND week_day = " + fwWeekSql(r);
  return std::string("UPDATE ") + kFocusWeeks + " SET seconds = seconds - " + seconds + where +
         " AND " + seconds + " > 0; DELETE FROM " + kFocusWeeks + where + " AND seconds <= 0";
}

// The triggers keep the totals with every write of a session, whoever writes it, in that write's
// own transaction; then the totals are added up anew, so that a database written before the
// triggers agrees too.
void fwInstall(CallContext& ctx) {
  Db& db = ctx.db();
  const std::string name = std::string(kFocusWeeks) + "_sessions_";
  for (const char* verb : {"insert", "update", "delete"})
    db.exec("DROP TRIGGER IF EXISTS " + name + verb);
  db.exec("CREATE TRIGGER " + name + "insert AFTER INSERT ON timer_sessions BEGIN " +
          fwAddSql("NEW.") + "; END");
  db.exec("CREATE TRIGGER " + name + "delete AFTER DELETE ON timer_sessions BEGIN " +
          fwSubtractSql("OLD.") + "; END");
  db.exec("CREATE TRIGGER " + name + "update AFTER UPDATE ON timer_sessions BEGIN " +
          fwSubtractSql("OLD.") + "; " + fwAddSql("NEW.") + "; END");
  db.query(std::string("DELETE FROM ") + kFocusWeeks + " WHERE 1");  // a WHERE: rows reported
  db.query(std::string("INSERT INTO ") + kFocusWeeks +
           " (user_id, week_day, seconds) SELECT user_id, week, SUM(seconds) FROM (SELECT "
           "user_id, " +
           fwWeekSql("") + " AS week, " + fwSecondsSql("") +
           " AS seconds FROM timer_sessions) WHERE seconds > 0 GROUP BY user_id, week");
}

}  // namespace

// The week under way in memory: each student's kept row by slot, refreshed by the rows written
// since. A slot is given once a week and never taken back within it.
struct FocusWeekKept {
  bool loaded = false;
  long long weekDay = 0;
  std::vector<long long> seconds;  // by slot
  std::vector<std::string> userAt;
  std::unordered_map<std::string, std::size_t> slotOf;
  std::unordered_map<long long, std::size_t> slotOfRow;
  std::uint64_t epoch = 1;
  // Closed weeks read whole (a past week's board), kept until a row of a week other than this
  // one is written.
  std::unordered_map<long long, std::map<std::string, long long>> past;
  std::map<std::string, long long> notClosed;  // a week not closed yet, read on each call

  std::size_t slotFor(const std::string& id) {
    if (auto it = slotOf.find(id); it != slotOf.end()) return it->second;
    ++epoch;
    slotOf.emplace(id, seconds.size());
    userAt.push_back(id);
    seconds.push_back(0);
    return seconds.size() - 1;
  }
};

long long focusWeekOfDay(long long day) {
  return day - ((day % 7 + 7 + 4) % 7);
}

FocusWeek currentFocusWeek(CallContext& ctx) {
  Db& db = ctx.db();
  FocusWeekKept& k = db.kept<FocusWeekKept>("timer_focus_kept_week");
  const long long weekDay = focusWeekOfDay(brasiliaDayIndex(ctx.nowMs()));
  const Db::Changed changed = db.takeChanged(kFocusWeeks);
  const std::string select =
      std::string("SELECT rowid, user_id, week_day, seconds FROM ") + kFocusWeeks;
  auto put = [&](const Db::Row& r) {
    if (!r.isText(1) || !r.isInteger(2) || r.integer(2) != weekDay || !r.isInteger(3)) return;
    const std::size_t slot = k.slotFor(std::string(r.text(1)));
    k.seconds[slot] = std::max(0LL, r.integer(3));
    k.slotOfRow[r.integer(0)] = slot;
  };
  FocusWeek out;
  out.kept_ = &k;
  if (!k.loaded || k.weekDay != weekDay || changed.all) {
    const std::uint64_t epoch = k.epoch + 1;
    k = {};
    k.epoch = epoch;
    k.loaded = true;
    k.weekDay = weekDay;
    db.each(select + " WHERE week_day = ?", {weekDay}, put);
    return out;
  }
  // A row that was of this week and still is changed this week alone; any other (a row new,
  // gone, of another week, or its rowid given to another week's row) may change a closed one.
  std::unordered_set<long long> wasThisWeek;
  for (long long rowid : changed.rowids)
    if (auto it = k.slotOfRow.find(rowid); it != k.slotOfRow.end()) {
      k.seconds[it->second] = 0;
      k.slotOfRow.erase(it);
      wasThisWeek.insert(rowid);
    }
  for (std::size_t from = 0; from < changed.rowids.size(); from += 500) {
    const std::size_t n = std::min<std::size_t>(500, changed.rowids.size() - from);
    std::vector<Json> params(changed.rowids.begin() + static_cast<std::ptrdiff_t>(from),
                             changed.rowids.begin() + static_cast<std::ptrdiff_t>(from + n));
    std::string marks;
    for (std::size_t i = 0; i < n; ++i) marks += i ? ", ?" : "?";
    db.each(select + " WHERE rowid IN (" + marks + ")", params, put);
  }
  if (!k.past.empty())
    for (long long rowid : changed.rowids)
      if (!wasThisWeek.count(rowid) || !k.slotOfRow.count(rowid)) {
        k.past.clear();
        break;
      }
  return out;
}

long long FocusWeek::slotOf(const std::string& user) const {
  if (!kept_) return -1;
  auto it = kept_->slotOf.find(user);
  return it == kept_->slotOf.end() ? -1 : static_cast<long long>(it->second);
}

long long FocusWeek::ofSlot(long long slot) const {
  if (!kept_ || slot < 0 || slot >= static_cast<long long>(kept_->seconds.size())) return 0;
  return kept_->seconds[static_cast<std::size_t>(slot)];
}

std::uint64_t FocusWeek::epoch() const {
  return kept_ ? kept_->epoch : 0;
}

std::map<std::string, long long> FocusWeek::all() const {
  std::map<std::string, long long> out;
  if (kept_)
    for (std::size_t i = 0; i < kept_->seconds.size(); ++i)
      if (kept_->seconds[i] > 0) out[kept_->userAt[i]] = kept_->seconds[i];
  return out;
}

std::map<std::string, long long> focusWeekOf(CallContext& ctx, long long weekDay,
                                             const std::vector<std::string>& users) {
  std::map<std::string, long long> out;
  for (const auto& id : users)
    ctx.db().each(
        std::string("SELECT seconds FROM ") + kFocusWeeks + " WHERE user_id = ? AND week_day = ?",
        {id, weekDay}, [&](const Db::Row& r) {
          if (r.isInteger(0) && r.integer(0) > 0) out[id] = r.integer(0);
        });
  return out;
}

const std::map<std::string, long long>& focusWeekKeptAll(CallContext& ctx, long long weekDay) {
  // The week under way is read first: the rows written since decide whether the closed weeks
  // kept still hold.
  currentFocusWeek(ctx);
  FocusWeekKept& k = ctx.db().kept<FocusWeekKept>("timer_focus_kept_week");
  if (weekDay < k.weekDay)
    if (auto it = k.past.find(weekDay); it != k.past.end()) return it->second;
  // A few closed weeks at most: each is every student's row of it.
  if (weekDay < k.weekDay && k.past.size() >= 3) k.past.clear();
  std::map<std::string, long long>& out = weekDay < k.weekDay ? k.past[weekDay] : k.notClosed;
  out.clear();
  ctx.db().each(std::string("SELECT user_id, seconds FROM ") + kFocusWeeks +
                    " WHERE week_day = ? AND seconds > 0",
                {weekDay}, [&](const Db::Row& r) {
                  if (r.isText(0) && r.isInteger(1)) out[std::string(r.text(0))] = r.integer(1);
                });
  return out;
}

std::map<std::string, std::map<long long, long long>> focusWeeksOf(
    CallContext& ctx, const std::vector<std::string>& users) {
  std::map<std::string, std::map<long long, long long>> out;
  for (const auto& id : users)
    ctx.db().each(
        std::string("SELECT week_day, seconds FROM ") + kFocusWeeks + " WHERE user_id = ?", {id},
        [&](const Db::Row& r) {
          if (r.isInteger(0) && r.isInteger(1) && r.integer(1) > 0)
            out[id][r.integer(0)] = r.integer(1);
        });
  return out;
}

std::map<std::string, long long> focusWeekFromRows(CallContext& ctx, long long weekDay) {
  std::map<std::string, long long> out;
  ctx.db().each("SELECT user_id, SUM(seconds) FROM (SELECT user_id, " + fwWeekSql("") +
                    " AS week, " + fwSecondsSql("") +
                    " AS seconds FROM timer_sessions) WHERE week = ? AND seconds > 0 GROUP BY "
                    "user_id",
                {weekDay}, [&](const Db::Row& r) {
                  if (r.isText(0) && r.isInteger(1) && r.integer(1) > 0)
                    out[std::string(r.text(0))] = r.integer(1);
                });
  return out;
}

void registerFocusWeeks(Registry& registry) {
  registry.addTable(keptWeeksTable(kFocusWeeks, "seconds"));
  registry.addStartup(fwInstall);
}

}  // namespace devbackend
