#pragma once
// The home's group, list and setup cards: the active groups with their progress, exam countdown
// and one insight; the next item of each list group with its check; and the setup hero that
// takes the round's place while the cycle is not ready.

#include <functional>
#include <vector>

#include <gtkmm/box.h>

#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/home/cycle_home_actions.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"

namespace pexaro {

class CycleWheel;

// One active group: ring, label, progress line, pills; a tap anywhere opens it.
class CycleGroupCard : public Surface {
 public:
  CycleGroupCard(const StudyCycleGroup& group, std::function<void()> onTap);
};

// "SEUS CICLOS": a card per group, then the tile that starts a new cycle.
class CycleGroupsSection : public Gtk::Box {
 public:
  CycleGroupsSection(const std::vector<StudyCycleGroup>& groups,
                     std::function<void(const StudyCycleGroup&)> onOpen,
                     std::function<void()> onNew);
};

// "DA SUA LISTA": a row per list group's next item; the row studies it, its check marks it done.
class CycleListSection : public Gtk::Box {
 public:
  CycleListSection(const std::vector<CycleListNext>& items, CycleHomeActions actions);

 private:
  CycleHomeActions actions_;
};

struct CycleSetupCallbacks {
  std::function<void()> createGroup, continueSetup, openWindows, refresh, howItWorks;
};

// The setup walk (or the round being rebuilt): an empty wheel beside (from 560 wide) or above
// the text, the step chips and the buttons.
class CycleSetupHero : public Gtk::Box {
 public:
  CycleSetupHero(StudyCycleSetupStep step, bool rebuilding, CycleSetupCallbacks callbacks);
  bool stacked() const { return stacked_ == 1; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void build(bool stacked, double width);
  StudyCycleSetupStep step_;
  bool rebuilding_;
  CycleSetupCallbacks callbacks_;
  Surface* panel_ = nullptr;
  int stacked_ = -1;
  int builtWidth_ = -1;
};

}  // namespace pexaro
