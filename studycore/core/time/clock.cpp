/*
 * Keeps the current clock, a registry of the clocks that exist, and the GLib timers behind the
 * system clock. A scheduled timer has an entry in systemTimers() until it fires or is cancelled,
 * and GLib owns its heap record for as long as the source lives. The registry lets cancelIfAlive
 * drop a request for a clock that is already gone instead of touching freed memory.
 */
#include "core/time/clock.h"

#include <glib.h>

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "core/log/callback_guard.h"

namespace pexaro {
namespace {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

// Never destroyed, so a clock destructed during program exit can still remove itself.
std::unordered_set<Clock*>& liveClocks() {
  static auto* set = new std::unordered_set<Clock*>();
  return *set;
}

Clock* g_instance = nullptr;

SystemClock& systemClock() {
  // Never destroyed: timers and awaiters may still refer to it during static destruction.
  static auto* clock = new SystemClock();
  return *clock;
}

struct SystemTimer {
  Clock::TimerId id;
  std::function<void()> callback;
};

// Timer id -> GLib source id, main thread only.
std::unordered_map<Clock::TimerId, guint>& systemTimers() {
  static auto* map = new std::unordered_map<Clock::TimerId, guint>();
  return *map;
}

gboolean fireSystemTimer(gpointer data) {
  auto* timer = static_cast<SystemTimer*>(data);
  // The entry goes first, so a callback that cancels its own id finds nothing and does not destroy
  // the running source.
  systemTimers().erase(timer->id);
  // Move the callback out: it may cancel or schedule timers, and the source is freed after return.
  auto callback = std::move(timer->callback);
  if (callback) guardCallback("timer", callback);
  return G_SOURCE_REMOVE;
}

// GLib calls this when the source is destroyed, after firing and after cancel alike, so no other
// code may delete the record.
void freeSystemTimer(gpointer data) {
  delete static_cast<SystemTimer*>(data);
}

}  // namespace

Clock::Clock() {
  std::lock_guard lock(registryMutex());
  liveClocks().insert(this);
}

Clock::~Clock() {
  std::lock_guard lock(registryMutex());
  liveClocks().erase(this);
  // An installed clock that dies hands over to the system clock instead of leaving a dangling
  // pointer.
  if (g_instance == this) g_instance = nullptr;
}

Clock& Clock::instance() {
  return g_instance ? *g_instance : systemClock();
}

void Clock::setInstance(Clock* clock) {
  g_instance = clock;
}

void Clock::cancelIfAlive(Clock* clock, TimerId id) {
  if (!clock || id == 0) return;
  {
    // The lock covers only the lookup. Cancelling can destroy a callback's captures, whose
    // destructors may need this non-recursive mutex.
    std::lock_guard lock(registryMutex());
    if (!liveClocks().count(clock)) return;
  }
  clock->cancel(id);
}

Clock::TimerId Clock::nextTimerId() {
  static std::atomic<TimerId> next{1};
  return next.fetch_add(1);
}

std::int64_t SystemClock::nowMs() const {
  return g_get_real_time() / 1000;
}

std::int64_t SystemClock::steadyMs() const {
  return g_get_monotonic_time() / 1000;
}

Clock::TimerId SystemClock::schedule(std::chrono::milliseconds delay,
                                     std::function<void()> callback) {
  const TimerId id = nextTimerId();
  auto* timer = new SystemTimer{id, std::move(callback)};
  const auto ms = delay.count() < 0 ? 0 : delay.count();
  GSource* source = g_timeout_source_new(static_cast<guint>(ms));
  g_source_set_callback(source, fireSystemTimer, timer, freeSystemTimer);
  const guint sourceId = g_source_attach(source, g_main_context_default());
  // The main context holds its own reference after attaching, so the source lives on without this
  // one.
  g_source_unref(source);
  systemTimers()[id] = sourceId;
  return id;
}

void SystemClock::cancel(TimerId id) {
  auto it = systemTimers().find(id);
  if (it == systemTimers().end()) return;
  const guint sourceId = it->second;
  // Erased before the source is destroyed, because destroying it frees the callback, and captured
  // objects may then change the map and invalidate the iterator.
  systemTimers().erase(it);
  if (GSource* source = g_main_context_find_source_by_id(g_main_context_default(), sourceId)) {
    g_source_destroy(source);
  }
}

}  // namespace pexaro
