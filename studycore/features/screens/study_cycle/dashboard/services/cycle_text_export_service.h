#pragma once
// The cycle dashboard as a plain-text report (39-character rules) and as the JSON document
// "pexaro.study_cycle.dashboard/1". Pure apart from the device clock (the document's
// "generated_at" and the days since a topic was studied).

#include <optional>
#include <string>

#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro {

class CycleTextExportService {
 public:
  static constexpr const char* kSchema = "pexaro.study_cycle.dashboard/1";
  static constexpr const char* kWebAddress = "pexaro.com.br";

  static std::string buildText(const StudyCycleDashboard& dashboard, DashboardRange range,
                               const std::optional<std::string>& userName);
  static std::string buildJson(const StudyCycleDashboard& dashboard, DashboardRange range,
                               const std::optional<std::string>& userName);
};

// "ciclo_12sem".
std::string cycleExportFileBase(DashboardRange range);

}  // namespace pexaro
