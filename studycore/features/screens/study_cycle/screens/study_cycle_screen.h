#pragma once
// "Ciclo de Estudos": the cycle's home. It owns the cycle and block controllers for as long as
// it is shown, rebuilds the home's view data and callbacks on every change, and lays the cards
// out in one column below 980 wide or in two panes from there. It runs the flows that start on
// the home (new cycle, archived cycles, passed exam dates, list items) and three prompts that
// open by themselves: welcome back, the round's recalculation and the mastery check-in.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/home/cycle_home_actions.h"
#include "features/screens/study_cycle/screens/cycle_screen_rules.h"

namespace Gtk {
class ScrolledWindow;
}

namespace pexaro {

class Router;
class CycleTodaySection;

class StudyCycleScreen : public Gtk::Box {
 public:
  explicit StudyCycleScreen(Router* router);
  ~StudyCycleScreen() override;

  StudyCycleController& cycle() { return *cycle_; }
  StudyBlockController& blocks() { return *blocks_; }
  bool wide() const { return wide_; }
  // Test hooks: the reloads the recalculation asked for, and the welcome checks scheduled.
  int recalculations() const { return recalculations_; }
  int welcomeChecks() const { return welcomeChecks_; }

  Task<void> refreshAll();
  Task<void> openWindows(bool silent);
  Task<void> afterCreate(std::optional<std::string> groupId, bool openDetail);
  // Whether the cycle's dashboard has a screen at `location` (not a group's id of that name).
  static bool dashboardExists(Router* router, const std::string& location);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_realize() override;

 private:
  enum class Body { none, loading, failed, content };

  void scheduleRebuild();
  void rebuild();
  void buildAppBar();
  void buildBody();
  Gtk::Widget* buildCard(CycleHomeCard card, const CycleHomeData& data,
                         const CycleHomeActions& actions, bool wide, double width);
  Gtk::Widget* failedView();
  CycleHomeActions actions();
  void onMenu(const std::string& key);

  Task<void> createGroup();
  Task<void> createGroupSteps();
  Task<void> openLibrary();
  // A cycle installed from the library: its exam date asked for, then the toast.
  Task<void> afterInstall(std::string groupId);
  Task<void> promptTargetDateIfNeeded(std::string groupId);
  Task<void> openArchived();
  Task<void> restoreGroup(StudyCycleGroup group);
  Task<void> deleteGroup(StudyCycleGroup group);
  Task<void> resolveDeadline(StudyCycleGroup group);
  Task<void> openDistribution();
  Task<void> markListItemDone(CycleListNext item);
  void studyListItem(const CycleListNext& item);
  void openGroup(const StudyCycleGroup& group);
  void openDashboard();
  bool routeExists(const std::string& location) const;

  void maybeWelcomeBack();
  void maybeRecalculate();
  void maybeShowCheckin();

  Router* router_;
  std::unique_ptr<StudyCycleController> cycle_;
  std::unique_ptr<StudyBlockController> blocks_;
  Subscription checkinSub_, recalcSub_, welcomeSub_, redrawCycleSub_, redrawBlocksSub_;
  Gtk::Box appBarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box bodySlot_{Gtk::ORIENTATION_VERTICAL};
  Body body_ = Body::none;
  bool wide_ = false;
  double builtWidth_ = -1;
  bool rebuildQueued_ = false;
  bool welcomeScheduled_ = false;
  bool welcomeRunning_ = false;
  // Check-ins the student closed without an answer: the check-ins card keeps them, the sheet
  // does not come back by itself while the screen stays open.
  std::set<std::string> checkinsPutAside_;
  // A new cycle being made (library, import, form): no check-in sheet over its steps.
  int creating_ = 0;
  CycleRecalculationGate recalc_;
  int recalculations_ = 0;
  int welcomeChecks_ = 0;
  Gtk::ScrolledWindow* leftPane_ = nullptr;
  Gtk::ScrolledWindow* rightPane_ = nullptr;
  Gtk::ScrolledWindow* narrowList_ = nullptr;
  std::unique_ptr<CycleTodaySection> today_;
  sigc::connection activeConn_;
  bool wasActive_ = true;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
