#pragma once
// A group's recurring mock exam: its length, frequency and weekday, saved or removed. It closes
// after a save or a removal. A dialog from 700 wide, else a bottom sheet.

#include "core/router/router.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;
struct StudyCycleGroup;

class ExamEventSheet {
 public:
  // Completes, without a value, when the sheet closes.
  static PushResult show(Gtk::Widget& context, StudyCycleController& controller,
                         const StudyCycleGroup& group);
};

}  // namespace pexaro
