#pragma once
// Shows the operators' one-time dialogs at entry: each is reported as shown, answered with the
// pressed button (or "dismiss"), and a button's in-app route is followed afterwards.

#include <functional>
#include <string>

#include "core/async/task.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class Router;
struct AdminDialog;

struct AdminDialogPrompt {
  static constexpr int kMaxInARow = 3;
  // Shows up to three dialogs in a row; true when it showed one. `navigate` follows a chosen
  // button's route (the router's push when none).
  static Task<bool> maybeShow(Gtk::Widget& view, Router* router,
                              std::function<void(const std::string&)> navigate = {});
  // One dialog; completes when it has closed, after its answer was sent.
  static Task<void> showOne(Gtk::Widget& view, AdminDialog dialog,
                            std::function<void(const std::string&)> navigate);
};

}  // namespace pexaro
