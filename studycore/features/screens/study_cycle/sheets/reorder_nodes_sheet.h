#pragma once
// Putting a group's subjects or a subject's topics in a new order by dragging their handles,
// saved in one write. It knows nothing of subjects or topics: the opener gives the rows, the
// texts, the save and where its error text comes from. A dialog from 700 wide, else a bottom
// sheet.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/router/router.h"
#include "core/theme/color.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class ReorderNodesSheet {
 public:
  using Save = std::function<Task<bool>(std::vector<std::string> ids)>;
  using ErrorText = std::function<std::optional<std::string>()>;
  // The result is true (bool) after a new order was saved, false when cancelled or saved
  // unchanged; none when dismissed.
  static PushResult show(Gtk::Widget& context, Color accent, ErrorText errorText,
                         std::string subtitle, std::vector<cycle::ReorderItem> items, Save save,
                         std::string title);
};

}  // namespace pexaro
