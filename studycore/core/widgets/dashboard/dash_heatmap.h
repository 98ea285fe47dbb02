#pragma once
// The consistency heat map: one column per week, one row per weekday, a legend below.

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <sigc++/connection.h>

#include "core/utils/responsive.h"
#include "core/widgets/dashboard/dash_heatmap_rules.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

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
  Responsive r_;
  DayValues values_;
  HeatmapGrid grid_;
  bool fit_;
  OnTap onTap_;
  std::int64_t top_;
  double cell_ = 13;
  std::optional<DashDate> hovered_;
  Gtk::DrawingArea area_;
  Gtk::Label* legend_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> entrance_;
  sigc::connection resize_;
};

}  // namespace pexaro
