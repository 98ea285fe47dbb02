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

  // The window shown but covered whole by another one (nothing of it can be seen), and shown
  // again: what keeps a display up to date may rest meanwhile, as it does minimised.
  static sigc::signal<void(bool covered)>& coverChanges();
  static bool covered() { return covered_; }
  static void publishCovered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    coverChanges().emit(covered);
  }

 private:
  static inline bool covered_ = false;
};

}  // namespace pexaro
