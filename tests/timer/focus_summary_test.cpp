// The focus summaries' records and rules: lenient readers, the cockpit and dashboard records,
// celebration detection and its order, the advanced analytics' strict numbers, the timer's
// notification texts and the activity catalogue's merge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/date_time.h"
#include "features/screens/timer/models/advanced_timer_analytics.h"
#include "features/screens/timer/models/focus_cockpit.h"
#include "features/screens/timer/models/focus_common.h"
#include "features/screens/timer/models/focus_dashboard.h"
#include "features/screens/timer/services/timer_notification_service.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "support/main_loop.h"
#include "timer_test_support.h"

namespace pexaro {
namespace {

// The argument is JSON text, so a JSON string needs its own quotes inside the C++ literal: "12" is
// a number here and "\"12\"" is a string. The readers treat the two differently.
Json parse(const char* text) {
  return Json::parse(text);
}

// These readers do not throw on a value of the wrong kind: numbers fall back to 0, dates and
// instants to none, lists to empty.
TEST(FocusReaders, NumbersDatesAndInstantsAreLenient) {
  struct IntCase {
    const char* json;
    int64_t expected;
  };
  // Fractions are cut towards zero, so -3.7 gives -3, not -4. A string counts only if it is a
  // whole number, and a number too large for the type stops at INT64_MAX instead of overflowing.
  for (IntCase c : {IntCase{"12", 12}, IntCase{"12.9", 12}, IntCase{"-3.7", -3},
                    IntCase{"\"12\"", 12}, IntCase{"\"12.5\"", 0}, IntCase{"null", 0},
                    IntCase{"true", 0}, IntCase{"\"abc\"", 0}, IntCase{"1e300", INT64_MAX}})
    EXPECT_EQ(focusInt(parse(c.json)), c.expected) << c.json;
  EXPECT_EQ(focusInt(Json::object(), "missing"), 0);

  struct DateCase {
    const char* json;
    std::optional<FocusDay> expected;
  };
  // Only strings in year-month-day order are dates: the bare number 20240130 and the day-first
  // form both give none. 23:30 at -03:00 is 02:30 UTC on the next day, hence the 31st.
  const DateCase dates[] = {
      {"\"2024-01-30\"", focusDayOf(2024, 1, 30)},
      {"\"2024-01-30T10:00:00\"", focusDayOf(2024, 1, 30)},
      // With a zone the calendar date is the UTC one.
      {"\"2024-01-30T23:30:00-03:00\"", focusDayOf(2024, 1, 31)},
      {"\"\"", std::nullopt},
      {"\"30/01/2024\"", std::nullopt},
      {"20240130", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : dates) EXPECT_EQ(focusDate(parse(c.json)), c.expected) << c.json;
  EXPECT_FALSE(focusInstant(parse("\"\"")));
  EXPECT_EQ(focusInstant(parse("\"2024-01-30T12:00:00Z\""))->epochMs(),
            DateTime::utc(2024, 1, 30, 12).epochMs());
  // The instant is the same moment as the UTC text but is returned as local time, so callers must
  // not read its hours as UTC.
  EXPECT_FALSE(focusInstant(parse("\"2024-01-30T12:00:00Z\""))->isUtc());
  // Elements that are not objects are dropped, so the 2 and the "x" go and two remain.
  EXPECT_EQ(focusList(parse(R"([{"a":1}, 2, "x", {"b":2}])")).size(), 2u);
  EXPECT_TRUE(focusList(parse(R"({"a":1})")).empty());
  // A value of the wrong kind still yields an object, so callers can go on looking up keys in it.
  EXPECT_TRUE(focusMap(parse("[1]")).is_object());
}

TEST(FocusCockpitRecords, DefaultsPaddingAndOptionalParts) {
  // Nearly each part of this reply is short, malformed or absent in its own way, so that one parse
  // shows how each is repaired without losing its neighbours.
  auto c = FocusCockpit::fromJson(parse(R"({
    "today": {"day": "2025-03-12", "focus_seconds": "359", "items": [
      {"id": 7, "started_at": "2025-03-12T09:00:00Z", "seconds": 1500.6}, 3]},
    "week": {"goal_minutes": 60, "focus_seconds": 5400, "days": [1, 2, 3], "bonus_paid": "true"},
    "records": {"best_day": {"seconds": 0, "day": "2025-03-01"},
                "best_week": {"seconds": 9000, "week_start": "nope"},
                "longest_session": {"seconds": 4000, "at": "2025-03-10T12:00:00Z"},
                "best_streak": {"days": 6, "from": "x"}, "best_position": {"participants": 9},
                "total_seconds": 180000},
    "race": {"participants": 10, "position": null, "podium": [{}, 5, {"name": "Ana"}]},
    "last_week": {}
  })"));
  EXPECT_EQ(c.today.day, focusDayOf(2025, 3, 12));
  EXPECT_EQ(c.today.focusSeconds, 359);
  // The stray 3 in the list is skipped; the one real item stays, its numeric id turned into text
  // and its 1500.6 s cut to 1500.
  ASSERT_EQ(c.today.items.size(), 1u);
  EXPECT_EQ(c.today.items[0].id, "7");
  EXPECT_EQ(c.today.items[0].seconds, 1500);
  EXPECT_EQ(c.today.items[0].activity, "estudo");
  // A short list is filled with zeros to seven days, so code can index any weekday.
  EXPECT_EQ(c.week.days, (std::vector<int64_t>{1, 2, 3, 0, 0, 0, 0}));
  // With no week_start in the reply, the week falls back to this fixed date instead of having
  // none.
  EXPECT_EQ(c.week.weekStart, focusDayOf(2000, 1, 1));
  // The text "true" is not the boolean, so the bonus does not count as paid.
  EXPECT_FALSE(c.week.bonusPaid);
  // The goal is 60 minutes or 3600 s; 5400 / 3600 = 1.5 is capped at 1. The optional argument is
  // added to the saved time, so -5400 below brings the share to 0.
  EXPECT_DOUBLE_EQ(c.week.progress(), 1.0);
  EXPECT_DOUBLE_EQ(c.week.progress(-5400), 0.0);
  // A best of 0 seconds means there is no record, even though the reply gives a day for it.
  EXPECT_FALSE(c.records.bestDay);
  ASSERT_TRUE(c.records.bestWeek);
  // An unreadable date is lost on its own; the record with its 9000 s stays.
  EXPECT_FALSE(c.records.bestWeek->date);
  EXPECT_EQ(c.records.bestStreakDays, 6);
  // The object has entries but no position, which reads as 0. An empty object, as checked at the
  // end of this test, gives no best position at all.
  EXPECT_EQ(c.records.bestPosition, 0);
  EXPECT_EQ(c.records.totalSeconds, 180000);
  EXPECT_FALSE(c.race.position);
  // The empty object and the 5 are left out of the podium. An empty last_week is likewise treated
  // as none.
  ASSERT_EQ(c.race.podium.size(), 1u);
  EXPECT_FALSE(c.lastWeek);

  auto empty = FocusCockpit::fromJson(Json::object());
  EXPECT_EQ(empty.week.days, std::vector<int64_t>(7, 0));
  // With no goal the share is 0 even with an hour running, so nothing is divided by zero.
  EXPECT_DOUBLE_EQ(empty.week.progress(3600), 0.0);
  EXPECT_FALSE(
      FocusCockpit::fromJson(parse(R"({"records": {"best_position": {}}})")).records.bestPosition);
  // A name of the wrong kind spoils the whole reply.
  EXPECT_THROW(FocusCockpit::fromJson(parse(R"({"race": {"ahead": {"name": 5}}})")),
               RecordFormatError);
}

TEST(FocusCockpitRecords, HandlesAndTheGapToTheRivalAhead) {
  struct Case {
    const char* rival;
    const char* handle;
  };
  // The username wins, then the first word of the trimmed name, then a neutral word when both are
  // blank. fromJson returns something that may be empty, so it is dereferenced here only for
  // objects with content.
  for (Case c : {Case{R"({"username": "bia", "name": "Beatriz Lima"})", "@bia"},
                 Case{R"({"username": "", "name": "  Beatriz Lima  "})", "Beatriz"},
                 Case{R"({"name": "   "})", "alguém"}, Case{R"({"position": 2})", "alguém"}})
    EXPECT_EQ(FocusRival::fromJson(parse(c.rival))->handle(), c.handle) << c.rival;

  auto race =
      FocusRace::fromJson(parse(R"({"seconds": 3000, "ahead": {"seconds": 3600, "position": 2}})"));
  // 3600 - 3000 + 1 = 601: one second more than a tie is needed to pass.
  EXPECT_EQ(race.gapToAhead(), 601);
  // 700 running seconds already pass the rival, and the gap stops at 0 instead of going negative.
  // With no rival ahead there is no gap at all, which callers must tell apart from 0.
  EXPECT_EQ(race.gapToAhead(700), 0);
  EXPECT_FALSE(FocusRace::fromJson(parse(R"({"seconds": 3000})")).gapToAhead());
}

// Takes a std::string rather than a literal because the rank cases below join their JSON from
// pieces.
FocusCockpit cockpitFrom(const std::string& text) {
  return FocusCockpit::fromJson(Json::parse(text));
}

TEST(FocusCelebrations, GoalRankAndRecordsAreDetectedAndOrdered) {
  // The goal is 600 minutes or 36'000 s. This snapshot is 1000 s short of it and the next one is
  // past it, so the goal counts as crossed in between.
  FocusCockpit before = cockpitFrom(R"({
    "week": {"week_start": "2025-03-09", "goal_minutes": 600, "focus_seconds": 35000},
    "race": {"participants": 10, "position": 5,
             "ahead": {"position": 4, "username": "bia", "seconds": 36000}},
    "records": {"longest_session": {"seconds": 3000}, "best_day": {"seconds": 8000},
                "best_week": {"seconds": 35000}, "best_month": {"seconds": 90000}}})");
  // There is no rival ahead in this snapshot, so the "@bia" expected below has to come from the
  // earlier one. She stood fourth, and the user has moved from fifth to third.
  FocusCockpit after = cockpitFrom(R"({
    "week": {"week_start": "2025-03-09", "goal_minutes": 600, "focus_seconds": 40000,
             "bonus_paid": true, "bonus_xp": 100},
    "race": {"participants": 10, "position": 3},
    "records": {"longest_session": {"seconds": 5000}, "best_day": {"seconds": 9000},
                "best_week": {"seconds": 40000}, "best_month": {"seconds": 95000}}})");
  auto found = orderFocusCelebrations(detectFocusCelebrations(before, after));
  // The milestone is put in second place on purpose, so the next ordering has to move it to the
  // front. Inserting at begin() + 1 needs at least one celebration already found.
  found.insert(found.begin() + 1, FocusMilestoneCelebration{250});
  found = orderFocusCelebrations(found);
  // The order is milestone, goal, records from session to week, then rank. best_month rises as
  // well, from 90000 to 95000, yet has no entry here.
  const std::vector<FocusCelebration> expected = {
      FocusMilestoneCelebration{250},
      FocusGoalCelebration{600, 100},
      FocusRecordCelebration{FocusRecordKind::session, 5000},
      FocusRecordCelebration{FocusRecordKind::day, 9000},
      FocusRecordCelebration{FocusRecordKind::week, 40000},
      FocusRankCelebration{5, 3, std::string("@bia")},
  };
  // The whole lists are compared, so a wrong value, a wrong order and an extra celebration would
  // each fail.
  EXPECT_EQ(found, expected);

