/*
 * Moves a value between 0 and 1 with a ticker and builds curved and retargetable values on top of
 * it. Each animated move goes through run, which fixes the start, target and length; tick then
 * interpolates until the time is up, and finish either starts the next pass of a loop or settles
 * the status and calls the completion callback.
 */
#include "core/motion/animation_controller.h"

#include <algorithm>
#include <cmath>

namespace pexaro {

using std::chrono::milliseconds;

AnimationController::AnimationController(TickerProvider& provider, milliseconds duration,
                                         std::optional<milliseconds> reverseDuration)
    : provider_(provider),
      ticker_(provider.createTicker()),
      duration_(duration),
      reverseDuration_(reverseDuration) {}

AnimationController::~AnimationController() {
  // The frame callback captures this, so it must not outlive the controller.
  ticker_->stop();
}

bool AnimationController::isAnimating() const {
  return ticker_->isActive();
}

void AnimationController::setStatus(AnimationStatus s) {
  if (s == status_) return;
  status_ = s;
  statusChanged_.emit(s);
}

// Dropping the run also drops its completion callback without calling it. A value strictly between
// 0 and 1 leaves the status at forward although nothing is moving.
void AnimationController::setValue(double v) {
  stop();
  v = std::clamp(v, 0.0, 1.0);
  bool changed = v != value_;
  value_ = v;
  if (changed) valueChanged_.emit();
  setStatus(value_ >= 1   ? AnimationStatus::completed
            : value_ <= 0 ? AnimationStatus::dismissed
                          : AnimationStatus::forward);
}

void AnimationController::stop() {
  ticker_->stop();
  repeating_ = false;
  done_ = nullptr;
}

void AnimationController::forward(Done done) {
  repeating_ = false;
  run(1.0, duration_, curves::linear, std::move(done));
}

void AnimationController::forward(double from, Done done) {
  setValue(from);
  forward(std::move(done));
}

void AnimationController::reverse(Done done) {
  repeating_ = false;
  run(0.0, reverseDuration_.value_or(duration_), curves::linear, std::move(done));
}

void AnimationController::reverse(double from, Done done) {
  setValue(from);
  reverse(std::move(done));
}

void AnimationController::animateTo(double target, std::optional<milliseconds> duration,
                                    Curve curve, Done done) {
  repeating_ = false;
  target = std::clamp(target, 0.0, 1.0);
  // run multiplies by the distance, so an explicit duration is divided by it first: 300 ms from
  // 0.25 to 0.75 becomes 600 here and 300 again there. A zero distance skips the division and ends
  // at once.
  milliseconds full = duration ? *duration : duration_;
  // An explicit duration is the whole run; the default one scales with the distance.
  if (duration && std::fabs(target - value_) > 0)
    full = milliseconds(
        static_cast<long long>(std::llround(duration->count() / std::fabs(target - value_))));
  run(target, full, curve, std::move(done));
}

// Leaves repeating_ alone because finish calls this for each pass of a loop; other callers set it
// beforehand. A run of no length finishes before this returns, so the callback can run inside the
// caller's forward or reverse.
void AnimationController::run(double target, milliseconds full, Curve curve, Done done) {
  ticker_->stop();
  from_ = value_;
  to_ = target;
  runCurve_ = curve ? curve : curves::linear;
  done_ = std::move(done);
  const milliseconds effective = AppMotion::duration(provider_.motionContext(), full);
  const double distance = std::fabs(to_ - from_);
  // Speed stays constant for partial runs: with 200 ms, going from 0.5 to 1 takes 100 ms.
  runLength_ = milliseconds(static_cast<long long>(std::llround(effective.count() * distance)));
  setStatus(to_ >= from_ ? AnimationStatus::forward : AnimationStatus::reverse);
  if (runLength_.count() <= 0) {
    if (value_ != to_) {
      value_ = to_;
      valueChanged_.emit();
    }
    finish();
    return;
  }
  ticker_->setEndless(repeating_);
  ticker_->start([this](milliseconds elapsed) { tick(elapsed); });
}

void AnimationController::tick(milliseconds elapsed) {
  double t = std::clamp(static_cast<double>(elapsed.count()) / runLength_.count(), 0.0, 1.0);
  double v = from_ + (to_ - from_) * runCurve_(t);
  // Landing exactly on the target keeps curve rounding out of the comparisons with 0 and 1 in
  // finish.
  if (t >= 1) v = to_;
  if (v != value_) {
    value_ = v;
    valueChanged_.emit();
  }
  if (t >= 1) {
    ticker_->stop();
    finish();
  }
}

void AnimationController::finish() {
  // Motion reduced while looping: a loop without time would restart itself forever, so it
  // ends where it is.
  if (repeating_ && AppMotion::duration(provider_.motionContext(), duration_).count() <= 0)
    repeating_ = false;
  if (repeating_) {
    if (repeatReverse_) {
      run(to_ >= 1 ? 0.0 : 1.0, duration_, curves::linear, nullptr);
    } else {
      // This jump is not signalled by itself; listeners learn of it with the next changed value.
      value_ = 0;
      run(1.0, duration_, curves::linear, nullptr);
    }
    return;
  }
  // Targets inside the range settle by direction: rising to 0.6 ends as completed, falling to 0.4
  // as dismissed.
  setStatus(value_ >= 1 && to_ >= from_ ? AnimationStatus::completed
            : value_ <= 0               ? AnimationStatus::dismissed
            : to_ >= from_              ? AnimationStatus::completed
                                        : AnimationStatus::dismissed);
  if (done_) {
    // The callback may start a new run that stores its own callback, so the member is emptied
    // before the call, not after.
    auto done = std::move(done_);
    done_ = nullptr;
    done();
  }
}

void AnimationController::repeat(bool reverse) {
  if (AppMotion::isReduced(provider_.motionContext()) || duration_.count() <= 0) return;
  repeatReverse_ = reverse;
  repeating_ = true;
  done_ = nullptr;
  // A pass from 1 to 1 would have no length. From 0.4 the first pass takes 60% of the duration.
  if (value_ >= 1) value_ = 0;
  run(1.0, duration_, curves::linear, nullptr);
}

double CurvedAnimation::value() const {
  double t = parent_.value();
  Curve c =
      (parent_.status() == AnimationStatus::reverse && reverseCurve_) ? reverseCurve_ : curve_;
  return c ? c(t) : t;
}

ImplicitValue::ImplicitValue(TickerProvider& provider, milliseconds duration, double initial,
                             Curve curve)
    : controller_(provider, duration), curve_(curve), from_(initial), target_(initial) {
  controller_.setValue(1);
}

double ImplicitValue::value() const {
  return from_ + (target_ - from_) * (curve_ ? curve_(controller_.value()) : controller_.value());
}

void ImplicitValue::setTarget(double target) {
  if (target == target_) return;
  // The shown value must be read before the target and controller change. If a move from 0 to 10
  // is showing 4 when 20 is set, the new move goes from 4 to 20 over the full duration.
  from_ = value();
  target_ = target;
  controller_.setValue(0);
  controller_.forward();
}

}  // namespace pexaro

namespace pexaro {

void ImplicitValue::jumpTo(double value) {
  from_ = target_ = value;
  controller_.setValue(1);
  // A controller already resting at 1 signals nothing in setValue, so listeners are told here;
  // after an interrupted move they are signalled twice.
  controller_.signalValue().emit();
}

}  // namespace pexaro
