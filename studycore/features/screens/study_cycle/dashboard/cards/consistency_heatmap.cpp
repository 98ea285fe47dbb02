/*
 * Converts the days once into shared maps that feed the base heat map, the tap handler and days().
 */
#include "features/screens/study_cycle/dashboard/cards/consistency_heatmap.h"

#include <gtkmm.h>

namespace pexaro {

ConsistencyHeatmap::ConsistencyHeatmap(const Responsive& r, const std::vector<DashDay>& days,
                                       const DateTime& rangeFrom, const DateTime& today,
                                       bool fitWidth, std::function<void(const DashDay&)> onDayTap)
    : ConsistencyHeatmap(r, std::make_shared<const ConsistencyDays>(consistencyDays(days)),
                         rangeFrom, today, fitWidth, std::move(onDayTap)) {}

// The tap handler takes its own copy of the pointer, and days_ takes over the argument only
// afterwards, since base classes are built before members.
ConsistencyHeatmap::ConsistencyHeatmap(const Responsive& r,
                                       std::shared_ptr<const ConsistencyDays> days,
                                       const DateTime& rangeFrom, const DateTime& today,
                                       bool fitWidth, std::function<void(const DashDay&)> onDayTap)
    : DashHeatmap(r, days->values, localDashDate(rangeFrom), localDashDate(today), fitWidth,
                  [days, onDayTap = std::move(onDayTap)](DashDate day, std::int64_t) {
                    // A day with a record but no study time has no entry in values, yet it is
                    // still found here.
                    auto it = days->records.find(day);
                    if (it != days->records.end() && onDayTap) onDayTap(it->second);
                  }),
      days_(std::move(days)) {
  set_name("consistency-heatmap");
}

}  // namespace pexaro
