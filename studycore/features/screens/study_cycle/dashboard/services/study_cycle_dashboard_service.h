#pragma once
// The study-cycle dashboard's snapshots: kept in memory and in the local box per user and
// range. Dropped when the cycle changes elsewhere and on sign-out.

#include <map>
#include <string>

#include "core/async/task.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro {

class StudyCycleDashboardService {
 public:
  static StudyCycleDashboardService& instance();

  // Empties the memory map and the whole box; failures are ignored.
  Task<void> reset();
  // Drops the signed-in user's snapshots (keys beginning with the user id and "_").
  Task<void> invalidate();

 private:
  StudyCycleDashboardService() = default;
  std::map<std::string, StudyCycleDashboardSnapshot> memory_;
};

}  // namespace pexaro
