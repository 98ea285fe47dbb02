#pragma once
// What an export of the focus history covers: a fixed period or a range of the user's own, on
// the device's local calendar (ranges end exclusively at a local midnight).

#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/date_time.h"

namespace pexaro {

enum class ExportPeriod { today, thisWeek, thisMonth, thisYear, custom };
enum class ExportChartType { hourly, dailyBars, lineTrend, monthlyBars };

struct ExportDateRange {
  DateTime start, end;  // end exclusive
  bool operator==(const ExportDateRange&) const = default;
};

struct ExportPeriodInfo {
  const char* label;
  const char* name;
  char32_t icon;
};
const ExportPeriodInfo& exportPeriodInfo(ExportPeriod period);
// The period's range counted from `now` (local); `custom` counts as today.
ExportDateRange exportPeriodRange(ExportPeriod period, const DateTime& now);

struct ExportSelection {
  ExportPeriod period = ExportPeriod::today;
  std::optional<ExportDateRange> customRange;  // only for `custom`

  // The getters read the clock on every call; the `At` forms take "now" (tests).
  ExportDateRange effectiveRange() const { return effectiveRangeAt(DateTime::now()); }
  ExportDateRange effectiveRangeAt(const DateTime& now) const;
  std::string label() const { return labelAt(DateTime::now()); }
  std::string labelAt(const DateTime& now) const;
  std::string filenameSuffix() const;
  int64_t daysInRange() const { return daysInRangeAt(DateTime::now()); }
  int64_t daysInRangeAt(const DateTime& now) const;
  ExportChartType chartType() const { return chartTypeAt(DateTime::now()); }
  ExportChartType chartTypeAt(const DateTime& now) const;
  std::string chartTitle() const { return chartTitleAt(DateTime::now()); }
  std::string chartTitleAt(const DateTime& now) const;
  char32_t icon() const { return exportPeriodInfo(period).icon; }
  bool operator==(const ExportSelection&) const = default;
};

}  // namespace pexaro
