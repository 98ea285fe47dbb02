/*
 * Turns steady clock time into a repeating progress value, and such a value into gradient ends and
 * orb positions. While running, a periodic timer calls tick, which wraps the elapsed time into the
 * cycle and then reports the frame. stop banks the elapsed time and the next start continues from
 * it.
 */
#include "features/user/auth/widgets/backdrop_motion.h"

#include <algorithm>
#include <cmath>

#include "core/async/timer.h"
#include "core/time/clock.h"

namespace pexaro {

namespace {

struct OrbSpec {
  double x, y, radius, speed;
};
constexpr OrbSpec kOrbs[3] = {
    {0.15, 0.2, 0.55, 1.0}, {0.8, 0.65, 0.45, 0.7}, {0.5, 0.85, 0.35, 1.3}};

}  // namespace

// At least 1 ms, because tick divides by the cycle length.
BackdropMotion::BackdropMotion(std::chrono::milliseconds cycle, std::function<void()> onFrame)
    : cycleMs_(std::max<std::int64_t>(1, cycle.count())),
      onFrame_(std::move(onFrame)),
      timer_(std::make_unique<Timer>()) {}

BackdropMotion::~BackdropMotion() = default;

bool BackdropMotion::running() const {
  return timer_->isActive();
}

std::int64_t BackdropMotion::elapsedMs() const {
  if (startedAt_ < 0) return banked_;
  return banked_ + (Clock::instance().steadyMs() - startedAt_);
}

void BackdropMotion::start() {
  if (running()) return;
  startedAt_ = Clock::instance().steadyMs();
  timer_->startPeriodic(kFrame, [this] { tick(); });
}

void BackdropMotion::stop() {
  timer_->cancel();
  // Has to be read before startedAt_ is cleared, or the current run would be lost. A second stop
  // changes nothing, since elapsedMs then returns the banked time itself.
  banked_ = elapsedMs();
  startedAt_ = -1;
}

void BackdropMotion::tick() {
  // Taken from the clock and not from a tick count, so late ticks do not slow the motion: 25000 ms
  // into a 20000 ms cycle gives 0.25.
  progress_ = static_cast<double>(elapsedMs() % cycleMs_) / static_cast<double>(cycleMs_);
  if (onFrame_) onFrame_();
}

BackdropFrame backdropFrame(double progress, double w, double h) {
  const double t = progress * 2 * M_PI;
  // -1..1 across the rectangle.
  auto px = [w](double u) { return (u + 1) / 2 * w; };
  auto py = [h](double v) { return (v + 1) / 2 * h; };
  BackdropFrame f;
  f.from = {px(-0.6 + 0.15 * std::sin(0.4 * t)), py(-0.8 + 0.12 * std::cos(0.3 * t))};
  f.to = {px(0.6 - 0.15 * std::sin(0.4 * t)), py(0.8 - 0.12 * std::cos(0.3 * t))};
  const double shorter = std::min(w, h);
  for (int i = 0; i < 3; ++i) {
    const OrbSpec& o = kOrbs[i];
    const double a = t * o.speed + i * 2 * M_PI / 3;
    f.orbs[i] = {{w * (o.x + 0.18 * std::cos(a)), h * (o.y + 0.14 * std::sin(0.8 * a))},
                 shorter * o.radius};
  }
  return f;
}

}  // namespace pexaro
