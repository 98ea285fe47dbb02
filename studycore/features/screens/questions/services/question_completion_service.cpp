#include "features/screens/questions/services/question_completion_service.h"

namespace pexaro {

namespace {
int answersInFlight = 0;
struct AnswerInFlight {
  AnswerInFlight() { ++answersInFlight; }
  ~AnswerInFlight() { --answersInFlight; }
  AnswerInFlight(const AnswerInFlight&) = delete;
  AnswerInFlight& operator=(const AnswerInFlight&) = delete;
};
}  // namespace

int QuestionCompletionService::inFlight() {
  return answersInFlight;
}

// Most callers start this without waiting, after the card already shows the result, so no step
// may end it early: a streak that cannot be adopted or activated counts as already updated with
// no known length, and a failed sheet or check does not stop the steps after it.
Task<void> QuestionCompletionService::handleAnswerCompleted(
    std::shared_ptr<AnswerCompletionHooks> hooks, std::optional<Json> serverStreak) {
  const AnswerInFlight counted;
  std::optional<AnswerStreakOutcome> outcome;
  if (serverStreak) {
    try {
      outcome = co_await hooks->adoptServerStreak(*serverStreak);
    } catch (...) {
      outcome.reset();
    }
  }
  if (!outcome) {
    try {
      outcome = co_await hooks->activateStreak();
    } catch (...) {
      outcome = AnswerStreakOutcome{};
    }
  }
  try {
    hooks->onStreakDays(outcome->days);
  } catch (...) {
  }
  if ((outcome->status == AnswerStreakStatus::updated ||
       outcome->status == AnswerStreakStatus::reset) &&
      hooks->screenMounted()) {
    try {
      co_await hooks->showStreakSheet(*outcome);
    } catch (...) {
    }
  }
  try {
    hooks->triggerAnswerChecks(outcome->days, hooks->answeredQuestionsTotal() + 1);
  } catch (...) {
  }
}

}  // namespace pexaro
