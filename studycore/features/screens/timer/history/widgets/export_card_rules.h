#pragma once
// The numbers behind the focus story card's charts: scales, the bars kept and the activity split.

#include <cstdint>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "features/screens/timer/history/models/export_data.h"

namespace pexaro {

enum class ExportScaleKind { dailyBars, hourlyBars, lineTrend, monthlyBars };
// The top of the vertical scale for the largest value shown (the bottom is 0).
double exportChartMaxY(ExportScaleKind kind, double max);
// "" at 0, else "30m".
std::string exportAxisMinutes(double value);
// "45min", "2h", "1h 30m".
std::string exportLegendDuration(int64_t minutes);

struct ExportPieSlice {
  std::string key;
  std::string label;
  Color colour;
  int64_t minutes = 0;
  std::string text;  // "42%", or "" under 8 %
};
// The four largest focus activities above 0 minutes, largest first.
std::vector<ExportPieSlice> exportPieSlices(const HistoryStats& stats);

struct ExportMonthBar {
  DateTime month;
  int64_t minutes = 0;
  std::string label;
  bool current = false;
};
// The last twelve months at most; labels "MMM/yy" when they span years, else the initial.
std::vector<ExportMonthBar> exportMonthBars(
    const std::map<DateTime, int64_t, ExportDayOrder>& months, const DateTime& now);

}  // namespace pexaro
