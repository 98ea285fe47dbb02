#pragma once
// The olympiad bank's door to the backend: five procedures and the "subjects" table.

#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/screens/questions/models/answer_result.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

class SupabaseClient;

class QuestionsSupabaseService {
 public:
  static constexpr int kPageSize = 10;

  explicit QuestionsSupabaseService(SupabaseClient& client) : client_(&client) {}

  // Both throw QuestionsFailure; unreadable rows are dropped.
  Task<std::vector<QuestionPtr>> fetchFeed(std::vector<std::string> excludeIds);
  Task<std::vector<QuestionPtr>> fetchFiltered(QuestionFilterState filter, int offset,
                                               std::optional<std::string> search);
  // None on any failure.
  Task<std::optional<QuestionPtr>> fetchQuestionById(std::string id);
  // Never throws: failures arrive inside the result.
  Task<AnswerResult> submitAnswer(std::string alternativeId, std::string questionId,
                                  int timeSpentSeconds);
  // Empty on any failure.
  Task<std::vector<SubjectOption>> fetchSubjects();
  Task<std::vector<OlympiadOption>> fetchOlympiads();

  // The parameters of one filtered page, in the order the procedure takes them.
  static nlohmann::json filteredParams(const QuestionFilterState& filter, int offset,
                                       const std::optional<std::string>& search);

 private:
  SupabaseClient* client_;
};

}  // namespace pexaro
