/*
 * Builds the records behind the history and result screens from three kinds of reply:
 * IndividualStats for a student's past, SoloInsights for one run, RoomStats for one room. Their
 * fromJson methods are the roots, and the other types read one nested object or one list row for
 * them. The parse is a single pass without shared state, and a record reaches the caller after its
 * last key has been read. Scores, ranks and averages are stored as sent. Keys without a member are
 * still read, so an error in one of them ends the parse as well.
 */
#include "features/screens/simulations/models/simulation_history_records.h"

#include "features/screens/simulations/models/simulation_stats_reading.h"

namespace pexaro {

// The average and the accuracy are separate values from the reply; neither is recomputed from the
// totals. No rounding mode is passed to lenientInt, unlike in the analytics records, so the
// default of the helper decides how a real is cut to an integer.
IndividualSummary IndividualSummary::fromJson(const Json& m) {
  IndividualSummary s;
  s.totalSimulations = sim_stats::lenientInt(m, "total_simulations");
  s.avgScore = sim_stats::lenientInt(m, "avg_score");
  s.bestScore = sim_stats::lenientInt(m, "best_score");
  s.totalQuestions = sim_stats::lenientInt(m, "total_questions");
  s.totalCorrect = sim_stats::lenientInt(m, "total_correct");
  s.accuracyPct = sim_stats::lenientInt(m, "accuracy_pct");
  s.avgTimeSeconds = sim_stats::lenientInt(m, "avg_time_seconds");
  s.totalTimeSeconds = sim_stats::lenientInt(m, "total_time_seconds");
  return s;
}

ScoreHistoryPoint ScoreHistoryPoint::fromJson(const Json& m) {
  ScoreHistoryPoint p;
  // The id is read as required, while the texts below have a fallback to show.
  p.id = sim_stats::requiredText(m, "id");
  // Dropped, like the last two reads of this method. RecentSimulation reads the same keys and
  // keeps the room id and the multiplayer flag, so code that needs those must start from a recent
  // row.
  sim_stats::textOrNull(m, "room_id");
  p.title = sim_stats::textOrDefault(m, "title", "Simulado");
  p.olympiadName = sim_stats::textOrDefault(m, "olympiad_name", "–");
  p.scorePct = sim_stats::lenientInt(m, "score_pct");
  p.totalQuestions = sim_stats::lenientInt(m, "total_questions");
  p.totalCorrect = sim_stats::lenientInt(m, "total_correct");
  p.completedAtMs = sim_stats::timestamp(m, "completed_at");
  sim_stats::boolOrNull(m, "is_multiplayer");
  sim_stats::textOrNull(m, "simulation_type");
  return p;
}

RecentSimulation RecentSimulation::fromJson(const Json& m) {
  RecentSimulation r;
  r.id = sim_stats::requiredText(m, "id");
  // May be empty, so code that opens the room from this row has to test it first.
  r.roomId = sim_stats::textOrNull(m, "room_id");
  r.title = sim_stats::textOrDefault(m, "title", "Simulado");
  r.olympiadName = sim_stats::textOrDefault(m, "olympiad_name", "–");
  r.scorePct = sim_stats::lenientInt(m, "score_pct");
  r.totalQuestions = sim_stats::lenientInt(m, "total_questions");
  r.totalCorrect = sim_stats::lenientInt(m, "total_correct");
  r.completedAtMs = sim_stats::timestamp(m, "completed_at");
  r.isMultiplayer = sim_stats::boolOrNull(m, "is_multiplayer");
  sim_stats::textOrNull(m, "simulation_type");
  return r;
}

OlympiadStat OlympiadStat::fromJson(const Json& m) {
  OlympiadStat o;
  // The id is dropped, so rows can be told apart by olympiadName alone, and rows that fall back to
  // the default name look the same.
  sim_stats::textOrNull(m, "olympiad_id");
  o.olympiadName = sim_stats::textOrDefault(m, "olympiad_name", "Desconhecida");
  o.avgScore = sim_stats::lenientInt(m, "avg_score");
  o.count = sim_stats::lenientInt(m, "count");
  o.totalCorrect = sim_stats::lenientInt(m, "total_correct");
  o.totalQ = sim_stats::lenientInt(m, "total_q");
  return o;
}

DisciplineStat DisciplineStat::fromJson(const Json& m) {
  DisciplineStat d;
  // The name of the discipline isn't kept, so the two totals don't say what they belong to. The
  // rows are built for IndividualStats, which discards them.
  sim_stats::textOrNull(m, "discipline");
  d.totalCorrect = sim_stats::lenientInt(m, "total_correct");
  d.totalQ = sim_stats::lenientInt(m, "total_q");
  return d;
}

IndividualStats IndividualStats::fromJson(const Json& r) {
  IndividualStats s;
  s.summary = IndividualSummary::fromJson(sim_stats::mapOrNull(r, "summary"));
  s.scoreHistory =
      sim_stats::listOf<ScoreHistoryPoint>(r, "score_history", ScoreHistoryPoint::fromJson);
  s.byOlympiad = sim_stats::listOf<OlympiadStat>(r, "by_olympiad", OlympiadStat::fromJson);
  // The rows are parsed and dropped, as IndividualStats has no list for them. Showing them would
  // take a new member here and a name in DisciplineStat.
  sim_stats::listOf<DisciplineStat>(r, "by_discipline", DisciplineStat::fromJson);
  s.recent = sim_stats::listOf<RecentSimulation>(r, "recent", RecentSimulation::fromJson);
  // The week_streak and medals objects have no record of their own; their values are flattened
  // into IndividualStats. The references are used within this method and nothing of them is
  // stored.
  const Json& streak = sim_stats::subMap(r, "week_streak");
  s.weekStreakCurrent = sim_stats::numberOrZero(streak, "current");
  s.weekStreakBest = sim_stats::numberOrZero(streak, "best");
  s.thisWeek = sim_stats::flag(streak, "this_week");
  const Json& medals = sim_stats::subMap(r, "medals");
  s.gold = sim_stats::numberOrZero(medals, "gold");
  s.silver = sim_stats::numberOrZero(medals, "silver");
  s.bronze = sim_stats::numberOrZero(medals, "bronze");
  return s;
}

// Keeps the XP alone. The two loops read the other keys of the run by kind, texts first and then
// numbers, and drop the results.
SoloRun SoloRun::fromJson(const Json& m) {
  SoloRun r;
  r.xpEarned = sim_stats::numberOrZero(m, "xp_earned");
  for (const char* key : {"simulation_id", "room_id", "title", "completed_at"})
    sim_stats::textOrNull(m, key);
  for (const char* key : {"score_pct", "total_correct", "total_questions", "time_spent"})
    sim_stats::numberOrNull(m, key);
  return r;
}

SoloPersonal SoloPersonal::fromJson(const Json& m) {
  SoloPersonal p;
  // The earlier best and average are optional, so having no earlier result stays distinct from a
  // result of 0.
  p.previousBest = sim_stats::numberOrNull(m, "previous_best");
  p.previousAvg = sim_stats::numberOrNull(m, "previous_avg");
  p.deltaVsAvg = sim_stats::numberOrNull(m, "delta_vs_avg");
  // Both flags come from the reply. They are not worked out from previousBest, so one may be set
  // while that value is empty.
  p.isNewRecord = sim_stats::flag(m, "is_new_record");
  p.isFirstAttempt = sim_stats::flag(m, "is_first_attempt");
  sim_stats::numberOrNull(m, "attempts_before");
  return p;
}

SoloDifficulty SoloDifficulty::fromJson(const Json& m) {
  SoloDifficulty d;
  // Expectation and delta may be missing while ratedQuestions always holds a number, so test the
  // optional values and not the count before showing them.
  d.expectedPct = sim_stats::numberOrNull(m, "expected_pct");
  d.delta = sim_stats::numberOrNull(m, "delta");
  d.ratedQuestions = sim_stats::numberOrZero(m, "rated_questions");
  sim_stats::numberOrNull(m, "min_sample");
  return d;
}

SoloPace SoloPace::fromJson(const Json& m) {
  SoloPace p;
  // This is the pace of earlier runs. The pace of the current run is read on the next line and
  // dropped, so a comparison has to get it from elsewhere.
  p.historySecondsPerQuestion = sim_stats::numberOrNull(m, "history_seconds_per_question");
  sim_stats::numberOrNull(m, "seconds_per_question");
  return p;
}

SoloTrendPoint SoloTrendPoint::fromJson(const Json& m) {
  SoloTrendPoint t;
  t.title = sim_stats::textOrNull(m, "title");
  t.scorePct = sim_stats::numberOrZero(m, "score_pct");
  // Marks the point that belongs to the run being shown. The simulation id is dropped below, so
  // this flag is what is left to find it by.
  t.isCurrent = sim_stats::flag(m, "is_current");
  sim_stats::textOrNull(m, "simulation_id");
  sim_stats::textOrNull(m, "completed_at");
  return t;
}

SoloGroupInsight SoloGroupInsight::fromJson(const Json& m) {
  SoloGroupInsight g;
  g.name = sim_stats::textOrDefault(m, "name", "—");
  g.correct = sim_stats::numberOrZero(m, "correct");
  g.total = sim_stats::numberOrZero(m, "total");
  g.pct = sim_stats::numberOrZero(m, "pct");
  // Empty when there is no history to compare with, which is not the same as a history of 0
  // percent.
  g.historyPct = sim_stats::numberOrNull(m, "history_pct");
  return g;
}

SoloQuestionInsight SoloQuestionInsight::fromJson(const Json& m) {
  SoloQuestionInsight q;
  // Order and time become plain numbers, while the group, rate and difficulty below stay optional.
  // A reader can't tell a missing time from one of 0 seconds.
  q.order = sim_stats::numberOrZero(m, "order");
  q.timeSpent = sim_stats::numberOrZero(m, "time_spent");
  q.group = sim_stats::textOrNull(m, "group");
  q.globalPct = sim_stats::numberOrNull(m, "global_pct");
  q.difficulty = sim_stats::numberOrNull(m, "difficulty");
  q.globalSource = sim_stats::textOrNull(m, "global_source");
  sim_stats::numberOrNull(m, "global_sample");
  return q;
}

// The four nested objects are read first, then the lists. Run, personal, difficulty and pace are
// plain members, so they exist even when the reply had nothing for them; look at their optional
// values to find out.
SoloInsights SoloInsights::fromJson(const Json& r) {
  SoloInsights s;
  s.run = SoloRun::fromJson(sim_stats::subMap(r, "run"));
  s.personal = SoloPersonal::fromJson(sim_stats::subMap(r, "personal"));
  s.difficulty = SoloDifficulty::fromJson(sim_stats::subMap(r, "difficulty"));
  s.pace = SoloPace::fromJson(sim_stats::subMap(r, "pace"));
  s.trend = sim_stats::listOf<SoloTrendPoint>(r, "trend", SoloTrendPoint::fromJson);
  s.byGroup = sim_stats::listOf<SoloGroupInsight>(r, "by_group", SoloGroupInsight::fromJson);
  s.questions =
      sim_stats::listOf<SoloQuestionInsight>(r, "questions", SoloQuestionInsight::fromJson);
  // Says what the names in byGroup stand for, with tags as the fallback. With tagsOverlap set, the
  // group totals shouldn't be added up as if they were separate questions.
  s.groupAxis = sim_stats::textOrDefault(r, "group_axis", "tag");
  s.tagsOverlap = sim_stats::flag(r, "tags_overlap");
  // Has the same row shape as by_group but no member of its own, so the list is read and dropped.
  sim_stats::listOf<SoloGroupInsight>(r, "by_tag", SoloGroupInsight::fromJson);
  return s;
}

RoomInfo RoomInfo::fromJson(const Json& m) {
  RoomInfo i;
  // A room needs its id, so RoomStats can't be built from a reply whose room has none.
  i.id = sim_stats::requiredText(m, "id");
  i.title = sim_stats::textOrDefault(m, "title", "Simulado");
  i.olympiadName = sim_stats::textOrDefault(m, "olympiad_name", "–");
  i.totalQuestions = sim_stats::lenientInt(m, "total_questions");
  i.durationSeconds = sim_stats::lenientInt(m, "duration_seconds");
  i.membersCount = sim_stats::lenientInt(m, "members_count");
  i.startedAtMs = sim_stats::timestamp(m, "started_at");
  sim_stats::textOrNull(m, "simulation_type");
  return i;
}

MyRoomResult MyRoomResult::fromJson(const Json& m) {
  MyRoomResult r;
  r.scorePct = sim_stats::lenientInt(m, "score_pct");
  r.totalCorrect = sim_stats::lenientInt(m, "total_correct");
  r.totalQuestions = sim_stats::lenientInt(m, "total_questions");
  r.rank = sim_stats::lenientInt(m, "rank");
  // lenientIntOrNone keeps a missing time apart from a time of 0, which the lenientInt calls above
  // can't do for their fields.
  r.timeSpent = sim_stats::lenientIntOrNone(m, "time_spent");
  r.timedOut = sim_stats::boolOrNull(m, "timed_out");
  return r;
}

LeaderboardEntry LeaderboardEntry::fromJson(const Json& m) {
  LeaderboardEntry e;
  e.userId = sim_stats::requiredText(m, "user_id");
  auto name = sim_stats::textOrNull(m, "name");
  // The username must be read before the next line, which passes it to displayName together with
  // the name.
  e.username = sim_stats::textOrNull(m, "username");
  e.name = sim_stats::displayName(name, e.username);
  sim_stats::textOrNull(m, "avatar_url");
  e.avatarConfig = sim_stats::mapOrNull(m, "avatar_config");
  e.scorePct = sim_stats::lenientInt(m, "score_pct");
  e.totalCorrect = sim_stats::lenientInt(m, "total_correct");
  e.totalQuestions = sim_stats::lenientInt(m, "total_questions");
  e.timeSpent = sim_stats::lenientIntOrNone(m, "time_spent");
  // Identifies the student's own row without comparing user ids.
  e.isMe = sim_stats::boolOrNull(m, "is_me");
  return e;
}

QuestionStat QuestionStat::fromJson(const Json& m) {
  QuestionStat q;
  q.questionOrder = sim_stats::lenientInt(m, "question_order");
  q.totalAnswers = sim_stats::lenientInt(m, "total_answers");
  q.correctCount = sim_stats::lenientInt(m, "correct_count");
  // Stored as sent, not divided out of the two counts above, so it needs no guard against zero
  // answers here.
  q.accuracyPct = sim_stats::lenientInt(m, "accuracy_pct");
  q.avgTimeSeconds = sim_stats::lenientInt(m, "avg_time_seconds");
  // GabaritoQuestion carries a correct label too. Both are optional and nothing here checks that
  // they agree.
  q.correctLabel = sim_stats::textOrNull(m, "correct_label");
  return q;
}

MyAnswer MyAnswer::fromJson(const Json& m) {
  MyAnswer a;
  a.questionOrder = sim_stats::lenientInt(m, "question_order");
  a.timeSpentSeconds = sim_stats::lenientInt(m, "time_spent_seconds");
  a.isCorrect = sim_stats::boolOrNull(m, "is_correct");
  // Empty when the reply has no chosen label; isCorrect is read separately and not derived from
  // it.
  a.selectedLabel = sim_stats::textOrNull(m, "selected_label");
  return a;
}

GabaritoAlternative GabaritoAlternative::fromJson(const Json& m) {
  GabaritoAlternative a;
  // The fallback keeps an alternative without a label in the distribution, so its count isn't
  // lost.
  a.label = sim_stats::textOrDefault(m, "label", "?");
  a.count = sim_stats::lenientInt(m, "count");
  a.isCorrect = sim_stats::boolOrNull(m, "is_correct");
  return a;
}

GabaritoQuestion GabaritoQuestion::fromJson(const Json& m) {
  GabaritoQuestion g;
  g.questionOrder = sim_stats::lenientInt(m, "question_order");
  g.correctLabel = sim_stats::textOrNull(m, "correct_label");
  // One row per alternative, read by the type above. Nothing checks that one of them is marked
  // correct or matches correctLabel.
  g.distribution =
      sim_stats::listOf<GabaritoAlternative>(m, "distribution", GabaritoAlternative::fromJson);
  return g;
}

RoomStats RoomStats::fromJson(const Json& r) {
  RoomStats s;
  s.room = RoomInfo::fromJson(sim_stats::mapOrNull(r, "room"));
  // The test keeps a reply without my_result from going through MyRoomResult::fromJson, so
  // myResult stays at its default. Once the key counts as present, its value is parsed like any
  // other object.
  if (json_kinds::present(r, "my_result") != nullptr)
    s.myResult = MyRoomResult::fromJson(sim_stats::mapOrNull(r, "my_result"));
  s.leaderboard = sim_stats::listOf<LeaderboardEntry>(r, "leaderboard", LeaderboardEntry::fromJson);
  // The three lists below hold separate views of the questions and carry a questionOrder in their
  // rows. Match them by that number and not by index, as the lists may differ in length.
  s.questionStats = sim_stats::listOf<QuestionStat>(r, "question_stats", QuestionStat::fromJson);
  s.myAnswers = sim_stats::listOf<MyAnswer>(r, "my_answers", MyAnswer::fromJson);
  s.gabarito = sim_stats::listOf<GabaritoQuestion>(r, "gabarito", GabaritoQuestion::fromJson);
  return s;
}

}  // namespace pexaro
