#pragma once
// Creating or changing a study group: its mode, focus (with an olympiad of the catalogue), name,
// exam date, icon, colour, weight among the active groups and the automatic final stretch. A
// desktop dialog from 700 wide, else a bottom sheet.

#include <optional>

#include "core/router/router.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class OlympiadsService;
class StudyCycleController;

class GroupFormSheet {
 public:
  // The result holds the created or saved group's id (std::string); none when closed without
  // saving. `olympiads` is where a new group's catalogue comes from (the app's by default).
  static PushResult show(Gtk::Widget& context, StudyCycleController& controller,
                         const std::optional<StudyCycleGroup>& group = std::nullopt,
                         OlympiadsService* olympiads = nullptr);
};

}  // namespace pexaro
