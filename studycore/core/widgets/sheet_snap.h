#pragma once

#include <optional>
#include <vector>

namespace pexaro {

// Where a dragged bottom sheet settles. Heights are in pixels, in increasing order.
struct SheetSnapRule {
  // Fraction of the lowest snap height the sheet must be dragged below it to close.
  static constexpr double kDismissFraction = 0.35;
  // Pixels per second downwards (positive) that count as a fling.
  static constexpr double kFlingVelocity = 700;

  // nullopt: close the sheet (only when dismissible).
  static std::optional<size_t> settle(const std::vector<double>& heights, double height,
                                      double velocity, bool dismissible);
  // The tallest a sheet may be: fraction of the window height (0.88 by default).
  static double heightCap(double windowHeight, double fraction = 0.88) {
    return windowHeight * fraction;
  }
};

}  // namespace pexaro
