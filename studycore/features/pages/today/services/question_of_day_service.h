#pragma once
// The backend's question of the day: the question (cached for the study day), whether the user
// has answered it today and the one-off bonus XP for answering it.

#include <cstdint>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/services/cache_service.h"
#include "features/pages/today/services/today_backend.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

struct QodAnswerState {
  std::string questionId;
  std::string selectedAlternativeId;
  bool isCorrect = false;
  int64_t xpEarned = 0;
  std::string date;  // study day of the answer, "YYYY-MM-DD" on the UTC−3 clock

  // Needs "question_id", "selected_alternative_id", "is_correct" and "date" of their kinds;
  // throws RecordFormatError otherwise.
  static QodAnswerState fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const QodAnswerState&) const = default;
};

struct QodBonusXpResult {
  bool alreadyAwarded = true;
  int64_t xpGained = 0;
  // The request did not reach a decision (network, server failure); nothing was awarded.
  bool failed = false;

  static QodBonusXpResult fromJson(const Json& map);
  bool operator==(const QodBonusXpResult&) const = default;
};

class QuestionOfDayService {
 public:
  static constexpr int64_t kLifetimeMs = 129'600'000;  // 36 h

  static QuestionOfDayService& instance();
  explicit QuestionOfDayService(TodayBackend backend);

  // Never fail.
  Task<std::optional<QuestionModel>> getQuestion();
  Task<std::optional<QodAnswerState>> getAnswerState(std::string questionId);
  // A failure comes back with `failed` set and is kept to be retried (retryPendingBonus) on the
  // same study day; the server's refusal is final (not awarded, not failed, not retried).
  Task<QodBonusXpResult> awardQodBonusXp(bool isCorrect, std::string questionId);
  // Asks again for a bonus whose request failed earlier this study day; none when there is
  // nothing to retry.
  Task<std::optional<QodBonusXpResult>> retryPendingBonus();

  // Cache keys of today's entries for `userId`.
  static std::string questionKey(const std::string& userId);
  static std::string answerKey(const std::string& userId);
  static std::string pendingBonusKey(const std::string& userId);

  void setBackendForTesting(TodayBackend backend) { backend_ = std::move(backend); }

 private:
  TodayBackend backend_;
  CacheService cache_;
};

}  // namespace pexaro
