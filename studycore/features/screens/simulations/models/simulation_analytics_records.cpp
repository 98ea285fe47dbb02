/*
 * Builds the analytics and rival records from backend replies and gives the filter enums their
 * texts. SimAnalytics::fromJson and readSimRivals are the two entry points for whole replies; they
 * pass nested objects and list rows down to the fromJson of the matching row type. A record starts
 * from its member defaults, is filled key by key and is returned by value, so no state is shared
 * between reads. Totals, percentages and deltas are taken as sent and not worked out again here.
 * Some keys are read without being stored, so an error raised while reading them still stops the
 * parse.
 */
#include "features/screens/simulations/models/simulation_analytics_records.h"

#include "features/screens/simulations/models/simulation_json.h"
#include "features/screens/simulations/models/simulation_stats_reading.h"

namespace pexaro {

namespace {

// Names the rounding mode outright, because the history records call lenientInt without one and
// rely on its default. With Nearest, an accuracy_pct of 66.6 becomes 67.
int64_t analyticsInt(const Json& m, std::string_view key) {
  return sim_stats::lenientInt(m, key, sim_stats::Rounding::Nearest);
}

}  // namespace

// The switch has no default label, so a compiler can warn when an enumerator lacks a case. Such an
// enumerator would end at the nullopt and look like `all`.
std::optional<int> analyticsWindowDays(AnalyticsWindow window) {
  switch (window) {
    case AnalyticsWindow::month:
      return 30;
    case AnalyticsWindow::quarter:
      return 90;
    case AnalyticsWindow::year:
      return 365;
    case AnalyticsWindow::all:
      break;
  }
  return std::nullopt;
}

// The views point at string literals, which live as long as the program, so callers may keep them.
// These are display texts; the number of days comes from analyticsWindowDays.
std::string_view analyticsWindowLabel(AnalyticsWindow window) {
  switch (window) {
    case AnalyticsWindow::month:
      return "30 dias";
    case AnalyticsWindow::quarter:
      return "90 dias";
    case AnalyticsWindow::year:
      return "12 meses";
    case AnalyticsWindow::all:
      break;
  }
  return "Tudo";
}

// The key is lower case and differs from the display label: enem gives "enem" here and "ENEM" in
// analyticsSourceLabel, so the two can't be swapped.
std::optional<std::string_view> analyticsSourceKey(AnalyticsSource source) {
  switch (source) {
    case AnalyticsSource::olympiad:
      return "olympiad";
    case AnalyticsSource::enem:
      return "enem";
    case AnalyticsSource::all:
      break;
  }
  return std::nullopt;
}

std::string_view analyticsSourceLabel(AnalyticsSource source) {
  switch (source) {
    case AnalyticsSource::olympiad:
      return "Olimpíadas";
    case AnalyticsSource::enem:
      return "ENEM";
    case AnalyticsSource::all:
      break;
  }
  return "Todas";
}

AnalyticsPeriod AnalyticsPeriod::fromJson(const Json& m) {
  AnalyticsPeriod p;
  p.source = sim_stats::textOrDefault(m, "source", "all");
  p.tagsOverlap = sim_stats::flag(m, "tags_overlap");
  // The record has no members for these three keys. The results are dropped and the calls can
  // matter only through an error raised while reading.
  sim_stats::numberOrNull(m, "days");
  sim_stats::numberOrNull(m, "min_sample");
  sim_stats::textOrNull(m, "from");
  return p;
}

AnalyticsSummary AnalyticsSummary::fromJson(const Json& m) {
  AnalyticsSummary s;
  s.simulations = analyticsInt(m, "simulations");
  s.questionsAnswered = analyticsInt(m, "questions_answered");
  s.correct = analyticsInt(m, "correct");
  // Comes from the reply and is not derived from the two counts above, so nothing here makes the
  // three agree.
  s.accuracyPct = analyticsInt(m, "accuracy_pct");
  s.blank = analyticsInt(m, "blank");
  s.avgSecondsPerQuestion = analyticsInt(m, "avg_seconds_per_question");
  s.timedOutCount = analyticsInt(m, "timed_out_count");
  s.distinctTags = analyticsInt(m, "distinct_tags");
  return s;
}

SlowWrongQuestion SlowWrongQuestion::fromJson(const Json& m) {
  SlowWrongQuestion q;
  q.source = sim_stats::textOrDefault(m, "source", "olympiad");
  q.seconds = analyticsInt(m, "seconds");
  q.difficulty = sim_stats::numberOrNull(m, "difficulty");
  // Without tags the vector stays empty. A tags value that is present but not a list is an error,
  // which is stricter than the listOf reads in this file.
  if (const Json* tags = json_kinds::present(m, "tags")) {
    if (!tags->is_array()) throw RecordFormatError("\"tags\" is not a list");
    // No element is skipped, whatever its kind: three elements in the reply give three tags, in
    // the same order.
    for (const auto& t : *tags) q.tags.push_back(sim_json::textFormOf(t));
  }
  // Neither value has a member to go to; the question can't be identified from the finished
  // record.
  sim_json::anyText(m, "question_id");
  sim_stats::textOrNull(m, "completed_at");
  return q;
}

TimeAnalytics TimeAnalytics::fromJson(const Json& m) {
  TimeAnalytics t;
  t.avgSecondsCorrect = analyticsInt(m, "avg_seconds_correct");
  t.avgSecondsWrong = analyticsInt(m, "avg_seconds_wrong");
  t.trackedQuestions = analyticsInt(m, "tracked_questions");
  // Read on its own rather than divided out of the two averages above. It can be empty, so a
  // reader must test it before showing a ratio.
  t.ratioWrongOverCorrect = sim_stats::realOrNull(m, "ratio_wrong_over_correct");
  t.slowestWrong =
      sim_stats::listOf<SlowWrongQuestion>(m, "slowest_wrong", SlowWrongQuestion::fromJson);
  return t;
}

YearPerformance YearPerformance::fromJson(const Json& m) {
  YearPerformance y;
  y.year = analyticsInt(m, "year");
  y.total = analyticsInt(m, "total");
  y.correct = analyticsInt(m, "correct");
  y.accuracyPct = analyticsInt(m, "accuracy_pct");
  return y;
}

AxisPerformance AxisPerformance::fromJson(const Json& m) {
  AxisPerformance a;
  // The fallback matters beyond display: a row that gets "discipline" here is also picked up by
  // SimAnalytics::disciplines().
  a.axis = sim_stats::textOrDefault(m, "axis", "discipline");
  a.name = sim_stats::textOrDefault(m, "name", "—");
  a.total = analyticsInt(m, "total");
  a.correct = analyticsInt(m, "correct");
  a.accuracyPct = analyticsInt(m, "accuracy_pct");
  a.avgSeconds = analyticsInt(m, "avg_seconds");
  return a;
}

DifficultyPerformance DifficultyPerformance::fromJson(const Json& m) {
  DifficultyPerformance d;
  d.difficulty = analyticsInt(m, "difficulty");
  d.total = analyticsInt(m, "total");
  d.correct = analyticsInt(m, "correct");
  d.accuracyPct = analyticsInt(m, "accuracy_pct");
  // Both values are optional and read separately, so one can be there without the other. The delta
  // is not computed from accuracyPct and expectedPct.
  d.expectedPct = sim_stats::numberOrNull(m, "expected_pct");
  d.delta = sim_stats::numberOrNull(m, "delta");
  sim_stats::textOrNull(m, "band");
  return d;
}

TagHighlight TagHighlight::fromJson(const Json& m) {
  TagHighlight t;
  t.tag = sim_stats::textOrDefault(m, "tag", "—");
  t.total = analyticsInt(m, "total");
  t.correct = analyticsInt(m, "correct");
  t.accuracyPct = analyticsInt(m, "accuracy_pct");
  return t;
}

TagPerformance TagPerformance::fromJson(const Json& m) {
  TagPerformance t;
  t.tag = sim_stats::textOrDefault(m, "tag", "—");
  t.total = analyticsInt(m, "total");
  t.correct = analyticsInt(m, "correct");
  t.accuracyPct = analyticsInt(m, "accuracy_pct");
  t.deltaVsMe = analyticsInt(m, "delta_vs_me");
  // Folds a missing difficulty into 0.0, so after this line it can't be told apart from a
  // difficulty sent as 0.
  t.avgDifficulty = sim_stats::realOrNull(m, "avg_difficulty").value_or(0.0);
  t.enoughSample = sim_stats::flag(m, "enough_sample");
  sim_stats::textOrNull(m, "source");
  return t;
}

namespace {

// Reads the texts of one trend row and keeps none. The 0 is a dummy: listOf needs an element type
// and a reader that returns it.
int analyticsTrendItem(const Json& m) {
  for (const char* key : {"simulation_id", "title", "source", "completed_at"})
    sim_stats::textOrNull(m, key);
  return 0;
}

}  // namespace

// Copies the matching rows into a new vector on each call, so a caller that loops should hold on
// to the result. The match is exact and case-sensitive.
std::vector<AxisPerformance> SimAnalytics::disciplines() const {
  std::vector<AxisPerformance> out;
  for (const auto& a : byAxis)
    if (a.axis == "discipline") out.push_back(a);
  return out;
}

SimAnalytics SimAnalytics::fromJson(const Json& r) {
  SimAnalytics a;
  a.period = AnalyticsPeriod::fromJson(sim_stats::subMap(r, "period"));
  a.summary = AnalyticsSummary::fromJson(sim_stats::subMap(r, "summary"));
  a.byTag = sim_stats::listOf<TagPerformance>(r, "by_tag", TagPerformance::fromJson);
  a.weaknesses = sim_stats::listOf<TagHighlight>(r, "weaknesses", TagHighlight::fromJson);
  a.strengths = sim_stats::listOf<TagHighlight>(r, "strengths", TagHighlight::fromJson);
  a.byDifficulty =
      sim_stats::listOf<DifficultyPerformance>(r, "by_difficulty", DifficultyPerformance::fromJson);
  a.byAxis = sim_stats::listOf<AxisPerformance>(r, "by_axis", AxisPerformance::fromJson);
  a.byYear = sim_stats::listOf<YearPerformance>(r, "by_year", YearPerformance::fromJson);
  // Absent, null or any kind other than an object leaves the optional empty without an error. An
  // empty object still gives a TimeAnalytics, so a set optional doesn't prove that questions were
  // tracked.
  const Json* time = json_kinds::present(r, "time");
  if (time != nullptr && time->is_object()) a.time = TimeAnalytics::fromJson(*time);
  // The list of dummies is thrown away. An error raised here would still lose the whole record,
  // since nothing is returned before the last line.
  sim_stats::listOf<int>(r, "trend", analyticsTrendItem);
  return a;
}

HeadToHeadMatch HeadToHeadMatch::fromJson(const Json& m) {
  HeadToHeadMatch h;
  h.roomId = sim_stats::textOrDefault(m, "room_id", "");
  h.title = sim_stats::textOrDefault(m, "title", "Simulado");
  // The timestamp is read only after a text was found, so a match without a date keeps
  // completedAtMs empty.
  if (sim_stats::textOrNull(m, "completed_at"))
    h.completedAtMs = sim_stats::timestamp(m, "completed_at");
  h.myScore = analyticsInt(m, "my_score");
  h.theirScore = analyticsInt(m, "their_score");
  // Taken from the reply, with no comparison of the two scores above.
  h.outcome = sim_stats::textOrDefault(m, "outcome", "tie");
  return h;
}

SimRival SimRival::fromJson(const Json& m) {
  SimRival r;
  r.userId = sim_stats::textOrDefault(m, "user_id", "");
  auto name = sim_stats::textOrNull(m, "name");
  auto username = sim_stats::textOrNull(m, "username");
  // Takes name and username as they came; the trimming on the next line affects the stored
  // username alone. LeaderboardEntry builds its name with the same helper, so a change there shows
  // in both lists.
  r.name = sim_stats::displayName(name, username);
  if (username) r.username = sim_stats::trimmed(*username);
  sim_stats::textOrNull(m, "avatar_url");
  const Json& avatar = sim_stats::subMap(m, "avatar_config");
  r.avatarConfig = avatar;
  r.roomsTogether = analyticsInt(m, "rooms_together");
  // The three tallies are read as sent and are not counted from headToHead, which may hold a
  // different number of matches.
  r.wins = analyticsInt(m, "wins");
  r.losses = analyticsInt(m, "losses");
  r.ties = analyticsInt(m, "ties");
  r.myAvgScore = analyticsInt(m, "my_avg_score");
  r.theirAvgScore = analyticsInt(m, "their_avg_score");
  r.myAvgSeconds = analyticsInt(m, "my_avg_seconds");
  r.theirAvgSeconds = analyticsInt(m, "their_avg_seconds");
  sim_stats::textOrNull(m, "last_meeting");
  r.headToHead = sim_stats::listOf<HeadToHeadMatch>(m, "head_to_head", HeadToHeadMatch::fromJson);
  return r;
}

std::vector<SimRival> readSimRivals(const Json& reply) {
  return sim_stats::listOf<SimRival>(reply, "rivals", SimRival::fromJson);
}

}  // namespace pexaro
