#include "earned_xp.h"

#include <algorithm>
#include <cmath>
#include <string_view>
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

// Milliseconds since the epoch of a stored ISO-8601 time, in SQL.
std::string xpMsOf(const std::string& column) {
  return "CAST(ROUND((julianday(" + column + ") - 2440587.5) * 86400000) AS INTEGER)";
}

struct XpSum {
  CallContext& ctx;
  const std::optional<std::string>& user;
  EarnedXp out;
  // When set, sums per user only: a board over every student needs no day maps.
  XpTotals* totals = nullptr;

  void add(const std::string& id, long long day, long long xp) {
    if (xp <= 0) return;
    if (totals)
      (*totals)[id] = addSaturated((*totals)[id], xp);
    else
      out[id][day] = addSaturated(out[id][day], xp);
  }
  // Rows stamped with an instant: `sql` selects user id, instant (ms) and XP, with "?" for the
  // range and the user filter appended. Rows are read in place: a week of every student's
  // answers is a large read.
  void byInstant(const std::string& sql, long long from, long long to) {
    std::vector<Json> params{from, to};
    std::string q = sql;
    if (user) q += " AND user_id = ?", params.push_back(*user);
    try {
      ctx.db().each(q, params, [&](const Db::Row& r) {
        if (r.isText(0) && r.isInteger(1) && r.isInteger(2))
          add(std::string(r.text(0)), brasiliaDayIndex(r.integer(1)), r.integer(2));
      });
    } catch (const std::exception&) {
      // A feature whose table this database lacks adds nothing.
    }
  }
  // Rows stamped with a day: `sql` selects user id, day index and XP.
  void byDay(const std::string& sql, long long fromDay, long long toDay) {
    std::vector<Json> params{fromDay, toDay};
    std::string q = sql;
    if (user) q += " AND user_id = ?", params.push_back(*user);
    try {
      ctx.db().each(q, params, [&](const Db::Row& r) {
        if (r.isText(0) && r.isInteger(1) && r.isInteger(2))
          add(std::string(r.text(0)), r.integer(1), r.integer(2));
      });
    } catch (const std::exception&) {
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

// Where XP is credited: each source's rows select user id, stamp and XP, with "?" for the
// range's two ends last, stamped with an instant (ms) or a Brasília day index.
struct XpSource {
  const char* table;
  std::string sql;  // without its leading "SELECT "
  bool byDay;
};
const std::vector<XpSource>& xpSources() {
  static const std::vector<XpSource> sources = {
      {"question_answers",
       "user_id, answered_ms, xp_earned FROM question_answers WHERE xp_earned > 0 AND "
       "answered_ms >= ? AND answered_ms < ?",
       false},
      {"enem_answers",
       "user_id, answered_ms, xp_earned FROM enem_answers WHERE xp_earned > 0 AND answered_ms "
       ">= ? AND answered_ms < ?",
       false},
      {"qod_bonus_awards",
       "user_id, awarded_ms, xp FROM qod_bonus_awards WHERE xp > 0 AND awarded_ms >= ? AND "
       "awarded_ms < ?",
       false},
      // Mock exams count when they were handed in.
      {"simulation_room_members",
       "user_id, " + xpMsOf("finished_at") +
           " AS at_ms, xp_earned FROM simulation_room_members WHERE status = 'submitted' AND "
           "finished_at IS NOT NULL AND xp_earned > 0 AND at_ms >= ? AND at_ms < ?",
       false},
      // Focus time on the day it was studied, and the weekly goal's bonus when it was paid.
      {"timer_focus_xp_credits",
       "user_id, day, xp FROM timer_focus_xp_credits WHERE xp > 0 AND day >= ? AND day < ?", true},
      {"timer_goal_bonus_payments",
       "user_id, " + xpMsOf("paid_at") +
           " AS at_ms, xp FROM timer_goal_bonus_payments WHERE xp > 0 AND at_ms >= ? AND at_ms < ?",
       false},
      // A claimed mission pays in its own week (it cannot be claimed before it is completed).
      {"profile_weekly_missions",
       "user_id, " + xpMsOf("completed_at") +
           " AS at_ms, xp_reward FROM profile_weekly_missions WHERE is_claimed = 1 AND "
           "completed_at IS NOT NULL AND at_ms >= ? AND at_ms < ?",
       false},
      // The profile's older history, kept by day.
      {"profile_xp_days",
       "user_id, CAST(julianday(day) - 2440587.5 AS INTEGER) AS d, xp FROM profile_xp_days WHERE "
       "d >= ? AND d < ?",
       true},
  };
  return sources;
}

// One league week's credited rows of every student, kept beside the database and refreshed by
// the rows written since (Db::takeChanged): a board of every student then adds up memory
// instead of reading the week's answers again on each call.
struct XpWeekRows {
  long long weekMs = 0;
  bool loaded = false;
  struct Credit {
    std::string user;
    long long stamp = 0, xp = 0;
  };
  std::vector<std::unordered_map<long long, Credit>> bySource;
};

void xpRefreshWeek(CallContext& ctx, XpWeekRows& rows, long long weekMs) {
  Db& db = ctx.db();
  const auto& sources = xpSources();
  const bool newWeek = !rows.loaded || rows.weekMs != weekMs;
  rows.bySource.resize(sources.size());
  const long long weekEnd = weekMs + kXpWeekMs;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const XpSource& src = sources[i];
    auto& kept = rows.bySource[i];
    const Db::Changed changed = db.takeChanged(src.table);
    const std::vector<Json> range =
        src.byDay ? std::vector<Json>{xpFirstDay(weekMs), xpFirstDay(weekEnd)}
                  : std::vector<Json>{weekMs, weekEnd};
    auto put = [&](const Db::Row& r) {
      if (r.isText(1) && r.isInteger(2) && r.isInteger(3) && r.integer(3) > 0)
        kept[r.integer(0)] = {std::string(r.text(1)), r.integer(2), r.integer(3)};
    };
    try {
      if (newWeek || changed.all) {
        kept.clear();
        db.each("SELECT rowid, " + src.sql, range, put);
        continue;
      }
      for (std::size_t from = 0; from < changed.rowids.size(); from += 500) {
        const std::size_t n = std::min<std::size_t>(500, changed.rowids.size() - from);
        std::vector<Json> params = range;
        std::string marks;
        for (std::size_t k = 0; k < n; ++k) {
          kept.erase(changed.rowids[from + k]);
          params.push_back(changed.rowids[from + k]);
          marks += k ? ", ?" : "?";
        }
        db.each("SELECT rowid, " + src.sql + " AND rowid IN (" + marks + ")", params, put);
      }
    } catch (const std::exception&) {
      kept.clear();  // a feature whose table this database lacks adds nothing
    }
  }
  rows.weekMs = weekMs;
  rows.loaded = true;
}

void sumEarnedXp(XpSum& sum, long long fromMs, long long toMs) {
  CallContext& ctx = sum.ctx;
  const std::optional<std::string>& user = sum.user;
  const long long now = ctx.nowMs();
  const long long to = std::min(toMs, now + 1);
  if (to <= fromMs) return;
  const long long fromDay = xpFirstDay(fromMs), toDay = xpFirstDay(to);  // [fromDay, toDay)

  // Every student's total from a week's start on (the league boards): from the kept week.
  if (sum.totals && !user && brasiliaWeekStartMs(fromMs) == fromMs && to <= fromMs + kXpWeekMs) {
    XpWeekRows& week = ctx.db().kept<XpWeekRows>("earned_xp_week");
    xpRefreshWeek(ctx, week, fromMs);
    const auto& sources = xpSources();
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const long long end = sources[i].byDay ? toDay : to;
      for (const auto& [rowid, credit] : week.bySource[i])
        if (credit.stamp < end) sum.add(credit.user, 0, credit.xp);
    }
  } else {
    for (const XpSource& src : xpSources()) {
      if (src.byDay)
        sum.byDay("SELECT " + src.sql, fromDay, toDay);
      else
        sum.byInstant("SELECT " + src.sql, fromMs, to);
    }
  }

  // Seeded students study at their own pace, a little more or less from week to week, spread
  // evenly over the week as it passes.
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
        const double weekly = static_cast<double>(r.integer(1)) *
                              (0.75 + static_cast<double>(xpPaceHash(week, idHash) % 50) / 100.0);
        auto upTo = [&](long long t) {
          const double f = std::clamp(static_cast<double>(t - w) / kXpWeekMs, 0.0, 1.0);
          return static_cast<long long>(std::floor(weekly * f));
        };
        if (sum.totals) {  // the days' shares add up to the span's
          const long long start = std::max(w, fromMs), end = std::min(w + kXpWeekMs, to);
          if (end > start) sum.add(id, brasiliaDayIndex(w), upTo(end) - upTo(start));
        } else {
          for (long long d = 0; d < 7; ++d) {
            const long long start = std::max(w + d * kDayMs, fromMs);
            const long long end = std::min(w + (d + 1) * kDayMs, to);
            if (end > start) sum.add(id, brasiliaDayIndex(w) + d, upTo(end) - upTo(start));
          }
        }
        w += kXpWeekMs;
      }
    });
  } catch (const std::exception&) {
  }
}
}  // namespace

EarnedXp earnedXpByDay(CallContext& ctx, long long fromMs, long long toMs,
                       const std::optional<std::string>& user) {
  XpSum sum{ctx, user, {}};
  sumEarnedXp(sum, fromMs, toMs);
  return std::move(sum.out);
}

XpTotals earnedXpTotals(CallContext& ctx, long long fromMs, long long toMs,
                        const std::optional<std::string>& user) {
  XpTotals out;
  XpSum sum{ctx, user, {}, &out};
  sumEarnedXp(sum, fromMs, toMs);
  return out;
}

XpTotals earnedXpTotalsOf(CallContext& ctx, long long fromMs, long long toMs,
                          const std::vector<std::string>& users) {
  XpTotals out;
  for (const auto& id : users) {
    const std::optional<std::string> one = id;
    XpSum sum{ctx, one, {}, &out};
    sumEarnedXp(sum, fromMs, toMs);
  }
  return out;
}

}  // namespace devbackend
