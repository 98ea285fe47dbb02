/*
 * Wraps a cartesian chart of weekly columns and keeps the column width steady as the card is
 * resized. The constructor builds a first model for width 0, and on_size_allocate() replaces it
 * once the real width is known. Both work from weeks_, which also turns a tapped category back
 * into its week.
 */
#include "features/screens/study_cycle/dashboard/charts/adherence_chart.h"

#include <cmath>

#include "core/widgets/charts/cartesian_chart_view.h"
#include "features/screens/study_cycle/dashboard/charts/dash_chart_rules.h"

namespace pexaro {

AdherenceChart::AdherenceChart(const Responsive& r, std::vector<DashWeek> weeks, bool zoomable,
                               OnWeekTap onWeekTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      weeks_(std::move(weeks)),
      zoomable_(zoomable),
      onWeekTap_(std::move(onWeekTap)) {
  if (weeks_.empty()) {
    set_name("dash-adherence-empty");
    set_size_request(-1, 200);
    return;
  }
  auto model = dashcharts::adherenceModel(weeks_, 0, zoomable_);
  fraction_ = model.columnFraction;
  view_ = Gtk::make_managed<charts::CartesianChartView>(
      std::move(model), dashcharts::adherenceChartHeight(r.scaleFactor()));
  view_->set_name("dash-adherence-chart");
  view_->setOnColumnTap([this](std::size_t series, std::size_t category) {
    // Taps on the other series are ignored here.
    if (series != dashcharts::kAdherenceTimer) return;
    if (category < weeks_.size() && onWeekTap_) onWeekTap_(weeks_[category]);
  });
  pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
}

AdherenceChart::~AdherenceChart() = default;

void AdherenceChart::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (!view_) return;
  // The columns keep about 46 px whatever the card's width.
  const double fraction =
      dashcharts::adherenceColumnFraction(allocation.get_width(), weeks_.size());
  // Skips the rebuild when the fraction has not changed, so repeated allocations at one width
  // don't keep replacing the view's model.
  if (std::abs(fraction - fraction_) < 1e-6) return;
  fraction_ = fraction;
  view_->setModel(dashcharts::adherenceModel(weeks_, allocation.get_width(), zoomable_));
}

}  // namespace pexaro
