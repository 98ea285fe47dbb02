#pragma once
// The sign-in backdrop's motion without GTK: a stopwatch that pauses and resumes where it was,
// a 66 ms repaint timer that exists only while running, and the geometry of one frame.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace pexaro {

class Timer;

class BackdropMotion {
 public:
  static constexpr std::chrono::milliseconds kFrame{66};

  explicit BackdropMotion(std::chrono::milliseconds cycle, std::function<void()> onFrame = {});
  ~BackdropMotion();

  // Starts the stopwatch and the timer unless they run already.
  void start();
  // Cancels the timer and stops the stopwatch; the elapsed time is kept.
  void stop();
  bool running() const;
  // In [0, 1): elapsed time within the cycle.
  double progress() const { return progress_; }

 private:
  void tick();
  std::int64_t elapsedMs() const;

  std::int64_t cycleMs_;
  std::function<void()> onFrame_;
  std::unique_ptr<Timer> timer_;
  std::int64_t banked_ = 0;      // elapsed before the current run
  std::int64_t startedAt_ = -1;  // steady ms of the current run's start; -1 when stopped
  double progress_ = 0;
};

struct BackdropPoint {
  double x, y;
};

struct BackdropOrb {
  BackdropPoint centre;
  double radius;
};

// Ends of the base gradient in pixels, and the three orbs, for progress p on a W x H frame.
struct BackdropFrame {
  BackdropPoint from, to;
  BackdropOrb orbs[3];
};
BackdropFrame backdropFrame(double progress, double width, double height);

}  // namespace pexaro
