#pragma once
// The week's focus against its goal, from the cockpit: the compact week hero with its
// "Definir meta" / "Editar meta" button, which opens the goal editor. Bare, the hero alone;
// otherwise framed in a card under "Meta da semana". Beside a running session the hero counts
// its seconds too.

#include <cstdint>
#include <string>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/look_motion.h"

namespace pexaro {

class WeeklyGoalCard : public Gtk::Box {
 public:
  explicit WeeklyGoalCard(bool bare, int64_t liveSeconds = 0);

  // The running session's focus seconds; the hero is built again only when what it shows
  // changes (a minute, a day bar), with its ring kept full.
  void setLiveSeconds(int64_t seconds);

 private:
  void rebuild(bool grow);
  void editGoal();

  bool bare_;
  int64_t live_;
  bool built_ = false;
  std::string shown_;
  LookMemory looks_;  // the hero's day bars as last shown, so a new minute grows them
  Subscription cockpitSub_;
};

}  // namespace pexaro
