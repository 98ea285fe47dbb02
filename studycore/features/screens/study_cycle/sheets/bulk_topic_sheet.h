#pragma once
// Adds the topics of one subject from a text with one topic per line, all with one size and
// priority, in one write. A dialog from 700 wide, else a bottom sheet.

#include <string>

#include "core/router/router.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;

class BulkTopicSheet {
 public:
  // The result holds true once topics were added; none when dismissed.
  static PushResult show(Gtk::Widget& context, StudyCycleController& controller,
                         StudyGroupMode mode, std::string subjectId, std::string subjectName);
};

}  // namespace pexaro
