#pragma once
// The group detail's summary cards: the hero (ring, label, mode line, phase pill, stats, the
// rotation line and the ask for study times), the coverage card until the exam and the exam
// card with its date and mock-exam rows. Built from the group record; taps go to callbacks.

#include <functional>
#include <optional>

#include <gtkmm/box.h>

#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

struct GroupHeroCallbacks {
  std::function<void()> openWindows, editGroup;
};
class GroupHero : public Gtk::Box {
 public:
  GroupHero(const StudyCycleGroup& group, int64_t poolMinutesWeek, int64_t roundTopics,
            GroupHeroCallbacks callbacks);
};

class CoverageCard : public Gtk::Box {
 public:
  CoverageCard(const StudyCycleGroup& group, std::function<void()> onShowLeftOut);
};

struct GroupExamCallbacks {
  std::function<void()> editDate, switchOn, adjust;
};
class GroupExamCard : public Gtk::Box {
 public:
  GroupExamCard(const StudyCycleGroup& group, const StudyCommitment* event, bool busy,
                GroupExamCallbacks callbacks);
};

}  // namespace pexaro
