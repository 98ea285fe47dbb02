/*
 * Starts one item's entrance a single time: reduced motion jumps straight to the final frame,
 * otherwise schedule_ gets the stagger delay and a callback that runs the controller.
 */
#include "core/motion/entrance_controller.h"

namespace pexaro {

EntranceController::EntranceController(TickerProvider& provider, int index, Schedule schedule,
                                       double offset)
    : provider_(provider),
      controller_(provider, EntranceRule::kDuration),
      index_(index),
      schedule_(std::move(schedule)),
      offset_(offset),
      mounted_(std::make_shared<bool>(true)) {}

EntranceController::~EntranceController() {
  *mounted_ = false;
}

void EntranceController::didChangeDependencies() {
  if (started_) return;
  started_ = true;
  if (AppMotion::isReduced(provider_.motionContext())) {
    controller_.setValue(1);
    return;
  }
  // The callback may outlive this object. It holds the flag weakly, so after destruction lock()
  // gives null and the captured this is not touched.
  std::weak_ptr<bool> mounted = mounted_;
  auto start = [this, mounted] {
    auto m = mounted.lock();
    if (m && *m) controller_.forward();
  };
  schedule_(EntranceRule::staggerDelay(index_), start);
}

}  // namespace pexaro
