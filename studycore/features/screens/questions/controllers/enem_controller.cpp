/*
 * Drives the ENEM question list and the answering of its questions. Filter and search changes wait
 * out a short timer, then resetAndLoad drops the answer states and loads page 0 through pageFetch.
 * Answering goes from selectLetter to confirmAnswer, which share answers_ and stopwatches_ by
 * question id. Coroutines that use members after a wait take a lifetime observer beforehand and
 * test it first on resuming.
 */
#include "features/screens/questions/controllers/enem_controller.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>

#include "features/screens/questions/services/questions_failure.h"

namespace pexaro {

EnemController::EnemController(SupabaseClient& client, AnswerFeedbackHooks hooks)
    : repository_(std::make_shared<EnemRepository>(client)), hooks_(std::move(hooks)) {}

EnemController::~EnemController() {
  // Comes first so that a coroutine resuming later finds its observer dead and returns before it
  // reads a member.
  lifetime_.invalidate();
  searchTimer_.cancel();
  filterTimer_.cancel();
}

Task<void> EnemController::ensureLoaded() {
  if (initialized_ || disposed_) co_return;
  // Set before the wait, so a second call during the first load returns at once instead of loading
  // twice.
  initialized_ = true;
  co_await whenAll(loadYears(), loadInitial());
}

Task<void> EnemController::loadYears() {
  auto alive = lifetime_.observer();
  auto repo = repository_;
  // A failure here ends quietly and leaves the years as they were, so it cannot fail the question
  // load that ensureLoaded runs beside it.
  try {
    auto years = co_await repo->getAvailableYears();
    if (!alive || disposed_) co_return;
    std::sort(years.begin(), years.end(), std::greater<>());
    availableYears_ = std::move(years);
    notifyListeners();
  } catch (...) {
  }
}

PagedList<EnemQuestionPtr>::Fetch EnemController::pageFetch() const {
  // Everything is captured by value: the fetch holds the repository itself, and a filter or search
  // changed during the request does not alter it.
  return [repo = repository_, filter = filter_, search = search_](
             int page, const std::vector<EnemQuestionPtr>&) {
    return repo->getQuestions(filter, page, search);
  };
}

Task<void> EnemController::loadInitial() {
  if (disposed_) co_return;
  co_await list_.loadFirst(pageFetch());
}

Task<void> EnemController::loadMore() {
  if (disposed_) co_return;
  co_await list_.loadMore(pageFetch());
}

Task<void> EnemController::retryLoadMore() {
  co_await list_.retryLoadMore(pageFetch());
}

Task<void> EnemController::refresh() {
  auto alive = lifetime_.observer();
  auto repo = repository_;
  co_await repo->clearUserCache();
  if (!alive || disposed_) co_return;
  answers_.clear();
  co_await loadInitial();
}

void EnemController::resetAndLoad() {
  answers_.clear();
  spawn(loadInitial());
}

void EnemController::onSearchChanged(std::string text) {
  searchTimer_.start(std::chrono::milliseconds(500), [this, text] {
    if (disposed_) return;
    size_t b = 0, e = text.size();
    while (b < e && g_ascii_isspace(text[b])) ++b;
    while (e > b && g_ascii_isspace(text[e - 1])) --e;
    search_ = text.substr(b, e - b);
    resetAndLoad();
  });
}

void EnemController::updateFilter(EnemFilterState filter) {
  if (disposed_) return;
  filter_ = std::move(filter);
  // The new filter is visible to listeners at once; only the reload waits for the timer.
  notifyListeners();
  filterTimer_.start(std::chrono::milliseconds(220), [this] {
    if (!disposed_) resetAndLoad();
  });
}

void EnemController::clearFilter() {
  if (disposed_) return;
  // Without this a filter change still waiting would reload the list a second time. A pending
  // search stays and applies later.
  filterTimer_.cancel();
  filter_ = EnemFilterState::empty();
  resetAndLoad();
}

void EnemController::clearFilterAndSearch() {
  if (disposed_) return;
  searchTimer_.cancel();
  filterTimer_.cancel();
  filter_ = EnemFilterState::empty();
  search_.clear();
  resetAndLoad();
}

std::shared_ptr<StateNotifier<EnemAnswerState>> EnemController::answerListenable(int64_t id) {
  return answers_.notifierFor(id);
}

EnemAnswerState EnemController::getAnswerState(int64_t id) const {
  return answers_.read(id);
}

void EnemController::selectLetter(const std::string& letter, int64_t id) {
  if (disposed_) return;
  auto state = answers_.read(id);
  if (state.isConfirmed || state.isLoading) return;
  // The clock starts with the first choice; choosing another letter later finds the entry and
  // leaves it running.
  auto [it, created] = stopwatches_.try_emplace(id);
  if (created) it->second.start();
  state.result.reset();  // the note of an earlier refusal or failed send goes with a new choice
  EnemAnswerState::Changes changes;
  changes.selectedLetter = letter;
  answers_.write(id, state.copyWith(std::move(changes)));
}

int EnemController::elapsedSecondsFor(int64_t id) const {
  auto it = stopwatches_.find(id);
  return it == stopwatches_.end() ? 0 : it->second.elapsedSeconds();
}

Task<void> EnemController::confirmAnswer(int64_t id, std::optional<int> timeSpentSeconds) {
  if (disposed_) co_return;
  auto state = answers_.read(id);
  if (!state.selectedLetter || state.isConfirmed) co_return;
  const int seconds = timeSpentSeconds ? *timeSpentSeconds : elapsedSecondsFor(id);
  // Waiting for the reply is not answering time. With 42 s on the clock and a refusal after 3 s,
  // the restart below continues from 42.
  if (auto it = stopwatches_.find(id); it != stopwatches_.end()) it->second.stop();
  EnemAnswerState::Changes loading;
  loading.isLoading = true;
  loading.timeSpentSeconds = seconds;
  answers_.write(id, state.copyWith(std::move(loading)));
  auto alive = lifetime_.observer();
  auto repo = repository_;
  EnemAnswerResult result = co_await repo->submitAnswer(id, *state.selectedLetter, seconds);
  if (!alive || disposed_) co_return;
  // The state may have changed during the wait, so the result is laid over the current one, not
  // over the copy read before sending.
  state = answers_.read(id);
  // A refused answer, or one whose call failed, stays unconfirmed with its choice and counts no
  // attempt: the student can confirm it again.
  if (result.limit_reached || !result.success) {
    if (auto it = stopwatches_.find(id); it != stopwatches_.end()) it->second.start();
    EnemAnswerState::Changes refused;
    refused.isLoading = false;
    refused.result = result;
    answers_.write(id, state.copyWith(std::move(refused)));
    co_return;
  }
  EnemAnswerState::Changes confirmed;
  confirmed.isConfirmed = true;
  confirmed.isLoading = false;
  confirmed.result = result;
  confirmed.timeSpentSeconds = seconds;
  answers_.write(id, state.copyWith(std::move(confirmed)));
  if (hooks_.playSound) hooks_.playSound(result.is_correct ? "success" : "error");
  if (hooks_.haptic) hooks_.haptic(result.is_correct);
  if (result.xp_earned > 0 && hooks_.refreshProfile) hooks_.refreshProfile();
  const auto& items = list_.items();
  auto at = std::find_if(items.begin(), items.end(),
                         [id](const EnemQuestionPtr& q) { return q->id == id; });
  // The reload of another filter may have removed the question from the list meanwhile; then there
  // is no record to update.
  if (at != items.end()) {
    std::vector<EnemQuestionPtr> list = items;
    auto& slot = list[static_cast<size_t>(at - items.begin())];
    // Listed records are const and shared, so the attempt count goes up in a new record that takes
    // the old one's place.
    slot = std::make_shared<const EnemQuestionModel>(
        slot->copyWith(slot->user_attempt_count + 1, result.is_correct));
    list_.replaceItems(std::move(list));
    // Needed because replaceItems does not notify.
    notifyListeners();
  }
}

void EnemController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // From here the list drops replies still on their way, and later calls of dispose do nothing.
  list_.dispose();
  searchTimer_.cancel();
  filterTimer_.cancel();
  answers_.dispose();
  stopwatches_.clear();
}

}  // namespace pexaro
