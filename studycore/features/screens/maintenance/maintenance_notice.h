#pragma once
// The advance notice of a maintenance window, once per stage of its approach: a dialog on
// windows 600 wide or more, a bottom sheet below that.

#include "core/async/task.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class MaintenanceService;

class MaintenanceNotice {
 public:
  // True when a notice was shown (after it closed).
  static Task<bool> maybeShow(Gtk::Widget& context, MaintenanceService* service = nullptr);
};

}  // namespace pexaro
