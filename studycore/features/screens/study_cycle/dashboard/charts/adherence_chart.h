#pragma once
// The body of "Meta x realizado": one column per week (timer time with the hand-logged time on
// top) against the weekly target as a dashed step line, a legend that hides and shows series, a
// tooltip for the tapped week and, on the desktop, wheel or pinch zoom and drag pans.

#include <functional>
#include <vector>

#include <gtkmm/box.h>

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro::charts {
class CartesianChartView;
}

namespace pexaro {

class AdherenceChart : public Gtk::Box {
 public:
  using OnWeekTap = std::function<void(const DashWeek&)>;

  AdherenceChart(const Responsive& r, std::vector<DashWeek> weeks, bool zoomable,
                 OnWeekTap onWeekTap);
  ~AdherenceChart() override;

  // None for an empty week list (a blank box stands in).
  charts::CartesianChartView* view() { return view_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  std::vector<DashWeek> weeks_;
  bool zoomable_;
  OnWeekTap onWeekTap_;
  charts::CartesianChartView* view_ = nullptr;
  double fraction_ = -1;
};

}  // namespace pexaro
