#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace pexaro {

class Clock;

// A one-shot or periodic timer on Clock::instance() (taken when started), firing on the main
// context. Destroying the Timer cancels it. The callback may cancel, restart or destroy its own
// Timer. A periodic timer keeps to its start time (tick n fires at start + n * period) even when a
// callback runs late.
class Timer {
 public:
  Timer() = default;
  ~Timer();
  Timer(Timer&& other) noexcept;
  Timer& operator=(Timer&& other) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  static Timer oneShot(std::chrono::milliseconds delay, std::function<void()> callback);
  static Timer periodic(std::chrono::milliseconds period, std::function<void()> callback);

  void start(std::chrono::milliseconds delay, std::function<void()> callback);
  void startPeriodic(std::chrono::milliseconds period, std::function<void()> callback);
  void cancel();

  bool isActive() const;
  // Times a periodic timer has fired since it started (a fired one-shot counts 1).
  std::int64_t tick() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace pexaro
