#pragma once

namespace pexaro {

// Where a dragged page view settles, positions in pages (0 = first page).
struct PageViewRule {
  static constexpr double kFlingVelocity = 0.8;  // pages per second
  static int settle(double position, double velocity, int pageCount);
};

// How far a pull must go (in pixels, after resistance) to refresh.
struct PullToRefreshRule {
  static constexpr double kTrigger = 80;
  static constexpr double kResistance = 0.5;
  static double pullFor(double dragDy) { return dragDy > 0 ? dragDy * kResistance : 0; }
  static bool triggers(double dragDy) { return pullFor(dragDy) >= kTrigger; }
};

}  // namespace pexaro
