#pragma once
// The consistency heat map: one column per week, one row per weekday, a legend below.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <sigc++/connection.h>

#include "core/utils/responsive.h"
#include "core/widgets/dashboard/dash_heatmap_rules.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

// The grid drawn on its parent's window, with an input-only window for the pointer, so a card
// around it can keep it in its painted image.
class DashHeatmapCanvas : public Gtk::DrawingArea {
 public:
  DashHeatmapCanvas();
  ~DashHeatmapCanvas() override;
  void setCursorName(std::string name);

 protected:
  void on_realize() override;
  void on_unrealize() override;
  void on_map() override;
  void on_unmap() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  Glib::RefPtr<Gdk::Window> input_;
  std::string cursor_;
};

class DashHeatmap : public Gtk::Box {
 public:
  using OnTap = std::function<void(DashDate day, std::int64_t seconds)>;
  DashHeatmap(const Responsive& r, DayValues values, DashDate from, DashDate to, bool fit,
              OnTap onTap = {});
  ~DashHeatmap() override;
  const HeatmapGrid& grid() const { return grid_; }
  std::int64_t top() const { return top_; }
  double cell() const { return cell_; }
  std::optional<DashDate> hovered() const { return hovered_; }
  // Pointer movement in the drawing's coordinates (tests drive it directly).
  void pointAt(std::optional<std::pair<double, double>> point);
  std::string legendText() const;

 private:
  void updateLegend();
  bool draw(cairo_t* c);
  void paintStill(cairo_t* c);
  Glib::RefPtr<Pango::Layout> labelLayout(const std::string& text);
  Responsive r_;
  DayValues values_;
  HeatmapGrid grid_;
  bool fit_;
  OnTap onTap_;
  std::int64_t top_;
  double cell_ = 13;
  std::optional<DashDate> hovered_;
  DashHeatmapCanvas area_;
  // Month labels laid out once per text and the cells of the finished intro kept as an image,
  // so a frame that only moves the card blits them instead of laying out and filling 371 cells.
  std::map<std::string, Glib::RefPtr<Pango::Layout>> layouts_;
  cairo_surface_t* still_ = nullptr;
  int stillW_ = 0, stillH_ = 0, stillScale_ = 0;
  double stillCell_ = 0;
  std::uint64_t stillGeneration_ = 0;
  Gtk::Label* legend_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> entrance_;
  sigc::connection resize_;
};

}  // namespace pexaro
