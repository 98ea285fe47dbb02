// The focus summaries the timer reads, computed from the rows of "timer_sessions": the cockpit
// (today, the week against its goal, records, this week's national race, the last closed
// week), the weekly goal, the dashboard of a period and the advanced
// analytics. Seed: the demo student's weekly goal and six weeks of focus of the students she
// follows, so the race has rivals.

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "db.h"
#include "focus_totals.h"
#include "focus_weeks.h"
#include "guardian.h"
#include "league_board.h"
#include "registry.h"
#include "seeded_students.h"

namespace devbackend {

namespace {

constexpr long long kFocusHourMs = 3'600'000;
// Seconds, so 57,600. It caps the credited seconds of a day and is also the ceiling focusRowsOf
// puts on one stored session, so changing it moves both.
constexpr long long kFocusDailyXpCap = 16 * 3600;
constexpr long long kGoalBonusXp = 100;
// A goal below 300 minutes can be set and shown, but it earns no bonus.
constexpr long long kGoalBonusMinMinutes = 300;
// Compared with the focus total of a day, not with one session: a 10-minute and a 15-minute
// session on the same day make it a deep day.
constexpr long long kFocusDeepDaySeconds = 25 * 60;
constexpr long long kFocusFullRateSeconds = 3 * 3600;
constexpr const char* kFocusXpLedger = "timer_focus_xp_credits";
constexpr const char* kFocusBonusLedger = "timer_goal_bonus_payments";

// One stored session after focusRowsOf has normalised it: seconds lies between 0 and 57,600, and
// the whole session belongs to the day it started on, even when it runs past midnight.
struct FocusRow {
  std::string id;
  long long startMs = 0;
  long long seconds = 0;
  std::string activity;
  std::string mode;
  std::vector<std::string> tags;
  long long day = 0;  // Brasília day index of the start
};

// These two activity keys are the whole definition of a break. Any other key, an unknown one
// included, counts as focus in totals, races and XP.
bool focusIsBreak(const std::string& key) {
  return key == "pausa" || key == "descanso";
}

// Unix milliseconds of an ISO 8601 text. A value that is not a string or does not parse gives
// nullopt. No default time zone is passed, so a text without its own offset is refused as well.
std::optional<long long> focusMsOfIso(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  GDateTime* dt = g_date_time_new_from_iso8601(v.get<std::string>().c_str(), nullptr);
  if (!dt) return std::nullopt;
  long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
  g_date_time_unref(dt);
  return ms;
}

// A missing key, a null, a text or a fractional number all read as 0, so callers need no check of
// their own.
long long focusRowInt(const Json& row, const char* key) {
  const Json& v = row.contains(key) ? row[key] : Json();
  return v.is_number_integer() ? v.get<long long>() : 0;
}

// Every session of one user, oldest first.
std::vector<FocusRow> focusRowsOf(CallContext& ctx, const std::string& userId) {
  std::vector<FocusRow> out;
  for (const auto& r : ctx.selectWhere("timer_sessions", "user_id = ?", {userId})) {
    auto start = focusMsOfIso(r.contains("started_at") ? r["started_at"] : Json());
    // A row whose start cannot be read has no day to belong to, so it is left out of all the
    // summaries built from these rows.
    if (!start) continue;
    FocusRow row;
    row.id = r.value("id", std::string());
    row.startMs = *start;
    // A stored row past what the rules admit (an older database, a hand edit) counts as a
    // whole day at most, so that no sum of them overflows.
    row.seconds = std::clamp(focusRowInt(r, "duration_seconds"), 0LL, kFocusDailyXpCap);
    row.activity = r.value("activity_type", std::string("estudo"));
    row.mode = r.value("mode", std::string("stopwatch"));
    if (r.contains("tags") && r["tags"].is_array())
      for (const auto& t : r["tags"])
        if (t.is_string()) row.tags.push_back(t.get<std::string>());
    // The day is worked out once here. The later grouping by day, week and month uses this index
    // and not the instant.
    row.day = brasiliaDayIndex(row.startMs);
    out.push_back(std::move(row));
  }
  // The order matters to callers: focusWorthOf spends a day's budget in it, the dashboard takes
  // the first focus row as the first day, and the records keep the earliest of equal sessions.
  std::sort(out.begin(), out.end(),
            [](const FocusRow& a, const FocusRow& b) { return a.startMs < b.startMs; });
  return out;
}

// Sunday that starts the week of a day index (1970-01-01 was a Thursday).
long long focusWeekStart(long long day) {
  // The inner sum is the number of days since Sunday. Day 0, a Thursday, gives 4 and so starts its
  // week on day -4. The added 7 keeps the remainder positive for days before 1970: day -1 gives 3,
  // and also day -4.
  return day - ((day % 7 + 7 + 4) % 7);
}
// Day of the week with 0 for Sunday and 6 for Saturday, the same remainder that focusWeekStart
// subtracts.
int focusDowSunday(long long day) {
  return static_cast<int>((day % 7 + 7 + 4) % 7);
}
long long focusMonthStart(long long day) {
  const BrasiliaDate d = brasiliaDateOfDay(day);
  return brasiliaDayOfDate(d.year, d.month, 1);
}

// Accepts a ten-character YYYY-MM-DD text and gives its Brasília day index, or nullopt for
// anything else.
std::optional<long long> focusDayOfIsoDate(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  int y = 0, m = 0, d = 0;
  char tail = 0;
  const std::string s = v.get<std::string>();
  // Exactly three conversions must succeed. The fourth, a character after the day, is there to
  // catch trailing text, which would raise the count to 4.
  if (s.size() != 10 || std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
    return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const long long day = brasiliaDayOfDate(y, m, d);
  // The range test lets 30 February through. Converting the index back gives a real calendar date,
  // which cannot match it, so such dates are refused here.
  const BrasiliaDate back = brasiliaDateOfDay(day);
  if (back.year != y || back.month != m || back.day != d) return std::nullopt;
  return day;
}

// A missing key and parameters that are not an object both come back as JSON null, so callers
// treat an absent parameter and an explicit null alike.
Json focusParam(const Json& params, const char* key) {
  return params.is_object() && params.contains(key) ? params[key] : Json();
}

// Returns 0 when there is no goal. setWeeklyTimerGoal stores no row for a goal of 0, so the two
// cases are one.
long long focusGoalOf(CallContext& ctx, const std::string& userId) {
  auto rows = ctx.select("timer_weekly_goals", Json{{"user_id", userId}});
  return rows.empty() ? 0 : focusRowInt(rows[0], "goal_minutes");
}

// Focus seconds per Brasília day of one user's rows.
std::map<long long, long long> focusPerDay(const std::vector<FocusRow>& rows) {
  // A focus session of 0 seconds still makes an entry for its day. A key alone therefore does not
  // prove focus time, and the streak loops test the value too.
  std::map<long long, long long> out;
  for (const auto& r : rows)
    if (!focusIsBreak(r.activity)) out[r.day] += r.seconds;
  return out;
}

struct FocusRacer {
  std::string userId;
  long long seconds = 0;
};

// Herself and those she follows who show in rankings: the field the demo seed arranges. The
// rules are read for them alone, not for every profile stored.
std::vector<std::string> focusRaceField(CallContext& ctx, const std::string& userId) {
  // She is put in before the query and without either visibility test, so she is in her own field
  // even if hidden from rankings.
  std::vector<std::string> field{userId};
  // The left join keeps followed users who have no profile row, and COALESCE counts a missing
  // setting as shown.
  auto rows = ctx.db().query(
      "SELECT f.following_id, p.birth_year, p.birth_month FROM user_follows f LEFT JOIN "
      "user_profiles p ON p.user_id = f.following_id WHERE f.follower_id = ? AND "
      "COALESCE(p.show_in_rankings, 1) != 0 ORDER BY f.following_id",
      {userId});
  const GuardianBoardRules rules(ctx);
  // A null or non-integer birth year or month is passed to the guardian rules as absent, not as 0.
  auto optInt = [](const Json& v) {
    return v.is_number_integer() ? std::optional<long long>(v.get<long long>()) : std::nullopt;
  };
  for (const auto& r : rows)
    if (r[0].is_string() &&
        !rules.holdsOffRankings(r[0].get<std::string>(), optInt(r[1]), optInt(r[2])))
      field.push_back(r[0].get<std::string>());
  return field;
}

// The standing of one week among the field: those with focus that week, most seconds first
// (ties by user id, so positions are stable).
std::vector<FocusRacer> focusStanding(
    const std::map<std::string, std::map<long long, long long>>& weeks, long long weekStart) {
  std::vector<FocusRacer> out;
  for (const auto& [uid, perWeek] : weeks) {
    // Users without an entry for the week, or with 0 seconds in it, get no place at all instead of
    // a place at the end.
    auto it = perWeek.find(weekStart);
    if (it != perWeek.end() && it->second > 0) out.push_back({uid, it->second});
  }
  std::sort(out.begin(), out.end(), [](const FocusRacer& a, const FocusRacer& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.userId < b.userId;
  });
  return out;
}

// Ordered maps keep the users in id order and each user's weeks in date order.
struct FocusRaceData {
  // user → week start → focus seconds.
  std::map<std::string, std::map<long long, long long>> weeks;
};

// Reads the sessions of each user in the field once and adds them up by week. focusStanding can
// then rank any week from the result without another query.
FocusRaceData focusRaceData(CallContext& ctx, const std::vector<std::string>& field) {
  FocusRaceData data;
  for (const auto& uid : field) {
    // Taking the reference creates the entry, so a user without sessions stays in the data with an
    // empty map.
    auto& perWeek = data.weeks[uid];
    for (const auto& r : focusRowsOf(ctx, uid))
      if (!focusIsBreak(r.activity)) perWeek[focusWeekStart(r.day)] += r.seconds;
  }
  return data;
}

// Her place on a closed week's board, the national one as this week's race is: among every
// shown student with focus that week, from the week's kept totals. Position 0: not on it.
FocusWeekPlace focusClosedWeekPlace(CallContext& ctx, const BoardStudents& students,
                                    const std::string& userId, long long weekDay) {
  return focusWeekPlace(ctx, students, userId, weekDay);
}

// One line of the race as the client reads it. The caller supplies the position, because this
// function sees a single racer. A user without a profile row still gets a line, with null name and
// username.
Json focusRival(CallContext& ctx, const FocusRacer& r, long long position, const std::string& me) {
  auto rows =
      ctx.db().query("SELECT name, username FROM user_profiles WHERE user_id = ?", {r.userId});
  Json name = rows.empty() ? Json() : rows[0][0];
  Json username = rows.empty() ? Json() : rows[0][1];
  return Json{{"position", position},  {"name", name},         {"username", username},
              {"avatar_url", nullptr}, {"seconds", r.seconds}, {"is_me", r.userId == me}};
}

// Records over the whole history. The rows must be the complete, unfiltered set, oldest first;
// today only decides the running streak and which weeks are closed. The cockpit, the dashboard and
// focusShowcase share the result.
Json focusRecords(CallContext& ctx, const std::string& userId, const std::vector<FocusRow>& rows,
                  long long today) {
  const auto perDay = focusPerDay(rows);
  std::map<long long, long long> perWeek, perMonth;
  long long total = 0, sessions = 0;
  Json longest = Json::object();
  long long longestSeconds = 0;
  for (const auto& r : rows) {
    if (focusIsBreak(r.activity)) continue;
    total += r.seconds;
    ++sessions;
    // The strict comparison keeps the earliest session when several share the longest duration,
    // and leaves the object empty when no session has a positive one.
    if (r.seconds > longestSeconds) {
      longestSeconds = r.seconds;
      longest = Json{{"seconds", r.seconds}, {"at", Backend::isoFromMs(r.startMs)}};
    }
  }
  // Weeks and months are summed from the day totals, so breaks are already out and a session
  // belongs wholly to the week and month of its start.
  for (const auto& [day, s] : perDay) {
    perWeek[focusWeekStart(day)] += s;
    perMonth[focusMonthStart(day)] += s;
  }
  // Picks the largest total of a map keyed by day index. The map runs in date order and only a
  // larger total replaces the best, so the earliest date wins a tie. Without a positive total the
  // result is an empty object.
  auto best = [](const std::map<long long, long long>& m, const char* dateKey) {
    Json out = Json::object();
    long long bestSeconds = 0;
    for (const auto& [d, s] : m)
      if (s > bestSeconds) {
        bestSeconds = s;
        out = Json{{"seconds", s}, {dateKey, brasiliaDateIso(d)}};
      }
    return out;
  };
  // Streaks of consecutive days with focus.
  long long bestStreak = 0, run = 0, prev = 0, from = 0, bestFrom = 0, bestTo = 0;
  for (const auto& [day, s] : perDay) {
    if (s <= 0) continue;
    // A run grows only if the previous day with focus was yesterday. Days 10, 11 and 13 give runs
    // of 1, 2 and 1, so the best streak is 2, from day 10 to day 11.
    run = (run > 0 && day == prev + 1) ? run + 1 : 1;
    if (run == 1) from = day;
    prev = day;
    // Only a longer run replaces the best one, so of two equal streaks the earlier keeps its
    // dates.
    if (run > bestStreak) {
      bestStreak = run;
      bestFrom = from;
      bestTo = day;
    }
  }
  long long current = 0;
  // With no entry for today the count starts at yesterday, so a streak is not shown as lost while
  // the day is still open. Focus on the last two days and none yet today gives 2.
  for (long long d = perDay.count(today) ? today : today - 1; perDay.count(d) && perDay.at(d) > 0;
       --d)
    ++current;

  // Closed race weeks: her places on those weeks' national boards.
  const long long thisWeek = focusWeekStart(today);
  // Built once and passed to each week's lookup, instead of being built again for every closed
  // week.
  const BoardStudents students(ctx);
  long long weeksRanked = 0, podiums = 0;
  Json bestPosition = Json::object();
  long long bestPos = 0;
  std::map<long long, long long> herWeeks;
  // The weeks come from the kept totals, not from the rows, because the boards that give her
  // places are computed from those totals. A user without kept weeks leaves the map empty.
  if (auto kept = focusWeeksOf(ctx, {userId}); kept.count(userId))
    herWeeks = std::move(kept[userId]);
  for (const auto& [week, s] : herWeeks) {
    // The current week is still being raced, so it can give neither a podium nor a best position.
    if (week >= thisWeek || s <= 0) continue;
    const FocusWeekPlace place = focusClosedWeekPlace(ctx, students, userId, week);
    if (place.position == 0) continue;
    ++weeksRanked;
    if (place.position <= 3) ++podiums;
    // bestPos of 0 means none found yet. Weeks come in date order and only a smaller position
    // replaces the best, so the first week in which she reached it is the one reported.
    if (bestPos == 0 || place.position < bestPos) {
      bestPos = place.position;
      bestPosition = Json{{"position", place.position},
                          {"participants", place.participants},
                          {"week_start", brasiliaDateIso(week)}};
    }
  }
  return Json{
      {"best_day", best(perDay, "day")},
      {"best_week", best(perWeek, "week_start")},
      {"best_month", best(perMonth, "month")},
      {"longest_session", longest},
      {"best_streak", bestStreak > 0 ? Json{{"days", bestStreak},
                                            {"from", brasiliaDateIso(bestFrom)},
                                            {"to", brasiliaDateIso(bestTo)}}
                                     : Json{{"days", 0}, {"from", nullptr}, {"to", nullptr}}},
      {"current_streak", current},
      {"best_position", bestPosition},
      {"weeks_ranked", weeksRanked},
      {"podiums", podiums},
      {"total_seconds", total},
      {"total_sessions", sessions},
      {"active_days", static_cast<long long>(perDay.size())},
      {"first_day", perDay.empty() ? Json() : Json(brasiliaDateIso(perDay.begin()->first))}};
}

// The current Sunday-to-Saturday week against the goal. focusPayGoalBonus reads goal_minutes,
// focus_seconds and week_start out of this object by name, so renaming one of these keys would
// stop the bonus without an error.
Json focusWeekJson(CallContext& ctx, const std::string& userId, const std::vector<FocusRow>& rows,
                   long long today) {
  const long long start = focusWeekStart(today);
  std::vector<long long> days(7, 0);
  long long seconds = 0;
  for (const auto& r : rows) {
    // The bounds do more than select the week: they keep the index below between 0 and 6.
    if (focusIsBreak(r.activity) || r.day < start || r.day >= start + 7) continue;
    days[static_cast<size_t>(r.day - start)] += r.seconds;
    seconds += r.seconds;
  }
  const long long goal = focusGoalOf(ctx, userId);
  // Paid means credited: the cockpit pays the bonus once the goal is reached.
  const bool paid = !ctx.select(kFocusBonusLedger,
                                Json{{"user_id", userId}, {"week_start", brasiliaDateIso(start)}})
                         .empty();
  return Json{{"week_start", brasiliaDateIso(start)},
              {"goal_minutes", goal},
              {"focus_seconds", seconds},
              {"days", days},
              {"bonus_paid", paid},
              {"bonus_xp", kGoalBonusXp},
              {"bonus_min_goal_minutes", kGoalBonusMinMinutes}};
}

// ---- XP for focus

// The XP of a session of s seconds when c seconds of its day were credited before it: the first
// 3 hours a minute each, the next 13 hours a minute every two, nothing beyond 16 hours.
long long focusXpFor(long long s, long long c) {
  if (s <= 0) return 0;
  // A negative count of earlier seconds would enlarge the budget, so it is read as 0.
  c = std::max(0LL, c);
  const long long cap = std::clamp(kFocusDailyXpCap - c, 0LL, kFocusDailyXpCap);
  const long long credit = std::clamp(s, 0LL, cap);
  // What is left of the full-rate hours. With 2 hours credited before and a session of 2 hours,
  // room is 3,600 seconds: 3,600 / 60 gives 60 XP, the other 3,600 / 120 gives 30, so the session
  // earns 90.
  const long long room = std::clamp(kFocusFullRateSeconds - c, 0LL, kFocusFullRateSeconds);
  const long long full = std::clamp(credit, 0LL, room);
  // Both divisions drop the remainder, per session. Two sessions of 90 seconds earn 1 XP each,
  // while one of 180 seconds earns 3, so XP cannot be recomputed from a day's total seconds.
  return full / 60 + (credit - full) / 120;
}

// Level for a total of XP, never below 1. At 100 XP the loop passes 25 and 100 and stops before
// 225, giving level 3; at 99 it stops one step earlier, at level 2.
long long focusLevelOf(long long xp) {
  if (xp <= 0) return 1;
  long long l = 1;
  while (25 * l * l <= xp) ++l;  // level L begins at 25 (L - 1)^2
  return l;
}

// The one place here that changes a profile's XP. It takes a difference, positive or negative, and
// writes the level along with the total so that the two stay in step.
void focusAddProfileXp(CallContext& ctx, const std::string& userId, long long xp) {
  if (xp == 0) return;
  Json profile = ctx.select("user_profiles", Json{{"user_id", userId}});
  // Without a profile there is nothing to add to, and the call does nothing. The callers' ledger
  // rows are written all the same.
  if (profile.empty()) return;
  // Taking XP back can at most bring the total to 0, and the saturating sum keeps a huge value
  // from wrapping round.
  const long long total = std::max(0LL, addSaturated(profile[0].value("xp", 0LL), xp));
  ctx.update("user_profiles", Json{{"user_id", userId}},
             Json{{"xp", total}, {"level", focusLevelOf(total)}, {"updated_at", ctx.nowIso()}});
}

// Used both for what a session is worth now and for what the ledger says was paid. focusCreditXp
// compares the two field by field.
struct FocusWorth {
  long long day = 0, seconds = 0, xp = 0;
};

// What each focus session is worth as the sessions stand: every day's sessions in start order on
// that day's budget.
std::map<std::string, FocusWorth> focusWorthOf(const std::vector<FocusRow>& rows) {
  std::map<std::string, FocusWorth> out;
  std::map<long long, long long> daySeconds;
  for (const auto& r : rows) {
    // Rows without an id could not be matched to a ledger entry. If an id appears twice, the row
    // that starts first counts and the later one uses none of the day's budget.
    if (focusIsBreak(r.activity) || r.seconds <= 0 || r.id.empty() || out.count(r.id)) continue;
    // A reference to the running total of the day. The session must be valued before its own
    // seconds are added: two sessions of 2 hours on one day are worth 120 and then 90 XP.
    long long& before = daySeconds[r.day];
    out[r.id] = FocusWorth{r.day, r.seconds, focusXpFor(r.seconds, before)};
    before = addSaturated(before, r.seconds);
  }
  return out;
}

// Brings the profile's focus XP to what the sessions are worth now, and the ledger to the
// sessions it was paid for. XP follows the sessions, not the writes that made them: a session
// moved to another day or id, deleted and sent again, is worth once what the rule gives it, and a
// deleted one takes its XP back. Returns the seconds of `today` credited so far.
long long focusCreditXp(CallContext& ctx, const std::string& userId,
                        const std::vector<FocusRow>& rows, long long today,
                        long long* todayXp = nullptr) {
  // The rows must hold the user's whole history. A ledger entry whose session is not among them is
  // treated as deleted and its XP is taken back.
  const auto worth = focusWorthOf(rows);
  std::map<std::string, FocusWorth> ledger;
  for (const auto& l : ctx.select(kFocusXpLedger, Json{{"user_id", userId}}))
    ledger[l.value("session_id", std::string())] =
        FocusWorth{l.value("day", 0LL), l.value("seconds", 0LL), l.value("xp", 0LL)};
  long long delta = 0;
  // First pass: entries that no longer match are removed and their XP is subtracted. It has to run
  // before the inserts, since the ledger's primary key is the user and the session, and a changed
  // session is written again under the same key.
  for (const auto& [id, was] : ledger) {
    auto now = worth.find(id);
    // XP is compared as well because a session can change in value without being touched. If a
    // 3-hour session was paid 180 and another of 3 hours is later added before it on the same day,
    // the first drops to 90. The net change is -180 + 180 + 90 = 90.
    if (now != worth.end() && now->second.day == was.day && now->second.seconds == was.seconds &&
        now->second.xp == was.xp)
      continue;
    delta = addSaturated(delta, -was.xp);
    ctx.remove(kFocusXpLedger, Json{{"session_id", id}, {"user_id", userId}});
  }
  long long todaySeconds = 0;
  long long xpToday = 0;
  // Second pass: whatever is new or was just removed is written with its present worth. Sessions
  // already in agreement only add to today's figures, so a repeated call with the same rows
  // changes nothing.
  for (const auto& [id, w] : worth) {
    if (w.day == today) {
      todaySeconds = addSaturated(todaySeconds, w.seconds);
      xpToday = addSaturated(xpToday, w.xp);
    }
    auto was = ledger.find(id);
    if (was != ledger.end() && was->second.day == w.day && was->second.seconds == w.seconds &&
        was->second.xp == w.xp)
      continue;
    ctx.insert(kFocusXpLedger, Json{{"session_id", id},
                                    {"user_id", userId},
                                    {"day", w.day},
                                    {"seconds", w.seconds},
                                    {"xp", w.xp},
                                    {"credited_at", ctx.nowIso()}});
    delta = addSaturated(delta, w.xp);
  }
  // One update with the net difference, after both passes. Applying the parts one by one could hit
  // the floor of 0 halfway and leave a different total.
  focusAddProfileXp(ctx, userId, delta);
  if (todayXp) *todayXp = xpToday;
  // The sum covers all of today's sessions, so it may pass 16 hours. The seconds reported as
  // credited stop at the cap.
  return std::min(todaySeconds, kFocusDailyXpCap);
}

// The goal bonus of the week, paid once: true when it is (or was already) paid.
bool focusPayGoalBonus(CallContext& ctx, const std::string& userId, const Json& week) {
  const long long goal = week.value("goal_minutes", 0LL);
  const bool reached =
      goal >= kGoalBonusMinMinutes && week.value("focus_seconds", 0LL) >= goal * 60;
  const std::string weekStart = week.value("week_start", std::string());
  const bool paid =
      !ctx.select(kFocusBonusLedger, Json{{"user_id", userId}, {"week_start", weekStart}}).empty();
  // A paid week stays paid. Raising the goal afterwards or deleting sessions does not take the
  // bonus back.
  if (paid || !reached) return paid;
  // The row for this user and week is what stops a second payment. It also keeps the goal as it
  // stood when the bonus was paid.
  ctx.insert(kFocusBonusLedger, Json{{"user_id", userId},
                                     {"week_start", weekStart},
                                     {"goal_minutes", goal},
                                     {"xp", kGoalBonusXp},
                                     {"paid_at", ctx.nowIso()}});
  focusAddProfileXp(ctx, userId, kGoalBonusXp);
  return true;
}

// Everything the cockpit shows, in one answer. The call also writes: it settles the XP ledger
// against the sessions and pays the weekly bonus when it is due, so the profile's XP can change by
// opening the panel.
Json getFocusCockpit(CallContext& ctx, const Json&) {
  const std::string& userId = ctx.requireUser();
  const long long today = brasiliaDayIndex(ctx.nowMs());
  const auto rows = focusRowsOf(ctx, userId);

  long long focusToday = 0, sessionsToday = 0, breakToday = 0;
  Json items = Json::array();
  for (const auto& r : rows) {
    // Only sessions that started today count. One begun yesterday and finished after midnight
    // belongs to yesterday with all its seconds.
    if (r.day != today) continue;
    if (focusIsBreak(r.activity)) {
      breakToday += r.seconds;
    } else {
      focusToday += r.seconds;
      ++sessionsToday;
    }
    items.push_back(Json{{"id", r.id},
                         {"started_at", Backend::isoFromMs(r.startMs)},
                         {"seconds", r.seconds},
                         {"activity", r.activity},
                         {"mode", r.mode}});
  }
  Json todayJson{{"day", brasiliaDateIso(today)},
                 {"focus_seconds", focusToday},
                 {"sessions", sessionsToday},
                 {"break_seconds", breakToday},
                 {"items", items}};
  // What the ledger paid for today's sessions, the figure the panel shows: each session is
  // paid on its own, so this is not the XP of their seconds added up.
  long long creditedXp = 0;
  // The full history is passed, not today's rows alone, because the reconciliation takes back
  // whatever it does not find.
  todayJson["xp_credited_seconds"] = focusCreditXp(ctx, userId, rows, today, &creditedXp);
  todayJson["xp_credited"] = creditedXp;

  const long long week = focusWeekStart(today);
  // Last week's line is that week's national board, as this week's race is.
  Json lastWeek = Json::object();
  if (const FocusWeekPlace place = focusClosedWeekPlace(ctx, BoardStudents(ctx), userId, week - 7);
      place.position > 0)
    lastWeek = Json{{"week_start", brasiliaDateIso(week - 7)},
                    {"seconds", place.seconds},
                    {"position", place.position},
                    {"participants", place.participants}};
  // This week's race is the national one, the weekly board's field and order: her place, the
  // one just ahead, the one just behind and the podium, each in one pass over the kept totals.
  const FocusWeek kept = currentFocusWeek(ctx);
  const std::vector<FocusRanked> national = focusBoardField(ctx, kept, std::nullopt);
  // More seconds first, then the smaller user id. Two different users never tie, so places do not
  // move between calls with the same totals.
  auto ahead = [](const FocusRanked& a, const FocusRanked& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : *a.id < *b.id;
  };
  // The values for a student who is not on this week's board. They stay as they are when she is
  // not found below; the podium is filled either way.
  Json race{{"participants", static_cast<long long>(national.size())},
            {"position", nullptr},
            {"seconds", 0},
            {"ahead", nullptr},
            {"behind", nullptr},
            {"podium", Json::array()}};
  // A copy, because the partial sort reorders it. The search for her neighbours holds pointers
  // into national, which must stay put.
  std::vector<FocusRanked> podium = national;
  const auto top = std::min<std::size_t>(3, podium.size());
  // Only the first three places are put in order, and what follows them has no defined order. With
  // fewer than three students, top shrinks to their number.
  std::partial_sort(podium.begin(), podium.begin() + static_cast<std::ptrdiff_t>(top), podium.end(),
                    ahead);
  for (std::size_t i = 0; i < top; ++i)
    race["podium"].push_back(focusRival(ctx, FocusRacer{*podium[i].id, podium[i].seconds},
                                        static_cast<long long>(i) + 1, userId));
  const FocusRanked* mine = nullptr;
  for (const auto& r : national)
    if (*r.id == userId) mine = &r;
  if (mine) {
    long long position = 1;
    const FocusRanked *before = nullptr, *after = nullptr;
    // One pass finds her place and neighbours without sorting. Each student ahead adds one to the
    // position; before ends as the last of those ahead, and after as the first of those behind.
    // With totals of 500, 400, hers of 300, and 200, she is third, between 400 and 200.
    for (const auto& r : national) {
      // Compared by address, which works because mine points into the same vector this loop walks
      // by reference.
      if (&r == mine) continue;
      if (ahead(r, *mine)) {
        ++position;
        if (!before || ahead(*before, r)) before = &r;
      } else if (!after || ahead(r, *after)) {
        after = &r;
      }
    }
    race["position"] = position;
    race["seconds"] = mine->seconds;
    if (before)
      race["ahead"] =
          focusRival(ctx, FocusRacer{*before->id, before->seconds}, position - 1, userId);
    if (after)
      race["behind"] =
          focusRival(ctx, FocusRacer{*after->id, after->seconds}, position + 1, userId);
  }

  Json weekJson = focusWeekJson(ctx, userId, rows, today);
  // focusWeekJson read the ledger before this payment, so its flag is replaced by the result.
  // Without that, the answer in which the bonus is paid would still show it as unpaid.
  weekJson["bonus_paid"] = focusPayGoalBonus(ctx, userId, weekJson);
  return Json{{"today", todayJson},
              {"week", weekJson},
              {"records", focusRecords(ctx, userId, rows, today)},
              {"race", race},
              {"last_week", lastWeek}};
}

Json setWeeklyTimerGoal(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const Json v = focusParam(params, "p_minutes");
  // A number with a fraction or a number sent as text is refused, not rounded. Both checks come
  // before the old goal is removed, so a refused call leaves it as it was.
  if (!v.is_number_integer()) raise("Meta inválida: informe os minutos da semana.");
  const long long minutes = v.get<long long>();
  // A week holds 16 focus hours a day at most.
  if (minutes < 0 || minutes > 7 * 16 * 60) raise("Meta inválida: de 0 a 6720 minutos.");
  // Remove and insert replace the goal, and the table holds one row per user. For 0 minutes only
  // the removal happens, which clears the goal.
  ctx.remove("timer_weekly_goals", Json{{"user_id", userId}});
  if (minutes > 0)
    ctx.insert("timer_weekly_goals",
               Json{{"user_id", userId}, {"goal_minutes", minutes}, {"updated_at", ctx.nowIso()}});
  return Json{{"goal_minutes", minutes}};
}

// Totals of one period. Days are kept as a set so that several sessions on a day count as one
// active day.
struct FocusKpiSum {
  long long focus = 0, sessions = 0, breaks = 0, breakSessions = 0, pomodoro = 0, longest = 0;
  std::set<long long> days;
  Json json() const {
    return Json{{"focus_seconds", focus},
                {"sessions", sessions},
                {"break_seconds", breaks},
                {"break_sessions", breakSessions},
                {"active_days", static_cast<long long>(days.size())},
                {"pomodoro_sessions", pomodoro},
                {"longest_session_seconds", longest}};
  }
};

// A break never matches, not even when the filter names a break activity. Without a filter, all
// focus matches.
bool focusMatches(const FocusRow& r, const std::optional<std::string>& activity) {
  if (focusIsBreak(r.activity)) return false;
  return !activity || r.activity == *activity;
}

// Both end days are included. The dashboard calls it twice, for the period and for the one before
// it, so the two sets of figures follow the same rules.
FocusKpiSum focusKpi(const std::vector<FocusRow>& rows, long long from, long long to,
                     const std::optional<std::string>& activity) {
  FocusKpiSum k;
  for (const auto& r : rows) {
    if (r.day < from || r.day > to) continue;
    // Breaks are counted ahead of the activity filter, so filtering by one activity leaves the
    // break figures of the period unchanged.
    if (focusIsBreak(r.activity)) {
      k.breaks += r.seconds;
      ++k.breakSessions;
      continue;
    }
    if (!focusMatches(r, activity)) continue;
    k.focus += r.seconds;
    ++k.sessions;
    if (r.mode == "pomodoro") ++k.pomodoro;
    k.longest = std::max(k.longest, r.seconds);
    // A session of 0 seconds counts as a session but does not make its day active.
    if (r.seconds > 0) k.days.insert(r.day);
  }
  return k;
}

// Seconds of a session in each Brasília hour of the day it covers.
void focusSpreadHours(const FocusRow& r, std::vector<long long>& hours) {
  long long at = r.startMs;
  long long left = r.seconds * 1000;
  while (left > 0) {
    const long long local = at + kBrasiliaOffsetMs;
    // Milliseconds already gone in the local hour. The result is always below a full hour, so take
    // is at least 1 and the loop ends.
    const long long inHour = ((local % kFocusHourMs) + kFocusHourMs) % kFocusHourMs;
    const long long take = std::min(left, kFocusHourMs - inHour);
    const long long hour = (((local / kFocusHourMs) % 24) + 24) % 24;
    // Each piece is cut to whole seconds, so for a start with a fraction of a second the hours may
    // add up to slightly less than the session.
    hours[static_cast<size_t>(hour)] += take / 1000;
    at += take;
    left -= take;
  }
}

// The period summary with its comparison, charts and rankings. The sessions are read once and one
// pass over them fills most of the charts. The filter and the period do not reach the records, the
// current week or the ranking of closed weeks.
Json getFocusDashboard(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  const long long today = brasiliaDayIndex(ctx.nowMs());
  const Json grainParam = focusParam(params, "p_grain");
  // A missing grain, or one that is not text, means day; a text other than the three names is an
  // error.
  const std::string grain = grainParam.is_string() ? grainParam.get<std::string>() : "day";
  if (grain != "day" && grain != "week" && grain != "month") raise("Agrupamento inválido.");
  // The end date is required, while a null start date means from the first focus session on.
  auto to = focusDayOfIsoDate(focusParam(params, "p_to"));
  if (!to) raise("Data final inválida.");
  const Json fromParam = focusParam(params, "p_from");
  std::optional<long long> from;
  if (!fromParam.is_null()) {
    from = focusDayOfIsoDate(fromParam);
    if (!from) raise("Data inicial inválida.");
  }
  const Json activityParam = focusParam(params, "p_activity");
  // An empty optional means all activities. The filter is compared as it came, so an unknown
  // activity gives zero focus and no error.
  std::optional<std::string> activity;
  if (activityParam.is_string())
    activity = activityParam.get<std::string>();
  else if (!activityParam.is_null())
    raise("Atividade inválida.");

  const auto rows = focusRowsOf(ctx, userId);
  // The rows are oldest first, so the first focus row with time in it is the earliest such day.
  std::optional<long long> firstDay;
  for (const auto& r : rows)
    if (!focusIsBreak(r.activity) && r.seconds > 0) {
      firstDay = r.day;
      break;
    }
  // The start asked for, else the first day with focus, else the end date itself. A student
  // without sessions gets a period of one day.
  const long long start = from.value_or(firstDay.value_or(*to));
  if (start > *to) raise("O período começa depois de terminar.");
  if (*to - start > 3660) raise("Período longo demais: no máximo 10 anos.");
  // Both ends count, and the comparison period has the same length and ends the day before. For 10
  // to 16 March that is 7 days, compared with 3 to 9 March.
  const long long days = *to - start + 1;
  const long long prevFrom = start - days;
  const long long prevTo = start - 1;
  // The heatmap covers the 365 days that end on the last day of the period, however short the
  // period is.
  const long long heatFrom = *to - 364;

  // Gives the first day of the bucket, which may lie before the period: with weekly grain, a
  // period that begins on a Wednesday has its first bucket dated on the Sunday before.
  auto bucketOf = [&grain](long long day) {
    if (grain == "week") return focusWeekStart(day);
    if (grain == "month") return focusMonthStart(day);
    return day;
  };
  // Focus seconds in s, focus sessions in n and break seconds in k; the set counts distinct days
  // with sessions.
  struct Bucket {
    long long s = 0, n = 0, k = 0;
    std::set<long long> days;
  };
  std::map<long long, Bucket> series;
  std::vector<long long> hours(24, 0);
  struct Weekday {
    long long s = 0, n = 0;
    std::set<long long> days;
  };
  std::vector<Weekday> weekdays(7);
  // Each pair holds seconds first and the number of sessions second, which is the order ranked
  // expects.
  std::map<std::string, std::pair<long long, long long>> activities, tags;
  std::map<long long, long long> heat;
  for (const auto& r : rows) {
    if (focusIsBreak(r.activity)) {
      if (r.day >= start && r.day <= *to) series[bucketOf(r.day)].k += r.seconds;
      continue;
    }
    // Tested ahead of the period check, because the heatmap's window is usually wider and the
    // check below would drop its older days.
    if (r.day >= heatFrom && r.day <= *to && focusMatches(r, activity)) heat[r.day] += r.seconds;
    if (r.day < start || r.day > *to) continue;
    // Counted before the activity filter, so the table of activities still shows the others when
    // one is selected. What comes after the filter, such as hours and tags, covers the selected
    // activity alone.
    auto& act = activities[r.activity];
    act.first += r.seconds;
    ++act.second;
    if (!focusMatches(r, activity)) continue;
    Bucket& b = series[bucketOf(r.day)];
    b.s += r.seconds;
    ++b.n;
    b.days.insert(r.day);
    focusSpreadHours(r, hours);
    Weekday& w = weekdays[static_cast<size_t>(focusDowSunday(r.day))];
    w.s += r.seconds;
    ++w.n;
    w.days.insert(r.day);
    // A session gives its full time to each of its tags, so the tag totals can add up to more than
    // the focus time.
    for (const auto& t : r.tags) {
      auto& tag = tags[t];
      tag.first += r.seconds;
      ++tag.second;
    }
  }
  Json seriesJson = Json::array();
  for (const auto& [b, v] : series) {
    // A bucket that holds nothing but breaks is not sent. Days, weeks or months without sessions
    // never get a bucket, so the series can have gaps.
    if (v.s == 0 && v.n == 0) continue;
    seriesJson.push_back(Json{{"b", brasiliaDateIso(b)},
                              {"s", v.s},
                              {"n", v.n},
                              {"k", v.k},
                              {"a", static_cast<long long>(v.days.size())}});
  }
  Json weekdaysJson = Json::array();
  for (int d = 0; d < 7; ++d) {
    const Weekday& w = weekdays[static_cast<size_t>(d)];
    weekdaysJson.push_back(
        Json{{"dow", d}, {"s", w.s}, {"a", static_cast<long long>(w.days.size())}, {"n", w.n}});
  }
  // Most seconds first, with ties in name order so that the list is stable, cut to the given limit
  // after sorting.
  auto ranked = [](const std::map<std::string, std::pair<long long, long long>>& m,
                   const char* keyName, size_t limit) {
    std::vector<std::pair<std::string, std::pair<long long, long long>>> v(m.begin(), m.end());
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
      return a.second.first != b.second.first ? a.second.first > b.second.first : a.first < b.first;
    });
    Json out = Json::array();
    for (size_t i = 0; i < v.size() && i < limit; ++i)
      out.push_back(
          Json{{keyName, v[i].first}, {"s", v[i].second.first}, {"n", v[i].second.second}});
    return out;
  };
  Json heatJson = Json::array();
  for (const auto& [d, s] : heat)
    if (s > 0) heatJson.push_back(Json{{"d", brasiliaDateIso(d)}, {"s", s}});