  struct RankCase {
    const char* before;
    const char* after;
    std::optional<FocusRankCelebration> expected;
  };
  // Entering the ranking has no previous position to report. Being the only participant is no
  // achievement, and falling from third to fifth is not celebrated.
  const RankCase ranks[] = {
      {R"({"participants": 1})", R"({"participants": 2, "position": 4})",
       FocusRankCelebration{std::nullopt, 4, std::nullopt}},
      {R"({"participants": 1})", R"({"participants": 1, "position": 1})", std::nullopt},
      {R"({"participants": 9, "position": 3})", R"({"participants": 9, "position": 5})",
       std::nullopt},
  };
  for (const auto& c : ranks) {
    auto list = detectFocusCelebrations(cockpitFrom(std::string("{\"race\": ") + c.before + "}"),
                                        cockpitFrom(std::string("{\"race\": ") + c.after + "}"));
    if (c.expected) {
      // Checked before list[0] is read, and it also rules out a second celebration next to the
      // rank.
      ASSERT_EQ(list.size(), 1u) << c.after;
      EXPECT_EQ(std::get<FocusRankCelebration>(list[0]), *c.expected);
    } else {
      EXPECT_TRUE(list.empty()) << c.after;
    }
  }
  // The goal crossed in a new week, and a first-ever longest session: nothing.
  EXPECT_TRUE(detectFocusCelebrations(
                  cockpitFrom(R"({"week": {"week_start": "2025-03-02", "goal_minutes": 600}})"),
                  cockpitFrom(R"({"week": {"week_start": "2025-03-09", "goal_minutes": 600,
                                  "focus_seconds": 40000},
                                  "records": {"longest_session": {"seconds": 5000}}})"))
                  .empty());
}

