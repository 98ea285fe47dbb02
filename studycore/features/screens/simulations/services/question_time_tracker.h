#pragma once
// Seconds spent per question of a running exam, on a monotonic stopwatch. Each slice goes to
// the question the student last acted on or, with a visibility probe, the one most in view;
// background time and time after five minutes without input go to nobody.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/async/timer.h"
#include "core/notify/value_notifier.h"

namespace pexaro {

class QuestionTimeTracker {
 public:
  using Probe = std::function<std::map<std::string, double>()>;

  static constexpr int64_t kIdleLimitMs = 300'000;
  static constexpr double kAmbiguityMargin = 0.15;
  static constexpr double kKeepRatio = 0.85;
  static constexpr int64_t kMinReportedMs = 500;

  explicit QuestionTimeTracker(const std::map<std::string, int64_t>& initialSeconds = {});
  ~QuestionTimeTracker();
  QuestionTimeTracker(const QuestionTimeTracker&) = delete;
  QuestionTimeTracker& operator=(const QuestionTimeTracker&) = delete;

  void registerInput();
  void registerInteraction(const std::string& questionId);
  void focusQuestion(const std::string& questionId);
  void hint(const std::string& questionId);
  void onAppPaused();
  void onAppResumed();
  void setProbe(Probe probe) { probe_ = std::move(probe); }
  // The view changed at once (a jump to a question): the time so far goes to the question
  // credited until now, and the probe is asked now rather than at the next tick.
  void viewChanged() { tick(); }

  std::map<std::string, int64_t> snapshotSeconds();
  // The final report; stops the ticker.
  std::map<std::string, int64_t> finalizeAndGet();
  double coverage() const;
  void dispose();

  ValueNotifier<std::optional<std::string>>& activeQuestion() { return activeQuestion_; }
  const std::optional<std::string>& activeId() const { return activeId_; }
  int64_t ambiguousMs() const { return ambiguousMs_; }
  int64_t idleMs() const { return idleMs_; }

 private:
  int64_t elapsedMs() const;
  void settle();
  void tick();
  void refreshActiveFromProbe();
  void setActive(std::optional<std::string> id);
  std::map<std::string, int64_t> report() const;

  std::map<std::string, int64_t> perQuestionMs_;
  int64_t ambiguousMs_ = 0;
  int64_t idleMs_ = 0;
  std::optional<std::string> activeId_;
  std::optional<std::string> hintId_;
  int64_t startSteadyMs_ = 0;
  std::optional<int64_t> stoppedAtMs_;
  int64_t lastSettleMs_ = 0;
  int64_t lastInputMs_ = 0;
  bool appActive_ = true;
  Timer ticker_;
  Probe probe_;
  ValueNotifier<std::optional<std::string>> activeQuestion_;
};

}  // namespace pexaro
