#pragma once
// "Exportar grupo": one study group written as a ".pxa" file into the downloads folder, with
// the study windows and the preferences with fixed commitments when the student asks, and an
// optional signature. A dialog from 700 wide, else a bottom sheet.

#include <functional>
#include <string>

#include "core/async/task.h"
#include "core/router/router.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;

class ExportGroupSheet {
 public:
  // Completes without a value when the sheet closes.
  static PushResult show(Gtk::Widget& context, StudyCycleController& controller,
                         StudyCycleGroup group);

  // Where the bytes go: the downloads folder (name without its extension); the saved path, or
  // none when nothing could be written. Tests and walks may put another in place.
  using Saver =
      std::function<Task<std::optional<std::string>>(std::string bytes, std::string baseName)>;
  static void setSaverForTesting(Saver saver);
  // What the share step offers the saved file to (the file manager, by default).
  using Sharer = std::function<void(const std::string& path, const std::string& text)>;
  static void setSharerForTesting(Sharer sharer);
};

}  // namespace pexaro
