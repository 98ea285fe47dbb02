/*
 * Runs the olympiad question list: it turns route parameters into a filter, loads pages and filter
 * options, and carries each answer from choice to result. Construction starts initialize, which
 * loads the options first only when the filter holds names instead of ids. Later filter and search
 * changes rewrite params_ and end in resetAndLoad, which clears answers and clocks and fetches
 * page 0 through pageFetch. Coroutines that use members after a wait check a lifetime observer
 * first, then disposed_ where it matters.
 */
#include "features/screens/questions/controllers/questions_controller.h"

#include "core/utils/unicode_trim.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>

#include "core/supabase/supabase_client.h"
#include "core/text/utf16.h"
#include "features/screens/questions/services/questions_failure.h"

namespace pexaro {

namespace {

constexpr std::chrono::milliseconds kSearchDebounce{500};
constexpr std::chrono::milliseconds kFilterDebounce{220};

}  // namespace

QuestionsController::QuestionsController(QuestionsRouteParams params, SupabaseClient& client,
                                         AnswerFeedbackHooks hooks)
    : params_(std::move(params)),
      repository_(std::make_shared<QuestionsRepository>(client)),
      hooks_(std::move(hooks)) {
  // The task is kept as a member so that initialized can wait for this same run instead of
  // starting another.
  initialization_ = SharedTask<void>(initialize());
  initialization_.start();
}

QuestionsController::~QuestionsController() {
  // Must precede the rest: coroutines test their observer before any member, so one that resumes
  // after destruction stops there.
  lifetime_.invalidate();
  searchTimer_.cancel();
  filterTimer_.cancel();
}

Task<void> QuestionsController::initialized() {
  // The local copy belongs to this coroutine's frame, so the wait does not depend on the member.
  SharedTask<void> init = initialization_;
  co_await init;
}

// Makes names comparable whatever their case, accents or punctuation: "Física 2" becomes
// "fisica2". A text without Latin letters or digits gives an empty key.
std::string QuestionsController::normalize(const std::string& text) {
  // The two tables are read by the same index, so a character added to one needs its ASCII partner
  // at the same place in the other.
  static const std::u32string from = U"áàâãäéèêëíìîïóòôõöúùûüçñ";
  static const std::string to = "aaaaaeeeeiiiiooooouuuucn";
  const std::string valid = sanitizeUtf8(text);  // g_utf8_* walk past a truncated sequence
  gchar* lower = g_utf8_strdown(valid.c_str(), static_cast<gssize>(valid.size()));
  std::string out;
  for (const gchar* p = lower; p && *p; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    auto at = from.find(static_cast<char32_t>(c));
    // Characters outside the table and outside ASCII become a null character, which the next test
    // drops.
    char ascii = at != std::u32string::npos ? to[at] : (c < 128 ? static_cast<char>(c) : '\0');
    if ((ascii >= 'a' && ascii <= 'z') || (ascii >= '0' && ascii <= '9')) out += ascii;
  }
  g_free(lower);
  return out;
}

bool QuestionsController::isUuid(const std::string& t) {
  if (t.size() != 36) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    // The dashes split 36 characters into groups of 8, 4, 4, 4 and 12. Just the shape is checked,
    // with hex digits in either case.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? t[i] != '-' : !g_ascii_isxdigit(t[i])) return false;
  }
  return true;
}

bool QuestionsController::hasUnresolvedFilterRefs() const {
  for (const auto& s : params_.filter.selectedSubjectIds)
    if (!isUuid(s)) return true;
  for (const auto& o : params_.filter.selectedOlympiadIds)
    if (!isUuid(o)) return true;
  return false;
}

Task<void> QuestionsController::initialize() {
  auto alive = lifetime_.observer();
  // Names or slugs cannot be turned into ids before the options are there, so the first page waits
  // for them. With ids alone both loads run side by side.
  if (hasUnresolvedFilterRefs()) {
    co_await loadMetadata();
    // resolveFilterRefs works on members, so the controller must still exist here.
    if (!alive) co_return;
    resolveFilterRefs();
    co_await loadInitial();
    co_return;
  }
  co_await whenAll(ensureMetadata(), loadInitial());
}

