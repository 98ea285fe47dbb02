/*
 * Moves a shown number towards its target: the controller supplies progress, value() blends from
 * from_ to target_ with it, and each controller step is passed on through changed_.
 */
#include "core/motion/count_up.h"

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"

namespace pexaro {

CountUpValue::CountUpValue(TickerProvider& ticks, double target, Format format)
    : controller_(std::make_unique<AnimationController>(ticks, kDuration)),
      target_(target),
      format_(std::move(format)) {
  controller_->signalValue().connect([this] { changed_.emit(); });
}

CountUpValue::~CountUpValue() = default;

double CountUpValue::value() const {
  if (!started_) return 0;
  return from_ + (target_ - from_) * curves::easeOutCubic(controller_->value());
}

void CountUpValue::start() {
  if (started_) return;
  started_ = true;
  from_ = 0;
  controller_->forward(0.0);
  changed_.emit();
}

void CountUpValue::setTarget(double target) {
  if (target == target_) return;
  if (!started_) {
    // No count has run yet, so only the goal changes; start() will count to it from 0.
    target_ = target;
    return;
  }
  // Must come before target_ changes, since value() blends with the old target: at eased 0.5 of 0
  // to 100 the new count leaves from 50.
  from_ = value();
  target_ = target;
  controller_->forward(0.0);
  changed_.emit();
}

}  // namespace pexaro
