#pragma once
// Short date, month, percentage and hour texts of the dashboards.

#include <cstdint>
#include <optional>
#include <string>

#include "core/theme/color.h"

namespace pexaro {

// A local calendar date.
struct DashDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;
  friend bool operator==(const DashDate&, const DashDate&) = default;
  friend auto operator<=>(const DashDate&, const DashDate&) = default;
};

std::string fmtDayMonth(const DashDate& d);
// Day and month alone in `currentYear`, else with the two-digit year.
std::string fmtDayMonthYear(const DashDate& d, int currentYear);
std::string fmtDayMonthYear(const DashDate& d);  // current year from the device clock
std::string fmtLongDate(const DashDate& d);
std::string fmtMonthLong(int month);
std::string fmtMonthShort(int month);
std::string fmtPercent(std::optional<double> fraction);
std::string fmtHoursShort(std::int64_t seconds);

// How a relative change is shown on a key-figure tile.
struct DeltaStyle {
  std::string label;
  Color color;
  char32_t icon;
  static std::optional<DeltaStyle> of(std::optional<double> delta, bool higherIsBetter);
};

// Columns of the key-figure grid for the offered width.
int dashKpiColumns(double width, double gap, double minTileWidth, int maxColumns);

}  // namespace pexaro
