#pragma once
// "/conta-suspensa": what happened and until when, the reasons, the appeal, what is blocked,
// how to ask for deletion, sign-out and the terms. Wide and narrow layouts.

#include <functional>
#include <memory>

#include <gtkmm/overlay.h>

#include "core/async/task.h"
#include "features/screens/maintenance/status_page_kit.h"

namespace pexaro {

class AccountStatusService;

class AccountSuspendedScreen : public Gtk::Overlay {
 public:
  AccountSuspendedScreen(PageNavigation nav, std::function<Task<void>()> signOut,
                         AccountStatusService* service = nullptr);
  ~AccountSuspendedScreen() override;
  bool handleBack() { return false; }  // nowhere to go from here
  void openAppeal();
  void signOut();

 private:
  struct State;
  void rebuild();
  void tick();
  PageNavigation nav_;
  std::unique_ptr<State> state_;
};

Gtk::Widget* makeAccountSuspendedScreen(PageNavigation nav, std::function<Task<void>()> signOut);

}  // namespace pexaro
