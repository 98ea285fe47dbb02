#pragma once
// The chain of entry dialogs every home shell runs at creation and on each tab change: the
// account-level notices always get their chance; then, once per shell and only on the Today
// tab, at most one of the welcome flow, the operators' dialogs, the AI celebration or the
// update prompt. Each step says whether it showed something; the chain stops at the first that
// did. No widgets here: the shell hands in its steps.

#include <chrono>
#include <functional>

#include "core/async/lifetime.h"
#include "core/async/task.h"

namespace pexaro {

struct EntryChainSteps {
  std::chrono::milliseconds wait{900};
  // Whether the shell is still on screen; checked before every step after the wait.
  std::function<bool()> shellShown;
  // The tab shown now (0 = Today).
  std::function<int()> currentTab;
  std::function<Task<bool>()> maintenanceNotice;
  std::function<Task<bool>()> accountWarning;
  std::function<Task<bool>()> accountReturned;
  std::function<Task<bool>()> betaWelcome;
  std::function<Task<bool>()> adminDialogs;
  // The AI tutor's unlock celebration: asked first, shown when due.
  std::function<Task<bool>()> shouldCelebrateAi;
  std::function<Task<void>()> celebrateAi;
  std::function<Task<bool>()> desktopUpdate;
};

class EntryChain {
 public:
  explicit EntryChain(EntryChainSteps steps) : steps_(std::move(steps)) {}

  // Returns at once while another run is under way. Errors of a step end the run and are
  // passed on.
  Task<void> run();
  bool running() const { return running_; }
  bool done() const { return done_; }
  int runs() const { return runs_; }

 private:
  static Task<void> body(EntryChain* self, LifetimeObserver alive);

  EntryChainSteps steps_;
  bool running_ = false;
  bool done_ = false;
  int runs_ = 0;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
