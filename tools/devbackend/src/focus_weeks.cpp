#include "focus_weeks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

#include "brasilia_day.h"
#include "db.h"
#include "league_board.h"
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
  // The closed weeks' boards, shared by every connection, follow the table by its log.
  db.logChanges(kFocusWeeks);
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

// A closed week's national board, one for every connection: each student with focus that week in
// the board's order and the rows it was read from. It follows the writer's log of the table up to
// `asOf`; each row written since is applied to the week it was or is of, when the week is next
// read by a connection that sees that row.
struct FocusClosedWeek {
  struct Entry {
    std::int32_t seconds;  // a week holds at most 7 days of 16 hours
    std::uint32_t person;  // FocusClosedWeeks::people
  };
  std::vector<Entry> order;
  std::vector<std::pair<long long, std::uint32_t>> rows;  // rowid -> person, by rowid
  std::uint64_t asOf = 0;
  std::uint64_t version = 0;  // a new one for each change of `order`, across every week
  std::atomic<std::uint64_t> used{0};
};

// Places of closed weeks kept at most (a dozen weeks of 100 000 students, about 3 MB each): the
// week read longest ago goes first. A bound on places, not weeks: a student's history of quiet
// weeks read in turn does not push out the crowded ones.
constexpr std::size_t kMostClosedPlaces = 1'200'000;

constexpr std::int32_t weekSeconds(long long seconds) {
  return static_cast<std::int32_t>(std::clamp<long long>(seconds, 0, 7LL * 16 * 3600));
}

// The closed weeks' boards shared by the writer and its reading connections, under `lock`. One
// connection reads a week whole; the others asking for it meanwhile wait for it.
struct FocusClosedWeeks {
  std::shared_mutex lock;
  std::condition_variable_any built;
  std::map<long long, std::unique_ptr<FocusClosedWeek>> weeks;
  std::set<long long> building;
  std::uint64_t versions = 0;
  std::atomic<std::uint64_t> uses{0};
  // The students the weeks name, each once.
  std::vector<std::string> people;
  std::unordered_map<std::string, std::uint32_t> personOf;

