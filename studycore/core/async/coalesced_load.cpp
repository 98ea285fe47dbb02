/*
 * Runs one load at a time and queues at most one forced reload behind it. load() starts run() or
 * joins the queue, and forcedAfterRunning() calls load(true) once the running load ends.
 */
#include "core/async/coalesced_load.h"

#include <exception>

namespace pexaro {

Task<void> CoalescedLoad::run(bool force) {
  auto life = lifetime_.observer();
  std::exception_ptr failure;
  try {
    co_await work_(force);
  } catch (...) {
    // Held back so that loading_ is cleared and listeners told before the caller sees the failure.
    failure = std::current_exception();
  }
  if (life.alive()) {
    loading_ = false;
    changed_();
  }
  if (failure) std::rethrow_exception(failure);
}

Task<void> CoalescedLoad::forcedAfterRunning() {
  auto life = lifetime_.observer();
  if (running_) {
    SharedTask<void> before = *running_;
    try {
      co_await before;
    } catch (...) {
      // The running load's failure belongs to its own caller.
    }
  }
  if (!life.alive()) co_return;
  // Cleared before reloading, so a forced call arriving during this reload queues a fresh one.
  queuedForce_.reset();
  co_await load(true);
}

Task<void> CoalescedLoad::load(bool force) {
  if (loading_) {
    if (!force) co_return;
    if (!queuedForce_ || queuedForce_->done())
      queuedForce_ = SharedTask<void>(forcedAfterRunning());
    SharedTask<void> queued = *queuedForce_;
    co_await queued;
    co_return;
  }
  loading_ = true;
  changed_();
  running_ = SharedTask<void>(run(force));
  SharedTask<void> mine = *running_;
  co_await mine;
}

}  // namespace pexaro
