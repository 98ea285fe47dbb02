#pragma once
// The topic the cycle most needs now, or the next block planned for it, with a button to start
// at once and one to record or complete it. Its owner supplies both callbacks.

#include <functional>

#include <gtkmm/box.h>
#include <gtkmm/grid.h>

#include "features/screens/study_cycle/models/study_block.h"

namespace pexaro {

class StudyCyclePriorityCard : public Gtk::Box {
 public:
  StudyCyclePriorityCard(const StudyCyclePriority& priority, std::function<void()> onStart,
                         std::function<void()> onLog);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void arrangeActions(bool stacked);
  Gtk::Widget* primary_ = nullptr;
  Gtk::Widget* secondary_ = nullptr;
  Gtk::Grid* actions_ = nullptr;
  int stacked_ = -1;
};

}  // namespace pexaro
