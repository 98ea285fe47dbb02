// The dashboard's periods and their instant ranges, and the weekly focus board's records: labels,
// names, JSON in both directions, cache keys.

#include <gtest/gtest.h>

#include "features/screens/timer/history/models/history_period.h"
#include "features/screens/timer/ranking/timer_weekly_ranking.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_service.h"

namespace pexaro {
namespace {

// Callers compare the first 19 characters, up to the seconds, so a fraction or zone suffix in the
// ISO text plays no part.
std::string iso(int64_t us) {
  return DateTime::fromEpochUs(us, true).toIso();
}

TEST(HistoryPeriodTest, QueriesCoverTheirStudyDaysEndingToday) {
  struct Case {
    HistoryPeriod period;
    FocusDay today;
    // Absent means the query has no lower bound, as for HistoryPeriod::all.
    std::optional<FocusDay> from;
    FocusGrain grain;
    const char* label;
  };
  const FocusDay mar3 = focusDayOf(2025, 3, 3), mar10 = focusDayOf(2025, 3, 10);
  // Both ends count, so a period of n days starts n - 1 days before today: week7 on 3 March goes
  // back 6 days to 25 February. The year period is 365 days rather than a calendar year: from 1
  // January 2025 it goes back 364 days to 3 January 2024, because 2024 has 366 days.
  const Case cases[] = {
      {HistoryPeriod::today, mar3, mar3, FocusGrain::day, "vs. ontem"},
      {HistoryPeriod::week7, mar3, focusDayOf(2025, 2, 25), FocusGrain::day, "vs. 7 dias antes"},
      {HistoryPeriod::month30, mar10, focusDayOf(2025, 2, 9), FocusGrain::day, "vs. 30 dias antes"},
      {HistoryPeriod::quarter90, mar10, mar10 - 89, FocusGrain::week, "vs. 90 dias antes"},
      {HistoryPeriod::year, focusDayOf(2025, 1, 1), focusDayOf(2024, 1, 3), FocusGrain::month,
       "vs. 12 meses antes"},
      {HistoryPeriod::all, mar10, std::nullopt, FocusGrain::month, ""},
  };
  for (const auto& c : cases) {
    auto q = historyQuery(c.period, std::string("leitura"), c.today);
    SCOPED_TRACE(c.label);
    EXPECT_EQ(q.from, c.from);
    EXPECT_EQ(q.to, c.today);
    EXPECT_EQ(q.grain, c.grain);
    EXPECT_EQ(q.activity, "leitura");
    EXPECT_EQ(historyPeriodComparisonLabel(c.period), c.label);
  }
  // Leaving the activity out gives the same start day as passing one. The dereference relies on
  // week7 having a lower bound.
  EXPECT_EQ(focusDayIso(*historyQuery(HistoryPeriod::week7, std::nullopt, mar3).from),
            "2025-02-25");
}

TEST(HistoryPeriodTest, StudyDaysRunFromThreeOClockUtc) {
  // The end instant is 03:00 on the day after the last study day, so seven days ending on 10 March
  // run from 4 March to 11 March, exactly 7 × 24 hours.
  auto week = historyInstantRange(
      historyQuery(HistoryPeriod::week7, std::nullopt, focusDayOf(2025, 3, 10)));
  ASSERT_TRUE(week);
  EXPECT_EQ(iso(week->startUs).substr(0, 19), "2025-03-04T03:00:00");
  EXPECT_EQ(iso(week->endUs).substr(0, 19), "2025-03-11T03:00:00");
  // A one-day range still ends on the next date, here across the turn of the year.
  auto today = historyInstantRange(
      historyQuery(HistoryPeriod::today, std::nullopt, focusDayOf(2024, 12, 31)));
  ASSERT_TRUE(today);
  EXPECT_EQ(iso(today->startUs).substr(0, 19), "2024-12-31T03:00:00");
  EXPECT_EQ(iso(today->endUs).substr(0, 19), "2025-01-01T03:00:00");
  // With no first day there is no start instant, so no range comes back at all, rather than one
  // with an open start.
  EXPECT_FALSE(historyInstantRange(historyQuery(HistoryPeriod::all, std::nullopt, 20000)));
}

TEST(WeeklyRankingRecordTest, TimeLabelsAndDisplayNames) {
  // Leftover seconds are dropped: 7199 s is 1h plus 3599 s, which gives 59min, not 2h. A minutes
  // part of zero is left out, and a negative time reads like zero.
  const std::pair<int64_t, const char*> times[] = {
      {0, "< 1min"},     {59, "< 1min"},    {60, "1min"},       {2700, "45min"}, {3600, "1h"},
      {3660, "1h 1min"}, {3900, "1h 5min"}, {7199, "1h 59min"}, {7200, "2h"},    {-30, "< 1min"}};
  for (auto [s, label] : times) EXPECT_EQ(weeklyRankingTimeLabel(s), label) << s;

  TimerWeeklyRankingEntry e;
  // The same entry steps through the fallbacks in order: the trimmed name, then the username with
  // an @, then a fixed word. A name of spaces alone counts as missing.
  e.name = "  Marina Costa \t";
  e.username = "marina.costa";
  EXPECT_EQ(e.displayName(), "Marina Costa");
  e.name = "   ";
  EXPECT_EQ(e.displayName(), "@marina.costa");
  e.username.clear();
  EXPECT_EQ(e.displayName(), "Usuário");
}

TEST(WeeklyRankingRecordTest, JsonReadsDefaultsTruncatesAndRoundTrips) {
  Json reply = Json::parse(R"({
    "entries": [{"position": 1, "user_id": "u1", "name": "Isabela Rocha", "username": "isabela.rocha",
                 "avatar_url": null, "total_seconds": 7260.9, "current_streak": 4,
                 "is_current_user": false, "state_code": "SP", "name_style": "gold",
                 "name_speed": "fast"},
                {"user_id": "u2"}],
    "current_user": {"position": 4, "user_id": "me", "is_current_user": true},
    "week_start": "2025-03-02", "state_code": "SP"})");
  auto board = TimerWeeklyRankingData::fromJson(reply);
  EXPECT_EQ(board.scope, "nacional");  // absent scope
  ASSERT_EQ(board.entries.size(), 2u);
  // The fraction of 7260.9 is cut off, not rounded up; 7260 s is then 2 × 3600 + 60, hence 2h
  // 1min.
  EXPECT_EQ(board.entries[0].totalSeconds, 7260);
  EXPECT_EQ(board.entries[0].timeLabel(), "2h 1min");
  EXPECT_EQ(board.entries[1].position, 0);
  EXPECT_EQ(board.entries[1].name, "");
  ASSERT_TRUE(board.currentUser);
  EXPECT_EQ(board.currentUser->position, 4);
  EXPECT_FALSE(board.currentUserInEntries());
  ASSERT_TRUE(board.weekStart);
  // Equality after a round trip also covers the filled-in defaults: the second entry had only a
  // user_id, yet it must come back the same.
  EXPECT_EQ(TimerWeeklyRankingData::fromJson(board.toJson()), board);
  // Keys keep the order in which they are written; alphabetical order would put current_user
  // before entries.
  EXPECT_EQ(board.toJson().begin().key(), "entries");

