/*
 * Turns the decoded JSON reply into the dashboard records and computes the few figures derived
 * from them. The root fromJson hands each section to the matching record's fromJson, and those
 * read their fields through the small helpers at the top. Looking up an absent key with jsonAt
 * yields a shared null, and the readers map null or an unusable value to a default, so parsing
 * needs no presence checks. Required dates fall back to the current time, which ties them to the
 * device clock.
 */
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/text/number_format.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

const Json& nullJson() {
  static const Json n;
  return n;
}

// Returns a reference into j, so j must outlive the result. A j that is not an object gives null,
// which lets lookups chain.
const Json& jsonAt(const Json& j, const char* key) {
  if (!j.is_object()) return nullJson();
  auto it = j.find(key);
  return it == j.end() ? nullJson() : *it;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int64_t roundHalfAway(double d) {
  if (!std::isfinite(d)) return 0;
  double r = std::round(d);
  // Casting a double outside the int64_t range is undefined, so values from 9.2e18 in magnitude,
  // just under the limit, become 0.
  if (r >= 9.2e18 || r <= -9.2e18) return 0;
  return static_cast<int64_t>(r);
}

// Accepts integers, floats and decimal strings: 2.5 gives 3 and " 12 " gives 12, while "12.5" and
// "12h" give 0 because the whole string must be an integer. An unreadable value therefore looks
// the same as a real zero.
int64_t readInt(const Json& v) {
  if (v.is_number_integer()) {
    // is_number_integer is also true for unsigned values, and those above INT64_MAX would not fit
    // the signed read.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return 0;
    return v.get<int64_t>();
  }
  if (v.is_number_float()) return roundHalfAway(v.get<double>());
  if (v.is_string()) {
    std::string s = trimUnicode(v.get<std::string>());
    if (s.empty()) return 0;
    // strtoll reports overflow through errno and does not reset it on success, so a stale value
    // must be cleared first.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0') return 0;
    return n;
  }
  return 0;
}

// Keeps an absent figure apart from 0.0, which adherence relies on; coverage_ratio gives that up
// with value_or.
std::optional<double> readDoubleOrNull(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    std::string s = trimUnicode(v.get<std::string>());
    if (s.empty()) return std::nullopt;
    return parseDecimal(s);
  }
  return std::nullopt;
}

bool readBool(const Json& v) {
  return (v.is_boolean() && v.get<bool>()) || (v.is_string() && v.get<std::string>() == "true");
}

std::optional<DateTime> readDateOrNull(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  if (s.empty()) return std::nullopt;
  return DateTime::parseIso(s, /*allowDateOnly=*/true);
}

// Substitutes the current moment for a missing or unparsable date, so readDateOrNull is the one to
// use where absence has a meaning.
DateTime readDate(const Json& v) {
  return readDateOrNull(v).value_or(DateTime::now());
}

// The fallback covers null and absent values; an empty string is kept as it is. Other kinds become
// their JSON text, so the number 42 gives "42".
std::string readText(const Json& v, const char* fallback = "") {
  if (v.is_null()) return fallback;
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

// Skips elements that are not objects and keeps the order of the rest, so the result can be
// shorter than the array. currentWeek and nearestDeadline depend on that order.
template <typename T>
std::vector<T> readList(const Json& v) {
  std::vector<T> out;
  if (!v.is_array()) return out;
  for (const auto& e : v) {
    if (e.is_object()) out.push_back(T::fromJson(e));
  }
  return out;
}

const Json& readMap(const Json& v) {
  static const Json empty = Json::object();
  return v.is_object() ? v : empty;
}

// Relative change as a fraction: 150 after 100 gives 0.5, and 50 after 100 gives -0.5. Without a
// positive earlier value there is no ratio, so the result is empty.
std::optional<double> delta(int64_t now, int64_t before) {
  if (before <= 0) return std::nullopt;
  return static_cast<double>(now - before) / static_cast<double>(before);
}

}  // namespace

DashTotals DashTotals::fromJson(const Json& j) {
  DashTotals t;
  t.invested_seconds = readInt(jsonAt(j, "invested_seconds"));
  t.target_seconds = readInt(jsonAt(j, "target_seconds"));
  t.manual_seconds = readInt(jsonAt(j, "manual_seconds"));
  t.sessions_count = readInt(jsonAt(j, "sessions_count"));
  t.blocks_planned = readInt(jsonAt(j, "blocks_planned"));
  t.blocks_done = readInt(jsonAt(j, "blocks_done"));
  t.blocks_skipped = readInt(jsonAt(j, "blocks_skipped"));
  t.topics_completed = readInt(jsonAt(j, "topics_completed"));
  return t;
}

DashSummary DashSummary::fromJson(const Json& j) {
  DashSummary s;
  // The current totals lie directly in the summary object, while the earlier ones sit in a nested
  // "prev" with the same keys.
  s.totals = DashTotals::fromJson(j);
  s.prev = DashTotals::fromJson(readMap(jsonAt(j, "prev")));
  s.weeks_count = readInt(jsonAt(j, "weeks_count"));
  s.active_days = readInt(jsonAt(j, "active_days"));
  s.xp = readInt(jsonAt(j, "xp"));
  s.adherence = readDoubleOrNull(jsonAt(j, "adherence"));
  return s;
}

