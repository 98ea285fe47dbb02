#pragma once
// The chips that set a topic's size (P, M, G, GG with their time hints) and, when asked, its
// priority (always orange). It holds no value: the form rebuilds it after each callback, and
// with the form's `looks` a chip eases from what it showed before (160 ms).

#include <functional>

#include <gtkmm/box.h>

#include "core/theme/color.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

class LookMemory;

class TopicSizePriorityPicker : public Gtk::Box {
 public:
  TopicSizePriorityPicker(TopicSize size, TopicPriority priority,
                          std::function<void(TopicSize)> onSize,
                          std::function<void(TopicPriority)> onPriority, Color colour, bool enabled,
                          bool showPriority, const LookMemory* looks = nullptr);
};

}  // namespace pexaro
