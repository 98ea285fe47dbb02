#pragma once
// The preferences of the whole cycle: the daily reminder, the timer goal sync and the study
// format (block, break, blocks in a row, review). One write on "Salvar"; a desktop dialog from
// 700 wide, else a bottom sheet.

#include "core/router/router.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;

class CyclePreferencesSheet {
 public:
  // The result holds true once saved; none when closed otherwise.
  static PushResult show(Gtk::Widget& context, StudyCycleController& controller);
};

}  // namespace pexaro
