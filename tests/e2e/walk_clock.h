#pragma once
// The app's clock inside a walk's process: the real one, which the walk may set ahead (a night
// past midnight) or hold still for a moment (a cooldown that must not run out while a loaded
// machine is slow to tap). Timers keep the real time line either way.

#include <atomic>
#include <cstdint>
#include <functional>

#include "core/time/clock.h"

namespace pexaro::test {

class WalkClock final : public Clock {
 public:
  std::int64_t nowMs() const override {
    const std::int64_t held = heldMs_.load();
    return held ? held : real_.nowMs() + aheadMs.load();
  }
  std::int64_t steadyMs() const override { return real_.steadyMs(); }
  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> cb) override {
    return real_.schedule(delay, std::move(cb));
  }
  void cancel(TimerId id) override { real_.cancel(id); }

  // The wall clock stands at this instant until release().
  void hold() { heldMs_ = real_.nowMs() + aheadMs.load(); }
  void release() { heldMs_ = 0; }

  std::atomic<std::int64_t> aheadMs{0};

 private:
  SystemClock real_;
  std::atomic<std::int64_t> heldMs_{0};
};

}  // namespace pexaro::test
