#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "core/time/clock.h"

namespace pexaro::test {

// A clock that moves only when told. Constructing one installs it as Clock::instance(); the
// destructor puts back the previous clock. Timers fire inside advance(), in due order, each with
// the clock set to its due time; ready main-context work (worker results, yields) runs between
// them, so chains of delays settle within one advance().
class FakeClock final : public Clock {
 public:
  // 2025-01-01T12:00:00Z, a Wednesday; 09:00 in Brasília.
  static constexpr std::int64_t kDefaultEpochMs = 1735732800000;

  explicit FakeClock(std::int64_t epochMs = kDefaultEpochMs);
  ~FakeClock() override;

  std::int64_t nowMs() const override { return wallMs_; }
  std::int64_t steadyMs() const override { return steadyMs_; }
  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> callback) override;
  void cancel(TimerId id) override;

  // Moves both time lines forward by `duration`, firing every timer that falls due.
  void advance(std::chrono::milliseconds duration);
  // Sets the device wall clock (the user changed it); timers are not affected.
  void setNowMs(std::int64_t epochMs) { wallMs_ = epochMs; }

  std::size_t pendingTimers() const { return timers_.size(); }
  // Milliseconds until the next timer, or -1 when none is pending.
  std::int64_t nextDueInMs() const;

 private:
  std::int64_t wallMs_;
  std::int64_t steadyMs_ = 0;
  Clock* previous_;
  // (due, id) keeps timers with the same due time in scheduling order.
  std::map<std::pair<std::int64_t, TimerId>, std::function<void()>> timers_;
};

}  // namespace pexaro::test
