#pragma once
// The one place the cycle screen opens the public library through: it gives the id of a group
// installed from there, or none.

#include <optional>
#include <string>

#include "core/async/task.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;

Task<std::optional<std::string>> openCycleLibrary(Gtk::Widget& context,
                                                  StudyCycleController& controller);

}  // namespace pexaro