std::optional<double> DashSummary::investedDelta() const {
  return delta(totals.invested_seconds, prev.invested_seconds);
}
std::optional<double> DashSummary::blocksDoneDelta() const {
  return delta(totals.blocks_done, prev.blocks_done);
}
std::optional<double> DashSummary::topicsDelta() const {
  return delta(totals.topics_completed, prev.topics_completed);
}

DashWeek DashWeek::fromJson(const Json& j) {
  DashWeek w;
  w.week_start = readDate(jsonAt(j, "week_start"));
  w.is_current = readBool(jsonAt(j, "is_current"));
  w.target_seconds = readInt(jsonAt(j, "target_seconds"));
  w.invested_seconds = readInt(jsonAt(j, "invested_seconds"));
  w.manual_seconds = readInt(jsonAt(j, "manual_seconds"));
  w.sessions_count = readInt(jsonAt(j, "sessions_count"));
  w.blocks_planned = readInt(jsonAt(j, "blocks_planned"));
  w.blocks_done = readInt(jsonAt(j, "blocks_done"));
  w.blocks_skipped = readInt(jsonAt(j, "blocks_skipped"));
  w.topics_total = readInt(jsonAt(j, "topics_total"));
  w.topics_completed = readInt(jsonAt(j, "topics_completed"));
  return w;
}

// Time left after taking out the manual share, held between 0 and 2^31 seconds: 3600 invested with
// 600 manual gives 3000, and more manual than invested gives 0.
int64_t DashWeek::realSeconds() const {
  int64_t r = invested_seconds - manual_seconds;
  if (r < 0) return 0;
  return r > 2147483648LL ? 2147483648LL : r;
}

DashDay DashDay::fromJson(const Json& j) {
  DashDay d;
  // Goes through the same dashDayKey as the root's today, week_start and range_from, so these
  // dates compare on equal terms.
  d.day = dashDayKey(readDate(jsonAt(j, "day")));
  d.invested_seconds = readInt(jsonAt(j, "invested_seconds"));
  d.manual_seconds = readInt(jsonAt(j, "manual_seconds"));
  d.sessions_count = readInt(jsonAt(j, "sessions_count"));
  d.blocks_done = readInt(jsonAt(j, "blocks_done"));
  d.blocks_skipped = readInt(jsonAt(j, "blocks_skipped"));
  return d;
}

DashWeekday DashWeekday::fromJson(const Json& j) {
  return {readInt(jsonAt(j, "weekday")), readInt(jsonAt(j, "invested_seconds")),
          readInt(jsonAt(j, "active_days"))};
}

DashGroup DashGroup::fromJson(const Json& j) {
  DashGroup g;
  g.group_id = readText(jsonAt(j, "group_id"));
  g.label = readText(jsonAt(j, "label"));
  g.color_hex = readText(jsonAt(j, "color_hex"), "#8B45A3");
  g.icon_name = readText(jsonAt(j, "icon_name"), "target");
  g.is_active = readBool(jsonAt(j, "is_active"));
  g.invested_seconds = readInt(jsonAt(j, "invested_seconds"));
  g.target_seconds = readInt(jsonAt(j, "target_seconds"));
  g.blocks_done = readInt(jsonAt(j, "blocks_done"));
  g.blocks_planned = readInt(jsonAt(j, "blocks_planned"));
  return g;
}

DashSubject DashSubject::fromJson(const Json& j) {
  DashSubject s;
  s.subject_id = readText(jsonAt(j, "subject_id"));
  s.name = readText(jsonAt(j, "name"));
  s.group_label = readText(jsonAt(j, "group_label"));
  s.invested_seconds = readInt(jsonAt(j, "invested_seconds"));
  s.target_seconds = readInt(jsonAt(j, "target_seconds"));
  s.topics_total = readInt(jsonAt(j, "topics_total"));
  s.topics_completed = readInt(jsonAt(j, "topics_completed"));
  return s;
}

DashIntent DashIntent::fromJson(const Json& j) {
  return {readText(jsonAt(j, "intent")), readInt(jsonAt(j, "seconds"))};
}

// Exact, case-sensitive match; an unknown intent, an empty one included, counts as teoria.
BlockIntent DashIntent::asEnum() const {
  static const std::pair<const char*, BlockIntent> names[] = {
      {"teoria", BlockIntent::teoria},   {"questoes", BlockIntent::questoes},
      {"revisao", BlockIntent::revisao}, {"correcao", BlockIntent::correcao},
      {"resumo", BlockIntent::resumo},   {"simulado", BlockIntent::simulado}};
  for (const auto& [n, v] : names) {
    if (intent == n) return v;
  }
  return BlockIntent::teoria;
}

