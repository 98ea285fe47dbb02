#pragma once
// A number that counts up from zero to its target when first shown (ease-out cubic, 1100 ms
// through the motion rule), and from the shown value to a new target when the target changes.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <sigc++/signal.h>

namespace pexaro {

class AnimationController;
class TickerProvider;

class CountUpValue {
 public:
  static constexpr std::chrono::milliseconds kDuration{1100};
  using Format = std::function<std::string(double)>;

  CountUpValue(TickerProvider& ticks, double target, Format format);
  ~CountUpValue();

  // Starts the first count (from 0); with reduced motion the target shows at once.
  void start();
  void setTarget(double target);
  double value() const;
  double target() const { return target_; }
  std::string text() const { return format_ ? format_(value()) : std::string(); }
  sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  std::unique_ptr<AnimationController> controller_;
  double from_ = 0, target_;
  bool started_ = false;
  Format format_;
  sigc::signal<void()> changed_;
};

}  // namespace pexaro
