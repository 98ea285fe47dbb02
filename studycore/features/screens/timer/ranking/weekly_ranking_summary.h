#pragma once
// The one-line standing of the student on a weekly focus board, and the sheet's week label.

#include <optional>
#include <string>

#include "core/utils/date_time.h"
#include "features/screens/timer/ranking/timer_weekly_ranking.h"

namespace pexaro {

struct WeeklyRankingLine {
  std::string title, body;
  std::optional<int64_t> badge;
  // `place` is "no Brasil", "no SP" or "no seu estado".
  static WeeklyRankingLine fromData(const TimerWeeklyRankingData& board, const std::string& place);
};

// "8 dez – 14 dez" for the week starting on `start` (a local date).
std::string weeklyRankingWeekLabel(const DateTime& start);
// The Sunday on or before `today`, at local midnight.
DateTime weeklyRankingFallbackWeekStart(const DateTime& today);
// The week shown under the sheet's title: the national board's start, else the state board's
// when there is no national board, else the Sunday of this week.
std::string weeklyRankingWeekLabelFor(const std::optional<TimerWeeklyRankingData>& national,
                                      const std::optional<TimerWeeklyRankingData>& state,
                                      const DateTime& today);
// Where a tapped row leads: "/eu" for the student's own row, else "/profile/" and the username
// as one encoded path segment; none for a row without a username.
std::optional<std::string> weeklyRankingProfileLocation(const TimerWeeklyRankingEntry& entry);
// "no Brasil" on the national tab; "no SP" or "no seu estado" on the state tab.
std::string weeklyRankingPlace(bool national, const std::optional<TimerWeeklyRankingData>& board);

}  // namespace pexaro
