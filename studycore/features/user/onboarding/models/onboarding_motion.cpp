/*
 * Runs the wizard's small animations as sets of implicit values, each easing toward a target of 0
 * or 1. Constructors put the values at their resting look and forward each value's signal to the
 * object's own change signal. Setters move targets and emit once themselves, and a view then reads
 * the eased numbers through the getters. The card's scale and shine keep no state: they are
 * computed from progress and size alone.
 */
#include "features/user/onboarding/models/onboarding_motion.h"

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"

namespace pexaro {

std::chrono::milliseconds IntensityBarsMotion::durationOf(int bar) {
  // The bars start together, and only the length differs: bar 1 ends after 250 ms, bar 4 after 400
  // ms.
  return std::chrono::milliseconds(200 + 50 * bar);
}

IntensityBarsMotion::IntensityBarsMotion(TickerProvider& ticks, int level) : level_(level) {
  for (int i = 1; i <= 4; ++i) {
    auto& bar = bars_[static_cast<size_t>(i - 1)];
    // The value starts where the level puts it, so building the object animates nothing. Level 2
    // starts bars 1 and 2 at 1 and bars 3 and 4 at 0.
    bar = std::make_unique<ImplicitValue>(ticks, durationOf(i), level >= i ? 1.0 : 0.0,
                                          curves::easeOutCubic);
    bar->signalValue().connect([this] { changed_.emit(); });
  }
}

// Defaulted here, not in the header, because unique_ptr needs the complete ImplicitValue to delete
// it.
IntensityBarsMotion::~IntensityBarsMotion() = default;

void IntensityBarsMotion::setLevel(int level) {
  level_ = level;
  for (int i = 1; i <= 4; ++i) bars_[static_cast<size_t>(i - 1)]->setTarget(level >= i ? 1 : 0);
  // Listeners hear about the new level even if no bar's target moved.
  changed_.emit();
}

double IntensityBarsMotion::lit(int bar) const {
  if (bar < 1 || bar > 4) return 0;
  return std::clamp(bars_[static_cast<size_t>(bar - 1)]->value(), 0.0, 1.0);
}

MarkPop::MarkPop(TickerProvider& ticks, bool selected, bool popIn) : selected_(selected) {
  // Only a selected mark can pop in. It starts both values at 0 and sends them to 1 below;
  // otherwise they start at their final place.
  const bool pop = selected && popIn;
  check_ = std::make_unique<ImplicitValue>(ticks, kPop, pop ? 0.0 : (selected ? 1.0 : 0.0),
                                           curves::easeOutBack);
  fill_ = std::make_unique<ImplicitValue>(ticks, kChange, pop ? 0.0 : (selected ? 1.0 : 0.0),
                                          curves::easeOutCubic);
  check_->signalValue().connect([this] { changed_.emit(); });
  fill_->signalValue().connect([this] { changed_.emit(); });
  if (pop) {
    check_->setTarget(1);
    fill_->setTarget(1);
  }
}

MarkPop::~MarkPop() = default;

void MarkPop::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  // A check still shrinking from a deselection restarts at 0, so it pops over its full range. The
  // fill isn't reset and eases on from where it stands.
  if (selected) check_->jumpTo(0);
  check_->setTarget(selected ? 1 : 0);
  fill_->setTarget(selected ? 1 : 0);
  changed_.emit();
}

double MarkPop::checkScale() const {
  // There is no upper limit, because the curve's swing past 1 is the pop. The floor matters on the
  // way out, where the same overshoot would make the scale negative.
  return std::max(0.0, check_->value());
}

double MarkPop::fill() const {
  return std::clamp(fill_->value(), 0.0, 1.0);
}

StepProgressMotion::StepProgressMotion(TickerProvider& ticks, int count, int current,
                                       std::chrono::milliseconds duration,
                                       std::chrono::milliseconds linkDuration,
                                       double (*curve)(double))
    : current_(current) {
  // With count 4 and current 2, done starts as 1 1 0 0, active as 0 0 1 0 and reached as 1 1 1 0.
  // A current equal to count gives all done and none active.
  for (int i = 0; i < count; ++i) {
    done_.push_back(
        std::make_unique<ImplicitValue>(ticks, duration, i < current ? 1.0 : 0.0, curve));
    active_.push_back(
        std::make_unique<ImplicitValue>(ticks, duration, i == current ? 1.0 : 0.0, curve));
    reached_.push_back(
        std::make_unique<ImplicitValue>(ticks, linkDuration, current >= i ? 1.0 : 0.0, curve));
  }
  for (auto* list : {&done_, &active_, &reached_})
    for (auto& v : *list) v->signalValue().connect([this] { changed_.emit(); });
}

StepProgressMotion::~StepProgressMotion() = default;

void StepProgressMotion::setCurrent(int current) {
  if (current == current_) return;
  current_ = current;
  // Every step gets a new target, so jumping several steps or going back also works.
  for (int i = 0; i < count(); ++i) {
    const auto k = static_cast<size_t>(i);
    done_[k]->setTarget(i < current ? 1 : 0);
    active_[k]->setTarget(i == current ? 1 : 0);
    reached_[k]->setTarget(current >= i ? 1 : 0);
  }
  changed_.emit();
}

namespace {
double unit(const std::vector<std::unique_ptr<ImplicitValue>>& values, int i) {
  // An index outside the row reads as 0 instead of going past the vector.
  if (i < 0 || i >= static_cast<int>(values.size())) return 0;
  return std::clamp(values[static_cast<size_t>(i)]->value(), 0.0, 1.0);
}
}  // namespace

