/*
 * Parses the cockpit reply section by section and compares two parsed cockpits to find what is
 * worth celebrating. A missing section reaches its reader as an empty object and yields defaults,
 * while the optional parts come back as none. detectFocusCelebrations works on the state before
 * and after a refresh, and the two must be passed in that order, since its tests look for a rise.
 * orderFocusCelebrations then puts the result in presentation order.
 */
#include "features/screens/timer/models/focus_cockpit.h"

#include <algorithm>

namespace pexaro {

namespace {

bool focusNonEmptyObject(const Json& v) {
  return v.is_object() && !v.empty();
}

const Json& cockpitMember(const Json& map, std::string_view key) {
  static const Json none;
  if (!map.is_object()) return none;
  auto it = map.find(key);
  return it == map.end() ? none : *it;
}

}  // namespace

FocusTodayItem FocusTodayItem::fromJson(const Json& j) {
  FocusTodayItem item;
  item.id = focusText(j, "id", "");
  // Without a readable time the item is stamped with the moment of parsing, so two reads of the
  // same reply can compare unequal.
  item.startedAt = focusInstant(cockpitMember(j, "started_at")).value_or(DateTime::now());
  item.seconds = focusInt(j, "seconds");
  item.activity = focusText(j, "activity", "estudo");
  return item;
}

FocusToday FocusToday::fromJson(const Json& j) {
  FocusToday t;
  t.day = focusDate(j, "day").value_or(focusToday());
  t.focusSeconds = focusInt(j, "focus_seconds");
  t.sessions = focusInt(j, "sessions");
  t.breakSeconds = focusInt(j, "break_seconds");
  t.xpCreditedSeconds = focusInt(j, "xp_credited_seconds");
  t.xpCredited = focusOptInt(j, "xp_credited");
  for (const auto& e : focusList(j, "items")) t.items.push_back(FocusTodayItem::fromJson(e));
  return t;
}

FocusWeek FocusWeek::fromJson(const Json& j) {
  FocusWeek w;
  // The same placeholder as the struct's default, so two cockpits without a week start count as
  // the same week in detectFocusCelebrations.
  w.weekStart = focusDate(j, "week_start").value_or(focusDayOf(2000, 1, 1));
  w.goalMinutes = focusInt(j, "goal_minutes");
  w.focusSeconds = focusInt(j, "focus_seconds");
  w.days = focusIntList(j, "days", 7);
  w.bonusPaid = focusTrue(j, "bonus_paid");
  w.bonusXp = focusInt(j, "bonus_xp");
  w.bonusMinGoalMinutes = focusInt(j, "bonus_min_goal_minutes");
  return w;
}

double FocusWeek::progress(int64_t extraRunningSeconds) const {
  // Also keeps the division below away from zero.
  if (goalMinutes < 1) return 0.0;
  double p = static_cast<double>(focusSeconds + extraRunningSeconds) /
             (static_cast<double>(goalMinutes) * 60.0);
  // With a goal of 50 minutes, 1200 s done and 300 s running give 1500 / 3000 = 0.5; past the goal
  // the result stays at 1.
  return std::clamp(p, 0.0, 1.0);
}

std::optional<FocusRecord> FocusRecord::fromJson(const Json& v, std::string_view dateKey) {
  if (!focusNonEmptyObject(v)) return std::nullopt;
  int64_t seconds = focusInt(v, "seconds");
  if (seconds <= 0) return std::nullopt;
  // An unreadable date does not drop the record; it is kept with no date.
  return FocusRecord{seconds, focusDate(v, dateKey)};
}

FocusRecords FocusRecords::fromJson(const Json& j) {
  FocusRecords r;
  r.bestDay = FocusRecord::fromJson(cockpitMember(j, "best_day"), "day");
  r.bestWeek = FocusRecord::fromJson(cockpitMember(j, "best_week"), "week_start");
  r.bestMonth = FocusRecord::fromJson(cockpitMember(j, "best_month"), "month");
  r.longestSession = FocusRecord::fromJson(cockpitMember(j, "longest_session"), "at");
  r.bestStreakDays = focusInt(focusMap(j, "best_streak"), "days");
  r.currentStreak = focusInt(j, "current_streak");
  const Json& best = cockpitMember(j, "best_position");
  // A non-empty object without a "position" gives 0 here, not none.
  if (focusNonEmptyObject(best)) r.bestPosition = focusInt(best, "position");
  r.weeksRanked = focusInt(j, "weeks_ranked");
  r.podiums = focusInt(j, "podiums");
  r.totalSeconds = focusInt(j, "total_seconds");
  r.firstDay = focusDate(j, "first_day");
  return r;
}

std::optional<FocusRival> FocusRival::fromJson(const Json& v) {
  if (!focusNonEmptyObject(v)) return std::nullopt;
  FocusRival r;
  r.position = focusInt(v, "position");
  r.name = focusOptText(v, "name");
  r.username = focusOptText(v, "username");
  (void)focusOptText(v, "avatar_url");  // not kept, but a wrong kind spoils the reply
  r.seconds = focusInt(v, "seconds");
  r.isMe = focusTrue(v, "is_me");
  return r;
}

std::string FocusRival::handle() const {
  if (username && !username->empty()) return "@" + *username;
  if (name) {
    std::string n = *name;
    const char* blanks = " \t\n\r";
    auto b = n.find_first_not_of(blanks);
    // A name made of blanks alone skips this branch and ends at the last fallback.
    if (b != std::string::npos) {
      n = n.substr(b, n.find_last_not_of(blanks) - b + 1);
      // Without a space find returns npos and substr keeps the whole name, so " Foo Bar " gives
      // "Foo" and "Foo" stays as it is.
      return n.substr(0, n.find(' '));
    }
  }
  return "alguém";
}

FocusRace FocusRace::fromJson(const Json& j) {
  FocusRace r;
  r.participants = focusInt(j, "participants");
  r.position = focusOptInt(j, "position");
  r.seconds = focusInt(j, "seconds");
  r.ahead = FocusRival::fromJson(cockpitMember(j, "ahead"));
  r.behind = FocusRival::fromJson(cockpitMember(j, "behind"));
  const Json& podium = cockpitMember(j, "podium");
  if (podium.is_array()) {
    for (const auto& e : podium) {
      // Empty objects and non-objects are skipped, so the podium may be shorter than the list
      // received.
      if (auto rival = FocusRival::fromJson(e)) r.podium.push_back(std::move(*rival));
    }
  }
  return r;
}

std::optional<int64_t> FocusRace::gapToAhead(int64_t extraRunningSeconds) const {
  if (!ahead) return std::nullopt;
  // The extra 1 asks for passing the rival, not for a tie: 3600 ahead, 3000 own and 200 running
  // give 3600 - 3000 - 200 + 1 = 401.
  return std::max<int64_t>(0, ahead->seconds - seconds - extraRunningSeconds + 1);
}

std::optional<FocusLastWeek> FocusLastWeek::fromJson(const Json& v) {
  if (!focusNonEmptyObject(v)) return std::nullopt;
  FocusLastWeek w;
  w.seconds = focusInt(v, "seconds");
  w.position = focusOptInt(v, "position");
  w.participants = focusOptInt(v, "participants");
  return w;
}

FocusCockpit FocusCockpit::fromJson(const Json& reply) {
  FocusCockpit c;
  c.today = FocusToday::fromJson(focusMap(reply, "today"));
  c.week = FocusWeek::fromJson(focusMap(reply, "week"));
  c.records = FocusRecords::fromJson(focusMap(reply, "records"));
  c.race = FocusRace::fromJson(focusMap(reply, "race"));
  // Goes through an optional reader instead of focusMap, so an absent last week stays none and is
  // not shown as a week of zeros.
  c.lastWeek = FocusLastWeek::fromJson(cockpitMember(reply, "last_week"));
  return c;
}

std::vector<FocusCelebration> detectFocusCelebrations(const FocusCockpit& before,
                                                      const FocusCockpit& after) {
  std::vector<FocusCelebration> out;
  const FocusWeek& ow = before.week;
  const FocusWeek& nw = after.week;
  const int64_t goal = nw.goalMinutes;
  // Fires on the refresh that crosses the goal: with 300 minutes, going from 17000 s to 18100 s
  // passes 18000, but 18100 to 18200 does not, as the old value is no longer below. The old
  // seconds are held against the old goal, so moving from no goal (0) to a first one brings
  // nothing, while lowering 600 minutes to 300 with 18100 s done does celebrate.
  if (goal > 0 && nw.weekStart == ow.weekStart && ow.focusSeconds < ow.goalMinutes * 60 &&
      nw.focusSeconds >= goal * 60) {
    // The bonus is reported when its payment appeared between the two cockpits; one that was
    // already paid gives 0.
    out.push_back(FocusGoalCelebration{goal, nw.bonusPaid && !ow.bonusPaid ? nw.bonusXp : 0});
  }
  const FocusRace& orace = before.race;
  const FocusRace& nrace = after.race;
  // A smaller position is better, and a first ranking counts as a rise; a race with a single
  // participant is left out.
  if (nrace.position && (!orace.position || *nrace.position < *orace.position) &&
      nrace.participants > 1) {
    std::optional<std::string> passed;
    if (orace.position && orace.ahead) passed = orace.ahead->handle();
    out.push_back(FocusRankCelebration{orace.position, *nrace.position, passed});
  }
  auto record = [&out](const std::optional<FocusRecord>& o, const std::optional<FocusRecord>& n,
                       FocusRecordKind kind) {
    // Both sides must exist, so a first record stays silent, and an equal time is no new record.
    if (o && n && n->seconds > o->seconds) out.push_back(FocusRecordCelebration{kind, n->seconds});
  };
  record(before.records.longestSession, after.records.longestSession, FocusRecordKind::session);
  record(before.records.bestDay, after.records.bestDay, FocusRecordKind::day);
  record(before.records.bestWeek, after.records.bestWeek, FocusRecordKind::week);
  return out;
}

std::vector<FocusCelebration> orderFocusCelebrations(std::vector<FocusCelebration> list) {
  // The variant index is the sort key, so a detected goal, rank and session record come out as
  // goal, session record, rank. The stable sort keeps session, day and week records in the
  // sequence they were found; reordering the variant's alternatives would change the result.
  std::stable_sort(
      list.begin(), list.end(),
      [](const FocusCelebration& a, const FocusCelebration& b) { return a.index() < b.index(); });
  return list;
}

}  // namespace pexaro
