#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <sigc++/signal.h>

#include "core/motion/curves.h"
#include "core/motion/ticker.h"

namespace pexaro {

enum class AnimationStatus { dismissed, forward, reverse, completed };

// Drives a value between 0 and 1 over time. Every duration passes through AppMotion, so with
// reduced motion a run ends at once (its completion callback still runs).
class AnimationController {
 public:
  using Done = std::function<void()>;

  AnimationController(TickerProvider& provider, std::chrono::milliseconds duration,
                      std::optional<std::chrono::milliseconds> reverseDuration = std::nullopt);
  ~AnimationController();
  AnimationController(const AnimationController&) = delete;
  AnimationController& operator=(const AnimationController&) = delete;

  double value() const { return value_; }
  // Jumps without animating; stops a running animation.
  void setValue(double v);
  AnimationStatus status() const { return status_; }
  bool isAnimating() const;
  bool isCompleted() const { return status_ == AnimationStatus::completed; }
  bool isDismissed() const { return status_ == AnimationStatus::dismissed; }

  void forward(Done done = {});
  void forward(double from, Done done = {});
  void reverse(Done done = {});
  void reverse(double from, Done done = {});
  void animateTo(double target, std::optional<std::chrono::milliseconds> duration = std::nullopt,
                 Curve curve = curves::linear, Done done = {});
  // Loops 0 -> 1 (and back when reverse is true) until stopped. Does nothing with reduced motion.
  void repeat(bool reverse = false);
  void stop();

  // A loop's frame rate where every frame is more than it needs (a small pulse, a slow shine).
  void setPace(std::chrono::milliseconds seen,
               std::chrono::milliseconds unfocused = std::chrono::milliseconds{0}) {
    ticker_->setPace(seen, unfocused);
  }
  void setDuration(std::chrono::milliseconds d) { duration_ = d; }
  std::chrono::milliseconds duration() const { return duration_; }

  sigc::signal<void()>& signalValue() { return valueChanged_; }
  sigc::signal<void(AnimationStatus)>& signalStatus() { return statusChanged_; }

 private:
  void run(double target, std::chrono::milliseconds full, Curve curve, Done done);
  void tick(std::chrono::milliseconds elapsed);
  void setStatus(AnimationStatus s);
  void finish();

  TickerProvider& provider_;
  std::unique_ptr<Ticker> ticker_;
  std::chrono::milliseconds duration_;
  std::optional<std::chrono::milliseconds> reverseDuration_;
  double value_ = 0;
  AnimationStatus status_ = AnimationStatus::dismissed;
  // Current run.
  double from_ = 0, to_ = 0;
  std::chrono::milliseconds runLength_{0};
  Curve runCurve_ = curves::linear;
  Done done_;
  bool repeating_ = false, repeatReverse_ = false;
  sigc::signal<void()> valueChanged_;
  sigc::signal<void(AnimationStatus)> statusChanged_;
};

// Interpolation between two values along a controller (optionally curved).
template <typename T>
struct Tween {
  T begin;
  T end;
  T transform(double t) const { return begin + (end - begin) * t; }
};

// The controller's value through a curve (a different one while it runs in reverse, when given).
class CurvedAnimation {
 public:
  CurvedAnimation(const AnimationController& parent, Curve curve, Curve reverseCurve = nullptr)
      : parent_(parent), curve_(curve), reverseCurve_(reverseCurve) {}
  double value() const;

 private:
  const AnimationController& parent_;
  Curve curve_;
  Curve reverseCurve_;
};

// A value of type double that changes smoothly whenever a new target is set: the building block
// of implicit animations (opacity, size, offset).
class ImplicitValue {
 public:
  ImplicitValue(TickerProvider& provider, std::chrono::milliseconds duration, double initial,
                Curve curve = curves::easeInOut);
  double value() const;
  double target() const { return target_; }
  void setTarget(double target);
  // Moves there without animating.
  void jumpTo(double value);
  // The length of later moves.
  void setDuration(std::chrono::milliseconds d) { controller_.setDuration(d); }
  sigc::signal<void()>& signalValue() { return controller_.signalValue(); }
  bool isAnimating() const { return controller_.isAnimating(); }

 private:
  AnimationController controller_;
  Curve curve_;
  double from_, target_;
};

}  // namespace pexaro
