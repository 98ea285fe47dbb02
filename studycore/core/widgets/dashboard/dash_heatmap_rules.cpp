/*
 * Turns a period and its per-day seconds into the numbers, colours and Portuguese texts of the
 * heat map. HeatmapGrid::make fixes the Sunday start and the week count first, and the other grid
 * methods rest on those two. Days map to cells as start + 7 * column + row, and dayAtPoint inverts
 * that from pixels. The scale top from heatmapScaleTop is then the reference for the level
 * colours, the legend values and the idle legend text.
 */
#include "core/widgets/dashboard/dash_heatmap_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/theme/app_theme.h"
#include "core/utils/date_time.h"
#include "core/utils/study_day.h"

namespace pexaro {

DashDate localDashDate(const DateTime& dateTime) {
  const CivilDateTime f = dateTime.toLocal().fields();
  return {f.year, f.month, f.day};
}

DashDate addDays(const DashDate& d, int days) {
  const CivilDateTime c = civilFromDays(daysFromCivil(d.year, d.month, d.day) + days);
  return {c.year, c.month, c.day};
}

int weekdayOf(const DashDate& d) {
  return civilFromDays(daysFromCivil(d.year, d.month, d.day)).weekday;
}

HeatmapGrid HeatmapGrid::make(const DashDate& from, const DashDate& to) {
  HeatmapGrid g;
  g.from = from;
  g.to = to;
  // Sunday is 7 and 7 % 7 is 0, so a Sunday stays put, while a Wednesday (3) goes back three days.
  g.start = addDays(from, -(weekdayOf(from) % 7));
  const auto days = daysFromCivil(to.year, to.month, to.day) -
                    daysFromCivil(g.start.year, g.start.month, g.start.day);
  // A span of 6 days gives 1 week and one of 7 gives 2. The floor of one below keeps cellSize from
  // dividing by zero.
  g.weeks = static_cast<int>(std::floor(static_cast<double>(days) / 7.0)) + 1;
  if (g.weeks < 1) g.weeks = 1;
  return g;
}

double HeatmapGrid::cellSize(bool fit, std::optional<double> width) const {
  if (!fit || !width || !std::isfinite(*width)) return 13;
  // For 53 weeks in 800 px: (800 - 156) / 53 is about 12.2 px.
  return std::clamp((*width - kGap * (weeks - 1)) / weeks, 6.0, 24.0);
}

std::optional<DashDate> HeatmapGrid::dayAtPoint(double cell, double x, double y) const {
  const int column = static_cast<int>(std::floor(x / (cell + kGap)));
  // A gap belongs to the cell before it. Floor, unlike a plain cast, makes y = 10 in the label
  // band row -1, which is rejected.
  const int row = static_cast<int>(std::floor((y - kLabelBand) / (cell + kGap)));
  if (column < 0 || column >= weeks || row < 0 || row > 6) return std::nullopt;
  const DashDate d = dayAt(column, row);
  if (!inPeriod(d)) return std::nullopt;
  return d;
}

std::vector<HeatmapGrid::MonthLabel> HeatmapGrid::monthLabels(
    double cell, const std::function<double(const std::string&)>& width) const {
  std::vector<MonthLabel> out;
  const double right = drawingWidth(cell);
  std::optional<double> lastX;
  for (int i = 0; i < weeks; ++i) {
    std::optional<DashDate> labelled;
    if (i == 0) {
      labelled = start < from ? from : start;
    } else {
      for (int j = 0; j < 7; ++j)
        if (dayAt(i, j).day == 1) labelled = dayAt(i, j);
    }
    if (!labelled || to < *labelled) continue;
    const double x = i * (cell + kGap);
    // With 13 px cells the pitch is 16 px, so labels need two columns between them.
    if (lastX && x - *lastX < 28) continue;
    const std::string text = fmtMonthShort(labelled->month);
    if (x + width(text) > right) continue;
    out.push_back({i, x, text});
    lastX = x;
  }
  return out;
}

double HeatmapGrid::columnFade(double t, int column) const {
  // Starts are staggered below 0.55 and each fade lasts 0.45, so every column is opaque at t = 1.
  const double s = weeks > 1 ? 0.55 * column / weeks : 0.0;
  return std::clamp((t - s) / 0.45, 0.0, 1.0);
}

std::int64_t heatmapScaleTop(const DayValues& values) {
  std::vector<std::int64_t> active;
  for (const auto& [day, v] : values)
    if (v > 0) active.push_back(v);
  if (active.empty()) return 3600;
  std::sort(active.begin(), active.end());
  // With 11 active days, 10 * 0.9 picks index 9, the second largest, so one extreme day doesn't
  // set the scale.
  const auto index = static_cast<std::size_t>(std::llround((active.size() - 1) * 0.9));
  return std::max<std::int64_t>(active[std::min(index, active.size() - 1)], 600);
}

Color heatmapLevelColour(std::int64_t v, std::int64_t top) {
  using namespace palette;
  if (v <= 0) return kRaisedSurface.withOpacity(0.55);
  const double r = std::clamp(static_cast<double>(v) / static_cast<double>(top), 0.0, 1.0);
  if (r < 0.25) return kBrandPurple.withOpacity(0.38);
  if (r < 0.5) return kBrandPurple.withOpacity(0.62);
  if (r < 0.8) return kBrandPurple;
  return kLightPurple;
}

std::vector<std::int64_t> heatmapLegendValues(std::int64_t top) {
  auto at = [top](double f) { return static_cast<std::int64_t>(std::llround(f * top)); };
  return {0, at(0.2), at(0.4), at(0.7), top};
}

std::string heatmapLegendText(std::optional<DashDate> hovered, const DayValues& values,
                              std::int64_t top) {
  if (!hovered) return "topo ≈ " + formatStudyDuration(top) + "/dia";
  static constexpr std::array<const char*, 7> kDays{"dom", "seg", "ter", "qua",
                                                    "qui", "sex", "sáb"};
  auto it = values.find(*hovered);
  const std::int64_t seconds = it == values.end() ? 0 : it->second;
  return std::string(kDays[static_cast<std::size_t>(weekdayOf(*hovered) % 7)]) + ", " +
         fmtDayMonth(*hovered) + ": " +
         (seconds < 1 ? std::string("sem foco") : formatStudyDuration(seconds));
}

}  // namespace pexaro
