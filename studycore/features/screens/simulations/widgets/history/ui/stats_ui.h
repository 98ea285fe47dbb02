#pragma once
// The statistics kit: the framed panel and its header, conclusion lines, chips, delta pills,
// metric tiles, legends, empty boxes, the lip card, the counting number, the question cell and
// the dashed legend line. Stateless views over what the statistics views hand them; sizes follow
// the window class (lengths by the scale factor, fonts by the text scale).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/container.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include "core/utils/responsive.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/widgets/history/ui/stats_rules.h"

namespace pexaro {

class ImplicitValue;
class WidgetTickerProvider;

int statsPx(double v);
// One-line (ellipsised) or wrapping label in Poppins.
Gtk::Label* statsLabel(const std::string& text, double size, int weight, Color colour,
                       bool wrap = false, float xalign = 0);

// Children in rows of equal width, as `layout` decides for the width given; `square` cells are
// as tall as they are wide, other rows take their tallest child's height.
class StatsFlowGrid : public Gtk::Container {
 public:
  using Layout = std::function<FlowLayout(double width)>;
  StatsFlowGrid(Layout layout, double gap, bool square = false);
  ~StatsFlowGrid() override;
  void append(Gtk::Widget& child);
  const std::vector<Gtk::Widget*>& items() const { return items_; }
  FlowLayout layoutFor(double width) const { return layout_(width); }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean, GtkCallback callback, gpointer data) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  std::vector<int> rowHeights(int width) const;
  Layout layout_;
  double gap_;
  bool square_;
  std::vector<Gtk::Widget*> items_;
};

// Columns side by side with widths in the given proportions (6:5, 7:4), top-aligned; the row
// is as tall as its tallest column.
class StatsFlexRow : public Gtk::Container {
 public:
  StatsFlexRow(std::vector<double> weights, double gap);
  ~StatsFlexRow() override;
  void append(Gtk::Widget& child);
  // The x and width of column i for a row of the given width.
  std::pair<double, double> columnAt(std::size_t i, double width) const;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean, GtkCallback callback, gpointer data) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  std::vector<double> weights_;
  double gap_;
  std::vector<Gtk::Widget*> items_;
};

// The rounded card around one statistics block; emphasised while hovered or when asked to.
class StatsPanel : public Surface {
 public:
  StatsPanel(const Responsive& r, Gtk::Widget& content, std::optional<EdgeInsets> padding = {},
             std::optional<Color> accent = {}, bool emphasis = false);
  ~StatsPanel() override;
  bool active() const { return emphasis_ || hovered(); }
  double activeness() const;

 private:
  std::optional<Color> accent_;
  bool emphasis_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
};

class StatsPanelHeader : public Gtk::Box {
 public:
  StatsPanelHeader(const Responsive& r, const std::string& title,
                   const std::optional<std::string>& subtitle, char32_t icon, Color colour,
                   Gtk::Widget* trailing = nullptr);
};

class StatsTakeaway : public Surface {
 public:
  StatsTakeaway(const Responsive& r, const std::string& text, char32_t icon, Color colour,
                const std::optional<std::string>& detail = {});
  static StatsTakeaway* attention(const Responsive& r, const std::string& text,
                                  const std::optional<std::string>& detail = {});
  static StatsTakeaway* good(const Responsive& r, const std::string& text,
                             const std::optional<std::string>& detail = {});
  static StatsTakeaway* neutral(const Responsive& r, const std::string& text,
                                const std::optional<std::string>& detail = {});
  static StatsTakeaway* of(const Responsive& r, const Takeaway& t);
};

class StatsSampleNote : public Gtk::Box {
 public:
  static constexpr const char* kText =
      "Uma questão pode ter vários assuntos, então as somas passam do total de questões. É "
      "recorte, não divisão.";
  explicit StatsSampleNote(const Responsive& r, const std::string& text = kText);
};

class StatsDeltaChip : public Surface {
 public:
  StatsDeltaChip(const Responsive& r, int64_t delta, const std::string& suffix,
                 bool lowerIsBetter = false, bool compact = false);
  const StatsDeltaLook& look() const { return look_; }

