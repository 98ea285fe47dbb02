#pragma once
// State of the ENEM bank's list: filter, search, pages, flags, exam years, one answer state and
// one stopwatch per question. Loads on the first ensureLoaded; replies older than the latest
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
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/services/answer_state_store.h"

namespace pexaro {

class EnemController : public ChangeNotifier {
 public:
  explicit EnemController(SupabaseClient& client, AnswerFeedbackHooks hooks = {});
  ~EnemController() override;

  const std::vector<EnemQuestionPtr>& questions() const { return list_.items(); }
  bool isLoading() const { return list_.isLoading(); }
  bool isLoadingMore() const { return list_.isLoadingMore(); }
  // A filter or search change still in its pause before the list reloads.
  bool reloadPending() const { return filterTimer_.isActive() || searchTimer_.isActive(); }
  bool hasMore() const { return list_.hasMore(); }
  // Every question of the list as filtered now, up to `limit`: those loaded, then the pages not
  // loaded yet, leaving the list as it is (for a booklet of the whole list).
  Task<std::vector<EnemQuestionPtr>> allQuestions(std::size_t limit) const {
    return PagedList<EnemQuestionPtr>::collect(pageFetch(), questions(), currentPage(), hasMore(),
                                               limit);
  }
  const std::optional<std::string>& error() const { return list_.error(); }
  const std::optional<std::string>& loadMoreError() const { return list_.loadMoreError(); }
  int currentPage() const { return list_.currentPage(); }
  const std::vector<int64_t>& availableYears() const { return availableYears_; }
  const EnemFilterState& filter() const { return filter_; }
  const std::string& search() const { return search_; }

  Task<void> ensureLoaded();
  Task<void> loadMore();
  Task<void> retryLoadMore();
  Task<void> refresh();

  void onSearchChanged(std::string text);
  void updateFilter(EnemFilterState filter);
  void clearFilter();
  void clearFilterAndSearch();

  bool isFiltering() const { return !filter_.isEmpty() || !search_.empty(); }
  bool isEmptyResult() const { return !isLoading() && questions().empty(); }

  std::shared_ptr<StateNotifier<EnemAnswerState>> answerListenable(int64_t id);
  EnemAnswerState getAnswerState(int64_t id) const;
  void selectLetter(const std::string& letter, int64_t id);
  int elapsedSecondsFor(int64_t id) const;
  Task<void> confirmAnswer(int64_t id, std::optional<int> timeSpentSeconds = std::nullopt);

  void dispose();

 private:
  Task<void> loadYears();
  Task<void> loadInitial();
  // The page fetch for the current filter and search.
  PagedList<EnemQuestionPtr>::Fetch pageFetch() const;
  void resetAndLoad();

  PagedList<EnemQuestionPtr> list_{[this] { notifyListeners(); }};
  std::vector<int64_t> availableYears_;
  EnemFilterState filter_;
  std::string search_;

  std::shared_ptr<EnemRepository> repository_;
  AnswerFeedbackHooks hooks_;
  AnswerStateStore<int64_t, EnemAnswerState> answers_;
  std::map<int64_t, AnswerStopwatch> stopwatches_;
  Timer searchTimer_;
  Timer filterTimer_;
  bool initialized_ = false;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
