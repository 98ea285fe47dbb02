#include "features/user/onboarding/models/onboarding_motion.h"

#include <algorithm>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"

namespace pexaro {

std::chrono::milliseconds IntensityBarsMotion::durationOf(int bar) {
  return std::chrono::milliseconds(200 + 50 * bar);
}

IntensityBarsMotion::IntensityBarsMotion(TickerProvider& ticks, int level) : level_(level) {
  for (int i = 1; i <= 4; ++i) {
    auto& bar = bars_[static_cast<size_t>(i - 1)];
    bar = std::make_unique<ImplicitValue>(ticks, durationOf(i), level >= i ? 1.0 : 0.0,
                                          curves::easeOutCubic);
    bar->signalValue().connect([this] { changed_.emit(); });
  }
}

IntensityBarsMotion::~IntensityBarsMotion() = default;

void IntensityBarsMotion::setLevel(int level) {
  level_ = level;
  for (int i = 1; i <= 4; ++i) bars_[static_cast<size_t>(i - 1)]->setTarget(level >= i ? 1 : 0);
  changed_.emit();
}

double IntensityBarsMotion::lit(int bar) const {
  if (bar < 1 || bar > 4) return 0;
  return std::clamp(bars_[static_cast<size_t>(bar - 1)]->value(), 0.0, 1.0);
}

MarkPop::MarkPop(TickerProvider& ticks, bool selected, bool popIn) : selected_(selected) {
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
  if (selected) check_->jumpTo(0);
  check_->setTarget(selected ? 1 : 0);
  fill_->setTarget(selected ? 1 : 0);
  changed_.emit();
}

double MarkPop::checkScale() const {
  return std::max(0.0, check_->value());
}

double MarkPop::fill() const {
  return std::clamp(fill_->value(), 0.0, 1.0);
}

}  // namespace pexaro