  std::uint32_t person(const std::string& id) {
    auto [it, fresh] = personOf.try_emplace(id, static_cast<std::uint32_t>(people.size()));
    if (fresh) people.push_back(id);
    return it->second;
  }
  // The board's order: most seconds first, ties by user id.
  bool ahead(const FocusClosedWeek::Entry& a, const FocusClosedWeek::Entry& b) const {
    return a.seconds != b.seconds ? a.seconds > b.seconds : people[a.person] < people[b.person];
  }
  static void dropEntry(FocusClosedWeek& w, std::uint32_t who) {
    auto old = std::find_if(w.order.begin(), w.order.end(),
                            [&](const FocusClosedWeek::Entry& e) { return e.person == who; });
    if (old != w.order.end()) w.order.erase(old);
  }
  // A row of the week as a connection sees it now: her entry moves to where its seconds put her.
  void apply(FocusClosedWeek& w, long long rowid, const std::string& id, long long seconds) {
    const std::uint32_t who = person(id);
    dropEntry(w, who);
    if (seconds > 0) {
      const FocusClosedWeek::Entry entry{weekSeconds(seconds), who};
      w.order.insert(std::lower_bound(w.order.begin(), w.order.end(), entry,
                                      [&](const auto& a, const auto& b) { return ahead(a, b); }),
                     entry);
    }
    auto at = std::lower_bound(w.rows.begin(), w.rows.end(), std::pair(rowid, 0u),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    if (at == w.rows.end() || at->first != rowid) {
      w.rows.insert(at, {rowid, who});
    } else if (at->second != who) {
      // The rowid of a row gone, given to another student's row.
      dropEntry(w, at->second);
      at->second = who;
    }
  }
  // A row the week held that is gone or now of another week: her entry leaves with it.
  static bool leave(FocusClosedWeek& w, long long rowid) {
    auto at = std::lower_bound(w.rows.begin(), w.rows.end(), std::pair(rowid, 0u),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    if (at == w.rows.end() || at->first != rowid) return false;
    dropEntry(w, at->second);
    w.rows.erase(at);
    return true;
  }
};

// Who stands before each place of a shared week, as this connection sees who is shown: counted
// again when the week or anyone's place on the boards changed.
struct FocusClosedCounts {
  struct Counted {
    std::uint64_t version = 0, shownFor = 0;
    std::vector<std::uint32_t> shownBefore;  // one more than the week's order: the last counts all
  };
  std::map<long long, Counted> weeks;
  // Whether each of the store's people is shown, as of `shownFor`: looked up once a person, not
  // once a place of every week.
  std::vector<std::uint8_t> shown;
  std::uint64_t shownFor = 0;
};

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
    if (!r.isText(1) || !r.isInteger(2) || !r.isInteger(3) || r.integer(2) != weekDay) return;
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
  // A changed row of this week is read again; one now of another week (or gone) counts nothing.
  for (long long rowid : changed.rowids)
    if (auto it = k.slotOfRow.find(rowid); it != k.slotOfRow.end()) {
      k.seconds[it->second] = 0;
      k.slotOfRow.erase(it);
    }
  for (std::size_t from = 0; from < changed.rowids.size(); from += 500) {
    const std::size_t n = std::min<std::size_t>(500, changed.rowids.size() - from);
    std::vector<Json> params(changed.rowids.begin() + static_cast<std::ptrdiff_t>(from),
                             changed.rowids.begin() + static_cast<std::ptrdiff_t>(from + n));
    std::string marks;
    for (std::size_t i = 0; i < n; ++i) marks += i ? ", ?" : "?";
    db.each(select + " WHERE rowid IN (" + marks + ")", params, put);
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

namespace {

// Her place counted from the week's rows on this call.
FocusWeekPlace placeFromRows(CallContext& ctx, const std::function<bool(const std::string&)>& shown,
                             const std::string& userId, long long weekDay, long long seconds) {
  FocusWeekPlace out{seconds, 1, 0};
  ctx.db().each(std::string("SELECT user_id, seconds FROM ") + kFocusWeeks +
                    " WHERE week_day = ? AND seconds > 0",
                {weekDay}, [&](const Db::Row& r) {
                  if (!r.isText(0) || !r.isInteger(1)) return;
                  const std::string id(r.text(0));
                  if (!shown(id)) return;
                  ++out.participants;
                  if (r.integer(1) > seconds || (r.integer(1) == seconds && id < userId))
                    ++out.position;
                });
  return out;
}

// The rows of a week read whole, by this connection, outside the shared lock.
struct FocusWeekRead {
  long long rowid;
  std::string user;
  std::int32_t seconds;
};
std::vector<FocusWeekRead> readClosedWeek(CallContext& ctx, long long weekDay) {
  std::vector<FocusWeekRead> rows;
  // The week's index gives its rows by seconds and then user id, both rising: reversed and each
  // tie's run turned back, that is the board's order, with no sort.
  ctx.db().each(std::string("SELECT rowid, user_id, seconds FROM ") + kFocusWeeks + " INDEXED BY " +
                    kFocusWeeks +
                    "_week_day_seconds_user_id_idx"
                    " WHERE week_day = ? AND seconds > 0 ORDER BY seconds, user_id",
                {weekDay}, [&](const Db::Row& r) {
                  if (!r.isText(1) || !r.isInteger(2)) return;
                  rows.push_back({r.integer(0), std::string(r.text(1)), weekSeconds(r.integer(2))});
                });
  return rows;
}

// Puts a week read whole in the shared store (under its lock, held exclusively).
void keepClosedWeek(FocusClosedWeeks& store, long long weekDay, std::vector<FocusWeekRead> rows,
                    std::uint64_t asOf) {
  auto w = std::make_unique<FocusClosedWeek>();
  w->order.reserve(rows.size());
  w->rows.reserve(rows.size());
  for (const auto& r : rows) {
    const std::uint32_t who = store.person(r.user);
    w->order.push_back({r.seconds, who});
    w->rows.emplace_back(r.rowid, who);
  }
  std::sort(w->rows.begin(), w->rows.end());
  std::reverse(w->order.begin(), w->order.end());
  for (auto run = w->order.begin(); run != w->order.end();) {
    auto end =
        std::find_if(run, w->order.end(), [&](const auto& e) { return e.seconds != run->seconds; });
    std::reverse(run, end);
    run = end;
  }
  // Ids stored apart from the index's text order (none the app writes) still meet the rule.
  auto ahead = [&](const auto& a, const auto& b) { return store.ahead(a, b); };
  if (!std::is_sorted(w->order.begin(), w->order.end(), ahead))
    std::sort(w->order.begin(), w->order.end(), ahead);
  w->asOf = asOf;
  w->version = ++store.versions;
  w->used = ++store.uses;
  auto& kept = store.weeks[weekDay];
  kept = std::move(w);
  std::size_t places = 0;
  for (const auto& [day, other] : store.weeks) places += other->order.size();
  while (places > kMostClosedPlaces && store.weeks.size() > 1) {
    auto oldest = store.weeks.end();
    for (auto c = store.weeks.begin(); c != store.weeks.end(); ++c)
      if (c->first != weekDay &&
          (oldest == store.weeks.end() || c->second->used < oldest->second->used))
        oldest = c;
    places -= oldest->second->order.size();
    store.weeks.erase(oldest);
  }
}

// Brings every kept week up to the commits this connection sees (the lock held exclusively):
// each row written since is read again here and applied to the week it left and the one it is
// of. Rows too many to follow drop the weeks, which are read whole when next asked.
void followClosedWeeks(CallContext& ctx, FocusClosedWeeks& store, std::uint64_t seen) {
  std::uint64_t from = seen;
  for (const auto& [day, w] : store.weeks) from = std::min(from, w->asOf);
  if (from >= seen) return;
  const Db::Changed changed = ctx.db().loggedSince(kFocusWeeks, from, seen);
  if (changed.all) {
    store.weeks.clear();
    return;
  }
  struct Now {
    long long week;
    std::string user;
    long long seconds;
  };
  std::unordered_map<long long, Now> now;
  for (std::size_t at = 0; at < changed.rowids.size(); at += 500) {
    const std::size_t n = std::min<std::size_t>(500, changed.rowids.size() - at);
    std::vector<Json> params(changed.rowids.begin() + static_cast<std::ptrdiff_t>(at),
                             changed.rowids.begin() + static_cast<std::ptrdiff_t>(at + n));
    std::string marks;
    for (std::size_t i = 0; i < n; ++i) marks += i ? ", ?" : "?";
    ctx.db().each(std::string("SELECT rowid, user_id, week_day, seconds FROM ") + kFocusWeeks +
                      " WHERE rowid IN (" + marks + ")",
                  params, [&](const Db::Row& r) {
                    if (r.isText(1) && r.isInteger(2) && r.isInteger(3))
                      now[r.integer(0)] = {r.integer(2), std::string(r.text(1)), r.integer(3)};
                  });
  }
  for (auto& [day, w] : store.weeks) {
    if (w->asOf >= seen) continue;
    bool moved = false;
    // First the rows that left the week, then those of it: a student's row that gave way to
    // another of the same week leaves her the new one.
    for (long long rowid : changed.rowids) {
      const auto it = now.find(rowid);
      if (it == now.end() || it->second.week != day) moved |= FocusClosedWeeks::leave(*w, rowid);
    }
    for (long long rowid : changed.rowids)
      if (const auto it = now.find(rowid); it != now.end() && it->second.week == day) {
        store.apply(*w, rowid, it->second.user, it->second.seconds);
        moved = true;
      }
    if (moved) w->version = ++store.versions;
    w->asOf = seen;
  }
}

}  // namespace

FocusWeekPlace focusWeekPlace(CallContext& ctx, const BoardStudents& students,
                              const std::string& userId, long long weekDay) {
  FocusWeekPlace out;
  auto shown = [&](const std::string& id) {
    const auto s = students.find(id);
    return s && s->shown;
  };
  // Her own row first: a week she has no focus in is not read whole.
  const auto mine = focusWeekOf(ctx, weekDay, {userId});
  if (mine.empty() || !shown(userId)) return out;
  out.seconds = mine.begin()->second;
  Db& db = ctx.db();
  // The week under way is counted from its rows on each call, and so is any week while this
  // connection holds rows of the table that no other one sees yet.
  if (weekDay >= focusWeekOfDay(brasiliaDayIndex(ctx.nowMs())) || db.writing(kFocusWeeks))
    return placeFromRows(ctx, shown, userId, weekDay, out.seconds);

  FocusClosedWeeks& store = db.shared<FocusClosedWeeks>("timer_focus_closed_weeks");
  const std::uint64_t seen = db.seen();
  auto ready = [&] {
    const auto it = store.weeks.find(weekDay);
    return it != store.weeks.end() && it->second->asOf >= seen;
  };
  std::shared_lock<std::shared_mutex> reading(store.lock);
  while (!ready()) {
    reading.unlock();
    {
      std::unique_lock<std::shared_mutex> writing(store.lock);
      followClosedWeeks(ctx, store, seen);
      if (!store.weeks.count(weekDay)) {
        if (store.building.count(weekDay)) {
          store.built.wait(writing);
        } else {
          store.building.insert(weekDay);
          writing.unlock();
          std::vector<FocusWeekRead> rows;
          try {
            rows = readClosedWeek(ctx, weekDay);
          } catch (...) {
            writing.lock();
            store.building.erase(weekDay);
            store.built.notify_all();
            throw;
          }
          writing.lock();
          store.building.erase(weekDay);
          store.built.notify_all();
          // Read at this connection's view: what was written since is followed on next use.
          if (!store.weeks.count(weekDay)) keepClosedWeek(store, weekDay, std::move(rows), seen);
        }
      }
    }
    reading.lock();
  }
  FocusClosedWeek& w = *store.weeks.at(weekDay);
  w.used = ++store.uses;
  FocusClosedCounts& counts = db.kept<FocusClosedCounts>("timer_focus_closed_counts");
  for (auto it = counts.weeks.begin(); it != counts.weeks.end();)
    it = store.weeks.count(it->first) ? std::next(it) : counts.weeks.erase(it);
  if (counts.shownFor != students.shownVersion()) {
    counts.shown.clear();
    counts.shownFor = students.shownVersion();
  }
  for (std::size_t i = counts.shown.size(); i < store.people.size(); ++i)
    counts.shown.push_back(shown(store.people[i]) ? 1 : 0);
  FocusClosedCounts::Counted& c = counts.weeks[weekDay];
  if (c.version != w.version || c.shownFor != students.shownVersion()) {
    c.shownBefore.assign(w.order.size() + 1, 0);
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < w.order.size(); ++i) {
      c.shownBefore[i] = count;
      count += counts.shown[w.order[i].person];
    }
    c.shownBefore[w.order.size()] = count;
    c.version = w.version;
    c.shownFor = students.shownVersion();
  }
  const auto found = store.personOf.find(userId);
  if (found == store.personOf.end()) return FocusWeekPlace{};
  const FocusClosedWeek::Entry me{weekSeconds(out.seconds), found->second};
  auto at = std::lower_bound(w.order.begin(), w.order.end(), me,
                             [&](const auto& a, const auto& b) { return store.ahead(a, b); });
  // A board another connection brought past this one's view may hold her newer seconds.
  if (at == w.order.end() || at->person != me.person)
    at = std::find_if(w.order.begin(), w.order.end(),
                      [&](const auto& e) { return e.person == me.person; });
  if (at == w.order.end()) return FocusWeekPlace{};
  out.position = c.shownBefore[static_cast<std::size_t>(at - w.order.begin())] + 1;
  out.participants = c.shownBefore[w.order.size()];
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
