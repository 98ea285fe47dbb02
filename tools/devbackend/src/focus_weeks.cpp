#include "focus_weeks.h"

#include <algorithm>
#include <cstdint>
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

// A closed week's national board: every student with focus that week in the board's order, the
// rows it was read from, and how many shown students stand before each place.
struct FocusClosedWeek {
  struct Entry {
    std::int32_t seconds;  // a week holds at most 7 days of 16 hours
    std::uint32_t person;  // FocusWeekKept::people
  };
  std::vector<Entry> order;
  std::vector<long long> rowids;           // sorted
  std::vector<std::uint32_t> shownBefore;  // one more than `order`: the last counts all
  std::uint64_t placesFor = 0;             // the shown version `shownBefore` holds for (0: none)
  std::uint64_t used = 0;
};

// Places of closed weeks kept at most (a dozen weeks of 100 000 students, about 2.5 MB each): the
// week read longest ago goes first. A bound on places, not weeks: a student's history of quiet
// weeks read in turn does not push out the crowded ones.
constexpr std::size_t kMostClosedPlaces = 1'200'000;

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
  // Closed weeks' boards, each kept until a row of it is written (then that row is applied).
  std::map<long long, FocusClosedWeek> closed;
  std::uint64_t uses = 0;
  // The students the closed weeks name, each once.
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
  // A row written since the week was read: her entry moves to where its seconds put her.
  void apply(FocusClosedWeek& w, long long rowid, const std::string& id, long long seconds) {
    const std::uint32_t who = person(id);
    auto old = std::find_if(w.order.begin(), w.order.end(),
                            [&](const FocusClosedWeek::Entry& e) { return e.person == who; });
    if (old != w.order.end()) w.order.erase(old);
    if (seconds > 0) {
      const FocusClosedWeek::Entry entry{
          static_cast<std::int32_t>(std::min<long long>(seconds, 7LL * 16 * 3600)), who};
      w.order.insert(std::lower_bound(w.order.begin(), w.order.end(), entry,
                                      [&](const auto& a, const auto& b) { return ahead(a, b); }),
                     entry);
    }
    auto at = std::lower_bound(w.rowids.begin(), w.rowids.end(), rowid);
    if (at == w.rowids.end() || *at != rowid) w.rowids.insert(at, rowid);
    w.placesFor = 0;
  }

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
  struct Other {
    long long rowid, week, seconds;
    std::string user;
  };
  std::vector<Other> others;  // changed rows of other weeks
  std::unordered_set<long long> found;
  auto put = [&](const Db::Row& r) {
    found.insert(r.integer(0));
    if (!r.isText(1) || !r.isInteger(2) || !r.isInteger(3)) return;
    if (r.integer(2) != weekDay) {
      if (!k.closed.empty())
        others.push_back({r.integer(0), r.integer(2), r.integer(3), std::string(r.text(1))});
      return;
    }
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
  if (k.closed.empty()) return out;
  // Each changed row of a closed week kept is applied to that week; a row gone (or whose rowid
  // another week's row took) drops the week it was of, which is read again when next asked.
  std::unordered_map<long long, long long> weekOfRow;
  for (const Other& o : others) weekOfRow[o.rowid] = o.week;
  for (long long rowid : changed.rowids) {
    if (wasThisWeek.count(rowid) && k.slotOfRow.count(rowid)) continue;
    const auto now = weekOfRow.find(rowid);
    for (auto it = k.closed.begin(); it != k.closed.end();) {
      const bool held =
          std::binary_search(it->second.rowids.begin(), it->second.rowids.end(), rowid);
      const bool gone =
          held && (!found.count(rowid) || now == weekOfRow.end() || now->second != it->first);
      it = gone ? k.closed.erase(it) : std::next(it);
    }
  }
  for (const Other& o : others)
    if (auto it = k.closed.find(o.week); it != k.closed.end())
      k.apply(it->second, o.rowid, o.user, o.seconds);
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
  // The week under way is read first: it applies the rows written since to the closed weeks.
  currentFocusWeek(ctx);
  FocusWeekKept& k = ctx.db().kept<FocusWeekKept>("timer_focus_kept_week");
  if (weekDay >= k.weekDay) {
    // Not closed yet: counted from its rows on each call.
    out.position = 1;
    ctx.db().each(std::string("SELECT user_id, seconds FROM ") + kFocusWeeks +
                      " WHERE week_day = ? AND seconds > 0",
                  {weekDay}, [&](const Db::Row& r) {
                    if (!r.isText(0) || !r.isInteger(1)) return;
                    const std::string id(r.text(0));
                    if (!shown(id)) return;
                    ++out.participants;
                    if (r.integer(1) > out.seconds || (r.integer(1) == out.seconds && id < userId))
                      ++out.position;
                  });
    return out;
  }
  auto it = k.closed.find(weekDay);
  if (it == k.closed.end()) {
    FocusClosedWeek w;
    // The week's index gives its rows by seconds and then user id, both rising: reversed and
    // each tie's run turned back, that is the board's order, with no sort.
    ctx.db().each(std::string("SELECT rowid, user_id, seconds FROM ") + kFocusWeeks +
                      " INDEXED BY " + kFocusWeeks +
                      "_week_day_seconds_user_id_idx"
                      " WHERE week_day = ? AND seconds > 0 ORDER BY seconds, user_id",
                  {weekDay}, [&](const Db::Row& r) {
                    if (!r.isText(1) || !r.isInteger(2)) return;
                    w.rowids.push_back(r.integer(0));
                    w.order.push_back({static_cast<std::int32_t>(
                                           std::min<long long>(r.integer(2), 7LL * 16 * 3600)),
                                       k.person(std::string(r.text(1)))});
                  });
    std::sort(w.rowids.begin(), w.rowids.end());
    std::reverse(w.order.begin(), w.order.end());
    for (auto run = w.order.begin(); run != w.order.end();) {
      auto end = std::find_if(run, w.order.end(),
                              [&](const auto& e) { return e.seconds != run->seconds; });
      std::reverse(run, end);
      run = end;
    }
    // Ids stored apart from the index's text order (none the app writes) still meet the rule.
    if (!std::is_sorted(w.order.begin(), w.order.end(),
                        [&](const auto& a, const auto& b) { return k.ahead(a, b); }))
      std::sort(w.order.begin(), w.order.end(),
                [&](const auto& a, const auto& b) { return k.ahead(a, b); });
    it = k.closed.emplace(weekDay, std::move(w)).first;
    std::size_t places = 0;
    for (const auto& [day, kept] : k.closed) places += kept.order.size();
    while (places > kMostClosedPlaces && k.closed.size() > 1) {
      auto oldest = k.closed.end();
      for (auto c = k.closed.begin(); c != k.closed.end(); ++c)
        if (c != it && (oldest == k.closed.end() || c->second.used < oldest->second.used))
          oldest = c;
      places -= oldest->second.order.size();
      k.closed.erase(oldest);
    }
  }
  FocusClosedWeek& w = it->second;
  w.used = ++k.uses;
  // Who stands before each place, counted again when a row of the week or anyone's place on the
  // boards changed.
  if (w.placesFor != students.shownVersion()) {
    w.shownBefore.assign(w.order.size() + 1, 0);
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < w.order.size(); ++i) {
      w.shownBefore[i] = count;
      count += shown(k.people[w.order[i].person]) ? 1 : 0;
    }
    w.shownBefore[w.order.size()] = count;
    w.placesFor = students.shownVersion();
  }
  const auto found = k.personOf.find(userId);
  if (found == k.personOf.end()) return FocusWeekPlace{};
  const FocusClosedWeek::Entry me{
      static_cast<std::int32_t>(std::min<long long>(out.seconds, 7LL * 16 * 3600)), found->second};
  const auto at = std::lower_bound(w.order.begin(), w.order.end(), me,
                                   [&](const auto& a, const auto& b) { return k.ahead(a, b); });
  if (at == w.order.end() || at->person != me.person) return FocusWeekPlace{};
  out.position = w.shownBefore[static_cast<std::size_t>(at - w.order.begin())] + 1;
  out.participants = w.shownBefore[w.order.size()];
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