 private:
  StatsDeltaLook look_;
};

class StatsChip : public Surface {
 public:
  StatsChip(const Responsive& r, const std::string& label, Color colour,
            std::optional<char32_t> icon = {});
};

struct StatsMetric {
  char32_t icon = 0;
  std::string label, value, caption;
  Color color;
  std::optional<int64_t> delta;
  std::string deltaSuffix = " pontos";
  bool lowerIsBetter = false;
};

// A metric without a change pill.
StatsMetric statsMetric(char32_t icon, std::string label, std::string value, std::string caption,
                        Color colour);

class StatsMetricTile : public Surface {
 public:
  StatsMetricTile(const Responsive& r, const StatsMetric& metric);
  ~StatsMetricTile() override;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
};

// Tiles from minTileWidth each, entering one after another.
class StatsMetricStrip : public Gtk::Box {
 public:
  StatsMetricStrip(const Responsive& r, const std::vector<StatsMetric>& metrics,
                   double minTileWidth = 148);
  StatsFlowGrid* grid() const { return grid_; }

 private:
  StatsFlowGrid* grid_ = nullptr;
};

// Label, value and a proportional bar; a value on few questions is drawn faint, with a warning.
class StatsLabeledBar : public Gtk::Box {
 public:
  StatsLabeledBar(const Responsive& r, const std::string& label, double value, double max,
                  Color colour, const std::string& valueLabel,
                  const std::optional<std::string>& caption = {}, bool lowSample = false,
                  int index = 0);
  // value / max within 0..1; a max not above 0 counts as 1.
  static double fraction(double value, double max);
};

class StatsLegendDot : public Gtk::Box {
 public:
  StatsLegendDot(const Responsive& r, Color colour, const std::string& label, bool hollow = false);
};

// Legend entries centred on one line.
Gtk::Widget* statsLegendRow(const std::vector<Gtk::Widget*>& items);

class StatsInlineEmpty : public Surface {
 public:
  StatsInlineEmpty(const Responsive& r, const std::string& message, char32_t icon);
};

Gtk::Widget* statsGap(const Responsive& r);

// A face over a darker lip that shows under it.
class StatsLipCard : public Surface {
 public:
  StatsLipCard(Gtk::Widget& child, Color colour, std::optional<Color> lipColor, Color borderColor,
               std::optional<EdgeInsets> padding, double radius, double lipHeight);
  static Color defaultLip(Color face);
};

// A number counting up to its value when shown (at once with reduced motion).
class SimCountUp : public Gtk::Label {
 public:
  using Format = std::function<std::string(double)>;
  SimCountUp(int64_t value, LabelStyle style, Format format,
             std::chrono::milliseconds duration = std::chrono::milliseconds(1100));
  ~SimCountUp() override;
  static SimCountUp* integer(int64_t value, LabelStyle style);
  static SimCountUp* percent(int64_t value, LabelStyle style,
                             std::chrono::milliseconds duration = std::chrono::milliseconds(1100));
  void setValue(int64_t value);
  double shown() const;

 protected:
  void on_map() override;

 private:
  void refresh();
  Format format_;
  int64_t value_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> count_;
};

// One cell of the question map.
class StatsQuestionCellView : public Surface {
 public:
  StatsQuestionCellView(const Responsive& r, const QuestionCell& cell, std::function<void()> onTap);
  ~StatsQuestionCellView() override;
  const QuestionCell& cell() const { return cell_; }
  Color tone() const;

 private:
  QuestionCell cell_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
};

// Dashes 4 long every 7 along the vertical middle, cut at the right edge.
class StatsDashLine : public Gtk::DrawingArea {
 public:
  StatsDashLine(Color colour, double width, double height);
  void setColour(Color colour);
  static void paint(cairo_t* cr, double w, double h, Color colour);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color colour_;
};

// The legend of a chart's average line: a dashed sample and the label.
Gtk::Widget* statsAverageLegend(const Responsive& r, const std::string& label, Color colour);

// A Lucide glyph in the kit's sizes.
GlyphIcon* statsIcon(char32_t codePoint, double size, Color colour);

}  // namespace pexaro
