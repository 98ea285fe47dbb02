#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace pexaro {

// Source of time and of timers for the whole application. Timers fire on the GLib main context.
// Tests install a fake so that time and timers advance deterministically.
class Clock {
 public:
  using TimerId = std::uint64_t;

  Clock();
  virtual ~Clock();
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  // Device wall clock, milliseconds since the Unix epoch.
  virtual std::int64_t nowMs() const = 0;
  // Monotonic milliseconds from an arbitrary origin; timers run on this time line.
  virtual std::int64_t steadyMs() const = 0;

  // Runs `callback` once on the main context after `delay`. Ids are unique across all clocks and
  // never 0.
  virtual TimerId schedule(std::chrono::milliseconds delay, std::function<void()> callback) = 0;
  // Cancels a pending timer; unknown or already fired ids are ignored.
  virtual void cancel(TimerId id) = 0;

  static Clock& instance();
  // Installs `clock` as the instance (not owned); nullptr restores the system clock.
  static void setInstance(Clock* clock);

  // Cancels `id` on `clock` if that clock still exists. For owners (timers, awaiters) that may
  // outlive the clock they scheduled on, as happens with a fake clock in tests.
  static void cancelIfAlive(Clock* clock, TimerId id);

 protected:
  static TimerId nextTimerId();
};

// Real time: GLib timeout sources on the default main context.
class SystemClock final : public Clock {
 public:
  std::int64_t nowMs() const override;
  std::int64_t steadyMs() const override;
  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> callback) override;
  void cancel(TimerId id) override;
};

}  // namespace pexaro
