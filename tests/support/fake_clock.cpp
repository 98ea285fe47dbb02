/*
 * Keeps wall time and steady time as two counters that advance() moves by equal steps, firing
 * timers from a map sorted by due time. Due times are on the steady line, so setting the wall
 * clock shifts none of them.
 */
#include "support/fake_clock.h"

#include <algorithm>

#include "support/main_loop.h"

namespace pexaro::test {

FakeClock::FakeClock(std::int64_t epochMs) : wallMs_(epochMs), previous_(&Clock::instance()) {
  Clock::setInstance(this);
}

FakeClock::~FakeClock() {
  // Restores the previous clock only while this one is still installed, so a clock installed later
  // is left in place.
  if (&Clock::instance() == this) Clock::setInstance(previous_);
}

Clock::TimerId FakeClock::schedule(std::chrono::milliseconds delay,
                                   std::function<void()> callback) {
  const TimerId id = nextTimerId();
  const std::int64_t due = steadyMs_ + std::max<std::int64_t>(0, delay.count());
  // Equal due times fall back to the id, the second part of the key.
  timers_.emplace(std::make_pair(due, id), std::move(callback));
  return id;
}

void FakeClock::cancel(TimerId id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second == id) {
      timers_.erase(it);
      return;
    }
  }
}

std::int64_t FakeClock::nextDueInMs() const {
  if (timers_.empty()) return -1;
  return std::max<std::int64_t>(0, timers_.begin()->first.first - steadyMs_);
}

void FakeClock::advance(std::chrono::milliseconds duration) {
  const std::int64_t target = steadyMs_ + std::max<std::int64_t>(0, duration.count());
  drainMainContext();
  while (!timers_.empty() && timers_.begin()->first.first <= target) {
    // Taken out of the map before it runs, so the callback may schedule or cancel freely. With
    // advance(200), a timer due at 100 that schedules another 50 ms later fires that one at 150,
    // and the clock ends at 200.
    auto node = timers_.extract(timers_.begin());
    const std::int64_t due = std::max(node.key().first, steadyMs_);
    wallMs_ += due - steadyMs_;
    steadyMs_ = due;
    if (node.mapped()) node.mapped()();
    drainMainContext();
  }
  wallMs_ += target - steadyMs_;
  steadyMs_ = target;
}

}  // namespace pexaro::test
