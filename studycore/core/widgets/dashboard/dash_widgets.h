/*
 * Declares the building blocks of a dashboard page. A DashKpi carries plain values into
 * DashKpiTile, and DashKpiGrid takes a list of them and places one row after another for the width
 * it is given. Cards, tiles and the skeleton own their animation objects, while the message views
 * are simple boxes, the error state being a message with a retry callback.
 */
#pragma once
// The dashboard card kit: card, key-figure tile and grid, and the status views (message, error,
// empty card body, stale-data badge, loading skeleton). Sizes scale with the window class.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/container.h>

#include "core/theme/color.h"
#include "core/utils/responsive.h"
#include "core/widgets/dashboard/dash_format.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

// Forward declarations are enough for the unique_ptr members below, but the destructors must then
// be defined where these types are complete, which is why they are declared here without a body.
class ImplicitValue;
class AnimationController;
class WidgetTickerProvider;

struct DashKpi {
  char32_t icon = 0xE180;
  std::string label;
  double value = 0;
  // Empty by default, and calling an empty std::function throws std::bad_function_call, so test it
  // before use.
  std::function<std::string(double)> format;
  Color accent{0xFF8B45A3};
  // No value and 0 are different states: the first means there is no change to report.
  std::optional<double> delta;
  bool higherIsBetter = true;
  std::optional<std::vector<double>> spark;
  std::optional<std::string> caption;
};

class DashCard : public Surface {
 public:
  DashCard(const Responsive& r, char32_t icon, const std::string& title,
           std::optional<std::string> subtitle, Color accent, Gtk::Widget& child,
           Gtk::Widget* trailing = nullptr, std::function<void()> onTap = {},
           bool hoverable = false, bool expand = false);
  ~DashCard() override;

 private:
  Color accent_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  // Destroyed before ticks_, since members go in reverse order; keep this order if the value draws
  // its ticks from the provider.
  std::unique_ptr<ImplicitValue> hover_;
};

class DashKpiTile : public Surface {
 public:
  DashKpiTile(const Responsive& r, const DashKpi& kpi, bool hoverable = false);
  ~DashKpiTile() override;
  bool hasSparkline() const { return hasSpark_; }

 private:
  DashKpi kpi_;
  bool hasSpark_ = false;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> hover_;
};

// Tiles in rows of c = floor((W + gap) / (minTileWidth + gap)) columns, clamped to 1..max; a
// short last row keeps the width of the rows above; tiles of a row share its tallest height.
class DashKpiGrid : public Gtk::Container {
 public:
  DashKpiGrid(const Responsive& r, const std::vector<DashKpi>& kpis, double gap = 12,
              bool fill = false, bool hoverable = false, double minTileWidth = 180,
              int maxColumns = 4);
  ~DashKpiGrid() override;
  // With the default gap of 12 and minimum of 180, a width of 500 gives 512 / 192 = 2 columns, and
  // 100 still gives 1.
  int columnsFor(int width) const;
  const std::vector<Gtk::Widget*>& tiles() const { return tiles_; }

 protected:
  // Fewer columns mean more rows, so the height can only be known once the width is.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean, GtkCallback callback, gpointer data) override;
  // A pointer left in tiles_ after its child is gone would dangle.
  void on_remove(Gtk::Widget* child) override;

 private:
  std::vector<int> rowHeights(int width) const;
  std::vector<Gtk::Widget*> tiles_;
  double gap_, minTileWidth_;
  int maxColumns_;
  bool fill_;
};

class DashMessage : public Gtk::Box {
 public:
  DashMessage(const Responsive& r, char32_t icon, Color accent, const std::string& title,
              const std::string& message, const std::string& actionLabel,
              std::function<void()> onAction);
};

class DashErrorState : public DashMessage {
 public:
  DashErrorState(const Responsive& r, const std::string& message, std::function<void()> onRetry);
};

class DashCardEmpty : public Gtk::Box {
 public:
  DashCardEmpty(const Responsive& r, char32_t icon, const std::string& text, double height);
};

class DashStaleBadge : public Surface {
 public:
  explicit DashStaleBadge(const Responsive& r);
};

class DashSkeleton : public Gtk::Box {
 public:
  DashSkeleton(const Responsive& r, bool wide);
  ~DashSkeleton() override;
  double alphaNow() const;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  // Declared after ticks_ so that it is destroyed first.
  std::unique_ptr<AnimationController> pulse_;
};

}  // namespace pexaro
