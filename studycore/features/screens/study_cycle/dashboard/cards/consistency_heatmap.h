#pragma once
// The body of "Consistência": the range's days as the kit's heat map of study time. A tap on a
// day that has a record hands that record to the caller; a day without one does nothing.

#include <functional>
#include <memory>
#include <vector>

#include "core/widgets/dashboard/dash_heatmap.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_card_rules.h"

namespace pexaro {

class ConsistencyHeatmap : public DashHeatmap {
 public:
  ConsistencyHeatmap(const Responsive& r, const std::vector<DashDay>& days,
                     const DateTime& rangeFrom, const DateTime& today, bool fitWidth,
                     std::function<void(const DashDay&)> onDayTap);
  DashHeatmap& heatmap() { return *this; }
  const ConsistencyDays& days() const { return *days_; }

 private:
  ConsistencyHeatmap(const Responsive& r, std::shared_ptr<const ConsistencyDays> days,
                     const DateTime& rangeFrom, const DateTime& today, bool fitWidth,
                     std::function<void(const DashDay&)> onDayTap);
  std::shared_ptr<const ConsistencyDays> days_;
};

}  // namespace pexaro
