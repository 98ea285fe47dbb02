#pragma once
// The six key figures of the cycle dashboard, made from one snapshot on every build.

#include <vector>

#include "core/widgets/dashboard/dash_widgets.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro {

std::vector<DashKpi> buildDashKpis(const StudyCycleDashboard& dashboard);

}  // namespace pexaro
