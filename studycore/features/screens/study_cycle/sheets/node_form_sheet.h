#pragma once
// Creating or changing a subject of a group, or changing a topic of a subject. The fields follow
// the kind and the group's mode. A desktop dialog from 700 wide, else a bottom sheet.

#include <cstdint>
#include <optional>
#include <string>

#include "core/router/router.h"
#include "core/theme/color.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
class StudyCycleController;

struct NodeFormInitial {
  std::optional<std::string> nodeId;  // none creates
  std::string name;
  int64_t weight = 6;
  int64_t difficulty = 6;
  TopicSize size = TopicSize::m;
  TopicPriority priority = TopicPriority::normal;
  std::optional<std::string> note;
  std::optional<std::string> link;
  std::optional<int64_t> sessions;
  std::optional<int64_t> blockMinutes;
  bool secondPhase = false;
};

class NodeFormSheet {
 public:
  // The result is true (bool) after a save, false for "Cancelar"; none when dismissed.
  static PushResult show(Gtk::Widget& context, Color accent, StudyCycleController& controller,
                         StudyNodeKind kind, StudyGroupMode mode, std::string parentId,
                         NodeFormInitial initial = {});
};

}  // namespace pexaro
