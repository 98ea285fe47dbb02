#pragma once
// The dashboard's periods, each a count of study days ending today and a series grain.

#include <cstdint>
#include <optional>
#include <string>

#include "features/screens/timer/models/focus_common.h"
#include "features/screens/timer/models/focus_dashboard.h"

namespace pexaro {

// In the filter bar's order.
enum class HistoryPeriod { today, week7, month30, quarter90, year, all };

inline constexpr HistoryPeriod kHistoryPeriods[] = {
    HistoryPeriod::today,     HistoryPeriod::week7, HistoryPeriod::month30,
    HistoryPeriod::quarter90, HistoryPeriod::year,  HistoryPeriod::all};

// Study days covered, today included; none for the whole history.
std::optional<int64_t> historyPeriodDays(HistoryPeriod period);
FocusGrain historyPeriodGrain(HistoryPeriod period);
// "vs. ontem", "vs. 7 dias antes", …; empty for the whole history.
std::string historyPeriodComparisonLabel(HistoryPeriod period);

// The dashboard query of a period and filter on the study day `today`.
FocusDashboardQuery historyQuery(HistoryPeriod period, const std::optional<std::string>& activity,
                                 FocusDay today);

// Study day D runs from D 03:00 UTC up to D+1 03:00 UTC; the range is none for the whole history.
struct HistoryInstantRange {
  int64_t startUs = 0;
  int64_t endUs = 0;  // exclusive
};
std::optional<HistoryInstantRange> historyInstantRange(const FocusDashboardQuery& query);

}  // namespace pexaro
