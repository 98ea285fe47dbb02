#include "features/screens/study_cycle/sharing/cycle_library_entry.h"

namespace pexaro {

bool cycleLibraryBuilt() {
  return false;
}

Task<std::optional<std::string>> openCycleLibrary(Gtk::Widget&, StudyCycleController&) {
  co_return std::nullopt;
}

}  // namespace pexaro