DashTopic DashTopic::fromJson(const Json& j) {
  DashTopic t;
  t.topic_id = readText(jsonAt(j, "topic_id"));
  t.name = readText(jsonAt(j, "name"));
  t.subject_name = readText(jsonAt(j, "subject_name"));
  t.group_label = readText(jsonAt(j, "group_label"));
  t.group_color_hex = readText(jsonAt(j, "group_color_hex"), "#8B45A3");
  t.invested_seconds = readInt(jsonAt(j, "invested_seconds"));
  t.target_seconds = readInt(jsonAt(j, "target_seconds"));
  t.sessions_count = readInt(jsonAt(j, "sessions_count"));
  t.never_studied = readBool(jsonAt(j, "never_studied"));
  t.last_studied_at = readDateOrNull(jsonAt(j, "last_studied_at"));
  return t;
}

// Whole elapsed 24-hour spans, not calendar days: 47 hours gives 1. Empty without a date, and a
// date a day or more ahead gives a negative count.
std::optional<int64_t> DashTopic::daysSinceStudied() const {
  if (!last_studied_at) return std::nullopt;
  int64_t us = DateTime::now().epochUs() - last_studied_at->epochUs();
  return us / (86400LL * 1000000LL);
}

DashPace DashPace::fromJson(const Json& j) {
  DashPace p;
  p.group_id = readText(jsonAt(j, "group_id"));
  p.label = readText(jsonAt(j, "label"));
  p.color_hex = readText(jsonAt(j, "color_hex"), "#8B45A3");
  p.target_date = readDate(jsonAt(j, "target_date"));
  p.days_until = readInt(jsonAt(j, "days_until"));
  p.weeks_left = readInt(jsonAt(j, "weeks_left"));
  p.topics_total = readInt(jsonAt(j, "topics_total"));
  p.topics_never = readInt(jsonAt(j, "topics_never"));
  p.coverage_ratio = readDoubleOrNull(jsonAt(j, "coverage_ratio")).value_or(0.0);
  p.current_week_seconds = readInt(jsonAt(j, "current_week_seconds"));
  return p;
}

DashStreak DashStreak::fromJson(const Json& j) {
  return {readInt(jsonAt(j, "current")), readInt(jsonAt(j, "longest")),
          readDateOrNull(jsonAt(j, "last_day"))};
}

StudyCycleDashboard StudyCycleDashboard::fromJson(const Json& j) {
  StudyCycleDashboard d;
  d.weeks_requested = readInt(jsonAt(j, "weeks_requested"));
  d.week_start = dashDayKey(readDate(jsonAt(j, "week_start")));
  d.range_from = dashDayKey(readDate(jsonAt(j, "range_from")));
  d.today = dashDayKey(readDate(jsonAt(j, "today")));
  const Json& g = jsonAt(j, "group_id");
  // Null or absent leaves the id unset, but an empty string sets it to an empty id.
  if (!g.is_null()) d.group_id = readText(g);
  d.generated_at = readDate(jsonAt(j, "generated_at"));
  d.summary = DashSummary::fromJson(readMap(jsonAt(j, "summary")));
  d.weeks = readList<DashWeek>(jsonAt(j, "weeks"));
  d.days = readList<DashDay>(jsonAt(j, "days"));
  d.weekday = readList<DashWeekday>(jsonAt(j, "weekday"));
  d.groups = readList<DashGroup>(jsonAt(j, "groups"));
  d.subjects = readList<DashSubject>(jsonAt(j, "subjects"));
  d.intents = readList<DashIntent>(jsonAt(j, "intents"));
  const Json& topics = readMap(jsonAt(j, "topics"));
  d.top = readList<DashTopic>(jsonAt(topics, "top"));
  d.neglected = readList<DashTopic>(jsonAt(topics, "neglected"));
  d.pace = readList<DashPace>(jsonAt(j, "pace"));
  d.streak = DashStreak::fromJson(readMap(jsonAt(j, "streak")));
  return d;
}

// Invested time or a planned block, in the totals or in a single week, makes it non-empty, and so
// does a day row or a target on its own. The screen uses this to choose between the charts and an
// invitation to start.
bool StudyCycleDashboard::isEmpty() const {
  if (summary.totals.invested_seconds != 0 || summary.totals.blocks_planned != 0) return false;
  for (const auto& w : weeks) {
    if (w.invested_seconds != 0 || w.blocks_planned != 0) return false;
  }
  return days.empty() && summary.totals.target_seconds == 0;
}

// First week flagged as current, else the last in the list, else null. The pointer goes into weeks
// and holds as long as that vector is unchanged.
const DashWeek* StudyCycleDashboard::currentWeek() const {
  for (const auto& w : weeks) {
    if (w.is_current) return &w;
  }
  return weeks.empty() ? nullptr : &weeks.back();
}

StudyCycleDashboardSnapshot StudyCycleDashboardSnapshot::now(StudyCycleDashboard dashboard) {
  return {kCurrentVersion, DateTime::now(), std::move(dashboard)};
}

}  // namespace pexaro
