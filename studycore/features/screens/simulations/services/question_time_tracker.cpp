#include "features/screens/simulations/services/question_time_tracker.h"

#include <chrono>
#include <cmath>

#include "core/log/log.h"
#include "core/time/clock.h"

namespace pexaro {

QuestionTimeTracker::QuestionTimeTracker(const std::map<std::string, int64_t>& initialSeconds)
    : startSteadyMs_(Clock::instance().steadyMs()) {
  for (const auto& [id, seconds] : initialSeconds)
    if (seconds > 0) perQuestionMs_[id] = seconds * 1000;
  ticker_.startPeriodic(std::chrono::seconds(1), [this] { tick(); });
}

QuestionTimeTracker::~QuestionTimeTracker() {
  ticker_.cancel();
}

int64_t QuestionTimeTracker::elapsedMs() const {
  if (stoppedAtMs_) return *stoppedAtMs_;
  return Clock::instance().steadyMs() - startSteadyMs_;
}

void QuestionTimeTracker::settle() {
  const int64_t now = elapsedMs();
  const int64_t delta = now - lastSettleMs_;
  lastSettleMs_ = now;
  if (delta <= 0) return;
  if (appActive_ && now - lastInputMs_ <= kIdleLimitMs) {
    if (activeId_)
      perQuestionMs_[*activeId_] += delta;
    else
      ambiguousMs_ += delta;
  } else {
    idleMs_ += delta;
  }
}

void QuestionTimeTracker::tick() {
  settle();
  if (probe_) refreshActiveFromProbe();
}

void QuestionTimeTracker::refreshActiveFromProbe() {
  const auto scores = probe_();
  if (scores.empty()) return setActive(std::nullopt);
  const std::string* topId = nullptr;
  double top = 0, second = 0;
  for (const auto& [id, score] : scores) {
    if (!topId || score > top) {
      if (topId) second = top;
      top = score;
      topId = &id;
    } else if (score > second) {
      second = score;
    }
  }
  if (!(top > 0)) return setActive(std::nullopt);
  if (second > 0 && (top - second) / top < kAmbiguityMargin) {
    if (hintId_) {
      auto hinted = scores.find(*hintId_);
      if (hinted != scores.end() && hinted->second > 0 && hinted->second >= kKeepRatio * top)
        return setActive(*hintId_);
    }
    return setActive(std::nullopt);
  }
  setActive(*topId);
}

void QuestionTimeTracker::setActive(std::optional<std::string> id) {
  if (id == activeId_) return;
  activeId_ = std::move(id);
  activeQuestion_.setValue(activeId_);
}

void QuestionTimeTracker::registerInput() {
  lastInputMs_ = elapsedMs();
}

void QuestionTimeTracker::registerInteraction(const std::string& questionId) {
  registerInput();
  hintId_ = questionId;
  if (probe_) return;
  if (activeId_ != questionId) {
    settle();
    setActive(questionId);
  }
}

void QuestionTimeTracker::focusQuestion(const std::string& questionId) {
  registerInput();
  if (activeId_ != questionId) {
    settle();
    setActive(questionId);
  }
}

void QuestionTimeTracker::hint(const std::string& questionId) {
  registerInput();
  hintId_ = questionId;
}

void QuestionTimeTracker::onAppPaused() {
  settle();
  appActive_ = false;
}

void QuestionTimeTracker::onAppResumed() {
  settle();
  appActive_ = true;
  registerInput();
}

std::map<std::string, int64_t> QuestionTimeTracker::report() const {
  std::map<std::string, int64_t> out;
  for (const auto& [id, ms] : perQuestionMs_)
    if (ms >= kMinReportedMs) out[id] = (ms + 500) / 1000;  // halves away from zero
  return out;
}

std::map<std::string, int64_t> QuestionTimeTracker::snapshotSeconds() {
  settle();
  return report();
}

std::map<std::string, int64_t> QuestionTimeTracker::finalizeAndGet() {
  settle();
  ticker_.cancel();
  int64_t attributed = 0;
  for (const auto& [id, ms] : perQuestionMs_) attributed += ms;
  debugLog("⏱️ QuestionTimeTracker: coverage {}%, {} s attributed, {} s ambiguous, {} s idle",
           static_cast<int>(std::lround(coverage() * 100)), attributed / 1000, ambiguousMs_ / 1000,
           idleMs_ / 1000);
  return report();
}

double QuestionTimeTracker::coverage() const {
  int64_t attributed = 0;
  for (const auto& [id, ms] : perQuestionMs_) attributed += ms;
  if (attributed + ambiguousMs_ == 0) return 1.0;
  return static_cast<double>(attributed) / static_cast<double>(attributed + ambiguousMs_);
}

void QuestionTimeTracker::dispose() {
  ticker_.cancel();
  settle();
  stoppedAtMs_ = elapsedMs();
  probe_ = nullptr;
}

}  // namespace pexaro
