#pragma once
// What the ENEM screens use: cache first, backend on a miss, pages dropped after an answer,
// content tags remembered in memory.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/screens/questions/services/enem_supabase_service.h"

namespace pexaro {

class SupabaseClient;

class EnemRepository {
 public:
  explicit EnemRepository(SupabaseClient& client);

  Task<std::vector<EnemQuestionPtr>> getQuestions(EnemFilterState filter, int page,
                                                  std::string search);
  Task<std::vector<EnemTagOption>> getTags(std::vector<EnemDiscipline> disciplines,
                                           std::string search);
  Task<std::vector<int64_t>> getAvailableYears();
  Task<std::optional<EnemQuestionPtr>> getQuestionById(int64_t id);
  Task<EnemAnswerResult> submitAnswer(int64_t questionId, std::string letter, int seconds);
  Task<void> clearUserCache();

  std::optional<std::string> currentUserId() const;

 private:
  SupabaseClient* client_;
  EnemSupabaseService service_;
  EnemCacheService cache_;
  std::map<std::string, std::vector<EnemTagOption>> tagMemory_;
};

}  // namespace pexaro
