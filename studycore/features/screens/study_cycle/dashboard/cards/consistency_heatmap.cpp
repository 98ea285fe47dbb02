#include "features/screens/study_cycle/dashboard/cards/consistency_heatmap.h"

#include <gtkmm.h>

#include "core/widgets/dashboard/dash_heatmap.h"

namespace pexaro {

ConsistencyHeatmap::ConsistencyHeatmap(const Responsive& r, const std::vector<DashDay>& days,
                                       const DateTime& rangeFrom, const DateTime& today,
                                       bool fitWidth, std::function<void(const DashDay&)> onDayTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), days_(consistencyDays(days)) {
  set_name("consistency-heatmap");
  heatmap_ = Gtk::make_managed<DashHeatmap>(
      r, days_.values, localDashDate(rangeFrom), localDashDate(today), fitWidth,
      [this, onDayTap = std::move(onDayTap)](DashDate day, std::int64_t) {
        auto it = days_.records.find(day);
        if (it != days_.records.end() && onDayTap) onDayTap(it->second);
      });
  pack_start(*heatmap_, Gtk::PACK_SHRINK);
}

}  // namespace pexaro
