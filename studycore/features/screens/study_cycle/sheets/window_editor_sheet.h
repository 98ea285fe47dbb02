#pragma once
// "Quando você estuda?": the weekly study windows (up to three a day, with times) or, in the
// flexible mode, only the minutes of each weekday, and whether the week's total becomes the focus
// timer's weekly goal. A dialog from 700 wide, else a bottom sheet; both at most 560 wide.

#include "core/router/router.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;

class WindowEditorSheet {
 public:
  // Completes with true after a save, without a value when closed otherwise.
  static PushResult show(Gtk::Widget& context, StudyCycleController& controller);
};

// Opens the windows editor over the window that holds `context`, on the controller the screen
// already loaded (its state and windows seed the editor; every write goes through it). The
// result is true after a save, empty when closed otherwise. After true the caller reloads the
// round's blocks and reports the block-length note the save may have left in the service
// (`StudyCycleService::consumeBlockFit`).
PushResult showStudyWindowsEditor(Gtk::Widget& context, StudyCycleController& controller);

}  // namespace pexaro
