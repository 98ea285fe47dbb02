/*
 * Reveals a text by turning the progress of one animation into a count of leading code points. The
 * run's length is set at construction; replacing the text keeps the progress and applies it to the
 * new length.
 */
#include "features/user/onboarding/models/typing_animation.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"

namespace pexaro {

namespace {

size_t codePoints(const std::string& s) {
  // Invalid UTF-8 is counted in bytes, matching the byte cut in visibleText.
  return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)
             ? static_cast<size_t>(g_utf8_strlen(s.data(), static_cast<gssize>(s.size())))
             : s.size();
}

}  // namespace

TypingAnimation::TypingAnimation(TickerProvider& ticks, std::string text,
                                 std::chrono::milliseconds characterDelay)
    : text_(std::move(text)), length_(codePoints(text_)) {
  // At least one character's delay, so an empty text still gets a nonzero duration at the default
  // delay.
  controller_ = std::make_unique<AnimationController>(
      ticks, characterDelay * static_cast<int64_t>(std::max<size_t>(length_, 1)));
  controller_->signalValue().connect([this] { changed_.emit(); });
}

TypingAnimation::~TypingAnimation() = default;

void TypingAnimation::start() {
  if (started_) return;
  // Set before forward(), so a listener called from inside it doesn't read 0.
  started_ = true;
  controller_->forward();
}

void TypingAnimation::setText(std::string text) {
  text_ = std::move(text);
  length_ = codePoints(text_);
  changed_.emit();
}

size_t TypingAnimation::visibleCount() const {
  if (!started_) return 0;
  const double t = curves::easeInOut(std::clamp(controller_->value(), 0.0, 1.0));
  // Halfway through 11 characters, 5.5 rounds to 6.
  return std::min(length_, static_cast<size_t>(std::lround(t * static_cast<double>(length_))));
}

std::string TypingAnimation::visibleText() const {
  const size_t n = visibleCount();
  if (n >= length_) return text_;
  if (!g_utf8_validate(text_.data(), static_cast<gssize>(text_.size()), nullptr))
    return text_.substr(0, n);
  // Turns the character count into a byte position, so no accented letter is split.
  const char* end = g_utf8_offset_to_pointer(text_.data(), static_cast<glong>(n));
  return std::string(text_.data(), static_cast<size_t>(end - text_.data()));
}

}  // namespace pexaro
