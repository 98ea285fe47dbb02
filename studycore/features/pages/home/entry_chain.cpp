/*
 * Runs the entry steps in sequence inside a coroutine that may outlive its chain. run() admits one
 * pass at a time and keeps the flag and any failure, while body() works from its own copy of the
 * steps and, after the first wait, touches self only once the observer confirms it is alive.
 */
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
  // Cleared before the rethrow, so a failed step doesn't block later runs.
  if (alive) running_ = false;
  if (failure) std::rethrow_exception(failure);
}

Task<void> EntryChain::body(EntryChain* self, LifetimeObserver alive) {
  // Copied: the chain may die with its shell while a dialog is open.
  const EntryChainSteps steps = self->steps_;
  co_await delay(steps.wait);
  auto shown = [&] { return alive && (!steps.shellShown || steps.shellShown()); };
  // Each step is awaited on its own line: no temporaries inside the co_await expressions.
  bool showed = false;
  if (!shown()) co_return;
  if (steps.maintenanceNotice) showed = co_await steps.maintenanceNotice();
  if (showed || !shown()) co_return;
  if (steps.accountWarning) showed = co_await steps.accountWarning();
  if (showed || !shown()) co_return;
  if (steps.accountReturned) showed = co_await steps.accountReturned();
  // shown() comes first: it is false once the chain is gone, so done_ is never read through a dead
  // self.
  if (showed || !shown() || self->done_) co_return;
  // Leaves done_ unset, so a run started later on Today can still go on.
  if (steps.currentTab && steps.currentTab() != AppTabs::kToday) co_return;

  if (steps.betaWelcome) showed = co_await steps.betaWelcome();
  if (showed) {
    if (alive) self->done_ = true;
    co_return;
  }
  if (!shown()) co_return;
  if (steps.adminDialogs) showed = co_await steps.adminDialogs();
  if (showed) {
    if (alive) self->done_ = true;
    co_return;
  }
  if (!shown()) co_return;
  bool celebrate = false;
  if (steps.shouldCelebrateAi && steps.celebrateAi) celebrate = co_await steps.shouldCelebrateAi();
  if (celebrate) {
    if (!shown()) co_return;
    co_await steps.celebrateAi();
    if (alive) self->done_ = true;
    co_return;
  }
  if (!shown()) co_return;
  if (steps.desktopUpdate) co_await steps.desktopUpdate();
  // Set even when nothing was shown; later runs then stop after the account notices.
  if (alive) self->done_ = true;
}

}  // namespace pexaro
