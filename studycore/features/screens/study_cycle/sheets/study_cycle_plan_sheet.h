#pragma once
// The review of a change to the study cycle that the AI tutor proposed: the student accepts or
// refuses each item, and only the accepted part is applied. A desktop dialog from 700 wide, else
// a bottom sheet.

#include "core/router/router.h"
#include "features/screens/study_cycle/models/study_cycle_plan.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;

class StudyCyclePlanSheet {
 public:
  // The result holds the created group's id, or "applied" (std::string); none when dismissed.
  static PushResult show(Gtk::Widget& context, StudyCycleController& controller,
                         StudyCyclePlan plan);
};

}  // namespace pexaro
