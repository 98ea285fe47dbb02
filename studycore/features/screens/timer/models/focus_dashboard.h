#pragma once
// The focus dashboard of a period, read from "get_focus_dashboard": totals against the previous
// period, the series at day, week or month grain, hours, weekdays, activities, tags, the heat
// map, records, closed race weeks and the current week.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "features/screens/timer/models/focus_cockpit.h"
#include "features/screens/timer/models/focus_common.h"
#include "features/screens/timer/models/focus_series.h"

namespace pexaro {

struct FocusDashboardQuery {
  // None: since the first session.
  std::optional<FocusDay> from;
  FocusDay to = 0;
  // None: every focus activity.
  std::optional<std::string> activity;
  FocusGrain grain = FocusGrain::day;

  // {"p_from", "p_to", "p_activity", "p_grain"}.
  Json params() const;
  // "2024-01-01_2024-01-30_focus_day", "all_2024-01-30_estudo_month".
  std::string key() const;
  bool operator==(const FocusDashboardQuery&) const = default;
};

struct FocusKpi {
  int64_t focusSeconds = 0;
  int64_t sessions = 0;
  int64_t breakSeconds = 0;
  int64_t breakSessions = 0;
  int64_t activeDays = 0;
  int64_t pomodoroSessions = 0;
  int64_t longestSessionSeconds = 0;
  static FocusKpi fromJson(const Json& j);
  bool operator==(const FocusKpi&) const = default;
};

struct FocusWeekdayStat {
  int64_t dow = 0;  // 0 Sunday .. 6 Saturday
  int64_t seconds = 0;
  int64_t activeDays = 0;
  int64_t sessions = 0;
  static FocusWeekdayStat fromJson(const Json& j);
  bool operator==(const FocusWeekdayStat&) const = default;
};

struct FocusActivityStat {
  std::string key;
  int64_t seconds = 0;
  static FocusActivityStat fromJson(const Json& j);
  bool operator==(const FocusActivityStat&) const = default;
};

struct FocusTagStat {
  std::string tag;
  int64_t seconds = 0;
  int64_t sessions = 0;
  static FocusTagStat fromJson(const Json& j);
  bool operator==(const FocusTagStat&) const = default;
};

struct FocusWeekResult {
  FocusDay weekStart = focusDayOf(2000, 1, 1);
  int64_t seconds = 0;
  std::optional<int64_t> position;
  std::optional<int64_t> participants;
  static FocusWeekResult fromJson(const Json& j);
  bool operator==(const FocusWeekResult&) const = default;
};

// "b" of a series element, with "s", "n" and "a".
FocusBucket focusBucketFromJson(const Json& j);

struct FocusDashboard {
  FocusDay today = 0;
  FocusDay from = 0;
  FocusDay to = 0;
  int64_t days = 0;
  FocusDay prevFrom = 0;
  std::optional<FocusDay> firstDay;
  FocusGrain grain = FocusGrain::day;
  FocusDay heatFrom = 0;
  FocusKpi kpi;
  FocusKpi prevKpi;
  std::vector<FocusBucket> series;
  // Focus seconds per hour of the day, hour 0 first; at least 24 entries.
  std::vector<int64_t> hours = std::vector<int64_t>(24, 0);
  std::vector<FocusWeekdayStat> weekdays;
  std::vector<FocusActivityStat> activities;
  std::vector<FocusTagStat> tags;
  std::map<FocusDay, int64_t> heatmap;
  FocusRecords records;
  std::vector<FocusWeekResult> ranking;
  FocusWeek week;

  // A "range"."activity" that is not a text throws RecordFormatError.
  static FocusDashboard fromJson(const Json& reply);
  // Every bucket from the one holding `from` to the one holding `to`, zeros where none came.
  std::vector<FocusBucket> denseSeries() const { return denseFocusSeries(grain, from, to, series); }
  // Whether a comparison with the previous period means something.
  bool hasComparison() const;
  bool operator==(const FocusDashboard&) const = default;
};

struct FocusDashboardLoad {
  std::optional<FocusDashboard> dashboard;
  // An older copy served because the fetch failed or gave nothing.
  bool stale = false;
};

}  // namespace pexaro
