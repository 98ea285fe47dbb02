#pragma once
// The public library of study cycles: search with filters and a sort order, an item's detail,
// the install flow and, for its moderators, taking an item out. A 1180-wide dialog from 700
// wide, else a sheet 96 % of the window's height; the layout is chosen once, when it opens.

#include <functional>
#include <string>

#include "core/async/task.h"
#include "core/router/router.h"
#include "features/screens/study_cycle/controllers/study_cycle_library_controller.h"
#include "features/screens/study_cycle/widgets/library/library_install_flow.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class StudyCycleController;

class StudyCycleLibrary {
 public:
  // Completes with the new group's id (a std::string) after an install; none when the library
  // is closed in any other way.
  static PushResult show(Gtk::Widget& context, StudyCycleController& controller);
  // The same with its backend, installer and remover given (tests and benchmarks).
  static PushResult show(Gtk::Widget& context, LibraryBackend backend, LibraryInstaller installer,
                         std::function<Task<void>(std::string)> remover);
  // The library's content alone, at a given scale, outside any dialog or sheet (benchmarks).
  static Gtk::Widget* buildView(const library::LibScale& scale, bool wide, LibraryBackend backend,
                                LibraryInstaller installer,
                                std::function<Task<void>(std::string)> remover);
  // The install call through the study-cycle controller: its group id, or its last error.
  static LibraryInstaller installerFor(StudyCycleController& controller);
};

}  // namespace pexaro
