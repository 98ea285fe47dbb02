#pragma once
// The application's life as its parts see it: in front (resumed), behind another window
// (inactive), hidden (its window minimised or withdrawn: paused) and quitting (detached). The
// shell publishes what the window does; the parts that keep running work (the focus timer)
// listen.

#include <sigc++/signal.h>

namespace pexaro {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

class AppLifecycle {
 public:
  static sigc::signal<void(AppLifecycleState)>& changes();
  static void publish(AppLifecycleState state) { changes().emit(state); }
};

}  // namespace pexaro
