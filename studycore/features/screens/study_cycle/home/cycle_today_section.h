#pragma once
// "HOJE": today's minutes against the time available, the study windows, what was done today
// (with undo while it is still possible), what is still scheduled after the current block and
// what fits only if time is left. Reads the view data, acts only through the action record.

#include <gtkmm/box.h>

#include "core/widgets/implicit_animations.h"
#include "core/widgets/look_motion.h"
#include "features/screens/study_cycle/home/cycle_home_actions.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"

namespace pexaro {

class CycleTodaySection : public Gtk::Box {
 public:
  CycleTodaySection(const CycleHomeData& data, CycleHomeActions actions);
  // New data for the same section: the overflow list stays as the student left it.
  void update(const CycleHomeData& data, CycleHomeActions actions);
  bool expanded() const { return expanded_; }

 private:
  void rebuild();
  CycleHomeData data_;
  CycleHomeActions actions_;
  bool expanded_ = false;
  LookMemory looks_;  // where the rebuilt overflow chevron stood
};

}  // namespace pexaro
