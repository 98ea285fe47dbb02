#pragma once
// How the week's study time divides among the planned groups' subjects: weight, difficulty,
// contents, weekly hours and blocks of each, why the top one gets its share, warnings when the
// student's requests do not fit the week, and the hour lock of each subject. The panel draws what
// it is given; every change goes through the controller, whose reload rebuilds it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/router/router.h"
#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {
class StudyCycleController;
class StudyBlockController;

class DistributionPanel : public Gtk::Box {
 public:
  // `groupId` limits it to one group (the group's own screen); `roundBlocks` are the current
  // round's, empty when no round is loaded. Draws nothing when no subject has a topic.
  DistributionPanel(StudyCycleController& controller, std::shared_ptr<const StudyCycleState> state,
                    std::optional<std::string> groupId, std::vector<StudyBlock> roundBlocks);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void build();
  StudyCycleController& controller_;
  std::shared_ptr<const StudyCycleState> state_;
  std::optional<std::string> groupId_;
  std::vector<StudyBlock> blocks_;
  std::optional<bool> wide_;  // the layout drawn: from 560 wide the table with its header
  LifetimeObserver alive_;
};

// Opens the panel for every planned group over the window that holds `context`: a dialog from
// 700 wide, else a bottom sheet. It is built again whenever `controller` (or `blocks`, when
// given: the round's blocks counted per subject) changes, so a lock shows as soon as the cycle
// reloads. Completes, without a value, when closed.
PushResult showDistributionPanel(Gtk::Widget& context, StudyCycleController& controller,
                                 StudyBlockController* blocks = nullptr);

}  // namespace pexaro
