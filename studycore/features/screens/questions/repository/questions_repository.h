#pragma once
// What the olympiad bank calls for questions and answers: chooses the feed or the filtered bank,
// reads and fills the per-user caches and drops stale pages after an answer.

#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/screens/questions/services/questions_cache_service.h"
#include "features/screens/questions/services/questions_supabase_service.h"

namespace pexaro {

class SupabaseClient;

class QuestionsRepository {
 public:
  explicit QuestionsRepository(SupabaseClient& client);

  struct PageRequest {
    std::vector<std::string> alreadyLoadedIds;
    int page = 0;
    std::string searchQuery;
  };
  Task<std::vector<QuestionPtr>> getQuestions(QuestionFilterState filter, PageRequest request);
  Task<std::optional<QuestionPtr>> getQuestionById(std::string questionId);
  Task<AnswerResult> submitAnswer(std::string alternativeId, std::string questionId,
                                  int timeSpentSeconds);
  Task<std::vector<SubjectOption>> getSubjects();
  Task<std::vector<OlympiadOption>> getOlympiads();
  Task<void> clearUserCache();

  // The signed-in user's id, or none.
  std::optional<std::string> currentUserId() const;

 private:
  SupabaseClient* client_;
  QuestionsSupabaseService service_;
  QuestionsCacheService cache_;
};

}  // namespace pexaro