TEST(FocusDashboardRecords, QueryKeysSeriesAndComparison) {
  // No start date becomes "all" in the key and no activity becomes "focus", so queries that differ
  // only in these still get different keys.
  FocusDashboardQuery q{std::nullopt, focusDayOf(2024, 1, 30), std::nullopt, FocusGrain::month};
  EXPECT_EQ(q.key(), "all_2024-01-30_focus_month");
  // Absent values are sent as explicit nulls, not left out. Comparing the dumped text also fixes
  // the order of the parameters.
  EXPECT_EQ(q.params().dump(),
            R"({"p_from":null,"p_to":"2024-01-30","p_activity":null,"p_grain":"month"})");
  FocusDashboardQuery q2{focusDayOf(2024, 1, 1), focusDayOf(2024, 1, 30), "estudo",
                         FocusGrain::day};
  EXPECT_EQ(q2.key(), "2024-01-01_2024-01-30_estudo_day");

  // 3 January 2024 is a Wednesday and the range ends on Tuesday the 16th, so the weekly series
  // needs a first bucket that begins before the range does.
  auto d = FocusDashboard::fromJson(parse(R"({
    "range": {"from": "2024-01-03", "to": "2024-01-16", "grain": "week", "activity": null},
    "series": [{"b": "2024-01-07", "s": 600, "n": 1, "a": 1}, {"b": "2024-01-09", "s": 99}],
    "hours": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20],
    "heatmap": [{"d": "2024-01-05", "s": 10}, {"d": "bad", "s": 5}, {"d": "2024-01-05", "s": 30}],
    "ranking": [{"week_start": "2024-01-07", "s": 100, "position": null}]
  })"));
  std::vector<FocusDay> starts;
  for (const auto& b : d.denseSeries()) starts.push_back(b.day);
  // Weeks begin on Sunday, so the 3rd falls in the week of 31 December. A bucket is made for each
  // week in the range, whether or not the reply has data for it.
  EXPECT_EQ(starts, (std::vector<FocusDay>{focusDayOf(2023, 12, 31), focusDayOf(2024, 1, 7),
                                           focusDayOf(2024, 1, 14)}));
  // The entry dated the 9th is not the start of a bucket and is not added in: the week keeps 600,
  // not 699.
  EXPECT_EQ(d.denseSeries()[1].seconds, 600);
  EXPECT_EQ(d.denseSeries()[2].seconds, 0);
  // Twenty hours were sent; the rest are filled with zeros so that each hour of the day can be
  // indexed.
  EXPECT_EQ(d.hours.size(), 24u);
  EXPECT_EQ(d.hours[19], 20);
  EXPECT_EQ(d.hours[23], 0);
  // The last entry for a day wins, 30 and not the sum of 40, and the unreadable day is dropped.
  EXPECT_EQ(d.heatmap, (std::map<FocusDay, int64_t>{{focusDayOf(2024, 1, 5), 30}}));
  EXPECT_FALSE(d.ranking[0].position);

  auto month = FocusDashboard::fromJson(
      parse(R"({"range": {"from": "2023-11-15", "to": "2024-02-02", "grain": "month"}})"));
  // November to February are four buckets, each dated the first of its month, though the range
  // starts on the 15th.
  EXPECT_EQ(month.denseSeries().size(), 4u);
  EXPECT_EQ(month.denseSeries()[3].day, focusDayOf(2024, 2, 1));
  // An unknown grain falls back to day, whereas an activity of the wrong type below rejects the
  // reply.
  EXPECT_EQ(FocusDashboard::fromJson(parse(R"({"range": {"grain": "year"}})")).grain,
            FocusGrain::day);
  EXPECT_THROW(FocusDashboard::fromJson(parse(R"({"range": {"activity": 3}})")), RecordFormatError);

  struct Cmp {
    const char* range;
    int64_t prevSeconds;
    bool expected;
  };
  // A comparison is possible if the earlier period starts no sooner than the first recorded day,
  // or if it holds some focus time. Without a first_day and with 0 s, neither is true.
  for (Cmp c : {Cmp{R"({"prev_from": "2024-01-01"})", 0, false},
                Cmp{R"({"prev_from": "2024-01-01", "first_day": "2024-01-01"})", 0, true},
                Cmp{R"({"prev_from": "2023-12-01", "first_day": "2024-01-01"})", 0, false},
                Cmp{R"({"prev_from": "2023-12-01", "first_day": "2024-01-01"})", 60, true}}) {
    Json reply = {{"range", parse(c.range)}, {"prev_kpi", {{"focus_seconds", c.prevSeconds}}}};
    EXPECT_EQ(FocusDashboard::fromJson(reply).hasComparison(), c.expected) << c.range;
  }
}

