#pragma once
// The week's focus against its goal, from the cockpit: the compact week hero with its
// "Definir meta" / "Editar meta" button, which opens the goal editor. Bare, the hero alone;
// otherwise framed in a card under "Meta da semana".

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"

namespace pexaro {

class WeeklyGoalCard : public Gtk::Box {
 public:
  explicit WeeklyGoalCard(bool bare);

 private:
  void rebuild();
  void editGoal();

  bool bare_;
  Subscription cockpitSub_;
};

}  // namespace pexaro
