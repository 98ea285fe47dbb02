#pragma once
// Sends one of the student's groups to the public library: title, description, category, tags
// and, on request, the study routine. A moderator publishes at once; everyone else's entry
// waits for review. A 600-wide dialog from 700 wide, else a bottom sheet.

#include "core/router/router.h"
#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class StudyCycleController;

class LibraryPublishSheet {
 public:
  // Completes, without a value, when the sheet closes.
  static PushResult show(Gtk::Widget& context, LibraryAccess access,
                         StudyCycleController& controller, StudyCycleGroup group);
};

}  // namespace pexaro
