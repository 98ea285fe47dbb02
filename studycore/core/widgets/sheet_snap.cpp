/*
 * Picks the resting snap point of a released sheet from its height and velocity, testing for
 * closing first, then for a fling, then for the nearest point.
 */
#include "core/widgets/sheet_snap.h"

#include <cmath>

namespace pexaro {

std::optional<size_t> SheetSnapRule::settle(const std::vector<double>& heights, double height,
                                            double velocity, bool dismissible) {
  if (heights.empty()) return std::nullopt;
  const double lowest = heights.front();
  if (dismissible) {
    // With a lowest point of 400, a height below 260 closes the sheet.
    if (height < lowest * (1 - kDismissFraction)) return std::nullopt;
    if (velocity > kFlingVelocity && height <= lowest) return std::nullopt;
  }
  // A fling moves one snap point in its direction from where the sheet is.
  if (std::fabs(velocity) > kFlingVelocity) {
    if (velocity < 0) {
      for (size_t i = 0; i < heights.size(); ++i)
        if (heights[i] > height) return i;
      return heights.size() - 1;
    }
    for (size_t i = heights.size(); i-- > 0;)
      if (heights[i] < height) return i;
    return 0;
  }
  size_t best = 0;
  // The strict comparison keeps the lower point on a tie: 300 between 200 and 400 settles at 200.
  for (size_t i = 1; i < heights.size(); ++i)
    if (std::fabs(heights[i] - height) < std::fabs(heights[best] - height)) best = i;
  return best;
}

}  // namespace pexaro
