#pragma once
// State of the olympiad bank's list for one visit: route parameters, pages, flags, filter
// options, one answer state and one stopwatch per question. Replies older than the latest
// first-page load are dropped.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "features/screens/questions/controllers/answer_stopwatch.h"
#include "features/screens/questions/controllers/paged_list.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "features/screens/questions/services/answer_state_store.h"

namespace pexaro {

class SupabaseClient;

class QuestionsController : public ChangeNotifier {
 public:
  QuestionsController(QuestionsRouteParams params, SupabaseClient& client,
                      AnswerFeedbackHooks hooks = {});
  ~QuestionsController() override;

  // Public state.
  const QuestionsRouteParams& params() const { return params_; }
  const std::vector<QuestionPtr>& questions() const { return list_.items(); }
  bool isLoading() const { return list_.isLoading(); }
  bool isLoadingMore() const { return list_.isLoadingMore(); }
  // A filter or search change still in its pause before the list reloads.
  bool reloadPending() const { return filterTimer_.isActive() || searchTimer_.isActive(); }
  bool hasMore() const { return list_.hasMore(); }
  // Every question of the list as filtered now, up to `limit`: those loaded, then the pages not
  // loaded yet, leaving the list as it is (for a booklet of the whole list).
  Task<std::vector<QuestionPtr>> allQuestions(std::size_t limit) const {
    return PagedList<QuestionPtr>::collect(pageFetch(), questions(), currentPage(), hasMore(),
                                           limit);
  }
  const std::optional<std::string>& error() const { return list_.error(); }
  const std::optional<std::string>& loadMoreError() const { return list_.loadMoreError(); }
  int currentPage() const { return list_.currentPage(); }
  const std::vector<OlympiadOption>& olympiadOptions() const { return olympiadOptions_; }
  const std::vector<SubjectOption>& subjectOptions() const { return subjectOptions_; }

  // Resolves when the loads started by the constructor have finished.
  Task<void> initialized();

  Task<void> loadMore();
  Task<void> retryLoadMore();
  Task<void> refresh();
  Task<void> ensureMetadata();

  void onSearchChanged(std::string text);
  void updateFilter(QuestionFilterState filter);
  void clearFilter();
  void clearFilterAndSearch();
  void setFocusedQuestion(std::optional<std::string> id);

  bool isFiltering() const;
  int focusedQuestionIndex() const;
  std::vector<int64_t> availableYears() const;

  std::shared_ptr<StateNotifier<QuestionAnswerState>> answerListenable(const std::string& id);
  QuestionAnswerState getAnswerState(const std::string& id) const;
  void selectAlternative(const std::string& alternativeId, const std::string& questionId);
  int elapsedSecondsFor(const std::string& questionId) const;
  Task<void> confirmAnswer(std::string questionId,
                           std::optional<int> timeSpentSeconds = std::nullopt);

  void dispose();

  // Lower case, accents folded, only a-z and 0-9 kept.
  static std::string normalize(const std::string& text);
  static bool isUuid(const std::string& text);

 private:
  Task<void> initialize();
  Task<void> loadMetadata();
  void resolveFilterRefs();
  bool hasUnresolvedFilterRefs() const;
  Task<void> loadInitial();
  // The page fetch for the current filter and search.
  PagedList<QuestionPtr>::Fetch pageFetch() const;
  void resetAndLoad();
  AnswerStopwatch& clockFor(const std::string& questionId);

  QuestionsRouteParams params_;
  PagedList<QuestionPtr> list_{[this] { notifyListeners(); }};
  std::vector<OlympiadOption> olympiadOptions_;
  std::vector<SubjectOption> subjectOptions_;

  std::shared_ptr<QuestionsRepository> repository_;
  AnswerFeedbackHooks hooks_;
  AnswerStateStore<std::string, QuestionAnswerState> answers_;
  std::map<std::string, AnswerStopwatch> stopwatches_;
  Timer searchTimer_;
  Timer filterTimer_;
  std::optional<SharedTask<void>> metadataLoad_;
  SharedTask<void> initialization_;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
