#pragma once
// The chips that set a topic's size (P, M, G, GG with their time hints) and, when asked, its
// priority (always orange). It holds no value: the form rebuilds it after each callback.

#include <functional>

#include <gtkmm/box.h>

#include "core/theme/color.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

class TopicSizePriorityPicker : public Gtk::Box {
 public:
  TopicSizePriorityPicker(TopicSize size, TopicPriority priority,
                          std::function<void(TopicSize)> onSize,
                          std::function<void(TopicPriority)> onPriority, Color colour, bool enabled,
                          bool showPriority);
};

}  // namespace pexaro
