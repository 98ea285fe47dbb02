#pragma once
// The five ENEM procedures, their replies read into the ENEM records.

#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/screens/questions/models/enem_models.h"

namespace pexaro {

class SupabaseClient;

class EnemSupabaseService {
 public:
  explicit EnemSupabaseService(SupabaseClient& client) : client_(&client) {}

  // Throws QuestionsFailure; unreadable rows are dropped.
  Task<std::vector<EnemQuestionPtr>> fetchQuestions(EnemFilterState filter, int offset,
                                                    std::optional<std::string> search);
  // The three below never throw.
  Task<std::vector<EnemTagOption>> fetchTags(std::vector<EnemDiscipline> disciplines,
                                             std::optional<std::string> search);
  Task<std::vector<int64_t>> fetchAvailableYears();
  Task<std::optional<EnemQuestionPtr>> fetchById(int64_t id);
  Task<EnemAnswerResult> submitAnswer(int64_t questionId, std::string letter, int seconds);

  static nlohmann::json questionParams(const EnemFilterState& filter, int offset,
                                       const std::optional<std::string>& search);

 private:
  SupabaseClient* client_;
};

// The ENEM pages of each user and the exam years in the shared time-to-live cache.
class EnemCacheService {
 public:
  static constexpr int kPageSeconds = 480;
  static constexpr int kYearsSeconds = 86400;

  std::optional<std::vector<EnemQuestionPtr>> getPage(const std::string& filterKey, int page,
                                                      const std::string& userId) const;
  void setPage(const std::string& filterKey, int page,
               const std::vector<EnemQuestionPtr>& questions, const std::string& userId) const;
  std::optional<std::vector<int64_t>> getYears() const;
  void setYears(const std::vector<int64_t>& years) const;
  void clearStatusCache(const std::string& userId) const { clearUserCache(userId); }
  void clearUserCache(const std::string& userId) const;

  static std::string pageKey(const std::string& filterKey, int page, const std::string& userId);
};

}  // namespace pexaro
