#pragma once
// Geometry, scale and texts of the consistency heat map, free of GTK.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/widgets/dashboard/dash_format.h"

namespace pexaro {

class DateTime;

// The local calendar day of an instant, the key of the heat map's per-day values.
DashDate localDashDate(const DateTime& dateTime);
DashDate addDays(const DashDate& d, int days);
// 1 = Monday ... 7 = Sunday.
int weekdayOf(const DashDate& d);

using DayValues = std::map<DashDate, std::int64_t>;

struct HeatmapGrid {
  static constexpr double kGap = 3;
  static constexpr double kLabelBand = 16;

  DashDate from, to;
  DashDate start;  // the Sunday on or before `from`
  int weeks = 1;

  static HeatmapGrid make(const DashDate& from, const DashDate& to);
  DashDate dayAt(int column, int row) const { return addDays(start, 7 * column + row); }
  bool inPeriod(const DashDate& d) const { return !(d < from) && !(to < d); }

  // 13 px, or with `fit` and a finite width clamp((W - 3 (n - 1)) / n, 6, 24).
  double cellSize(bool fit, std::optional<double> width) const;
  double drawingWidth(double cell) const { return weeks * cell + kGap * (weeks - 1); }
  static double drawingHeight(double cell) { return 7 * cell + 18 + kLabelBand; }
  // The day under a point of the drawing, or none (outside, before `from`, after `to`).
  std::optional<DashDate> dayAtPoint(double cell, double x, double y) const;

  struct MonthLabel {
    int column;
    double x;
    std::string text;
  };
  // Labels that fit, given the text width of each label.
  std::vector<MonthLabel> monthLabels(double cell,
                                      const std::function<double(const std::string&)>& width) const;
  // Opacity of column i at animation value t.
  double columnFade(double t, int column) const;
};

// The 90th percentile of the active days, at least 600; 3600 when none.
std::int64_t heatmapScaleTop(const DayValues& values);
Color heatmapLevelColour(std::int64_t seconds, std::int64_t top);
// The five legend values: 0, 0.2, 0.4, 0.7 and 1 times the top.
std::vector<std::int64_t> heatmapLegendValues(std::int64_t top);
std::string heatmapLegendText(std::optional<DashDate> hovered, const DayValues& values,
                              std::int64_t top);

}  // namespace pexaro
