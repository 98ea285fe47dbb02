#pragma once
// The chart layer's drawing widgets on Cairo and Pango: a bar chart and a curved line chart with
// value and category axes, dashed grid and extra lines, hover tooltips that may reach beyond the
// plot and a transition of every data change (900 ms, none with reduced motion). The geometry is
// in chart_geometry.h.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/eventbox.h>

#include "core/widgets/charts/chart_geometry.h"

namespace pexaro {
class FirstSight;
class TickerProvider;
class WidgetTickerProvider;
}  // namespace pexaro

namespace pexaro::charts {

struct TextRun {
  std::string text;  // plain text; "\n" breaks the line
  Color colour{0xFFFFFFFF};
  double size = 11;
  int weight = 400;
};
using RichText = std::vector<TextRun>;
std::string plainText(const RichText& text);

struct TooltipStyle {
  Color background{0xFF2B2432};
  double radius = 8;
  double padX = 10, padY = 7;
  double gap = 16;  // above the bar or point
  double maxWidth = 120;
};

struct AxisTextStyle {
  Color colour{0xFF808080};
  double size = 9.5;
  double lineHeight = 1.1;
  int weight = 400;
};

struct ValueAxisModel {
  ValueAxis axis;
  AxisTextStyle style;
  double reserved = 34;  // width of the label column
  double gap = 4;        // between labels and plot
};

struct CategoryLabel {
  std::string text;
  AxisTextStyle style;
};
struct CategoryAxisModel {
  double height = 20;
  double gap = 5;                                    // from the axis to the label
  std::vector<std::optional<CategoryLabel>> labels;  // one per category
};

struct GridStyle {
  bool shown = true;
  Color colour{0xFF2E2833};
  double width = 1;
  Dash dash{4, 5};
};

struct ExtraLine {
  double y = 0;
  Color colour{0xFF29B6F6};
  double width = 1;
  Dash dash{6, 4};
};

// What every chart's frame is drawn from: axes, grid, extra lines and the tooltip's look.
struct ChartFrameModel {
  ValueAxisModel valueAxis;
  CategoryAxisModel categories;
  GridStyle grid;
  std::vector<ExtraLine> extraLines;
  TooltipStyle tooltipStyle;
};

// A curved line over the bars through one value per group, at the group's centre (a trend
// such as a moving average). It moves over its own duration (the bars' when unset) and takes no
// part in hover.
struct BarLine {
  std::vector<double> values;  // one per group
  Color colour{0xFFB0B0B0};
  double width = 2;
  std::optional<Dash> dash;
  double smoothness = 0.2;
  std::optional<std::chrono::milliseconds> duration;
};

struct BarChartModel : ChartFrameModel {
  std::vector<BarGroup> groups;
  // When set, every rod is this wide for the given width of the chart, its top corners rounded
  // by topRadiusFactor × the width, at most topRadiusCap when that is above 0.
  std::function<double(double)> rodWidth;
  double topRadiusFactor = 0;
  double topRadiusCap = 0;
  std::vector<BarLine> lines;  // drawn over the bars, in order
  // Tooltip of a rod (group, rod); empty content shows none.
  std::function<RichText(std::size_t, std::size_t)> tooltip;
  double touchThreshold = 4;
  Curve curve = curves::easeOutQuart;
  std::chrono::milliseconds duration{900};  // of the bars and the axis
  // The first data rises from zero, once the chart is first seen, instead of showing at once.
  bool growIn = false;
};

struct LineDot {
  double radius = 3.5;
  Color fill{0xFF8B45A3};
  double ringWidth = 0;
  Color ring{0xFF221D27};
};

struct LineChartModel : ChartFrameModel {
  std::vector<double> values;  // at x = 0, 1, ...
  std::vector<LineDot> dots;   // one per value; none drawn when empty
  double smoothness = 0.26;
  double lineWidth = 3;
  Color lineStart{0xFF8B45A3}, lineEnd{0xFF8B45A3};  // left to right
  Color areaTop{0x008B45A3}, areaBottom{0x008B45A3};
  std::function<RichText(std::size_t)> tooltip;
  double touchWithin = 10;
  Color indicator{0x66FFFFFF};  // the vertical line at the touched point
  Curve curve = curves::easeOutCubic;
  std::chrono::milliseconds duration{900};
  // The first data rises from zero, once the chart is first seen, instead of showing at once.
  bool growIn = false;
};

// What both charts share: the frame (axes, grid, extra lines), hover and the tooltip, painted
// beyond the allocation by up to kOverflow.
class ChartCanvas : public Gtk::EventBox {
 public:
  static constexpr int kOverflow = 64;

  explicit ChartCanvas(double height);
  ~ChartCanvas() override;

  // Test and benchmark hooks.
  void hoverAt(double x, double y);
  void clearHover();
  std::optional<std::size_t> hoveredIndex() const { return hovered_; }
  std::string tooltipText() const;
  // Drives transitions from the given clock instead of the frame clock; a run under way starts
  // again on it from where it began.
  void useTicker(TickerProvider& ticks);
  bool animating() const;
  // Paints the chart into a context of the widget's size.
  void paint(cairo_t* cr, double w, double h);

