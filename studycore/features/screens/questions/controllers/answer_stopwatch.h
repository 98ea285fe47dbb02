#pragma once
// Time spent on one question, on the injectable clock's monotonic time line.

#include <cstdint>
#include <functional>
#include <string>

namespace pexaro {

class AnswerStopwatch {
 public:
  void start();
  void stop();
  bool isRunning() const { return running_; }
  int64_t elapsedMicroseconds() const;
  int elapsedSeconds() const { return static_cast<int>(elapsedMicroseconds() / 1'000'000); }

 private:
  bool running_ = false;
  int64_t startedMs_ = 0;
  int64_t accumulatedMs_ = 0;
};

// What a list controller does beside its state after a confirmed answer: sound, haptic feedback
// and the profile refresh when XP was credited. Unset hooks do nothing.
struct AnswerFeedbackHooks {
  std::function<void(const std::string& sound)> playSound;
  std::function<void(bool correct)> haptic;
  std::function<void()> refreshProfile;
};

}  // namespace pexaro
