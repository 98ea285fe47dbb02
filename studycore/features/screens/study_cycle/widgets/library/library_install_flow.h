#pragma once
// Turns a library item into a new study group of the student's own: how hard each subject is,
// what is already known (or done, in a checklist), the new cycle's name and whether the author's
// routine comes along. One install call; its group id goes to `done`.

#include <functional>
#include <optional>
#include <set>
#include <string>

#include <gtkmm/box.h>

#include "core/async/task.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/look_motion.h"
#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/study_cycle_library.h"
#include "features/screens/study_cycle/widgets/library/library_rules.h"
#include "features/screens/study_cycle/widgets/library/library_views.h"

namespace Gtk {
class Entry;
class ScrolledWindow;
}  // namespace Gtk

namespace pexaro {

namespace cycle {
class SheetButton;
}

struct LibraryInstallOutcome {
  std::optional<std::string> error;
  std::optional<std::string> groupId;
};
using LibraryInstaller =
    std::function<Task<LibraryInstallOutcome>(std::string itemId, LibraryInstallChoices choices)>;

class LibraryInstallFlow : public Gtk::Box {
 public:
  LibraryInstallFlow(const library::LibScale& scale, LibraryItemDetail detail,
                     LibraryInstaller installer, std::function<void()> back,
                     std::function<void(const std::string&)> done);
  ~LibraryInstallFlow() override;

  // The flow's back step: nothing while installing, else the previous step or the detail.
  void goBack();

 private:
  void goNext();
  Task<void> install();
  void showError(const std::string& message);
  void buildFrame();
  void buildStep();
  void refreshBar();
  Gtk::Widget* stepTitle(const std::string& title, const std::string& subtitle);
  Gtk::Widget* difficultyStep();
  Gtk::Widget* knownStep();
  Gtk::Widget* confirmStep();

  library::LibScale s_;
  LibraryItemDetail detail_;
  library::InstallChoicesState state_;
  LibraryInstaller installer_;
  std::function<void()> back_;
  std::function<void(const std::string&)> done_;
  bool installing_ = false;
  std::set<size_t> openSubjects_;
  LookMemory arrowLooks_;  // what the rebuilt steps showed: arrows, difficulty cells
  Gtk::Label* counter_ = nullptr;
  Gtk::Box* progress_ = nullptr;
  Gtk::Box* content_ = nullptr;
  Gtk::ScrolledWindow* scroll_ = nullptr;
  Gtk::Box* leftSlot_ = nullptr;
  Gtk::Widget* backButton_ = nullptr;
  cycle::SheetButton* main_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pexaro