  // A week_start that is text but no date reads as absent instead of throwing, and a null
  // current_user counts as no user.
  auto bad = Json::parse(R"({"week_start": "ontem", "current_user": null})");
  EXPECT_FALSE(TimerWeeklyRankingData::fromJson(bad).weekStart);
  EXPECT_FALSE(TimerWeeklyRankingData::fromJson(bad).currentUser);

  // A value of the wrong type fails the whole reply.
  const char* wrong[] = {R"({"entries": {}})",
                         R"({"entries": [{"position": "1"}]})",
                         R"({"entries": [{"is_current_user": 1}]})",
                         R"({"scope": 3})",
                         R"({"current_user": [1]})",
                         R"({"entries": [{"name": 7}]})",
                         R"([])"};
  for (const char* w : wrong)
    EXPECT_THROW(TimerWeeklyRankingData::fromJson(Json::parse(w)), std::exception) << w;
}

TEST(WeeklyRankingRecordTest, OnlyKnownBoardsMakeACacheKey) {
  using S = TimerWeeklyRankingService;
  // The national board ignores the state, so it has one key with or without "SP". A state board
  // adds the code only if it is a known one in capitals; anything else gives no key, so text such
  // as "../SP" never becomes part of one.
  const std::tuple<const char*, std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"nacional", std::nullopt, "timer_weekly_ranking_nacional_v1"},
      {"nacional", "SP", "timer_weekly_ranking_nacional_v1"},
      {"estadual", "SP", "timer_weekly_ranking_estadual_SP_v1"},
      {"estadual", "DF", "timer_weekly_ranking_estadual_DF_v1"},
      {"estadual", std::nullopt, "timer_weekly_ranking_estadual_v1"},
      {"estadual", "", "timer_weekly_ranking_estadual_v1"},
      {"estadual", "sp", std::nullopt},
      {"estadual", "XX", std::nullopt},
      {"estadual", "../SP", std::nullopt},
      {"mundial", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  // The "-" makes an absent state visible in the failure message.
  for (const auto& [scope, state, key] : cases)
    EXPECT_EQ(S::key(scope, state), key) << scope << " " << state.value_or("-");
}

}  // namespace
}  // namespace pexaro