double StepProgressMotion::done(int i) const {
  return unit(done_, i);
}
double StepProgressMotion::active(int i) const {
  return unit(active_, i);
}
double StepProgressMotion::reached(int i) const {
  return unit(reached_, i);
}

AthleteCardMotion::AthleteCardMotion(TickerProvider& ticks, bool ready, std::optional<int> step)
    : gold_(std::make_unique<ImplicitValue>(ticks, kFrame, ready ? 1.0 : 0.0, curves::easeInOut)) {
  gold_->signalValue().connect([this] { changed_.emit(); });
  for (int i = 0; i < kLines; ++i) {
    auto& line = lines_[static_cast<size_t>(i)];
    // An empty step equals no index, so then no line is highlighted.
    line = std::make_unique<ImplicitValue>(ticks, kHighlight, step == i ? 1.0 : 0.0,
                                           curves::easeInOut);
    line->signalValue().connect([this] { changed_.emit(); });
  }
}

AthleteCardMotion::~AthleteCardMotion() = default;

void AthleteCardMotion::setReady(bool ready) {
  // Compares with the target, not the moving value, so repeating the same state halfway through a
  // fade does nothing.
  if (gold_->target() == (ready ? 1.0 : 0.0)) return;
  gold_->setTarget(ready ? 1 : 0);
  changed_.emit();
}

void AthleteCardMotion::setStep(std::optional<int> step) {
  for (int i = 0; i < kLines; ++i) lines_[static_cast<size_t>(i)]->setTarget(step == i ? 1 : 0);
  changed_.emit();
}

double AthleteCardMotion::gold() const {
  return std::clamp(gold_->value(), 0.0, 1.0);
}

double AthleteCardMotion::highlight(int line) const {
  if (line < 0 || line >= kLines) return 0;
  return std::clamp(lines_[static_cast<size_t>(line)]->value(), 0.0, 1.0);
}

std::chrono::milliseconds StrengthDotsMotion::durationOf(int bar) {
  return std::chrono::milliseconds(250 + 40 * bar);
}

// Bars count from 0 here, so a count of 3 lights bars 0 to 2, and 6 or more lights all of them.
StrengthDotsMotion::StrengthDotsMotion(TickerProvider& ticks, int count) : count_(count) {
  for (int k = 0; k < 6; ++k) {
    auto& bar = bars_[static_cast<size_t>(k)];
    bar = std::make_unique<ImplicitValue>(ticks, durationOf(k), k < count ? 1.0 : 0.0,
                                          curves::easeOutCubic);
    bar->signalValue().connect([this] { changed_.emit(); });
  }
}

StrengthDotsMotion::~StrengthDotsMotion() = default;

void StrengthDotsMotion::setCount(int count) {
  if (count == count_) return;
  count_ = count;
  for (int k = 0; k < 6; ++k) bars_[static_cast<size_t>(k)]->setTarget(k < count ? 1 : 0);
  changed_.emit();
}

double StrengthDotsMotion::lit(int bar) const {
  if (bar < 0 || bar > 5) return 0;
  return std::clamp(bars_[static_cast<size_t>(bar)]->value(), 0.0, 1.0);
}

double CardScaleIn::scaleAt(double progress) {
  // Progress 0 gives 0.92 and progress 1 gives full size; the curve's overshoot is scaled by 0.08,
  // so it stays slight.
  return kFrom + (1 - kFrom) * curves::easeOutBack(std::clamp(progress, 0.0, 1.0));
}

double CardShine::alphaAt(double t, double w, double x, double y) {
  // On a card 300 wide, half is 48. At t 0.5 the centre meets the top edge at x 150, and at y 100
  // it has moved to x 92. There alpha is 0.07, and 24 pixels to the side it is 0.035.
  const double half = kBandFraction * w / 2;
  const double d = std::abs(x + kLean * y - bandX(t, w));
  // The comparison also catches a width of 0, where half is 0 and the division would fail.
  return d >= half ? 0 : kOpacity * (1 - d / half);
}

std::vector<PixelRect> CardShine::coveredStrips(double t, double w, double h, int strips) {
  std::vector<PixelRect> out;
  if (w <= 0 || h <= 0 || strips <= 0) return out;
  const double half = kBandFraction * w / 2, centre = bandX(t, w);
  for (int i = 0; i < strips; ++i) {
    const double y0 = h * i / strips, y1 = h * (i + 1) / strips;
    // Along the strip the band's left edge is furthest left at its bottom, its right edge
    // furthest right at its top.
    const double left = std::max(0.0, centre - half - kLean * y1);
    // For a 300 × 200 card at t 0.5 with 8 strips, the top strip runs from 87.5 to 198.
    const double right = std::min(w, centre + half - kLean * y0);
    if (right <= left) continue;
    PixelRect r;
    // Rounding outward plus a spare pixel on each side keeps the band's soft edges inside the
    // repainted area, so x can be -1. The top strip above becomes x 86, width 113.
    r.x = static_cast<int>(std::floor(left)) - 1;
    r.y = static_cast<int>(std::floor(y0));
    r.width = static_cast<int>(std::ceil(right)) + 1 - r.x;
    r.height = static_cast<int>(std::ceil(y1)) - r.y;
    out.push_back(r);
  }
  return out;
}

}  // namespace pexaro
