/*
 * Declares the olympiad bank's cache calls as a class without data members: its methods are const
 * or static, so an instance carries no state between calls. Reads and writes come in pairs that
 * take the same identifying arguments, and a reader has to pass what the writer passed to reach
 * the same entry. Getters wrap their value in an optional, which keeps a missing entry distinct
 * from an empty list.
 */
#pragma once
// Per-user pages, single questions and filter options of the olympiad bank in the shared
// time-to-live cache. The cache box is local, so every call completes before it returns; no
// failure reaches the caller.

#include <optional>
#include <string>
#include <vector>

#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {

class QuestionsCacheService {
 public:
  // Lifetimes grow from the feed to the options: 300 s is 5 minutes, 600 s is 10, 900 s is 15 and
  // 86400 s is a full day.
  static constexpr int kFeedSeconds = 300;
  static constexpr int kFilteredSeconds = 600;
  static constexpr int kSingleSeconds = 900;
  static constexpr int kOptionsSeconds = 86400;

  std::optional<std::vector<QuestionPtr>> getFeedPage(const std::string& userId) const;
  void setFeedPage(const std::vector<QuestionPtr>& questions, const std::string& userId) const;
  // Filter text, page and user id together name one page, so page 2 of a filter is a separate
  // lookup from page 1.
  std::optional<std::vector<QuestionPtr>> getFiltered(const std::string& filterText, int page,
                                                      const std::string& userId) const;
  void setFiltered(const std::string& filterText, int page,
                   const std::vector<QuestionPtr>& questions, const std::string& userId) const;
  std::optional<QuestionPtr> getQuestionById(const std::string& questionId,
                                             const std::string& userId) const;
  // Takes the model by reference, while the getter hands back a shared pointer.
  void setQuestionById(const std::string& questionId, const QuestionModel& question,
                       const std::string& userId) const;
  void clearQuestionById(const std::string& questionId, const std::string& userId) const;
  static std::string singleKey(const std::string& questionId, const std::string& userId);
  std::optional<std::vector<SubjectOption>> getSubjects(const std::string& userId) const;
  void setSubjects(const std::string& userId, const std::vector<SubjectOption>& subjects) const;
  std::optional<std::vector<OlympiadOption>> getOlympiads(const std::string& userId) const;
  void setOlympiads(const std::string& userId, const std::vector<OlympiadOption>& options) const;

  void clearFeed(const std::string& userId) const;
  void clearStatusFilterCache(const std::string& userId) const;
  void clearUserQuestionsCache(const std::string& userId) const;

  static std::string feedKey(const std::string& userId);
  static std::string filteredKey(const std::string& filterText, int page,
                                 const std::string& userId);

 private:
  void clearPrefixes(const std::vector<std::string>& prefixes) const;
};

}  // namespace pexaro
