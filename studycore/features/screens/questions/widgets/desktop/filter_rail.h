#pragma once
// The filter rail of the desktop bank workspace: open (276 wide) with one-tap chips for the
// filters used most, "Limpar filtros" and "Todos os filtros", or collapsed to a 52-wide strip
// with the active-filter badge. Built anew from the tab's state on each change.

#include <functional>
#include <vector>

#include "features/screens/questions/widgets/desktop/bank_workspace_rules.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

namespace qcard {
class LookMemory;
}

class QuestionsDisplayNotifier;

struct FilterRailInputs {
  BankWorkspaceLayout layout;
  int activeCount = 0;
  std::vector<FilterRailSectionModel> sections;
  std::function<void()> onToggle;    // opens or closes the rail (the stored setting)
  std::function<void()> onClear;     // empties the filter, keeps the search
  std::function<void()> onOpenFull;  // the full filter editor
  // What the last rail's chips showed, so that a rebuilt rail's chips ease from it.
  const qcard::LookMemory* looks = nullptr;
};

// A managed widget as wide as the rail's state asks, filling the height.
Gtk::Widget* filterRail(QuestionsDisplayNotifier& display, FilterRailInputs inputs);

}  // namespace pexaro
