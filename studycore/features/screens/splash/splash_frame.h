#pragma once

#include <array>
#include <chrono>
#include <optional>

namespace pexaro {

// What the splash draws at one moment; no GTK so the timing is checked headless.
struct SplashFrame {
  double wordmarkOpacity = 0;
  double wordmarkRise = 0;  // fraction of the wordmark's height still below its place
  double loaderOpacity = 0;
  std::array<double, 3> dotScale{};  // 0..1, the bouncing dots
  double columnOpacity = 1;          // exit fade
  double columnLift = 0;             // exit move upwards, logical pixels
};

struct SplashTiming {
  static constexpr std::chrono::milliseconds kWordmarkIn{700};
  static constexpr double kWordmarkRise = 0.12;
  static constexpr std::chrono::milliseconds kLoaderDelay{680};
  static constexpr std::chrono::milliseconds kLoaderIn{500};
  static constexpr std::chrono::milliseconds kLoaderCycle{1400};
  static constexpr std::chrono::milliseconds kExit{480};
  static constexpr double kExitLift = 20;
};

// `shown`: time since the splash appeared; `exit`: time since the exit began, if it has.
// With reduced motion every entrance is complete and the exit is immediate.
SplashFrame splashFrameAt(std::chrono::milliseconds shown,
                          std::optional<std::chrono::milliseconds> exit, bool reduced);

}  // namespace pexaro
