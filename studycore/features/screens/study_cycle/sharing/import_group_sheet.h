#pragma once
// "Importar arquivo .pxa": pick a file, read what it holds (with the repairs made), choose
// whether its routine comes along, and create the group. Nothing is created before "Importar".
// A dialog from 700 wide, else a bottom sheet.

#include <functional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/router/router.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;

class ImportGroupSheet {
 public:
  // The result holds the new group's id (a std::string); none when closed otherwise.
  static PushResult show(Gtk::Widget& context, StudyCycleController& controller);

  // The open-file dialog: the paths picked, empty when cancelled. Walks put theirs in place.
  using Picker = std::function<Task<std::vector<std::string>>()>;
  static void setPickerForTesting(Picker picker);
  // The bytes of a picked file, at most one byte past the limit (so a file that grows while it
  // is read is still refused as too large). Throws StudyCycleImportException for a file too
  // large by its size, another exception when it cannot be read.
  static std::string readPicked(const std::string& path);
};

}  // namespace pexaro
