/*
 * Serves questions from two sources: the feed, asked for by the ids already loaded, and the
 * filtered bank, asked for by page number. Each call looks in the cache first where the result may
 * be reused, then asks the service and stores what is not empty. A successful answer clears the
 * entries it could make stale, so the next read goes back to the service.
 */
#include "features/screens/questions/repository/questions_repository.h"

#include "core/supabase/supabase_client.h"

namespace pexaro {

QuestionsRepository::QuestionsRepository(SupabaseClient& client)
    : client_(&client), service_(client) {}

std::optional<std::string> QuestionsRepository::currentUserId() const {
  auto user = client_->auth().currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

// Any filter or search text selects the filtered bank, where page 2 is asked for from 20. Without
// either, the feed is used, and the loaded ids, not the page number, tell the service where the
// reader is.
Task<std::vector<QuestionPtr>> QuestionsRepository::getQuestions(QuestionFilterState filter,
                                                                 PageRequest request) {
  auto userId = currentUserId();
  if (!userId) co_return std::vector<QuestionPtr>{};
  if (!filter.isEmpty() || !request.searchQuery.empty()) {
    std::string filterText = filter.cacheKey() + "|" + request.searchQuery;
    // Results filtered by status change with each answer, so they are neither read from the cache
    // nor written to it.
    bool cacheable = filter.selectedStatuses.empty();
    if (cacheable)
      if (auto cached = cache_.getFiltered(filterText, request.page, *userId)) co_return *cached;
    std::optional<std::string> search;
    if (!request.searchQuery.empty()) search = request.searchQuery;
    auto page = co_await service_.fetchFiltered(filter, request.page * 10, search);
    if (cacheable && !page.empty()) cache_.setFiltered(filterText, request.page, page, *userId);
    co_return page;
  }
  // Only the opening feed page has a fixed request. Later ones depend on the ids already loaded,
  // so a cached copy could repeat questions.
  bool cacheable = request.page == 0 && request.alreadyLoadedIds.empty();
  if (cacheable)
    if (auto cached = cache_.getFeedPage(*userId)) co_return *cached;
  auto page = co_await service_.fetchFeed(request.alreadyLoadedIds);
  if (cacheable && !page.empty()) cache_.setFeedPage(page, *userId);
  co_return page;
}

// Unlike getQuestions(), this also works with nobody signed in, so a question link can be opened
// then.
Task<std::optional<QuestionPtr>> QuestionsRepository::getQuestionById(std::string questionId) {
  const std::string userId = currentUserId().value_or("");
  if (auto cached = cache_.getQuestionById(questionId, userId)) co_return *cached;
  auto found = co_await service_.fetchQuestionById(questionId);
  if (found) cache_.setQuestionById(questionId, **found, userId);
  co_return found;
}

// Clears the caches only after the service reports success, and only for the user signed in at
// that moment.
Task<AnswerResult> QuestionsRepository::submitAnswer(std::string alternativeId,
                                                     std::string questionId, int timeSpentSeconds) {
  AnswerResult result = co_await service_.submitAnswer(alternativeId, questionId, timeSpentSeconds);
  if (result.success) {
    if (auto userId = currentUserId()) {
      // The cache is local and synchronous; clearing it now is the same as in the background.
      cache_.clearFeed(*userId);
      cache_.clearStatusFilterCache(*userId);
      // A reopened link must show this answer as the last one.
      cache_.clearQuestionById(questionId, *userId);
    }
  }
  co_return result;
}

// A cached empty list counts as a miss. With nobody signed in the cache is skipped in both
// directions, and each call asks the service. getOlympiads() follows the same rule.
Task<std::vector<SubjectOption>> QuestionsRepository::getSubjects() {
  auto userId = currentUserId();
  if (userId)
    if (auto cached = cache_.getSubjects(*userId); cached && !cached->empty()) co_return *cached;
  auto fetched = co_await service_.fetchSubjects();
  if (userId && !fetched.empty()) cache_.setSubjects(*userId, fetched);
  co_return fetched;
}

Task<std::vector<OlympiadOption>> QuestionsRepository::getOlympiads() {
  auto userId = currentUserId();
  if (userId)
    if (auto cached = cache_.getOlympiads(*userId); cached && !cached->empty()) co_return *cached;
  auto fetched = co_await service_.fetchOlympiads();
  if (userId && !fetched.empty()) cache_.setOlympiads(*userId, fetched);
  co_return fetched;
}

Task<void> QuestionsRepository::clearUserCache() {
  if (auto userId = currentUserId()) cache_.clearUserQuestionsCache(*userId);
  co_return;
}

}  // namespace pexaro
