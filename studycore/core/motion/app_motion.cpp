/*
 * Maps an item's position to its start delay, and its linear progress to an opacity and a downward
 * shift that shrinks to zero.
 */
#include "core/motion/app_motion.h"

#include <algorithm>

#include "core/motion/curves.h"

namespace pexaro {

std::chrono::milliseconds EntranceRule::staggerDelay(int index) {
  // Index 3 waits 180 ms; -1 is clamped to 0 ms and 20 to 480 ms.
  return kStaggerStep * std::clamp(index, 0, kMaxStaggerSteps);
}

EntranceRule::Frame EntranceRule::frameAt(double linearProgress, double offset) {
  double t = curves::easeOutCubic(std::clamp(linearProgress, 0.0, 1.0));
  return Frame{t, (1 - t) * offset};
}

}  // namespace pexaro