 protected:
  struct Frame {
    Rect plot;
    ValueAxis axis;
  };
  virtual Frame frame(double w, double h) const = 0;
  virtual void paintData(cairo_t* cr, const Frame& f) = 0;
  virtual std::optional<std::size_t> hit(const Frame& f, Point p) const = 0;
  virtual std::optional<Point> anchorOf(const Frame& f, std::size_t index) const = 0;
  virtual RichText tooltipOf(std::size_t index) const = 0;
  virtual const ChartFrameModel& frameModel() const = 0;
  const ValueAxisModel& valueAxisModel() const { return frameModel().valueAxis; }
  const CategoryAxisModel& categoryModel() const { return frameModel().categories; }
  const GridStyle& gridStyle() const { return frameModel().grid; }
  const std::vector<ExtraLine>& extraLines() const { return frameModel().extraLines; }
  const TooltipStyle& tooltipStyle() const { return frameModel().tooltipStyle; }
  // Pixel x of a category's label.
  virtual std::optional<double> categoryX(const Frame& f, std::size_t index) const = 0;
  virtual void paintIndicator(cairo_t*, const Frame&, std::size_t) {}

  ValueTransition& transition();
  // New values for the transition; while an entrance waits (holdEntryUntilSeen) they are kept
  // for it and the values shown stay.
  void setTargets(std::vector<double> targets);
  // The values shown now are where the entrance starts: the next data rises from them once the
  // chart is first seen, not while it is built below the fold.
  void holdEntryUntilSeen();
  void changed();

  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

  Curve curve_ = curves::easeOutQuart;
  std::chrono::milliseconds duration_{900};
  std::vector<double> spans_;  // per value, see ValueTransition::setSpans

 private:
  void paintFrame(cairo_t* cr, const Frame& f);
  void paintTooltip(cairo_t* cr, const Frame& f, double w, double h);

  std::unique_ptr<WidgetTickerProvider> ownTicks_;
  TickerProvider* ticks_ = nullptr;
  std::unique_ptr<ValueTransition> transition_;
  std::unique_ptr<FirstSight> entry_;
  std::optional<std::vector<double>> entryTargets_;
  std::optional<std::size_t> hovered_;
  double w_ = 0, h_ = 0;
};

class BarChartView : public ChartCanvas {
 public:
  BarChartView(BarChartModel model, double height);
  // New data: bar heights and the axis top move to their new values.
  void setModel(BarChartModel model);
  const BarChartModel& model() const { return model_; }
  // Where the rods stand now (mid-transition included), for a plot of w × h.
  std::vector<RodBox> rodsAt(double w, double h) const;
  // The points of each line over the bars as drawn now, for a plot of w × h.
  std::vector<std::vector<Point>> linesAt(double w, double h) const;

 protected:
  Frame frame(double w, double h) const override;
  void paintData(cairo_t* cr, const Frame& f) override;
  std::optional<std::size_t> hit(const Frame& f, Point p) const override;
  std::optional<Point> anchorOf(const Frame& f, std::size_t index) const override;
  RichText tooltipOf(std::size_t index) const override;
  const ChartFrameModel& frameModel() const override { return model_; }
  std::optional<double> categoryX(const Frame& f, std::size_t index) const override;

 private:
  // The groups as drawn now; kept while the transition, the width and the data stay the same
  // (a frame asks for them once per label).
  const std::vector<BarGroup>& shownGroups(ValueAxis* axis, double width) const;
  mutable std::vector<BarGroup> shown_;
  mutable double shownProgress_ = -1, shownWidth_ = -1;
  mutable ValueAxis shownAxis_;
  mutable bool shownValid_ = false;
  std::vector<RodBox> boxes(const Frame& f) const;
  std::vector<std::vector<Point>> linePoints(const Frame& f) const;
  mutable std::vector<std::vector<double>> shownLines_;
  BarChartModel model_;
};

class LineChartView : public ChartCanvas {
 public:
  LineChartView(LineChartModel model, double height);
  void setModel(LineChartModel model);
  const LineChartModel& model() const { return model_; }
  // The points as drawn now, for a plot of w × h.
  std::vector<Point> pointsAt(double w, double h) const;

 protected:
  Frame frame(double w, double h) const override;
  void paintData(cairo_t* cr, const Frame& f) override;
  std::optional<std::size_t> hit(const Frame& f, Point p) const override;
  std::optional<Point> anchorOf(const Frame& f, std::size_t index) const override;
  RichText tooltipOf(std::size_t index) const override;
  const ChartFrameModel& frameModel() const override { return model_; }
  std::optional<double> categoryX(const Frame& f, std::size_t index) const override;
  void paintIndicator(cairo_t* cr, const Frame& f, std::size_t index) override;

 private:
  std::vector<Point> points(const Frame& f) const;
  LineChartModel model_;
};

}  // namespace pexaro::charts
