#pragma once
// Creating an activity of one's own, or editing one (a built-in too): name, icon and colour with
// a live preview. A desktop dialog from 700 wide, else a bottom sheet.

#include <optional>

#include "core/router/router.h"
#include "features/screens/timer/models/activity_item.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class CustomActivityFormSheet {
 public:
  // Edit mode with an item, else create mode; completes when it closes, with no result.
  static PushResult show(Gtk::Widget& context, std::optional<ActivityItem> item = std::nullopt);
};

}  // namespace pexaro
