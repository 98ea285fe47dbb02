#pragma once
// A category chart's state and geometry, free of any display: stacked column series and step
// lines over one category per slot, a legend whose items hide or show their series, a tracked
// category (the line and tooltip a tap leaves) and a horizontal window of the categories that
// zoom and pan move. cartesian_chart_view.h draws it and feeds it pointer input.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/widgets/charts/chart_geometry.h"

namespace pexaro::charts {

struct ChartTextStyle {
  Color colour{0xFF808080};
  double size = 10;
  int weight = 400;
};

enum class SeriesKind { stackedColumn, stepLine };

struct CartesianSeries {
  std::string name;  // the legend's text
  SeriesKind kind = SeriesKind::stackedColumn;
  // One per category; none is an empty point: no column, and a gap in a line.
  std::vector<std::optional<double>> values;
  Color colour{0xFF8B45A3};
  // Per category, a colour in place of `colour` (none: the series' own).
  std::vector<std::optional<Color>> pointColours;
  double topRadius = 0;   // columns: the top corners of each segment
  bool tappable = false;  // columns: a tap on a segment reaches onColumnTap
  // Lines.
  double lineWidth = 2;
  std::optional<Dash> dash;
  bool markers = false;
  double markerSize = 5;
  double markerBorderWidth = 1.5;
  Color markerBorder{0xFF1A1A1A};
  std::chrono::milliseconds duration{750};  // the intro
};

struct TooltipLine {
  Color dot{0xFF8B45A3};
  std::string text;
};
struct TooltipContent {
  std::string title;
  std::vector<TooltipLine> lines;
  bool empty() const { return title.empty() && lines.empty(); }
};

struct CartesianModel {
  std::vector<std::string> categories;  // one label per category
  std::vector<CartesianSeries> series;  // columns stack in this order, lines draw over them
  double columnFraction = 0.62;         // of a category's slot
  std::function<std::string(double)> valueLabel;
  ChartTextStyle valueStyle, categoryStyle;
  double valueAxisWidth = 38;
  double categoryHeight = 20;
  double labelsPer100 = 12;  // category labels at most per 100 px of plot
  Color gridColour{0xFF2E2E2E};
  Dash gridDash{4, 4};
  bool legend = true;
  ChartTextStyle legendStyle{Color(0xFFB0B0B0), 10.5, 500};
  double legendIcon = 9;
  Color trackColour{0xFF8B45A3};
  Dash trackDash{4, 4};
  std::function<TooltipContent(std::size_t)> tooltip;  // of a tracked category
  bool zoomable = false;
  double minSpan = 4;  // categories shown at the deepest zoom (all when fewer)
};

struct LegendBox {
  std::size_t series = 0;
  Rect box;  // icon and text
  bool hidden = false;
};

struct ColumnBox {
  std::size_t series = 0, category = 0;
  Rect box;
  Color colour;
  double topRadius = 0;
};

struct LineMarker {
  std::size_t series = 0, category = 0;
  Point at;
};

struct CategoryLabelAt {
  std::size_t category = 0;
  double x = 0;  // centre
};

// Where everything lands for a chart of w × h, at the intro's progress.
struct CartesianLayout {
  double width = 0, height = 0;
  Rect plot;
  ValueAxis axis;
  std::vector<LegendBox> legend;
  std::vector<ColumnBox> columns;  // only those inside the window
  // Per step-line series, its runs (each a polyline); a gap starts a new run.
  std::vector<std::pair<std::size_t, std::vector<std::vector<Point>>>> lines;
  std::vector<LineMarker> markers;
  std::vector<CategoryLabelAt> labels;
  double slot = 0;  // width of one category
  double lineReveal = 1;
};

// A nice axis from 0 over `max`: about four intervals of 1, 2, 2.5 or 5 times a power of ten.
ValueAxis niceAxis(double max);

class CartesianChart {
 public:
  using Measure = std::function<double(const std::string&, const ChartTextStyle&)>;

  CartesianChart();
  // New data. Hidden series (by name) stay hidden; the window stays when the categories are as
  // many as before, else it shows them all.
  void setModel(CartesianModel model);
  const CartesianModel& model() const { return model_; }
  // Text widths; an estimate until the view gives its own.
  void setMeasure(Measure measure) { measure_ = std::move(measure); }

  bool hidden(std::size_t series) const;
  void toggle(std::size_t series);

  // The horizontal window, in categories: [start, start + span).
  double windowStart() const { return start_; }
  double windowSpan() const { return span_; }
  bool zoomed() const;
  // Zoom by `factor` (above 1 closer) around pixel x of the last layout's plot; pan by pixels.
  // Both do nothing unless the model is zoomable.
  void zoomAt(const CartesianLayout& layout, double x, double factor);
  void panBy(const CartesianLayout& layout, double dx);
  void resetWindow();

  std::optional<std::size_t> tracked() const { return tracked_; }
  void track(std::optional<std::size_t> category) { tracked_ = category; }
  TooltipContent trackedTooltip() const;

  // Intro progress in 0..1 (linear time over the longest series' duration).
  void setIntro(double t) { intro_ = t; }
  double seriesProgress(std::size_t series) const;
  std::chrono::milliseconds introLength() const;

  CartesianLayout layout(double w, double h) const;

  // Hits on a layout.
  std::optional<std::size_t> legendAt(const CartesianLayout& l, Point p) const;
  std::optional<std::size_t> categoryAt(const CartesianLayout& l, double x) const;
  std::optional<ColumnBox> columnAt(const CartesianLayout& l, Point p) const;

  // A tap: a legend item toggles its series; inside the plot the category under it is tracked
  // (or untracked when it is none); a tappable column reports (series, category).
  struct TapResult {
    bool legend = false;
    std::optional<std::size_t> category;
    std::optional<ColumnBox> column;  // set only for a tappable series
  };
  TapResult tap(const CartesianLayout& l, Point p);

  // Where the tooltip of size w × h goes beside the tracked line at x: right of it when it
  // fits inside the chart, else left, at the plot's top.
  static Rect placeTrackTooltip(double lineX, double w, double h, const Rect& plot, double width);

 private:
  double clampStart(double start, double span) const;
  double minSpan() const;
  CartesianModel model_;
  std::set<std::string> hiddenNames_;
  double start_ = 0, span_ = 0;
  std::optional<std::size_t> tracked_;
  double intro_ = 1;
  Measure measure_;
};

}  // namespace pexaro::charts
