#pragma once
// "Exportar" of the cycle dashboard: the format sheet, the user's name from the profile, then
// the text or JSON preview or the image card's export screen.

#include <memory>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class CycleExportFlow {
 public:
  static Task<void> start(Gtk::Widget& context, std::shared_ptr<const StudyCycleDashboard> d,
                          DashboardRange range);
};

// The group id as it may enter a location: percent-encoded, and only when it looks like an id
// (letters, digits, "-" and "_", at most 64); "/ciclo-de-estudos/dashboard?range=12[&group=…]".
std::string cycleDashboardLocation(const std::optional<std::string>& groupId);

}  // namespace pexaro
