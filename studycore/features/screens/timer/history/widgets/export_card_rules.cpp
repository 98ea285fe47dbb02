/*
 * Pure calculations that decide how the export card's charts look, free of any drawing. The chart
 * painter asks for a scale top, axis and legend texts, pie slices and month bars, and draws what
 * it receives. Activity labels and colours come from the shared catalogue, month names from the
 * dashboard formatter.
 */
#include "features/screens/timer/history/widgets/export_card_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_format.h"
#include "features/screens/timer/services/user_activity_service.h"

namespace pexaro {

// Rounds up to a multiple that splits evenly into grid steps, with a floor for small values. For a
// maximum of 45, daily bars get 15 * ceil(60 / 15) = 60, hourly bars exactly 45, and the trend 30
// * ceil(75 / 30) = 90. Monthly bars leave the switch for the last line: 100 gives 180.
double exportChartMaxY(ExportScaleKind kind, double max) {
  switch (kind) {
    case ExportScaleKind::dailyBars:
      return max < 30 ? 30 : 15 * std::ceil((max + 15) / 15);
    case ExportScaleKind::hourlyBars:
      return max < 30 ? 30 : 15 * std::ceil(max / 15);
    case ExportScaleKind::lineTrend:
      return max < 30 ? 60 : 30 * std::ceil((max + 30) / 30);
    case ExportScaleKind::monthlyBars:
      break;
  }
  return max < 30 ? 60 : 60 * std::ceil((max + 30) / 60);
}

std::string exportAxisMinutes(double value) {
  // The blank text lets the axis painter skip the bottom label.
  if (value == 0) return "";
  return fmt::format("{}m", static_cast<int64_t>(value));
}

std::string exportLegendDuration(int64_t m) {
  if (m < 60) return fmt::format("{}min", m);
  if (m % 60 == 0) return fmt::format("{}h", m / 60);
  return fmt::format("{}h {}m", m / 60, m % 60);
}

std::vector<ExportPieSlice> exportPieSlices(const HistoryStats& stats) {
  std::vector<std::pair<std::string, int64_t>> kept;
  for (const auto& [key, minutes] : stats.byActivity)
    if (TimerSessionLimits::isFocus(key) && minutes > 0) kept.emplace_back(key, minutes);
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (kept.size() > 4) kept.resize(4);
  int64_t total = 0;
  // The total covers the kept slices alone, so the ring closes: 120, 60 and 20 minutes read 60%,
  // 30% and 10%.
  for (const auto& k : kept) total += k.second;
  std::vector<ExportPieSlice> out;
  for (const auto& [key, minutes] : kept) {
    const ActivityItem item = UserActivityService::instance().resolve(key);
    ExportPieSlice s;
    s.key = key;
    s.label = item.label;
    s.colour = item.color;
    s.minutes = minutes;
    const double share = total > 0 ? 100.0 * static_cast<double>(minutes) / total : 0;
    // The unrounded share is tested, so 7.9 stays without text although it would round to 8.
    if (share >= 8) s.text = fmt::format("{}%", static_cast<int64_t>(std::round(share)));
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<ExportMonthBar> exportMonthBars(
    const std::map<DateTime, int64_t, ExportDayOrder>& months, const DateTime& now) {
  std::vector<ExportMonthBar> bars;
  for (const auto& [m, minutes] : months) bars.push_back({m, minutes, "", false});
  // Drops entries from the front, keeping the last twelve in map order.
  if (bars.size() > 12) bars.erase(bars.begin(), bars.end() - 12);
  if (bars.empty()) return bars;
  const CivilDateTime nf = StudyDay::at(now);
  // Decided after the cut, so a dropped older year does not force the long labels.
  const bool spans = StudyDay::at(bars.front().month).year != StudyDay::at(bars.back().month).year;
  for (auto& b : bars) {
    const CivilDateTime f = StudyDay::at(b.month);
    b.current = f.year == nf.year && f.month == nf.month;
    const std::string shortName = fmtMonthShort(f.month);
    if (spans)
      b.label = fmt::format("{}/{:02}", shortName, f.year % 100);
    else
      b.label =
          std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(shortName[0]))));
  }
  return bars;
}

}  // namespace pexaro
