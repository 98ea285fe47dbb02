/*
 * Builds the parameters of a dashboard request and parses its reply into one FocusDashboard. The
 * range is read first, because its "today" is the fallback for several other dates; the lists and
 * totals follow, each with its own small reader. Records and the current week reuse the cockpit's
 * readers, so a change there also affects the dashboard.
 */
#include "features/screens/timer/models/focus_dashboard.h"

namespace pexaro {

namespace {

const Json& dashMember(const Json& map, std::string_view key) {
  static const Json none;
  if (!map.is_object()) return none;
  auto it = map.find(key);
  return it == map.end() ? none : *it;
}

}  // namespace

Json FocusDashboardQuery::params() const {
  Json p = Json::object();
  // An open start is sent as an explicit JSON null, so the parameter is present in either case.
  p["p_from"] = from ? Json(focusDayIso(*from)) : Json(nullptr);
  p["p_to"] = focusDayIso(to);
  p["p_activity"] = activity ? Json(*activity) : Json(nullptr);
  p["p_grain"] = std::string(focusGrainName(grain));
  return p;
}

std::string FocusDashboardQuery::key() const {
  // Uses the same four fields as params(), so a field added there belongs here too. With no start,
  // no activity and day 0 as the end, the text begins "all_1970-01-01_focus_" and ends with the
  // grain's name.
  return (from ? focusDayIso(*from) : std::string("all")) + "_" + focusDayIso(to) + "_" +
         (activity ? *activity : std::string("focus")) + "_" + std::string(focusGrainName(grain));
}

FocusKpi FocusKpi::fromJson(const Json& j) {
  FocusKpi k;
  k.focusSeconds = focusInt(j, "focus_seconds");
  k.sessions = focusInt(j, "sessions");
  k.breakSeconds = focusInt(j, "break_seconds");
  k.breakSessions = focusInt(j, "break_sessions");
  k.activeDays = focusInt(j, "active_days");
  k.pomodoroSessions = focusInt(j, "pomodoro_sessions");
  k.longestSessionSeconds = focusInt(j, "longest_session_seconds");
  return k;
}

FocusWeekdayStat FocusWeekdayStat::fromJson(const Json& j) {
  // The values fill the members by position, so this order must follow the declaration. Here "a"
  // comes before "n", while focusBucketFromJson reads "n" first.
  return {focusInt(j, "dow"), focusInt(j, "s"), focusInt(j, "a"), focusInt(j, "n")};
}

FocusActivityStat FocusActivityStat::fromJson(const Json& j) {
  return {focusText(j, "key", ""), focusInt(j, "s")};
}

FocusTagStat FocusTagStat::fromJson(const Json& j) {
  return {focusText(j, "tag", ""), focusInt(j, "s"), focusInt(j, "n")};
}

FocusWeekResult FocusWeekResult::fromJson(const Json& j) {
  FocusWeekResult r;
  r.weekStart = focusDate(j, "week_start").value_or(focusDayOf(2000, 1, 1));
  r.seconds = focusInt(j, "s");
  r.position = focusOptInt(j, "position");
  r.participants = focusOptInt(j, "participants");
  return r;
}

FocusBucket focusBucketFromJson(const Json& j) {
  return FocusBucket{focusDate(j, "b").value_or(focusDayOf(2000, 1, 1)), focusInt(j, "s"),
                     focusInt(j, "n"), focusInt(j, "a")};
}

FocusDashboard FocusDashboard::fromJson(const Json& reply) {
  FocusDashboard d;
  // Kept in a named copy because grain below refers into it.
  Json range = focusMap(reply, "range");
  // Read once and before the other dates, so their fallbacks agree even if midnight passes during
  // the parsing.
  d.today = focusDate(range, "today").value_or(focusToday());
  d.from = focusDate(range, "from").value_or(d.today);
  d.to = focusDate(range, "to").value_or(d.today);
  d.days = focusInt(range, "days");
  d.prevFrom = focusDate(range, "prev_from").value_or(d.today);
  // Has no fallback: hasComparison needs to know that there is no first day.
  d.firstDay = focusDate(range, "first_day");
  const Json& grain = dashMember(range, "grain");
  // A missing grain or one that is not a text means day.
  d.grain =
      grain.is_string() ? focusGrainFromName(grain.get_ref<const std::string&>()) : FocusGrain::day;
  (void)focusOptText(range, "activity");  // not kept; another kind spoils the reply
  d.heatFrom = focusDate(range, "heat_from").value_or(d.today);
  d.kpi = FocusKpi::fromJson(focusMap(reply, "kpi"));
  d.prevKpi = FocusKpi::fromJson(focusMap(reply, "prev_kpi"));
  for (const auto& e : focusList(reply, "series")) d.series.push_back(focusBucketFromJson(e));
  // Holds at least 24 entries, so an index from 0 to 23 is valid even when the list is short or
  // absent.
  d.hours = focusIntList(reply, "hours", 24);
  for (const auto& e : focusList(reply, "weekdays"))
    d.weekdays.push_back(FocusWeekdayStat::fromJson(e));
  for (const auto& e : focusList(reply, "activities"))
    d.activities.push_back(FocusActivityStat::fromJson(e));
  for (const auto& e : focusList(reply, "tags")) d.tags.push_back(FocusTagStat::fromJson(e));
  for (const auto& e : focusList(reply, "heatmap")) {
    auto day = focusDate(e, "d");
    // An element without a readable date is dropped, since the date is the map's key; the series
    // instead keeps such elements under 2000-01-01.
    if (!day) continue;
    d.heatmap[*day] = focusInt(e, "s");  // a later element for the same date wins
  }
  d.records = FocusRecords::fromJson(focusMap(reply, "records"));
  for (const auto& e : focusList(reply, "ranking"))
    d.ranking.push_back(FocusWeekResult::fromJson(e));
  d.week = FocusWeek::fromJson(focusMap(reply, "week"));
  return d;
}

bool FocusDashboard::hasComparison() const {
  if (!firstDay) return false;
  // The previous period lies wholly within the recorded history, so it can be compared even if it
  // holds no focus time.
  if (prevFrom >= *firstDay) return true;
  // The previous period starts before the first day, so it needs some focus of its own: with a
  // first day of 100, a start of 93 depends on this test, while 100 has already passed.
  return prevKpi.focusSeconds > 0;
}

}  // namespace pexaro