// Replaces names and slugs in the filter by option ids and keeps entries that are ids already. An
// entry that matches no option is left out. The results are built in new sets because the old ones
// are being walked.
void QuestionsController::resolveFilterRefs() {
  OrderedSet<std::string> subjects;
  for (const auto& entry : params_.filter.selectedSubjectIds) {
    if (isUuid(entry)) {
      subjects.insert(entry);
      continue;
    }
    std::string key = normalize(entry);
    for (const auto& option : subjectOptions_) {
      // The first match wins, so the order of the options decides between equal names.
      if (normalize(option.name) == key) {
        subjects.insert(option.id);
        break;
      }
    }
  }
  OrderedSet<std::string> olympiads;
  for (const auto& entry : params_.filter.selectedOlympiadIds) {
    if (isUuid(entry)) {
      olympiads.insert(entry);
      continue;
    }
    std::string key = normalize(entry);
    for (const auto& option : olympiadOptions_) {
      // An olympiad can be given by slug, short name or full name; a subject only by its name.
      if (normalize(option.slug) == key || normalize(option.short_name) == key ||
          normalize(option.name) == key) {
        olympiads.insert(option.id);
        break;
      }
    }
  }
  params_.filter.selectedSubjectIds = std::move(subjects);
  params_.filter.selectedOlympiadIds = std::move(olympiads);
}

Task<void> QuestionsController::ensureMetadata() {
  // Either list being empty counts as not loaded, so the next call asks for both again.
  if (!olympiadOptions_.empty() && !subjectOptions_.empty()) co_return;
  if (!metadataLoad_) {
    auto alive = lifetime_.observer();
    // Clearing the member when the load ends lets a later call try again after a failure.
    SharedTask<void> load(loadMetadata(), [this, alive] {
      if (alive) metadataLoad_.reset();
    });
    // Stored before the start: a load that finished at once would otherwise clear the member first
    // and then be stored as if still running.
    metadataLoad_ = load;
    load.start();
    co_await load;
    co_return;
  }
  // Later callers join the load already running. The copy is needed since the member is cleared
  // when that load ends.
  SharedTask<void> load = *metadataLoad_;
  co_await load;
}

Task<void> QuestionsController::loadMetadata() {
  auto alive = lifetime_.observer();
  auto repo = repository_;
  try {
    SharedTask<std::vector<OlympiadOption>> olympiads(repo->getOlympiads());
    SharedTask<std::vector<SubjectOption>> subjects(repo->getSubjects());
    // Both requests are started before either is awaited, so they overlap. The options are stored
    // only after both replies, so one failure leaves both lists unchanged.
    olympiads.start();
    subjects.start();
    auto o = co_await olympiads;
    auto s = co_await subjects;
    if (!alive || disposed_) co_return;
    olympiadOptions_ = std::move(o);
    subjectOptions_ = std::move(s);
    notifyListeners();
  } catch (...) {
  }
}

PagedList<QuestionPtr>::Fetch QuestionsController::pageFetch() const {
  // Filter, search and repository are copied into the fetch, so a request under way keeps the
  // values it began with.
  return [repo = repository_, filter = params_.filter,
          search = params_.search.value_or(std::string())](int page,
                                                           const std::vector<QuestionPtr>& loaded) {
    QuestionsRepository::PageRequest request;
    request.alreadyLoadedIds.reserve(loaded.size());
    // The ids already listed go along with the request; for the first page this list is empty.
    for (const auto& q : loaded) request.alreadyLoadedIds.push_back(q->id);
    request.page = page;
    request.searchQuery = search;
    return repo->getQuestions(filter, std::move(request));
  };
}

Task<void> QuestionsController::loadInitial() {
  if (disposed_) co_return;
  co_await list_.loadFirst(pageFetch());
}

