#pragma once

#include <chrono>
#include <optional>

namespace pexaro {

// What the view context reports about the platform's accessibility settings.
struct MotionContext {
  // True when the platform asks to disable animations; nullopt when it does not say.
  std::optional<bool> disableAnimations;
};

class AppMotion {
 public:
  static bool isReduced(const MotionContext& context) {
    return context.disableAnimations.value_or(false);
  }
  static std::chrono::milliseconds duration(const MotionContext& context,
                                            std::chrono::milliseconds duration) {
    return isReduced(context) ? std::chrono::milliseconds{0} : duration;
  }
};

// The fade-and-rise of one entering item.
struct EntranceRule {
  static constexpr std::chrono::milliseconds kDuration{420};
  static constexpr double kOffset = 16;
  static constexpr int kMaxStaggerSteps = 8;
  static constexpr std::chrono::milliseconds kStaggerStep{60};

  // 0 to 480 ms, by the item's position in its group.
  static std::chrono::milliseconds staggerDelay(int index);

  struct Frame {
    double opacity;
    double dy;  // logical pixels downwards
  };
  // linearProgress in 0..1; the ease-out-cubic curve is applied here.
  static Frame frameAt(double linearProgress, double offset = kOffset);
};

}  // namespace pexaro
