#pragma once
// The block edit sheet (intent, note and length of one block) and the manual-study dialog (time
// studied without the timer for one topic, on today or one of the six days before). Each writes
// itself; the edit is a dialog from 700 wide and a sheet below, the manual study always a dialog.

#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/models/study_credit_result.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class StudyCycleController;

struct BlockEditSheet {
  // Completes when the sheet closes; it closes itself after a successful save.
  static Task<void> show(Gtk::Widget& context, StudyBlock block, StudyBlockController& controller);
};

struct ManualStudyTopic {
  std::string topicId, topicName, subjectName;
  int64_t suggestedMinutes = 25;
  Color accent{palette::kBrandPurple};
};

struct ManualSessionDialog {
  // The credit of the study recorded; none when closed before. A dialog closed while its write
  // runs still answers the write's credit, so the caller can tell the student.
  static Task<std::optional<StudyCreditResult>> show(Gtk::Widget& context,
                                                     StudyCycleController& controller,
                                                     ManualStudyTopic topic);
};

// The manual study with its credit toast and the streak celebration that may follow.
Task<void> manualStudyFlow(Gtk::Widget& context, StudyCycleController& controller,
                           ManualStudyTopic topic);

}  // namespace pexaro