Task<void> QuestionsController::loadMore() {
  if (disposed_) co_return;
  co_await list_.loadMore(pageFetch());
}

Task<void> QuestionsController::retryLoadMore() {
  co_await list_.retryLoadMore(pageFetch());
}

Task<void> QuestionsController::refresh() {
  auto alive = lifetime_.observer();
  auto repo = repository_;
  // Finishes before the reload begins; an exception here ends the refresh with answers and list
  // untouched.
  co_await repo->clearUserCache();
  if (!alive || disposed_) co_return;
  answers_.clear();
  co_await loadInitial();
}

void QuestionsController::resetAndLoad() {
  answers_.clear();
  // Clocks go with the answers, so a question that shows up again is timed from zero at its next
  // choice.
  stopwatches_.clear();
  spawn(loadInitial());
}

void QuestionsController::onSearchChanged(std::string text) {
  searchTimer_.start(kSearchDebounce, [this, text] {
    if (disposed_) return;
    std::string t = trimAscii(text);
    QuestionsRouteParams::Changes changes;
    // Blank text removes the search through its own flag instead of storing an empty string.
    if (t.empty())
      changes.clearSearch = true;
    else
      changes.search = t;
    // The focused question belonged to the former results; the filter changes drop it as well.
    changes.clearFocused = true;
    params_ = params_.copyWith(std::move(changes));
    resetAndLoad();
  });
}

void QuestionsController::updateFilter(QuestionFilterState filter) {
  if (disposed_) return;
  QuestionsRouteParams::Changes changes;
  changes.filter = std::move(filter);
  changes.clearFocused = true;
  params_ = params_.copyWith(std::move(changes));
  // Shows the new filter at once, while the reload waits for the pause to end.
  notifyListeners();
  filterTimer_.start(kFilterDebounce, [this] {
    if (!disposed_) resetAndLoad();
  });
}

void QuestionsController::clearFilter() {
  if (disposed_) return;
  // The reload below replaces the one still waiting. A search in its pause is left to run.
  filterTimer_.cancel();
  QuestionsRouteParams::Changes changes;
  changes.filter = QuestionFilterState::empty();
  changes.clearFocused = true;
  params_ = params_.copyWith(std::move(changes));
  resetAndLoad();
}

void QuestionsController::clearFilterAndSearch() {
  if (disposed_) return;
  // A search still waiting would otherwise bring its text back after the clearing.
  searchTimer_.cancel();
  filterTimer_.cancel();
  QuestionsRouteParams::Changes changes;
  changes.filter = QuestionFilterState::empty();
  changes.clearFocused = true;
  changes.clearSearch = true;
  params_ = params_.copyWith(std::move(changes));
  resetAndLoad();
}

void QuestionsController::setFocusedQuestion(std::optional<std::string> id) {
  // An unchanged id gives no notification, and a changed one does not reload the list.
  if (disposed_ || id == params_.focusedQuestionId) return;
  params_.focusedQuestionId = std::move(id);
  notifyListeners();
}

bool QuestionsController::isFiltering() const {
  return !params_.filter.isEmpty() || params_.hasSearch();
}

int QuestionsController::focusedQuestionIndex() const {
  // −1 stands both for no focus and for a focused question that is not on the loaded pages.
  if (!params_.focusedQuestionId) return -1;
  const auto& items = list_.items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]->id == *params_.focusedQuestionId) return static_cast<int>(i);
  return -1;
}

std::vector<int64_t> QuestionsController::availableYears() const {
  // The set merges the olympiads' years without repeats, newest first: 2021 and 2023 with 2022 and
  // 2023 give 2023, 2022, 2021. With no olympiad selected, all of them count.
  std::set<int64_t, std::greater<>> years;
  const auto& selected = params_.filter.selectedOlympiadIds;
  for (const auto& o : olympiadOptions_)
    if (selected.empty() || selected.contains(o.id)) years.insert(o.years.begin(), o.years.end());
  return {years.begin(), years.end()};
}

