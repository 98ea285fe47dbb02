#pragma once
// "Vincular ao ciclo": the student links a focus session to one topic of the study cycle, or
// removes the link. A desktop dialog from 700 wide, else a bottom sheet.

#include <optional>
#include <string>

#include "core/router/router.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

struct StudyTopicPickResult {
  std::optional<StudyTopicRef> topic;  // none when the link is removed
  bool remove = false;
};

class StudyTopicPickerSheet {
 public:
  // The result holds a StudyTopicPickResult; none when closed without a choice.
  static PushResult show(Gtk::Widget& context,
                         std::optional<std::string> currentTopicId = std::nullopt);
};

}  // namespace pexaro