// Here a null or absent value takes its default, but one of the wrong type throws, unlike the
// lenient readers of the cockpit.
TEST(AdvancedAnalytics, NumbersMustBeNumbers) {
  auto a = AdvancedTimerAnalytics::fromJson(parse(R"({
    "focus_score": 87.9, "consistency_score": null, "best_weekday": 3,
    "average_sessions_per_active_day": 1.5, "peak_window": null,
    "pomodoro": {"work_sessions": 8, "completed_cycles": 2, "break_ratio": 20},
    "best_tag": {"avg_minutes": 30, "session_count": 4}})"));
  // A fraction is still a number and is cut to 87, not rounded to 88.
  EXPECT_EQ(a.focusScore, 87);
  EXPECT_EQ(a.consistencyScore, 0);
  EXPECT_TRUE(a.hasBestWeekday());
  EXPECT_EQ(a.peakWindow, PeakWindow{});
  EXPECT_EQ(a.pomodoro.completedCycles, 2);
  ASSERT_TRUE(a.bestTag);
  // The tag has figures but no name, so it is kept with an empty one.
  EXPECT_EQ(a.bestTag->tag, "");
  // A best_tag that is not an object simply counts as none, while a peak_window of the wrong kind,
  // in the list below, throws.
  EXPECT_FALSE(AdvancedTimerAnalytics::fromJson(parse(R"({"best_tag": 5})")).bestTag);
  for (const char* bad : {R"({"focus_score": "87"})", R"({"peak_window": []})",
                          R"({"pomodoro": {"break_ratio": "20"}})", R"({"total_minutes": true})"})
    EXPECT_THROW(AdvancedTimerAnalytics::fromJson(parse(bad)), RecordFormatError) << bad;
}

