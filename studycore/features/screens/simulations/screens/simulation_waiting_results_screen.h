#pragma once
// Where a member who has handed in waits for the room to release its results: how many have
// finished, who is still taking the exam and the room's remaining time. Replaces itself with the
// result screen as soon as the room releases them; the student may leave at any moment.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "features/screens/simulations/controllers/simulation_waiting_results_controller.h"

namespace Gtk {
class Label;
class Window;
}  // namespace Gtk

namespace pexaro {

class Router;
class WaitProgressBar;

struct SimulationWaitingResultsDeps {
  WaitingResultsCalls calls;
  // Replaces the current location.
  std::function<void(const std::string&)> go;
  Router* router = nullptr;  // the app bar's AI shortcut
  static SimulationWaitingResultsDeps production();
};

class SimulationWaitingResultsScreen : public Gtk::Box {
 public:
  explicit SimulationWaitingResultsScreen(
      std::string roomId,
      SimulationWaitingResultsDeps deps = SimulationWaitingResultsDeps::production());
  ~SimulationWaitingResultsScreen() override;

  SimulationWaitingResultsController& controller() { return *ctrl_; }
  // A back gesture or key leaves for the mock-exam home, never back into the exam.
  bool handleBack();
  bool wideLayout() const { return wide_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  void onUpdate();
  void refreshValues();
  std::string structure() const;
  void rebuildBody();
  void leaveTo(const std::string& location);
  void onWindowActive();
  Gtk::Widget* buildWide();
  Gtk::Widget* buildNarrow();
  Gtk::Widget* buildCheckButton(bool fullWidth);

  std::string roomId_;
  SimulationWaitingResultsDeps deps_;
  std::unique_ptr<SimulationWaitingResultsController> ctrl_;
  Subscription sub_;
  Gtk::Box* body_ = nullptr;
  Gtk::Label* finishedValue_ = nullptr;
  Gtk::Label* timeValue_ = nullptr;
  WaitProgressBar* finishedBar_ = nullptr;
  std::string builtStructure_;
  bool wide_ = false;
  bool rebuildQueued_ = false, leaving_ = false;
  bool sawActive_ = false, wasActive_ = false;
  sigc::connection activeConnection_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