  // Closed race weeks of the last eight, newest first, on their national boards.
  const long long thisWeek = focusWeekStart(today);
  const BoardStudents students(ctx);
  Json ranking = Json::array();
  // Eight closed weeks counted back from today, whatever period was asked for. Weeks in which she
  // has no place are skipped, so the list may be shorter.
  for (long long w = thisWeek - 7; w >= thisWeek - 56; w -= 7) {
    const FocusWeekPlace place = focusClosedWeekPlace(ctx, students, userId, w);
    if (place.position == 0) continue;
    ranking.push_back(Json{{"week_start", brasiliaDateIso(w)},
                           {"s", place.seconds},
                           {"position", place.position},
                           {"participants", place.participants}});
  }

  return Json{{"range",
               {{"today", brasiliaDateIso(today)},
                {"from", brasiliaDateIso(start)},
                {"to", brasiliaDateIso(*to)},
                {"days", days},
                {"prev_from", brasiliaDateIso(prevFrom)},
                {"prev_to", brasiliaDateIso(prevTo)},
                {"first_day", firstDay ? Json(brasiliaDateIso(*firstDay)) : Json()},
                {"grain", grain},
                {"activity", activity ? Json(*activity) : Json()},
                {"heat_from", brasiliaDateIso(heatFrom)}}},
              {"kpi", focusKpi(rows, start, *to, activity).json()},
              {"prev_kpi", focusKpi(rows, prevFrom, prevTo, activity).json()},
              {"series", seriesJson},
              {"hours", hours},
              {"weekdays", weekdaysJson},
              {"activities", ranked(activities, "key", 20)},
              {"tags", ranked(tags, "tag", 12)},
              {"heatmap", heatJson},
              {"records", focusRecords(ctx, userId, rows, today)},
              {"ranking", ranking},
              {"week", focusWeekJson(ctx, userId, rows, today)}};
}

// Scores and best times for a period given as instants, not dates. The start is included and the
// end is not, and either may be left out.
Json getTimerProAnalytics(CallContext& ctx, const Json& params) {
  const std::string& userId = ctx.requireUser();
  // Null means no limit on that side, while a value that cannot be read as an instant is an error
  // and is not ignored.
  auto instant = [&params](const char* key) -> std::optional<long long> {
    const Json v = focusParam(params, key);
    if (v.is_null()) return std::nullopt;
    auto ms = focusMsOfIso(v);
    if (!ms) raise("Período inválido.");
    return ms;
  };
  const auto start = instant("p_start");
  const auto end = instant("p_end");
  if (start && end && *end <= *start) raise("Período inválido.");
  const Json activityParam = focusParam(params, "p_activity");
  std::optional<std::string> activity;
  if (activityParam.is_string())
    activity = activityParam.get<std::string>();
  else if (!activityParam.is_null())
    raise("Atividade inválida.");

  const long long today = brasiliaDayIndex(ctx.nowMs());
  std::vector<FocusRow> focus, breaks;
  for (auto& r : focusRowsOf(ctx, userId)) {
    // Only the start of a session decides, so one begun just before the end counts in full.
    if ((start && r.startMs < *start) || (end && r.startMs >= *end)) continue;
    // Breaks are kept whatever the activity filter says, so the pomodoro break figures cover all
    // breaks of the period.
    if (focusIsBreak(r.activity))
      breaks.push_back(r);
    else if (focusMatches(r, activity))
      focus.push_back(r);
  }
  std::map<long long, long long> perDay;
  std::vector<long long> hours(24, 0);
  // Entry 0 stays unused, so that the index is the weekday number sent to the client.
  std::vector<long long> weekdaySeconds(8, 0);  // 1 Monday .. 7 Sunday
  std::map<std::string, std::pair<long long, long long>> tags;
  long long total = 0, pomodoroWork = 0, pomodoroSeconds = 0;
  for (const auto& r : focus) {
    perDay[r.day] += r.seconds;
    total += r.seconds;
    focusSpreadHours(r, hours);
    const int dow = focusDowSunday(r.day);
    // focusDowSunday gives 0 for Sunday, which is 7 here; the other days already have the right
    // number.
    weekdaySeconds[static_cast<size_t>(dow == 0 ? 7 : dow)] += r.seconds;
    if (r.mode == "pomodoro") {
      ++pomodoroWork;
      pomodoroSeconds += r.seconds;
    }
    for (const auto& t : r.tags) {
      tags[t].first += r.seconds;
      ++tags[t].second;
    }
  }
  long long breakSeconds = 0;
  for (const auto& r : breaks) breakSeconds += r.seconds;

  const long long firstDay = perDay.empty() ? today : perDay.begin()->first;
  const long long fromDay = start ? brasiliaDayIndex(*start) : firstDay;
  // The end is exclusive, so one millisecond is taken off first. An end at midnight at the start
  // of 8 March makes 7 March the last day.
  const long long toDay = end ? brasiliaDayIndex(*end - 1) : today;
  // At least one day, because the active ratio divides by it, and a start later than today with no
  // end would give zero or less.
  const long long periodDays = std::max(1LL, toDay - fromDay + 1);
  const long long activeDays = static_cast<long long>(perDay.size());
  long long deepDays = 0;
  for (const auto& [d, s] : perDay)
    if (s >= kFocusDeepDaySeconds) ++deepDays;
  const double activeRatio = static_cast<double>(activeDays) / static_cast<double>(periodDays);
  // Share of active days as a whole percentage. The cap covers sessions outside the counted days,
  // such as ones dated after today when no end is given.
  const long long consistency = std::lround(std::min(1.0, activeRatio) * 100.0);

  // Weekday 0 means no focus in the period. Among equal weekdays the first from Monday wins.
  long long bestWeekday = 0, bestWeekdaySeconds = 0;
  for (int d = 1; d <= 7; ++d)
    if (weekdaySeconds[static_cast<size_t>(d)] > bestWeekdaySeconds) {
      bestWeekdaySeconds = weekdaySeconds[static_cast<size_t>(d)];
      bestWeekday = d;
    }
  // Hour 0 is both midnight and the result for a period without focus; best_hour_minutes of 0
  // tells the second case.
  long long bestHour = 0, bestHourSeconds = 0;
  for (int h = 0; h < 24; ++h)
    if (hours[static_cast<size_t>(h)] > bestHourSeconds) {
      bestHourSeconds = hours[static_cast<size_t>(h)];
      bestHour = h;
    }
  // The two-hour window with the most focus.
  long long peakStart = 0, peakSeconds = 0;
  // The last window tried is 22 to 24, so none wraps round midnight. The earliest of equal windows
  // is kept.
  for (int h = 0; h < 23; ++h) {
    const long long s = hours[static_cast<size_t>(h)] + hours[static_cast<size_t>(h + 1)];
    if (s > peakSeconds) {
      peakSeconds = s;
      peakStart = h;
    }
  }
  Json bestTag = nullptr;
  long long bestTagSeconds = 0;
  // Any tagged session counts: a period whose sessions each carry a tag of their own still has
  // the tag that took the most time.
  for (const auto& [tag, v] : tags)
    if (v.first > bestTagSeconds) {
      bestTagSeconds = v.first;
      bestTag = Json{{"tag", tag},
                     {"avg_minutes", v.first / v.second / 60},
                     {"session_count", v.second},
                     {"total_minutes", v.first / 60}};
    }
  const double avgDailyMinutes =
      activeDays > 0 ? static_cast<double>(total) / 60.0 / static_cast<double>(activeDays) : 0.0;
  const double deepRatio =
      activeDays > 0 ? static_cast<double>(deepDays) / static_cast<double>(activeDays) : 0.0;
  // Up to 40 points for active days, 30 for the share of them that are deep, and 30 for the daily
  // average, full at 120 minutes. With 5 active days of 10, 4 of them deep, and 60 minutes on
  // average, that is 20 + 24 + 15 = 59.
  const long long score = activeDays == 0
                              ? 0
                              : std::lround(40.0 * std::min(1.0, activeRatio) + 30.0 * deepRatio +
                                            30.0 * std::min(1.0, avgDailyMinutes / 120.0));
  // Work comes from pomodoro sessions alone, while the break minutes include all breaks. The ratio
  // below is breaks as a percentage of work: 20 minutes against 100 give 20. Without work it is 0,
  // which avoids the division.
  const long long workMinutes = pomodoroSeconds / 60;
  const long long breakMinutes = breakSeconds / 60;
  return Json{
      {"focus_score", score},
      {"consistency_score", consistency},
      {"period_days", periodDays},
      {"active_days", activeDays},
      {"deep_focus_days", deepDays},
      {"best_weekday", bestWeekday},
      {"best_weekday_minutes", bestWeekdaySeconds / 60},
      {"best_hour", bestHour},
      {"best_hour_minutes", bestHourSeconds / 60},
      {"peak_window",
       {{"start_hour", peakStart}, {"end_hour", peakStart + 2}, {"minutes", peakSeconds / 60}}},
      {"active_day_ratio", std::min(1.0, activeRatio)},
      {"average_sessions_per_active_day",
       activeDays > 0 ? static_cast<double>(focus.size()) / static_cast<double>(activeDays) : 0.0},
      {"total_minutes", total / 60},
      {"pomodoro",
       {{"work_sessions", pomodoroWork},
        {"completed_cycles", pomodoroWork / 4},
        {"break_ratio", workMinutes > 0 ? std::lround(100.0 * breakMinutes / workMinutes) : 0},
        {"work_minutes", workMinutes},
        {"break_minutes", breakMinutes},
        {"break_sessions", static_cast<long long>(breaks.size())}}},
      {"best_tag", bestTag}};
}

// The demo student's week: 4th, with the rival just ahead 8 minutes away and the next one 35.
// Followed students behind her get a Sunday morning session that lifts them past her.
void placeDemoFourth(CallContext& ctx, const std::string& me, long long today, long long now) {
  const auto field = focusRaceField(ctx, me);
  const long long week = focusWeekStart(today);
  const auto standing = focusStanding(focusRaceData(ctx, field).weeks, week);
  // The size of the standing stands for not found. Without focus this week she has no place to
  // move, and the next check returns.
  size_t mine = standing.size();
  for (size_t i = 0; i < standing.size(); ++i)
    if (standing[i].userId == me) mine = i;
  // Index 3 is fourth place, so from there on nothing needs lifting over her.
  if (mine >= standing.size() || mine >= 3) return;
  const long long m = standing[mine].seconds;
  const long long gaps[] = {8 * 60, 35 * 60, 70 * 60};
  int n = 0;
  // The ones just behind her, nearest first, take the places she has to give up.
  for (size_t k = 0; k < 3 - mine && mine + 1 + k < standing.size(); ++k) {
    const auto& r = standing[mine + 1 + k];
    long long need = m + gaps[k] - r.seconds;
    // Sunday at 06:00 in Brasília: the day index gives a local midnight, and subtracting the
    // offset turns it into a UTC instant.
    long long at = week * kDayMs - kBrasiliaOffsetMs + 6 * kFocusHourMs;
    while (need > 0) {
      // The missing time is split into sessions of 2 hours at most, with 10 minutes between them.
      const long long seconds = std::min(need, 7200LL);
      // No session may end in the future. Early in the week the loop can therefore stop before the
      // gap is filled, and she stays above fourth place.
      if (at + seconds * 1000 > now) break;
      char id[40];
      std::snprintf(id, sizeof id, "5e55c%03d-0000-4000-8000-%012d", static_cast<int>(k), ++n);
      ctx.insert("timer_sessions", Json{{"id", id},
                                        {"user_id", r.userId},
                                        {"started_at", Backend::isoFromMs(at)},
                                        {"saved_at", Backend::isoFromMs(at + seconds * 1000)},
                                        {"duration_seconds", seconds},
                                        {"activity_type", "estudo"},
                                        {"mode", "stopwatch"},
                                        {"tags", Json::array({"enem"})},
                                        {"source", "app"}});
      need -= seconds;
      at += seconds * 1000 + 10 * 60'000;
    }
  }
}

// ---- seed

void seedFocusRace(CallContext& ctx) {
  auto users = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  if (!users.empty())
    ctx.insert("timer_weekly_goals", Json{{"user_id", users[0][0].get<std::string>()},
                                          {"goal_minutes", 600},
                                          {"updated_at", ctx.nowIso()}});
  const long long now = ctx.nowMs();
  const long long today = brasiliaDayIndex(now);
  static const char* const kTags[] = {"matemática", "física", "química", "redação",  "biologia",
                                      "história",   "enem",   "obmep",   "geografia"};
  const auto students = seededStudentIds(ctx);
  for (size_t i = 0; i < students.size(); ++i) {
    // Some study a lot, some a little: the race has a spread.
    const long long pace = 20 + static_cast<long long>((i * 37) % 70);
    int n = 0;
    // 42 days ending today, oldest first, so the seed reaches into the current week.
    for (long long back = 41; back >= 0; --back) {
      const long long day = today - back;
      // The student's index and the day alone decide the schedule, with no random source, so
      // seeding again on the same day plans the same sessions.
      const unsigned h =
          static_cast<unsigned>((day + 31 * static_cast<long long>(i)) * 2654435761u);
      if (h % 5 == 2 || (i % 3 == 2 && h % 4 == 1)) continue;  // days off
      // The first session of a day begins on a full hour between 14:00 and 19:00, Brasília time.
      long long at = day * kDayMs - kBrasiliaOffsetMs + (14 + (h % 6)) * kFocusHourMs;
      const int blocks = 1 + static_cast<int>((h >> 4) % 2);
      for (int b = 0; b < blocks; ++b) {
        // Adds 0 to 29 minutes to the base. The longest result is 118 minutes, or 7,080 seconds,
        // so the limit of 7,200 applied on insertion never shortens one.
        const long long seconds = (pace + static_cast<long long>((h >> (b + 2)) % 30)) * 60;
        // Sessions that would end in the future or within the last 15 minutes are left out,
        // together with the rest of that day.
        if (at + seconds * 1000 > now - 15 * 60'000) break;
        char id[40];
        // The counter runs over all days of a student, so the index and the counter together make
        // the id unique.
        std::snprintf(id, sizeof id, "5e55b%03zu-0000-4000-8000-%012d", i, ++n);
        ctx.insert("timer_sessions", Json{{"id", id},
                                          {"user_id", students[i]},
                                          {"started_at", Backend::isoFromMs(at)},
                                          {"saved_at", Backend::isoFromMs(at + seconds * 1000)},
                                          {"duration_seconds", std::min(seconds, 7200LL)},
                                          {"activity_type", "estudo"},
                                          {"mode", seconds == 25 * 60 ? "pomodoro" : "stopwatch"},
                                          {"tags", Json::array({kTags[(h + b + i) % 9]})},
                                          {"source", "app"}});
        at += seconds * 1000 + 30 * 60'000;
      }
    }
  }
  // Has to come after the loop: it ranks the sessions just inserted and adds more to them.
  if (!users.empty()) placeDemoFourth(ctx, users[0][0].get<std::string>(), today, now);
}

// The seeded sessions (and those of a database from before the ledger) count as credited: their
// XP is already in the seeded profiles. Runs while the ledger is empty.
void settleSeededFocusXp(CallContext& ctx) {
  // A single ledger row from any user ends the function, so later starts do nothing once credits
  // exist.
  if (!ctx.db().query("SELECT 1 FROM timer_focus_xp_credits LIMIT 1", {}).empty()) return;
  for (const auto& u : ctx.db().query("SELECT DISTINCT user_id FROM timer_sessions", {})) {
    if (!u[0].is_string()) continue;
    const std::string userId = u[0].get<std::string>();
    // Only the ledger is written, not the profile. Without these rows the next focusCreditXp would
    // find all the old sessions unpaid and add their XP a second time.
    for (const auto& [id, w] : focusWorthOf(focusRowsOf(ctx, userId)))
      ctx.insert(kFocusXpLedger, Json{{"session_id", id},
                                      {"user_id", userId},
                                      {"day", w.day},
                                      {"seconds", w.seconds},
                                      {"xp", w.xp},
                                      {"credited_at", ctx.nowIso()}});
  }
  // A seeded week that already reached its goal had its bonus in the seeded XP too.
  const long long week = focusWeekStart(brasiliaDayIndex(ctx.nowMs()));
  for (const auto& g : ctx.db().query("SELECT user_id FROM timer_weekly_goals", {})) {
    if (!g[0].is_string()) continue;
    const std::string userId = g[0].get<std::string>();
    const long long goal = focusGoalOf(ctx, userId);
    long long seconds = 0;
    for (const auto& r : focusRowsOf(ctx, userId))
      if (!focusIsBreak(r.activity) && focusWeekStart(r.day) == week) seconds += r.seconds;
    // The same condition focusPayGoalBonus uses, turned round, so exactly the weeks it would pay
    // are marked.
    if (goal < kGoalBonusMinMinutes || seconds < goal * 60) continue;
    // Recorded with 0 XP, because nothing is credited here. The presence of the row is enough to
    // make focusPayGoalBonus treat the week as paid.
    ctx.insert(kFocusBonusLedger, Json{{"user_id", userId},
                                       {"week_start", brasiliaDateIso(week)},
                                       {"goal_minutes", goal},
                                       {"xp", 0},
                                       {"paid_at", ctx.nowIso()}});
  }
}

}  // namespace

// Focus time and number of sessions that start from fromMs up to but not including toMs. Adjoining
// ranges therefore never count a session twice, and a session running past toMs keeps its full
// length.
FocusTotals focusTotals(CallContext& ctx, const std::string& userId, long long fromMs,
                        long long toMs) {
  FocusTotals out;
  for (const auto& r : focusRowsOf(ctx, userId)) {
    if (focusIsBreak(r.activity) || r.startMs < fromMs || r.startMs >= toMs) continue;
    out.seconds += r.seconds;
    ++out.sessions;
  }
  return out;
}

void registerTimerFocus(Registry& registry) {
  Table goals;
  goals.name = "timer_weekly_goals";
  goals.columns = {Column{"user_id", ColumnType::uuid, false, Column::Default::none, {}},
                   Column{"goal_minutes", ColumnType::integer, false, Column::Default::none, {}},
                   Column{"updated_at", ColumnType::timestamp, false, Column::Default::now, {}}};
  // One goal per user, which is why setWeeklyTimerGoal removes the old row before it inserts.
  goals.primaryKey = {"user_id"};
  goals.read = Access::owner;
  goals.write = Access::nobody;  // through set_weekly_timer_goal
  goals.realtime = false;
  registry.addTable(goals);

  // What focus XP and goal bonuses were credited, so that each is credited once.
  using D = Column::Default;
  Table credits;
  credits.name = kFocusXpLedger;
  credits.columns = {Column{"session_id", ColumnType::uuid, false, D::none, {}},
                     Column{"user_id", ColumnType::uuid, false, D::none, {}},
                     Column{"day", ColumnType::integer, false, D::none, {}},
                     Column{"seconds", ColumnType::integer, false, D::none, {}},
                     Column{"xp", ColumnType::integer, false, D::none, {}},
                     Column{"credited_at", ColumnType::timestamp, false, D::now, {}}};
  // One credit per user and session. focusCreditXp relies on this when it removes a changed entry
  // before writing it again.
  credits.primaryKey = {"user_id", "session_id"};
  credits.indexes = {{"day"}};
  credits.read = Access::owner;
  credits.write = Access::nobody;
  credits.realtime = false;
  registry.addTable(credits);
  Table bonuses;
  bonuses.name = kFocusBonusLedger;
  // The Sunday is stored as text in the form brasiliaDateIso gives. The reads, the payment and the
  // startup step all build the key with it, so the formats must stay equal.
  bonuses.columns = {Column{"user_id", ColumnType::uuid, false, D::none, {}},
                     Column{"week_start", ColumnType::text, false, D::none, {}},
                     Column{"goal_minutes", ColumnType::integer, false, D::none, {}},
                     Column{"xp", ColumnType::integer, false, D::none, {}},
                     Column{"paid_at", ColumnType::timestamp, false, D::now, {}}};
  // One bonus per user and week, the table's own guard on paying once.
  bonuses.primaryKey = {"user_id", "week_start"};
  bonuses.read = Access::owner;
  bonuses.write = Access::nobody;
  bonuses.realtime = false;
  registry.addTable(bonuses);
  registry.addStartup(settleSeededFocusXp);

  registry.addReadProcedure("get_focus_cockpit", getFocusCockpit);
  registry.addProcedure("set_weekly_timer_goal", setWeeklyTimerGoal);
  registry.addProcedure("get_focus_dashboard", getFocusDashboard);
  registry.addProcedure("get_timer_pro_analytics", getTimerProAnalytics);
  registry.addSeed(seedFocusRace);
}

// Settles XP outside the cockpit. It reads the sessions afresh, so it must be called after a
// change to them has been stored; the returned seconds are not needed here.
void focusCreditSessions(CallContext& ctx, const std::string& userId) {
  focusCreditXp(ctx, userId, focusRowsOf(ctx, userId), brasiliaDayIndex(ctx.nowMs()));
}

// Her focus achievements in short form. The fields week_pos, week_of and last_week are present
// only when she has a place on the board in question, so a reader must allow for their absence.
Json focusShowcase(CallContext& ctx, const std::string& userId) {
  const long long today = brasiliaDayIndex(ctx.nowMs());
  const Json records = focusRecords(ctx, userId, focusRowsOf(ctx, userId), today);
  // The 0 for wins is a starting value, replaced at the end once the closed weeks have been
  // counted.
  Json out{{"wins", 0LL},
           {"podiums", records["podiums"]},
           {"records",
            {{"weeks_ranked", records["weeks_ranked"]},
             {"best_day", records["best_day"]},
             {"best_month", records["best_month"]},
             {"longest_session", records["longest_session"]}}}};
  // This week's place is the weekly focus board's: the national field, in its order.
  const FocusWeek kept = currentFocusWeek(ctx);
  const std::vector<FocusRanked> national = focusBoardField(ctx, kept, std::nullopt);
  for (const auto& mine : national) {
    if (*mine.id != userId) continue;
    long long position = 1;
    // Her place is one more than the number of students ahead, by the cockpit's order: more
    // seconds, then the smaller id. If two have 600 seconds and she has the larger id of them,
    // with nobody above, she is second.
    for (const auto& r : national)
      if (r.seconds > mine.seconds || (r.seconds == mine.seconds && *r.id < *mine.id)) ++position;
    out["week_pos"] = position;
    out["week_of"] = static_cast<long long>(national.size());
  }
  // Closed weeks on their national boards, as the cockpit's records count them.
  const BoardStudents students(ctx);
  const long long thisWeek = focusWeekStart(today);
  long long wins = 0;
  // The condition is the one focusRecords uses for closed weeks, so wins here and podiums there
  // are drawn from the same weeks.
  if (auto weeks = focusWeeksOf(ctx, {userId}); weeks.count(userId))
    for (const auto& [week, seconds] : weeks[userId]) {
      if (week >= thisWeek || seconds <= 0) continue;
      const FocusWeekPlace place = focusClosedWeekPlace(ctx, students, userId, week);
      if (place.position == 1) ++wins;
      // Only the week just before the current one fills last_week. If she had no focus then, the
      // field is left out and no older week takes its place.
      if (week == thisWeek - 7 && place.position > 0)
        out["last_week"] = Json{{"position", place.position}, {"participants", place.participants}};
    }
  out["wins"] = wins;
  return out;
}

}  // namespace devbackend
