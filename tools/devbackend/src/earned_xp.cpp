#include "earned_xp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brasilia_day.h"
#include "registry.h"

namespace devbackend {
namespace {

constexpr long long kXpWeekMs = 7 * kDayMs;
// The seeded students' pace is their study of the last year, not since 1970.
constexpr long long kPaceWeeks = 53;

long long xpDayStartMs(long long day) {
  return day * kDayMs - kBrasiliaOffsetMs;
}

unsigned xpPaceHash(const std::string& text) {
  unsigned h = 2166136261u;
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

  void add(const std::string& id, long long day, long long xp) {
    if (xp > 0) out[id][day] += xp;
  }
  // Rows stamped with an instant: `sql` selects user id, instant (ms) and XP, with "?" for the
  // range and the user filter appended.
  void byInstant(const std::string& sql, long long from, long long to) {
    std::vector<Json> params{from, to};
    std::string q = sql;
    if (user) q += " AND user_id = ?", params.push_back(*user);
    try {
      for (const auto& r : ctx.db().query(q, params))
        if (r[0].is_string() && r[1].is_number_integer() && r[2].is_number_integer())
          add(r[0].get<std::string>(), brasiliaDayIndex(r[1].get<long long>()),
              r[2].get<long long>());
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
      for (const auto& r : ctx.db().query(q, params))
        if (r[0].is_string() && r[1].is_number_integer() && r[2].is_number_integer())
          add(r[0].get<std::string>(), r[1].get<long long>(), r[2].get<long long>());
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

EarnedXp earnedXpByDay(CallContext& ctx, long long fromMs, long long toMs,
                       const std::optional<std::string>& user) {
  const long long now = ctx.nowMs();
  const long long to = std::min(toMs, now + 1);
  XpSum sum{ctx, user, {}};
  if (to <= fromMs) return {};
  const long long fromDay = xpFirstDay(fromMs), toDay = xpFirstDay(to);  // [fromDay, toDay)

  sum.byInstant(
      "SELECT user_id, answered_ms, xp_earned FROM question_answers WHERE answered_ms "
      ">= ? AND answered_ms < ? AND xp_earned > 0",
      fromMs, to);
  sum.byInstant(
      "SELECT user_id, answered_ms, xp_earned FROM enem_answers WHERE answered_ms >= ? "
      "AND answered_ms < ? AND xp_earned > 0",
      fromMs, to);
  sum.byInstant(
      "SELECT user_id, awarded_ms, xp FROM qod_bonus_awards WHERE awarded_ms >= ? AND "
      "awarded_ms < ? AND xp > 0",
      fromMs, to);
  // Mock exams count when they were handed in.
  sum.byInstant("SELECT user_id, " + xpMsOf("finished_at") +
                    " AS at_ms, xp_earned FROM simulation_room_members WHERE status = "
                    "'submitted' AND finished_at IS NOT NULL AND xp_earned > 0 AND at_ms >= ? "
                    "AND at_ms < ?",
                fromMs, to);
  // Focus time on the day it was studied, and the weekly goal's bonus when it was paid.
  sum.byDay(
      "SELECT user_id, day, xp FROM timer_focus_xp_credits WHERE day >= ? AND day < ? AND "
      "xp > 0",
      fromDay, toDay);
  sum.byInstant("SELECT user_id, " + xpMsOf("paid_at") +
                    " AS at_ms, xp FROM timer_goal_bonus_payments WHERE xp > 0 AND at_ms >= ? "
                    "AND at_ms < ?",
                fromMs, to);
  // A claimed mission pays in its own week (it cannot be claimed before it is completed).
  sum.byInstant("SELECT user_id, " + xpMsOf("completed_at") +
                    " AS at_ms, xp_reward FROM profile_weekly_missions WHERE is_claimed = 1 AND "
                    "completed_at IS NOT NULL AND at_ms >= ? AND at_ms < ?",
                fromMs, to);
  // The profile's older history, kept by day.
  sum.byDay(
      "SELECT user_id, CAST(julianday(day) - 2440587.5 AS INTEGER) AS d, xp FROM "
      "profile_xp_days WHERE d >= ? AND d < ?",
      fromDay, toDay);

  // Seeded students study at their own pace, a little more or less from week to week, spread
  // evenly over the week as it passes.
  try {
    std::vector<Json> params;
    std::string q = "SELECT user_id, weekly_xp FROM league_pace";
    if (user) q += " WHERE user_id = ?", params.push_back(*user);
    const auto pace = ctx.db().query(q, params);
    if (!pace.empty()) {
      const long long firstWeek =
          std::max(brasiliaWeekStartMs(fromMs), brasiliaWeekStartMs(now) - kPaceWeeks * kXpWeekMs);
      for (const auto& r : pace) {
        if (!r[0].is_string() || !r[1].is_number_integer()) continue;
        const std::string id = r[0].get<std::string>();
        for (long long w = firstWeek; w < to; w += kXpWeekMs) {
          const std::string week = brasiliaDateIso(brasiliaDayIndex(w));
          const double weekly = static_cast<double>(r[1].get<long long>()) *
                                (0.75 + static_cast<double>(xpPaceHash(id + week) % 50) / 100.0);
          auto upTo = [&](long long t) {
            const double f = std::clamp(static_cast<double>(t - w) / kXpWeekMs, 0.0, 1.0);
            return static_cast<long long>(std::floor(weekly * f));
          };
          for (long long d = 0; d < 7; ++d) {
            const long long start = std::max(w + d * kDayMs, fromMs);
            const long long end = std::min(w + (d + 1) * kDayMs, to);
            if (end > start) sum.add(id, brasiliaDayIndex(w) + d, upTo(end) - upTo(start));
          }
        }
      }
    }
  } catch (const std::exception&) {
  }
  return std::move(sum.out);
}

std::map<std::string, long long> earnedXpTotals(CallContext& ctx, long long fromMs, long long toMs,
                                                const std::optional<std::string>& user) {
  std::map<std::string, long long> out;
  for (const auto& [id, days] : earnedXpByDay(ctx, fromMs, toMs, user))
    for (const auto& [day, xp] : days) out[id] += xp;
  return out;
}

}  // namespace devbackend
