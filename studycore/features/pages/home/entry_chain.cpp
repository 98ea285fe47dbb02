#include "features/pages/home/entry_chain.h"

#include <exception>

#include "features/pages/home/app_tabs.h"

namespace pexaro {

Task<void> EntryChain::run() {
  if (running_) co_return;
  running_ = true;
  ++runs_;
  auto alive = lifetime_.observer();
  std::exception_ptr failure;
  try {
    co_await body(this, alive);
  } catch (...) {
    failure = std::current_exception();
  }
  if (alive) running_ = false;
  if (failure) std::rethrow_exception(failure);
}

Task<void> EntryChain::body(EntryChain* self, LifetimeObserver alive) {
  // Copied: the chain may die with its shell while a dialog is open.
  const EntryChainSteps steps = self->steps_;
  co_await delay(steps.wait);
  auto shown = [&] { return alive && (!steps.shellShown || steps.shellShown()); };
  auto step = [](std::function<Task<bool>()> fn) -> Task<bool> {
    if (!fn) co_return false;
    co_return co_await fn();
  };

  if (!shown()) co_return;
  if (co_await step(steps.maintenanceNotice)) co_return;
  if (!shown()) co_return;
  if (co_await step(steps.accountWarning)) co_return;
  if (!shown()) co_return;
  if (co_await step(steps.accountReturned)) co_return;
  if (!shown() || self->done_) co_return;
  if (steps.currentTab && steps.currentTab() != AppTabs::kToday) co_return;

  auto finish = [&] {
    if (alive) self->done_ = true;
  };
  if (co_await step(steps.betaWelcome)) {
    finish();
    co_return;
  }
  if (!shown()) co_return;
  if (co_await step(steps.adminDialogs)) {
    finish();
    co_return;
  }
  if (!shown()) co_return;
  if (steps.shouldCelebrateAi && steps.celebrateAi && co_await steps.shouldCelebrateAi()) {
    if (!shown()) co_return;
    co_await steps.celebrateAi();
    finish();
    co_return;
  }
  if (!shown()) co_return;
  co_await step(steps.desktopUpdate);
  finish();
}

}  // namespace pexaro
