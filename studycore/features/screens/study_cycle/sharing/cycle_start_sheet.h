#pragma once
// "Como você quer montar?": the four ways to begin a new cycle (the library, from scratch, with
// the AI tutor when it is allowed, from a file). A dialog from 700 wide, else a bottom sheet;
// it changes nothing and closes with the pick.

#include <vector>

#include "core/router/router.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class CycleStartSheet {
 public:
  // The result holds the CycleStartChoice; none when dismissed. `libraryOffered`: whether the
  // library has a screen to open in this build.
  static PushResult show(Gtk::Widget& context, bool libraryOffered = true);
  // The cards shown, in order.
  static std::vector<CycleStartChoice> choices(bool aiAllowed, bool libraryOffered = true);
};

}  // namespace pexaro
