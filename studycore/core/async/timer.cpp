/*
 * Runs one-shot and periodic callbacks from Clock timers, with all the state of a run in a shared
 * State. Starting schedules fire(), which counts the tick, runs the callback and, for a periodic
 * timer, schedules the next one. The Clock holds only a weak reference, so a timer that is gone or
 * cancelled makes fire() return early. Each start makes a new State, which keeps a restarted timer
 * apart from its earlier run.
 */
#include "core/async/timer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/time/clock.h"

namespace pexaro {

struct Timer::State {
  Clock* clock = nullptr;
  Clock::TimerId pending = 0;
  std::function<void()> callback;
  bool periodic = false;
  bool active = false;
  std::int64_t periodMs = 0;
  std::int64_t startMs = 0;
  std::int64_t ticks = 0;
};

namespace {

void scheduleNext(const std::shared_ptr<Timer::State>& state, std::int64_t delayMs);

void fire(const std::weak_ptr<Timer::State>& weak) {
  auto state = weak.lock();
  if (!state || !state->active) return;
  // This id has been used up; a cancel() from the callback must find nothing left to withdraw.
  state->pending = 0;
  if (state->periodic) {
    // Ticks missed while the loop was busy are skipped, not replayed in a burst.
    const std::int64_t elapsed = (state->clock->steadyMs() - state->startMs) / state->periodMs;
    // With start 0, period 100 and ticks 1, firing at 350 gives max(2, 3) = 3, so tick 2 is
    // skipped. The +1 keeps the count moving if the clock reads just short of the due time.
    state->ticks = std::max(state->ticks + 1, elapsed);
  } else {
    ++state->ticks;
    state->active = false;
  }
  // Keep the callback alive while it runs: it may cancel, restart or destroy its Timer.
  auto callback = state->callback;
  if (callback) {
    // Runs from a main-loop source: an exception must not unwind into GLib.
    try {
      callback();
    } catch (const std::exception& e) {
      debugLog("⚠️ Timer: callback failed: {}", e.what());
    } catch (...) {
      debugLog("⚠️ Timer: callback failed");
    }
  }
  // A callback that cancelled, restarted or destroyed its Timer has made this State inactive, so
  // the old run ends here.
  if (state->periodic && state->active && state->pending == 0) {
    // Counted from the start, not from now, so delays do not add up: after tick 3 of a 100 ms
    // period the next is due at 400. If the callback ends at 450, the delay is clamped to 0.
    const std::int64_t due = state->startMs + (state->ticks + 1) * state->periodMs;
    scheduleNext(state, std::max<std::int64_t>(0, due - state->clock->steadyMs()));
  }
}

void scheduleNext(const std::shared_ptr<Timer::State>& state, std::int64_t delayMs) {
  std::weak_ptr<Timer::State> weak = state;
  state->pending =
      state->clock->schedule(std::chrono::milliseconds(delayMs), [weak] { fire(weak); });
}

}  // namespace

Timer::~Timer() {
  cancel();
}

Timer::Timer(Timer&& other) noexcept : state_(std::move(other.state_)) {}

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    // Withdraws this timer's own pending entry before its State, which holds the id, is replaced.
    cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

Timer Timer::oneShot(std::chrono::milliseconds delay, std::function<void()> callback) {
  Timer timer;
  timer.start(delay, std::move(callback));
  return timer;
}

Timer Timer::periodic(std::chrono::milliseconds period, std::function<void()> callback) {
  Timer timer;
  timer.startPeriodic(period, std::move(callback));
  return timer;
}

void Timer::start(std::chrono::milliseconds delay, std::function<void()> callback) {
  cancel();
  state_ = std::make_shared<State>();
  state_->clock = &Clock::instance();
  state_->callback = std::move(callback);
  state_->active = true;
  state_->startMs = state_->clock->steadyMs();
  scheduleNext(state_, std::max<std::int64_t>(0, delay.count()));
}

void Timer::startPeriodic(std::chrono::milliseconds period, std::function<void()> callback) {
  cancel();
  state_ = std::make_shared<State>();
  state_->clock = &Clock::instance();
  state_->callback = std::move(callback);
  state_->active = true;
  state_->periodic = true;
  // A zero period would spin the main loop.
  state_->periodMs = std::max<std::int64_t>(1, period.count());
  state_->startMs = state_->clock->steadyMs();
  scheduleNext(state_, state_->periodMs);
}

void Timer::cancel() {
  if (!state_) return;
  state_->active = false;
  if (state_->pending != 0) Clock::cancelIfAlive(state_->clock, std::exchange(state_->pending, 0));
}

bool Timer::isActive() const {
  return state_ && state_->active;
}

// The count survives cancel() and goes back to 0 with the next start.
std::int64_t Timer::tick() const {
  return state_ ? state_->ticks : 0;
}

}  // namespace pexaro
