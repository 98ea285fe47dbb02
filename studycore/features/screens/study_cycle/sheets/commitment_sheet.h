#pragma once
// The fixed weekly blocks of one subject: its list with removal, and a new block, or the one
// already on the chosen weekday replaced. It stays open across additions and removals. A dialog
// from 700 wide, else a bottom sheet.

#include "core/router/router.h"
#include "core/theme/color.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;
struct StudyCycleSubject;

class CommitmentSheet {
 public:
  // Completes, without a value, when the sheet closes.
  static PushResult show(Gtk::Widget& context, Color colour, StudyCycleController& controller,
                         const StudyCycleSubject& subject);
};

}  // namespace pexaro
