#pragma once
// Sign-out behind one confirmation and account deletion behind two, the second with a typed
// word. Both end on the sign-in screen.

#include "core/async/task.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class ConfigController;
class Router;

struct AccountDangerZone {
  // `context` is the calling screen; the controller is its own and dies with it.
  static Task<void> confirmLogout(Gtk::Widget* context, ConfigController* controller,
                                  Router* router);
  static Task<void> confirmDeleteAccount(Gtk::Widget* context, ConfigController* controller,
                                         Router* router);
  // The typed confirmation alone: true once "excluir" was typed and confirmed.
  static Task<bool> typedConfirmation(Gtk::Widget* context);
};

}  // namespace pexaro
