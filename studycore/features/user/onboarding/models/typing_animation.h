#pragma once
// The reveal of a typed-out text: one run of (character delay × characters) on an ease-in-out
// curve, turned into a whole number of leading characters. Runs once; reduced motion shows the
// whole text at once.

#include <chrono>
#include <memory>
#include <string>

#include <sigc++/signal.h>

namespace pexaro {

class AnimationController;
class TickerProvider;

class TypingAnimation {
 public:
  static constexpr std::chrono::milliseconds kCharacterDelay{34};

  TypingAnimation(TickerProvider& ticks, std::string text,
                  std::chrono::milliseconds characterDelay = kCharacterDelay);
  ~TypingAnimation();

  // Starts the one run; later calls do nothing.
  void start();
  bool started() const { return started_; }
  // Replaces the text without restarting the run.
  void setText(std::string text);
  // Characters (code points) shown now, 0 to the text's length.
  size_t visibleCount() const;
  std::string visibleText() const;
  sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  std::string text_;
  size_t length_ = 0;
  std::unique_ptr<AnimationController> controller_;
  bool started_ = false;
  sigc::signal<void()> changed_;
};

}  // namespace pexaro
