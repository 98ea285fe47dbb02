#include "features/screens/questions/services/question_completion_service.h"

namespace pexaro {

Task<void> QuestionCompletionService::handleAnswerCompleted(
    std::shared_ptr<AnswerCompletionHooks> hooks, std::optional<Json> serverStreak) {
  std::optional<AnswerStreakOutcome> outcome;
  if (serverStreak) outcome = co_await hooks->adoptServerStreak(*serverStreak);
  if (!outcome) outcome = co_await hooks->activateStreak();
  hooks->onStreakDays(outcome->days);
  if ((outcome->status == AnswerStreakStatus::updated ||
       outcome->status == AnswerStreakStatus::reset) &&
      hooks->screenMounted())
    co_await hooks->showStreakSheet(*outcome);
  hooks->triggerAnswerChecks(outcome->days, hooks->answeredQuestionsTotal() + 1);
}

}  // namespace pexaro
