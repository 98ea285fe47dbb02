#pragma once
// The weekly focus goal editor: a desktop dialog on windows from 700 wide, else a bottom sheet.

#include <cstdint>

#include "core/router/router.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class GoalEditSheet {
 public:
  // The result holds true once a goal was saved (or removed); nothing when closed otherwise.
  static PushResult show(Gtk::Widget& context, int64_t currentGoalMinutes);
};

}  // namespace pexaro
