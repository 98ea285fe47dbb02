#pragma once
// The body of "Consistência": the range's days as the kit's heat map of study time. A tap on a
// day that has a record hands that record to the caller; a day without one does nothing.

#include <functional>
#include <vector>

#include <gtkmm/box.h>

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_card_rules.h"

namespace pexaro {

class DashHeatmap;

class ConsistencyHeatmap : public Gtk::Box {
 public:
  ConsistencyHeatmap(const Responsive& r, const std::vector<DashDay>& days,
                     const DateTime& rangeFrom, const DateTime& today, bool fitWidth,
                     std::function<void(const DashDay&)> onDayTap);
  DashHeatmap& heatmap() { return *heatmap_; }
  const ConsistencyDays& days() const { return days_; }

 private:
  ConsistencyDays days_;
  DashHeatmap* heatmap_ = nullptr;
};

}  // namespace pexaro
