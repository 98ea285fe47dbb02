/*
 * Turns taps into whole answer states that pass through change into the book, and from there along
 * two delayed paths: persistSoon writes the local copy and scheduleFlush sends a batch. The
 * tracker counts seconds by question id while the book is keyed by question order, so orderById_
 * links the two and syncSeconds copies the totals across before a save is built. The phase gates
 * the work: answers and autosaves need inProgress or timeUp, and submit leaves both before it
 * sends. Code resumed after a controller's co_await checks the lifetime observer before it touches
 * a member.
 */
#include "features/screens/simulations/controllers/simulation_exam_controller.h"

#include <algorithm>
#include <array>
#include <chrono>

#include <fmt/format.h>

#include "core/log/log.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"

namespace pexaro {

namespace {

// Seconds to wait after the first, second, third and fourth failure in a row; later failures keep
// using the last entry.
constexpr std::array<int64_t, 4> kExamRetryDelaysS{5, 10, 20, 30};

// Seeds the tracker with the time already held in the book, translated from order to id. Questions
// with less than one second are left out of the map.
std::map<std::string, int64_t> examRestoredSeconds(const SimulationQuestionList& questions,
                                                   const ExamAnswerBook& book) {
  std::map<std::string, int64_t> out;
  for (const auto& q : questions) {
    const int64_t seconds = book.stateOf(q->order).seconds;
    if (seconds >= 1) out[q->id] = seconds;
  }
  return out;
}

// Replies to a save that end the exam instead of starting a retry: runFlush passes them to
// onClosedByServer. submit does not use this list; it tells its own error codes apart.
bool examClosingCode(const std::string& code) {
  return code == "simulation_already_submitted" || code == "room_closed" ||
         code == "deadline_passed";
}

void examDropFinishedCaches() {
  SimulationListCache::instance().onSimulationFinished();
  SimulationStatsCache::instance().invalidateIndividual();
}

// The last send of a disposed exam: it holds its own copies, so the controller may be gone by
// the time the reply arrives.
Task<void> examFinalFlush(SimulationExamCalls calls, std::shared_ptr<ExamAnswerBook> book,
                          std::string roomId, std::map<int64_t, int64_t> sentSeconds,
                          int64_t ttlSeconds) {
  // The batch holds what dispose left pending. A failed send simply returns, because dispose has
  // already written the same book to the local queue; after a success the book is saved again so
  // that the stored copy reflects the acknowledgement.
  ExamChangeBatch batch = book->buildBatch(sentSeconds);
  if (batch.empty()) co_return;
  auto result = co_await calls.save(batch, roomId);
  if (!result.ok()) co_return;
  book->acknowledge(batch);
  SimulationAnswerQueue::instance().save(roomId, book, std::chrono::seconds(ttlSeconds));
}

}  // namespace

SimulationExamCalls SimulationExamCalls::production() {
  SimulationExamCalls calls;
  calls.save = [](ExamChangeBatch changes, std::string roomId) {
    return SimulationService::instance().saveSimulationAnswers(std::move(changes),
                                                               std::move(roomId));
  };
  calls.finish = [](ExamChangeBatch changes, std::string roomId, bool timedOut) {
    return SimulationService::instance().finishSimulation(std::move(changes), std::move(roomId),
                                                          timedOut);
  };
  return calls;
}

// Members are initialised in declaration order, so questions_ and book_ are ready when tracker_
// reads them, and a null book is replaced by an empty one first. The body fills orderById_ before
// the flush because syncSeconds looks ids up there. Changes left over in a restored book are sent
// at once, even when the exam opens with its time already up.
SimulationExamController::SimulationExamController(
    std::shared_ptr<ExamAnswerBook> book, int64_t durationSeconds, bool isSolo,
    SimulationQuestionList questions, std::optional<std::string> code, std::string roomId,
    std::string title, bool showProgress, std::optional<int64_t> startedAtMs,
    SimulationExamCalls calls)
    : roomId_(std::move(roomId)),
      questions_(std::move(questions)),
      durationSeconds_(durationSeconds),
      startedAtMs_(startedAtMs),
      title_(std::move(title)),
      code_(std::move(code)),
      isSolo_(isSolo),
      showProgress_(showProgress),
      book_(book ? std::move(book) : std::make_shared<ExamAnswerBook>()),
      calls_(std::move(calls)),
      tracker_(examRestoredSeconds(questions_, *book_)) {
  for (const auto& q : questions_) orderById_[q->id] = q->order;
  remaining_.setValue(computeRemaining());
  startTimer();
  if (!questions_.empty()) tracker_.focusQuestion(questions_.front()->id);
  if (book_->hasPending()) scheduleFlush(true);
}

SimulationExamController::~SimulationExamController() {
  if (!disposed_) dispose();
}

// timeUp still counts as active: answers can change and be sent until submit moves the phase on.
bool SimulationExamController::isActive() const {
  return phase_ == SimulationExamPhase::inProgress || phase_ == SimulationExamPhase::timeUp;
}

// A reply can arrive after dispose while the object still exists, so listeners are no longer
// called from then on.
void SimulationExamController::notify() {
  if (!disposed_) notifyListeners();
}

void SimulationExamController::setSync(ExamSyncState state) {
  if (!disposed_) sync_.setValue(state);
}

// ---- the countdown

int64_t SimulationExamController::computeRemaining() const {
  // Without a start time the full duration is returned, and onTick counts down by itself. With
  // one, a start 90,500 ms ago and a duration of 3600 give 90 elapsed and 3510 left. The clamp
  // holds a start in the future at the full duration; it needs a duration that is not negative.
  if (!startedAtMs_) return durationSeconds_;
  const int64_t elapsed = (SimulationClock::nowMs() - *startedAtMs_) / 1000;  // toward zero
  return std::clamp<int64_t>(durationSeconds_ - elapsed, 0, durationSeconds_);
}

void SimulationExamController::startTimer() {
  if (remaining_.value() > 0) {
    ticker_.startPeriodic(std::chrono::seconds(1), [this] { onTick(); });
    return;
  }
  // An exam opened with no time left gets no ticker and goes straight to timeUp. There is no
  // notify here, as this runs inside the constructor.
  phase_ = SimulationExamPhase::timeUp;
  timedOut_ = true;
}

void SimulationExamController::onTick() {
  if (phase_ != SimulationExamPhase::inProgress) {
    ticker_.cancel();
    return;
  }
  // With a start time the value is recomputed from the clock, so late or missed ticks do not add
  // up to drift; without one, each tick takes off a second.
  setClock(startedAtMs_ ? computeRemaining() : remaining_.value() - 1);
}

void SimulationExamController::setClock(int64_t seconds) {
  if (seconds > 0) {
    if (!disposed_) remaining_.setValue(seconds);
    return;
  }
  if (!disposed_) remaining_.setValue(0);
  // The phase check makes the change to timeUp happen once, so a later call with zero seconds does
  // not notify again. Reaching zero does not hand the exam in; it only sets the state and tells
  // the listeners.
  if (phase_ == SimulationExamPhase::inProgress) {
    phase_ = SimulationExamPhase::timeUp;
    timedOut_ = true;
    ticker_.cancel();
    notify();
  }
}

void SimulationExamController::resyncClock() {
  if (isActive()) setClock(computeRemaining());
}

// Hours appear only when there are some: 299 gives "04:59" and 3725 gives "01:02:05".
std::string SimulationExamController::timerLabel() const {
  const int64_t r = std::max<int64_t>(remaining_.value(), 0);
  const int64_t h = r / 3600, m = r / 60 % 60, s = r % 60;
  if (h == 0) return fmt::format("{:02}:{:02}", m, s);
  return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

// ---- answering

ExamAnswerState SimulationExamController::stateOf(const std::string& questionId) const {
  auto it = orderById_.find(questionId);
  if (it == orderById_.end()) return ExamAnswerState::empty();
  return book_->stateOf(it->second);
}

// The single path for a user's edit: the book takes the complete new state, then the local save
// and the send are scheduled, then the listeners are told. An id that is not in this exam is
// ignored.
void SimulationExamController::change(const std::string& questionId, const ExamAnswerState& state) {
  auto it = orderById_.find(questionId);
  if (it == orderById_.end()) return;
  book_->apply(it->second, state);
  persistSoon();
  scheduleFlush();
  notify();
}

void SimulationExamController::pick(const std::string& questionId,
                                    const std::string& alternativeId) {
  if (!isActive()) return;
  tracker_.registerInteraction(questionId);
  ExamAnswerState s = stateOf(questionId);
  s.choice = alternativeId;
  // Choosing an alternative lifts its elimination, and toggleEliminated does the reverse, so
  // through these methods no alternative is both chosen and struck out.
  s.eliminated.erase(alternativeId);
  change(questionId, s);
}

void SimulationExamController::tapAlternative(const std::string& questionId,
                                              const std::string& alternativeId) {
  if (draft(questionId) == alternativeId)
    clearChoice(questionId);
  else
    pick(questionId, alternativeId);
}

void SimulationExamController::clearChoice(const std::string& questionId) {
  if (!isActive()) return;
  tracker_.registerInteraction(questionId);
  ExamAnswerState s = stateOf(questionId);
  // With nothing chosen there is no change to journal or send, though the tap has already counted
  // as an interaction.
  if (!s.choice) return;
  s.choice.reset();
  change(questionId, s);
}

void SimulationExamController::toggleEliminated(const std::string& questionId,
                                                const std::string& alternativeId) {
  if (!isActive()) return;
  tracker_.registerInteraction(questionId);
  ExamAnswerState s = stateOf(questionId);
  // erase returns 0 when the alternative was not struck out, and only then is it added. Striking
  // out B while B is the choice also clears the choice; striking out C leaves B chosen. Lifting an
  // elimination does not bring an earlier choice back.
  if (s.eliminated.erase(alternativeId) == 0) {
    s.eliminated.insert(alternativeId);
    if (s.choice == alternativeId) s.choice.reset();
  }
  change(questionId, s);
}

void SimulationExamController::toggleFlag(const std::string& questionId) {
  if (!isActive()) return;
  tracker_.registerInteraction(questionId);
  ExamAnswerState s = stateOf(questionId);
  s.flagged = !s.flagged;
  change(questionId, s);
}

std::optional<std::string> SimulationExamController::draft(const std::string& questionId) const {
  return stateOf(questionId).choice;
}

std::set<std::string> SimulationExamController::eliminated(const std::string& questionId) const {
  return stateOf(questionId).eliminated;
}

bool SimulationExamController::isFlagged(const std::string& questionId) const {
  return stateOf(questionId).flagged;
}

bool SimulationExamController::isIndexAnswered(int64_t i) const {
  if (i < 0 || i >= total()) return false;
  return hasDraft(questions_[static_cast<std::size_t>(i)]->id);
}

bool SimulationExamController::isIndexFlagged(int64_t i) const {
  if (i < 0 || i >= total()) return false;
  return isFlagged(questions_[static_cast<std::size_t>(i)]->id);
}

int64_t SimulationExamController::answered() const {
  int64_t n = 0;
  for (const auto& q : questions_)
    if (hasDraft(q->id)) ++n;
  return n;
}

int64_t SimulationExamController::flaggedCount() const {
  int64_t n = 0;
  for (const auto& q : questions_)
    if (isFlagged(q->id)) ++n;
  return n;
}

// ---- navigation

std::shared_ptr<const SimulationQuestion> SimulationExamController::current() const {
  if (questions_.empty()) return nullptr;
  return questions_[static_cast<std::size_t>(std::clamp<int64_t>(index_, 0, total() - 1))];
}

void SimulationExamController::goTo(int64_t i) {
  if (i < 0 || i >= total() || i == index_) return;
  // The tracker is moved to the new question before the listeners run, so they see the index and
  // the timed question agree.
  tracker_.focusQuestion(questions_[static_cast<std::size_t>(i)]->id);
  index_ = i;
  notify();
}

void SimulationExamController::next() {
  if (canGoNext()) goTo(index_ + 1);
}

void SimulationExamController::prev() {
  if (index_ > 0) goTo(index_ - 1);
}

// ---- sending

void SimulationExamController::cancelAutosave() {
  debounce_.cancel();
  maxWait_.cancel();
  retry_.cancel();
}

void SimulationExamController::scheduleFlush(bool immediate) {
  if (!isActive()) return;
  debounce_.cancel();
  if (immediate) {
    flush();
    return;
  }
  // Each edit restarts the debounce, but a running maxWait_ is left alone. With an edit every
  // second the 1.5 s debounce would not run out, yet the send still happens 4 s after the first
  // edit.
  debounce_.start(std::chrono::milliseconds(kDebounceMs), [this] { flush(); });
  if (!maxWait_.isActive())
    maxWait_.start(std::chrono::milliseconds(kMaxWaitMs), [this] { flush(); });
}

void SimulationExamController::flush() {
  spawn(runFlush());
}

Task<void> SimulationExamController::runFlush() {
  debounce_.cancel();
  maxWait_.cancel();
  // Only one save is in flight at a time. Requests made meanwhile collapse into one flag, and one
  // further run after the reply picks up whatever changed.
  if (flushing_) {
    flushAgain_ = true;
    co_return;
  }
  if (!isActive()) co_return;
  if (!disposed_) syncSeconds();
  ExamChangeBatch batch = book_->buildBatch(sentSeconds_);
  if (batch.empty()) {
    setSync(ExamSyncState::saved);
    co_return;
  }
  flushing_ = true;
  setSync(ExamSyncState::saving);
  LifetimeObserver alive = lifetime_.observer();
  // The callable and the room id are copied into the coroutine, so the call does not depend on the
  // controller outliving the wait.
  auto save = calls_.save;
  std::string roomId = roomId_;
  SimulationResult<SaveAnswersData> result = co_await save(batch, roomId);
  if (!alive) co_return;
  flushing_ = false;
  if (result.ok()) {
    failures_ = 0;
    // The batch that was sent is acknowledged, not the book's present state, since answers may
    // have changed during the wait. Its seconds are kept in sentSeconds_ as the baseline for the
    // next buildBatch.
    book_->acknowledge(batch);
    for (const auto& e : batch) sentSeconds_[e.order] = e.secs;
    // After dispose the copy is written directly, because persistSoon would start a timer that
    // dispose has already cancelled.
    if (disposed_)
      persistNow();
    else
      persistSoon();
    setSync(book_->hasPending() ? ExamSyncState::saving : ExamSyncState::saved);
  } else if (examClosingCode(*result.error)) {
    onClosedByServer();
    co_return;
  } else {
    ++failures_;
    setSync(ExamSyncState::offline);
    if (!disposed_) {
      // The delay follows the failures in a row: the first picks slot 0 (5 s), the third slot 2
      // (20 s), and the fifth is held at slot 3 (30 s). A success sets the count back to zero.
      const auto slot = std::min<std::size_t>(static_cast<std::size_t>(failures_ - 1),
                                              kExamRetryDelaysS.size() - 1);
      retry_.start(std::chrono::seconds(kExamRetryDelaysS[slot]), [this] { flush(); });
    }
  }
  if (flushAgain_ && !disposed_) {
    flushAgain_ = false;
    flush();
  }
}

void SimulationExamController::syncSeconds() {
  for (const auto& [id, seconds] : tracker_.snapshotSeconds()) {
    auto it = orderById_.find(id);
    if (it != orderById_.end()) book_->setSeconds(it->second, seconds);
  }
}

// ---- local copy

void SimulationExamController::persistSoon() {
  persistTimer_.start(std::chrono::milliseconds(kPersistDebounceMs), [this] { persistNow(); });
}

void SimulationExamController::persistNow() {
  persistTimer_.cancel();
  // Once the exam is handed in or closed its local copy has been cleared. A persistTimer_ still
  // running may fire afterwards, and this check keeps it from writing the copy back.
  if (phase_ == SimulationExamPhase::waitingRoom || phase_ == SimulationExamPhase::completed)
    return;
  SimulationAnswerQueue::instance().save(
      roomId_, book_, std::chrono::seconds(remaining_.value() + kBookGraceSeconds));
}

// ---- lifecycle

void SimulationExamController::onAppPaused() {
  // The tracker is paused before its totals are read, and the copy is written now rather than
  // after the debounce, as timers may not run while the app is in the background.
  tracker_.onAppPaused();
  syncSeconds();
  persistNow();
  if (isActive()) flush();
}

void SimulationExamController::onAppResumed() {
  tracker_.onAppResumed();
}

void SimulationExamController::mergeServer(const std::map<int64_t, ExamAnswerState>& serverStates) {
  if (serverStates.empty()) return;
  book_->mergeServer(serverStates);
  persistSoon();
  notify();
}

Task<std::optional<SubmitResultData>> SimulationExamController::submit() {
  // A repeated call during or after a hand-in does nothing. The error phase is not listed, so a
  // failed hand-in can be tried again.
  if (phase_ == SimulationExamPhase::submitting || phase_ == SimulationExamPhase::waitingRoom ||
      phase_ == SimulationExamPhase::completed)
    co_return std::nullopt;
  const bool timedOutCall = timedOut_ || phase_ == SimulationExamPhase::timeUp;
  ticker_.cancel();
  cancelAutosave();
  phase_ = SimulationExamPhase::submitting;
  errorCode_.reset();
  notify();
  for (const auto& [id, seconds] : tracker_.finalizeAndGet()) {
    auto it = orderById_.find(id);
    if (it != orderById_.end()) book_->setSeconds(it->second, seconds);
  }
  ExamChangeBatch batch = book_->buildBatch(sentSeconds_, true);
  // Writes the final answers and times locally before the request, so a failed hand-in leaves them
  // stored; the copy is cleared only when the exam is known to be in or closed. The submitting
  // phase passes persistNow's check.
  persistNow();
  LifetimeObserver alive = lifetime_.observer();
  auto finish = calls_.finish;
  std::string roomId = roomId_;
  SimulationResult<SubmitResultData> result = co_await finish(batch, roomId, timedOutCall);
  if (!alive) co_return std::nullopt;
  // A repeat answered "already submitted" means the first hand-in arrived and only its reply
  // was lost: the exam is handed in, and the waiting screen learns whether the room is done.
  const bool alreadyIn = !result.ok() && *result.error == "simulation_already_submitted";
  if (result.ok() || alreadyIn) {
    SubmitResultData data = result.ok() ? *result.data : SubmitResultData{};
    book_->acknowledge(batch);
    SimulationAnswerQueue::instance().clear(roomId_);
    examDropFinishedCaches();
    phase_ = data.roomStatus == "finished" ? SimulationExamPhase::completed
                                           : SimulationExamPhase::waitingRoom;
    setSync(ExamSyncState::saved);
    notify();
    co_return data;
  }
  if (*result.error == "room_closed") {
    // A closed room is reported to the caller as a finished result built here, since the error
    // reply brings no data to return.
    onClosedByServer();
    SubmitResultData closed;
    closed.allDone = true;
    closed.roomStatus = "finished";
    co_return closed;
  }
  phase_ = SimulationExamPhase::error;
  errorCode_ = result.error;
  setSync(ExamSyncState::offline);
  notify();
  co_return std::nullopt;
}

void SimulationExamController::onClosedByServer() {
  // Both a save and a hand-in can report the closure, so a second report, or one after dispose,
  // changes nothing.
  if (phase_ == SimulationExamPhase::waitingRoom || phase_ == SimulationExamPhase::completed ||
      disposed_)
    return;
  closedByServer_ = true;
  ticker_.cancel();
  cancelAutosave();
  SimulationAnswerQueue::instance().clear(roomId_);
  examDropFinishedCaches();
  phase_ = SimulationExamPhase::waitingRoom;
  notify();
}

void SimulationExamController::dispose() {
  if (disposed_) return;
  // Read before anything changes. The seconds and the local copy must be written while the tracker
  // still runs and the timers are not yet cancelled.
  const bool wasActive = isActive();
  if (wasActive) {
    syncSeconds();
    persistNow();
  }
  disposed_ = true;
  ticker_.cancel();
  cancelAutosave();
  persistTimer_.cancel();
  tracker_.dispose();
  // If a save is already in flight no second one is started; what is pending stays in the copy
  // written above. The coroutine gets copies of the calls, the room id and the sent seconds and
  // shares the book, so it does not need the controller.
  if (wasActive && book_->hasPending() && !flushing_ && calls_.save)
    spawn(examFinalFlush(calls_, book_, roomId_, sentSeconds_,
                         remaining_.value() + kBookGraceSeconds));
}

}  // namespace pexaro
