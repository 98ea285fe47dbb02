#pragma once
// The backend calls of the Today services, as functions so that tests can stand in for them.
// production() goes through the app's backend client and the question bank's repository.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/async/task.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

struct TodayBackend {
  // The signed-in user's id (the backend client's session), or none.
  std::function<std::optional<std::string>()> currentUserId;
  // POST rpc/<name> with the parameters; the decoded reply. Failures are raised.
  std::function<Task<nlohmann::json>(std::string name, nlohmann::json params)> rpc;
  // Rows of "user_answers" ("alternative_id, is_correct, xp_earned") of the user and question
  // answered at or after `sinceIso`, newest first, at most one. Failures are raised.
  std::function<Task<nlohmann::json>(std::string userId, std::string questionId,
                                     std::string sinceIso)>
      latestAnswer;
  // The user's first page of the question feed (empty without a user). Failures are raised.
  std::function<Task<std::vector<QuestionPtr>>()> firstFeedPage;

  static TodayBackend production();
};

}  // namespace pexaro
