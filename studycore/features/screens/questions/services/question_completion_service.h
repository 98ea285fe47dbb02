#pragma once
// The step after every successful answer: streak update (with its celebration) and the
// achievement checks. The streak, profile and achievement services are reached through hooks
// so that this layer does not depend on them.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/async/task.h"
#include "core/models/json_kinds.h"

namespace pexaro {

enum class AnswerStreakStatus { updated, reset, alreadyUpdated };

struct AnswerStreakOutcome {
  AnswerStreakStatus status = AnswerStreakStatus::alreadyUpdated;
  int days = 0;
};

class AnswerCompletionHooks {
 public:
  virtual ~AnswerCompletionHooks() = default;
  // The streak service adopting the answer reply's "streak" object; none when it cannot.
  virtual Task<std::optional<AnswerStreakOutcome>> adoptServerStreak(Json streak) = 0;
  virtual Task<AnswerStreakOutcome> activateStreak() = 0;
  // Smart-notification streak hook (not awaited).
  virtual void onStreakDays(int days) { (void)days; }
  // Whether the screen the answer was given on is still shown.
  virtual bool screenMounted() const { return true; }
  virtual Task<void> showStreakSheet(AnswerStreakOutcome outcome) = 0;
  // The profile's answered-questions total (0 without a profile).
  virtual int64_t answeredQuestionsTotal() const { return 0; }
  // Achievement checks (not awaited).
  virtual void triggerAnswerChecks(int streakDays, int64_t totalAnswered) = 0;
};

class QuestionCompletionService {
 public:
  static Task<void> handleAnswerCompleted(std::shared_ptr<AnswerCompletionHooks> hooks,
                                          std::optional<Json> serverStreak = std::nullopt);
  // Answers whose aftermath (streak, its sheet, the checks' start) is still running.
  static int inFlight();
};

}  // namespace pexaro
