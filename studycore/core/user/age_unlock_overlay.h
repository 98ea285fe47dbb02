#pragma once
// Wraps the app: after a sign-in whose age sync found a newly unlocked feature, congratulates the
// user once, for the highest unlock, in a dialog over the current page.

#include <gtkmm/box.h>

#include <functional>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class AgeUnlockOverlay : public Gtk::Box {
 public:
  // `trigger` is the session guard; `openPrivacy` shows "/config" over the current screen.
  AgeUnlockOverlay(Gtk::Widget& child, ChangeNotifier& trigger, std::function<void()> openPrivacy);

  bool showingDialog() const { return showing_; }
  // One pass of the check the trigger's notifications run (also for tests).
  void check();

 private:
  void showNow(std::string title, std::string body);

  Subscription subscription_;
  std::function<void()> openPrivacy_;
  bool showing_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
