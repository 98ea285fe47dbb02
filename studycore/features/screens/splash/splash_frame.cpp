/*
 * Computes one splash frame purely from the time shown and the optional time since the exit began,
 * so equal inputs give equal frames. The entrance and dots keep following the shown time while the
 * exit fades and lifts the column.
 */
#include "features/screens/splash/splash_frame.h"

#include <cmath>

#include "core/motion/curves.h"

namespace pexaro {

namespace {

double progressOf(std::chrono::milliseconds t, std::chrono::milliseconds length) {
  // A zero length counts as finished, which also avoids dividing by zero.
  if (length.count() <= 0) return 1;
  double p = static_cast<double>(t.count()) / static_cast<double>(length.count());
  return p < 0 ? 0 : p > 1 ? 1 : p;
}

}  // namespace

SplashFrame splashFrameAt(std::chrono::milliseconds shown,
                          std::optional<std::chrono::milliseconds> exit, bool reduced) {
  using T = SplashTiming;
  SplashFrame f;
  if (reduced) {
    f.wordmarkOpacity = 1;
    f.loaderOpacity = 1;
    f.dotScale = {1, 1, 1};
    if (exit) f.columnOpacity = 0;
    return f;
  }
  const double in = progressOf(shown, T::kWordmarkIn);
  f.wordmarkOpacity = curves::easeOut(in);
  f.wordmarkRise = (1 - curves::easeOutCubic(in)) * T::kWordmarkRise;
  // Before the delay has passed the difference is negative, and progressOf holds it at 0.
  f.loaderOpacity = curves::easeOut(progressOf(shown - T::kLoaderDelay, T::kLoaderIn));
  // Each dot grows and shrinks once per cycle, the next one a fifth of a cycle later.
  const double cycle = static_cast<double>(T::kLoaderCycle.count());
  for (int i = 0; i < 3; ++i) {
    // Adding 1 keeps the phase from going negative: at time 0 the third dot has 0 + 1 - 0.4 = 0.6,
    // a scale of about 0.90.
    double phase = std::fmod(static_cast<double>(shown.count()) / cycle + 1.0 - 0.2 * i, 1.0);
    double s = std::sin(phase * M_PI);
    f.dotScale[i] = s * s;
  }
  if (exit) {
    const double e = curves::easeIn(progressOf(*exit, T::kExit));
    f.columnOpacity = 1 - e;
    f.columnLift = e * T::kExitLift;
  }
  return f;
}

}  // namespace pexaro