using timer_test::TimerTest;

class TimerNotificationTexts : public TimerTest {};

TEST_F(TimerNotificationTexts, OngoingBodiesFollowTheTimeLeft) {
  // One instant serves both to set the start and as the current time passed to ongoingContent, so
  // the elapsed time is exact however slowly the test runs.
  const int64_t now = DateTime::now().epochMs();
  auto pomodoro = [now](int64_t elapsedMs, PomodoroPhase phase) {
    TimerNotificationService::Ongoing r;
    r.activity = ActivityItem::estudo;
    r.mode = TimerMode::pomodoro;
    r.phase = phase;
    // The phase lasts 25 minutes in all cases, breaks too, so the time left is 25 minutes less the
    // elapsed time.
    r.phaseDurationMs = 25 * 60'000;
    r.startedAtMs = now - elapsedMs;
    return TimerNotificationService::ongoingContent(r, now);
  };
  struct Case {
    int64_t elapsedMs;
    PomodoroPhase phase;
    const char* body;
  };
  // Part minutes count up: after 23:30 there are 90 s left, shown as 2 min. With 50 s left the
  // last-stretch text takes over. A break that has overrun by 5 minutes shows 0, not a negative
  // number.
  const Case cases[] = {
      {23 * 60'000 + 30'000, PomodoroPhase::work, "🔥 Concentre-se! Apenas 2 min."},
      {24 * 60'000 + 10'000, PomodoroPhase::work, "⚡ Reta final! Menos de 1 min restante."},
      {21 * 60'000, PomodoroPhase::work, "📚 Estudo • restam 4 min"},
      {20 * 60'000, PomodoroPhase::longBreak, "😴 Descanso longo — 5 min restantes"},
      {30 * 60'000, PomodoroPhase::shortBreak, "☕ Pausa curta — 0 min restantes"},
  };
  for (const auto& c : cases) EXPECT_EQ(pomodoro(c.elapsedMs, c.phase).body, c.body) << c.body;
  auto first = pomodoro(60'000, PomodoroPhase::work);
  EXPECT_EQ(first.title, "🍅 Foco • Sessão 1/4");
  EXPECT_EQ(first.summary, "🍅 Foco");
  EXPECT_EQ(first.ticker, "🍅 Pomodoro iniciado — Estudo");
  EXPECT_EQ(first.chronometerSeconds, 60);
  // Progress is a percentage: 1 of 25 minutes is 4. The chronometer just above holds the elapsed
  // 60 s, not the time left.
  EXPECT_DOUBLE_EQ(*first.progress, 4.0);

  // No mode is set, and the default behaves as a stopwatch: the text depends only on the elapsed
  // minutes and there is no progress to show.
  auto stopwatch = [now](int64_t minutes) {
    TimerNotificationService::Ongoing r;
    r.activity = ActivityItem::treino;
    r.startedAtMs = now - minutes * 60'000;
    return TimerNotificationService::ongoingContent(r, now);
  };
  // The first five times each draw a wording of their own and the last two share one. From an hour
  // on the time is split, 75 into 1h 15min, and a full hour drops its zero minutes, 120 into 2h.
  const std::pair<int64_t, const char*> watch[] = {
      {0, "▶ Timer iniciado. Cada segundo conta."},
      {4, "🔥 Início sólido! Continue assim."},
      {14, "💪 14min de foco — excelente ritmo!"},
      {29, "🚀 29min — você está no fluxo!"},
      {59, "⭐ 59min de dedicação. Incrível!"},
      {75, "🏆 1h 15min de foco — você é uma máquina!"},
      {120, "🏆 2h de foco — você é uma máquina!"},
  };
  for (const auto& [m, body] : watch) EXPECT_EQ(stopwatch(m).body, body) << m;
  EXPECT_EQ(stopwatch(3).title, "💪 Treino em andamento");
  EXPECT_FALSE(stopwatch(3).progress);
}

TEST_F(TimerNotificationTexts, CompletionTextsAndOnlyFutureInstantsAreScheduled) {
  // The same request is reused and altered through the whole test, so each text depends on what
  // the earlier steps left in it.
  TimerNotificationService::Completion r;
  r.activity = ActivityItem::estudo;
  r.mode = TimerMode::pomodoro;
  r.phase = PomodoroPhase::shortBreak;
  r.durationMinutes = 5;
  r.sessionNumber = 2;  // the break after the first work phase
  auto c = TimerNotificationService::completionContent(r);
  EXPECT_EQ(c.title, "✅ Pausa Encerrada!");
  EXPECT_EQ(c.body, "☕ Pausa de 5min encerrada.\n\n💼 Hora de voltar ao foco!");
  // The session number is shown as given, not lowered by one for a break.
  EXPECT_EQ(c.summary, "☕ Sessão 2/4");
  r.phase = PomodoroPhase::work;
  r.durationMinutes = 25;
  EXPECT_EQ(TimerNotificationService::completionContent(r).body,
            "🎯 Você focou por 25min em Estudo!\n📊 Sessão 2 de 4 concluída.\n\n☕ Hora de uma "
            "pausa merecida.");
  r.mode = TimerMode::stopwatch;
  // A stopwatch has no phase, so it is cleared along with the mode. The 25 minutes from the work
  // phase are still set and give the duration expected below.
  r.phase.reset();
  r.sessionNumber = 0;
  r.activity = ActivityItem::descanso;
  c = TimerNotificationService::completionContent(r);
  EXPECT_EQ(c.title, "✅ Sessão de Descanso Concluída!");
  EXPECT_EQ(c.body,
            "🏁 Sessão de Descanso encerrada!\n⏱️ Duração: 25min\n\nPronto para mais uma "
            "sessão?");
  EXPECT_EQ(c.summary, "⏱️ Pexaro");
  EXPECT_EQ(c.ticker, "✅ Descanso — sessão concluída!");

  // The service is shared by the whole process, so the exact counts of 0 and 1 hold only if no
  // request is left from before.
  auto& service = TimerNotificationService::instance();
  // addUs counts microseconds, so this is one second ago. Such an instant is ignored and the count
  // stays at 0; the one 60 s ahead is accepted.
  r.at = DateTime::now().addUs(-1'000'000);
  service.scheduleCompletion(r);
  EXPECT_EQ(service.scheduledRequests(), 0);
  r.at = DateTime::now().addUs(60'000'000);
  service.scheduleCompletion(r);
  EXPECT_EQ(service.scheduledRequests(), 1);
  EXPECT_EQ(service.lastCompletion()->id, TimerNotificationService::kCompletionId);
}

class ActivityCatalogueTest : public TimerTest {
 protected:
  // The activities live in a shared service and would otherwise reach the next test. They are
  // cleared before the base class takes down its own part.
  void TearDown() override {
    UserActivityService::instance().reset();
    TimerTest::TearDown();
  }
  // The key decides whether an entry redefines a builtin activity or adds a new one; the fixed
  // icon plays no part in these checks.
  static ActivityItem item(const char* key, const char* label, bool builtin = false) {
    ActivityItem a;
    a.key = key;
    a.label = label;
    a.iconName = "star";
    a.isBuiltin = builtin;
    return a;
  }
};

TEST_F(ActivityCatalogueTest, BuiltinsFirstRedefinitionsInPlaceOwnAfter) {
  auto& service = UserActivityService::instance();
  service.reset();
  // Reads the service anew on each call, so the same lambda shows the order before and after the
  // replacement.
  auto keys = [&] {
    std::vector<std::string> out;
    for (const auto& a : service.activities()) out.push_back(a.key);
    return out;
  };
  EXPECT_EQ(keys(), (std::vector<std::string>{"estudo", "treino", "descanso", "pausa"}));
  // treino stands between two new activities here, to show that its place in this list does not
  // matter: it keeps its builtin position with the new label, and the others follow the builtins
  // in the order given.
  service.replaceActivities(
      {item("violao", "Violão"), item("treino", "Academia", true), item("leitura", "Leitura")});
  EXPECT_EQ(keys(), (std::vector<std::string>{"estudo", "treino", "descanso", "pausa", "violao",
                                              "leitura"}));
  EXPECT_EQ(service.resolve("treino").label, "Academia");
  // With these entries stored the catalogue is full.
  EXPECT_FALSE(service.canAddMore());
  // An unknown key, such as that of a deleted activity, resolves to Estudo, so callers always get
  // a label to show.
  EXPECT_EQ(service.resolve("apagada").label, "Estudo");
}

TEST_F(ActivityCatalogueTest, SignedOutLoadIsLoadedAndWritesNothing) {
  auto& service = UserActivityService::instance();
  service.reset();
  // Declared before the subscription and so destroyed after it, which keeps the counter alive for
  // as long as the callback refers to it.
  int heard = 0;
  auto sub = service.addListener([&] { ++heard; });
  test::runTask(service.load());
  EXPECT_TRUE(service.loaded());
  // Only at least one notice is required; how many a load sends is left open.
  EXPECT_GE(heard, 1);
  // Signed out, both changes report failure through their result, and the count of four below
  // shows that the refused activity was not kept locally either.
  EXPECT_FALSE(test::runTask(service.upsert(item("violao", "Violão"))));
  EXPECT_FALSE(test::runTask(service.remove("violao")));
  EXPECT_EQ(service.totalCount(), 4u);
}

}  // namespace
}  // namespace pexaro
