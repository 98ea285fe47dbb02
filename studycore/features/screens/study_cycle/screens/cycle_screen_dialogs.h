#pragma once
// What the cycle screens open besides the editing sheets: how the cycle works (a dialog or sheet,
// and its inline grid), the choice after a passed exam date, the archived groups, the prompt
// after a long absence and the day picker they share. Each is a dialog from 700 wide and a
// bottom sheet below; closing it otherwise answers nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/grid.h>

#include "core/async/task.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/screens/cycle_screen_rules.h"

namespace pexaro {

struct CycleHowItWorks {
  static Task<void> show(Gtk::Widget& context);
};

// The four explanation cards inline: four a row from 760 wide, else two.
class CycleHowItWorksGrid : public Gtk::Grid {
 public:
  CycleHowItWorksGrid();
  int columns() const { return columns_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void place(int columns);
  std::vector<Gtk::Widget*> cards_;
  int columns_ = 0;
};

// A day between the range's first and last, starting on its initial day; none when cancelled.
Task<std::optional<DateTime>> pickCycleDate(Gtk::Widget& context, std::string title,
                                            CycleDateRange range);

struct DeadlinePassedSheet {
  // True only when the group was archived through it.
  static Task<bool> show(Gtk::Widget& context, StudyCycleController& controller,
                         StudyCycleGroup group);
};

// The archived groups; a row's "Reativar" and "Excluir" close the list, then call back.
Task<void> showArchivedGroups(Gtk::Widget& context, std::vector<StudyCycleGroup> groups,
                              std::function<void(const StudyCycleGroup&)> onRestore,
                              std::function<void(const StudyCycleGroup&)> onDelete);

struct WelcomeBackSheet {
  // Completes once the check, the prompt and its write are over.
  static Task<void> maybeShow(Gtk::Widget& context, StudyCycleController& controller);
};

}  // namespace pexaro
