/*
 * Maps each dashboard period to its length, series grain and comparison text, and builds the query
 * from them. historyQuery sets from and to as inclusive study days, and historyInstantRange turns
 * such a query into microseconds with an exclusive end. The whole history has no length, so from
 * is not set and no instant range results.
 */
#include "features/screens/timer/history/models/history_period.h"

namespace pexaro {

std::optional<int64_t> historyPeriodDays(HistoryPeriod period) {
  switch (period) {
    case HistoryPeriod::today:
      return 1;
    case HistoryPeriod::week7:
      return 7;
    case HistoryPeriod::month30:
      return 30;
    case HistoryPeriod::quarter90:
      return 90;
    case HistoryPeriod::year:
      return 365;
    case HistoryPeriod::all:
      break;
  }
  return std::nullopt;
}

FocusGrain historyPeriodGrain(HistoryPeriod period) {
  switch (period) {
    case HistoryPeriod::today:
    case HistoryPeriod::week7:
    case HistoryPeriod::month30:
      return FocusGrain::day;
    case HistoryPeriod::quarter90:
      return FocusGrain::week;
    case HistoryPeriod::year:
    case HistoryPeriod::all:
      break;
  }
  return FocusGrain::month;
}

std::string historyPeriodComparisonLabel(HistoryPeriod period) {
  switch (period) {
    case HistoryPeriod::today:
      return "vs. ontem";
    case HistoryPeriod::week7:
      return "vs. 7 dias antes";
    case HistoryPeriod::month30:
      return "vs. 30 dias antes";
    case HistoryPeriod::quarter90:
      return "vs. 90 dias antes";
    case HistoryPeriod::year:
      return "vs. 12 meses antes";
    case HistoryPeriod::all:
      break;
  }
  return "";
}

FocusDashboardQuery historyQuery(HistoryPeriod period, const std::optional<std::string>& activity,
                                 FocusDay today) {
  FocusDashboardQuery q;
  // Today is one of the days counted, hence the minus one: week7 on day 100 gives 94 to 100, seven
  // days.
  if (auto days = historyPeriodDays(period)) q.from = today - (*days - 1);
  q.to = today;
  q.activity = activity;
  q.grain = historyPeriodGrain(period);
  return q;
}

std::optional<HistoryInstantRange> historyInstantRange(const FocusDashboardQuery& query) {
  if (!query.from) return std::nullopt;
  constexpr int64_t kDayUs = 86'400'000'000LL;
  constexpr int64_t kStudyDayStartUs = 3LL * 3'600'000'000LL;
  // The query's last day is inclusive, so the end takes one more: 94 to 100 runs from day 94 at
  // 03:00 up to day 101 at 03:00 UTC.
  return HistoryInstantRange{*query.from * kDayUs + kStudyDayStartUs,
                             (query.to + 1) * kDayUs + kStudyDayStartUs};
}

}  // namespace pexaro
