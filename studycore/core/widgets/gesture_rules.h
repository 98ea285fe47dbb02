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
  // The indicator follows the finger up to here, and rests here while refreshing.
  static constexpr double kMaxPull = 120;
  static constexpr double kRestPull = 64;
};

// One pull-to-refresh control's gesture, without GTK: the travel of the current pull (drag,
// touch or wheel at the top of the list), and whether a refresh runs. A refresh starts at most
// once per pull, and never while one runs.
class PullToRefreshState {
 public:
  // Travel since the last move, in pixels, positive downwards. Ignored while refreshing.
  void move(double delta);
  // The pull ends: true when it went far enough and a refresh should start now.
  bool release();
  void finish() { refreshing_ = false; }
  void setRefreshing(bool on);
  bool refreshing() const { return refreshing_; }
  bool pulling() const { return travel_ > 0; }
  // Where the indicator stands: with resistance and capped while pulling, at rest while
  // refreshing.
  double offset() const;
  // 0 to 1 on the way to the trigger.
  double progress() const;

 private:
  double travel_ = 0;
  bool refreshing_ = false;
};

}  // namespace pexaro
