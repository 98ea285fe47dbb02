/*
 * Keeps the registry of live detached coroutines, starts background work, and resumes delayed
 * coroutines. A wait takes one of two routes: a GLib idle source for zero or negative durations, a
 * Clock timer otherwise. The awaiter keeps the id of the pending one, with 0 for none, so
 * destroying a waiting coroutine withdraws its resumption.
 */
#include "core/async/task.h"

#include <glib.h>

#include <mutex>
#include <typeinfo>
#include <unordered_set>

#include "core/log/log.h"
#include "core/time/clock.h"

namespace pexaro {
namespace detail {
namespace {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

// Never deleted, so frames still waiting at process exit stay reachable through the static
// pointer.
std::unordered_set<void*>& liveDetached() {
  static auto* set = new std::unordered_set<void*>();
  return *set;
}

void* frameOf(Detached::promise_type* promise) {
  return std::coroutine_handle<Detached::promise_type>::from_promise(*promise).address();
}

}  // namespace

Detached::promise_type::promise_type() {
  std::lock_guard lock(registryMutex());
  liveDetached().insert(frameOf(this));
}

Detached::promise_type::~promise_type() {
  std::lock_guard lock(registryMutex());
  liveDetached().erase(frameOf(this));
}

std::size_t liveDetachedCount() {
  std::lock_guard lock(registryMutex());
  return liveDetached().size();
}

// The frame owns `task` until the work ends. Nothing may escape the handlers, because the
// promise's unhandled_exception terminates the process.
Detached spawnDetached(Task<void> task) {
  try {
    co_await std::move(task);
  } catch (const std::exception& e) {
    debugLog("⚠️ spawn: background task failed: {}", e.what());
  } catch (...) {
    debugLog("⚠️ spawn: background task failed with a non-standard exception");
  }
}

void* scheduleOnClock(std::chrono::milliseconds delay, std::function<void()> callback,
                      std::uint64_t& timerId) {
  Clock& clock = Clock::instance();
  timerId = clock.schedule(delay, std::move(callback));
  return &clock;
}

void cancelOnClock(void* clock, std::uint64_t timerId) {
  Clock::cancelIfAlive(static_cast<Clock*>(clock), timerId);
}

}  // namespace detail

namespace {

struct IdleResume {
  std::coroutine_handle<> handle;
  unsigned* sourceSlot;
};

gboolean resumeFromIdle(gpointer data) {
  auto* idle = static_cast<IdleResume*>(data);
  *idle->sourceSlot = 0;
  // sourceSlot points into the awaiter, which resuming may destroy, so it is zeroed and the handle
  // copied out before the resume.
  auto handle = idle->handle;
  handle.resume();
  return G_SOURCE_REMOVE;
}

void freeIdle(gpointer data) {
  delete static_cast<IdleResume*>(data);
}

}  // namespace

DelayAwaiter::~DelayAwaiter() {
  if (timer_ != 0) detail::cancelOnClock(clock_, timer_);
  if (idleSource_ != 0) {
    if (GSource* source = g_main_context_find_source_by_id(g_main_context_default(), idleSource_)) {
      g_source_destroy(source);
    }
  }
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> handle) {
  if (duration_.count() <= 0) {
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, resumeFromIdle, new IdleResume{handle, &idleSource_}, freeIdle);
    idleSource_ = g_source_attach(source, g_main_context_default());
    g_source_unref(source);
    return;
  }
  clock_ = detail::scheduleOnClock(
      duration_,
      [this, handle] {
        // Cleared before resuming: the destructor then has no spent timer to cancel.
        timer_ = 0;
        handle.resume();
      },
      timer_);
}

Task<void> whenAll(std::vector<Task<void>> tasks) {
  std::vector<SharedTask<void>> running;
  running.reserve(tasks.size());
  // Every task starts before the first is awaited, so their waits overlap.
  for (auto& task : tasks) {
    running.emplace_back(std::move(task));
    running.back().start();
  }
  std::exception_ptr firstError;
  for (auto& one : running) {
    try {
      co_await one;
    } catch (...) {
      // Keeps looping so that later tasks are still awaited. If tasks 2 and 3 fail, task 2's error
      // is kept even when task 3 failed earlier.
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

}  // namespace pexaro