std::shared_ptr<StateNotifier<QuestionAnswerState>> QuestionsController::answerListenable(
    const std::string& id) {
  return answers_.notifierFor(id);
}

QuestionAnswerState QuestionsController::getAnswerState(const std::string& id) const {
  return answers_.read(id);
}

AnswerStopwatch& QuestionsController::clockFor(const std::string& questionId) {
  // Only a new entry is started, so changing the choice does not restart the time.
  auto [it, created] = stopwatches_.try_emplace(questionId);
  if (created) it->second.start();
  return it->second;
}

void QuestionsController::selectAlternative(const std::string& alternativeId,
                                            const std::string& questionId) {
  if (disposed_) return;
  auto state = answers_.read(questionId);
  // The choice is frozen while it is being sent and after it is confirmed.
  if (state.isConfirmed || state.isLoading) return;
  clockFor(questionId);
  state.result.reset();  // the note of an earlier refusal or failed send goes with a new choice
  QuestionAnswerState::Changes changes;
  changes.selectedAlternativeId = alternativeId;
  answers_.write(questionId, state.copyWith(std::move(changes)));
}

int QuestionsController::elapsedSecondsFor(const std::string& questionId) const {
  auto it = stopwatches_.find(questionId);
  return it == stopwatches_.end() ? 0 : it->second.elapsedSeconds();
}

Task<void> QuestionsController::confirmAnswer(std::string questionId,
                                              std::optional<int> timeSpentSeconds) {
  if (disposed_) co_return;
  auto state = answers_.read(questionId);
  if (!state.selectedAlternativeId || state.isConfirmed) co_return;
  const int seconds = timeSpentSeconds ? *timeSpentSeconds : elapsedSecondsFor(questionId);
  // Keeps the time spent sending out of the count; a refusal starts the clock again from the time
  // already banked.
  if (auto it = stopwatches_.find(questionId); it != stopwatches_.end()) it->second.stop();
  QuestionAnswerState::Changes loading;
  loading.isLoading = true;
  loading.timeSpentSeconds = seconds;
  answers_.write(questionId, state.copyWith(std::move(loading)));
  auto alive = lifetime_.observer();
  auto repo = repository_;
  AnswerResult result =
      co_await repo->submitAnswer(*state.selectedAlternativeId, questionId, seconds);
  if (!alive || disposed_) co_return;
  // Read again because the wait may have outlived the earlier copy, for instance when a reload
  // cleared the answers.
  state = answers_.read(questionId);
  // A refused answer, or one whose call failed, stays unconfirmed with its choice: the student
  // can confirm it again, and a failure is never shown as a wrong answer.
  if (result.limit_reached || !result.success) {
    if (auto it = stopwatches_.find(questionId); it != stopwatches_.end()) it->second.start();
    QuestionAnswerState::Changes refused;
    refused.isLoading = false;
    refused.result = result;
    answers_.write(questionId, state.copyWith(std::move(refused)));
    co_return;
  }
  QuestionAnswerState::Changes confirmed;
  confirmed.isConfirmed = true;
  confirmed.isLoading = false;
  confirmed.result = result;
  confirmed.timeSpentSeconds = seconds;
  answers_.write(questionId, state.copyWith(std::move(confirmed)));
  // Hooks run after the confirmed state is written, so they already find the answer settled.
  if (hooks_.playSound) hooks_.playSound(result.is_correct ? "success" : "error");
  if (hooks_.haptic) hooks_.haptic(result.is_correct);
  if (result.xp_earned > 0 && hooks_.refreshProfile) hooks_.refreshProfile();
}

void QuestionsController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // Marks the list as disposed so that late page replies are dropped without notifying.
  list_.dispose();
  searchTimer_.cancel();
  filterTimer_.cancel();
  answers_.dispose();
  stopwatches_.clear();
}

}  // namespace pexaro
