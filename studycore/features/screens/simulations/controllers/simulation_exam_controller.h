/*
 * Declares the exam's state and the calls a screen makes on it. Answers are read from the shared
 * book on demand, while the clock and the sync state have notifiers of their own, so a tick of the
 * countdown does not notify the controller's listeners. The controller can be disposed while a
 * reply is still awaited, which is why the disposed flag and the lifetime token exist side by
 * side.
 */
#pragma once
// Runs one mock exam on this device: the countdown on the server-corrected clock, every answer
// journalled in the room's book, saved locally and sent in debounced batches with retries, the
// time per question, the hand-in, and the end when the backend closes the exam.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "core/notify/value_notifier.h"
#include "features/screens/simulations/models/exam_answer_book.h"
#include "features/screens/simulations/models/simulation_question.h"
#include "features/screens/simulations/services/question_time_tracker.h"
#include "features/screens/simulations/services/simulation_result.h"

namespace pexaro {

// inProgress turns to timeUp at zero, and submit goes from either to submitting. From there a
// success leads to completed when the room is finished and to waitingRoom otherwise, and a failure
// leads to error, from which submit may be called again. A closure by the backend also ends in
// waitingRoom.
enum class SimulationExamPhase { inProgress, timeUp, submitting, waitingRoom, completed, error };
// offline means that the last save or hand-in failed, not that the network was tested.
enum class ExamSyncState { saved, saving, offline };

// The two calls an exam sends its changes with.
struct SimulationExamCalls {
  // A result that is not ok must carry an error code, because the controller reads it without
  // checking.
  std::function<Task<SimulationResult<SaveAnswersData>>(ExamChangeBatch, std::string)> save;
  // The bool tells the backend that the time had run out when the exam was handed in.
  std::function<Task<SimulationResult<SubmitResultData>>(ExamChangeBatch, std::string, bool)>
      finish;
  // Bound to SimulationService::instance().
  static SimulationExamCalls production();
};

class SimulationExamController : public ChangeNotifier {
 public:
  static constexpr int64_t kDebounceMs = 1500;
  static constexpr int64_t kMaxWaitMs = 4000;
  // Shorter than the send debounce, so an edit normally reaches the local copy before it is sent.
  static constexpr int64_t kPersistDebounceMs = 300;
  // Added to the remaining time as the lifetime of the local copy: with 1200 seconds left it is
  // kept for 1800, and with none left for 600.
  static constexpr int64_t kBookGraceSeconds = 600;

  SimulationExamController(std::shared_ptr<ExamAnswerBook> book, int64_t durationSeconds,
                           bool isSolo, SimulationQuestionList questions,
                           std::optional<std::string> code, std::string roomId, std::string title,
                           bool showProgress, std::optional<int64_t> startedAtMs,
                           SimulationExamCalls calls = SimulationExamCalls::production());
  ~SimulationExamController() override;

  // Answering: only in the phases inProgress and timeUp.
  void pick(const std::string& questionId, const std::string& alternativeId);
  // A tap on the chosen alternative clears it; a tap on another one replaces the choice.
  void tapAlternative(const std::string& questionId, const std::string& alternativeId);
  void clearChoice(const std::string& questionId);
  void toggleEliminated(const std::string& questionId, const std::string& alternativeId);
  void toggleFlag(const std::string& questionId);

  std::optional<std::string> draft(const std::string& questionId) const;
  bool hasDraft(const std::string& questionId) const { return draft(questionId).has_value(); }
  std::set<std::string> eliminated(const std::string& questionId) const;
  bool isFlagged(const std::string& questionId) const;
  bool isIndexAnswered(int64_t i) const;
  bool isIndexFlagged(int64_t i) const;

  int64_t index() const { return index_; }
  std::shared_ptr<const SimulationQuestion> current() const;
  // False for an exam without questions too, as 0 < -1 does not hold.
  bool canGoNext() const { return index_ < total() - 1; }
  void next();
  void prev();
  void goTo(int64_t i);

  int64_t total() const { return static_cast<int64_t>(questions_.size()); }
  int64_t answered() const;
  int64_t pending() const { return total() - answered(); }
  int64_t flaggedCount() const;
  int64_t remainingSeconds() const { return remaining_.value(); }
  std::string timerLabel() const;
  // Also true at zero and whenever isCritical is, so a caller that tells the two apart should test
  // isCritical first.
  bool isUrgent() const { return remaining_.value() <= 300; }
  bool isCritical() const { return remaining_.value() <= 60; }
  bool isActive() const;
  std::optional<std::string> activeQuestionId() const { return tracker_.activeId(); }

  void registerInput() { tracker_.registerInput(); }
  void hintQuestion(const std::string& questionId) { tracker_.hint(questionId); }
  void setVisibilityProbe(QuestionTimeTracker::Probe probe) { tracker_.setProbe(std::move(probe)); }

  void onAppPaused();
  void onAppResumed();
  void resyncClock();
  void mergeServer(const std::map<int64_t, ExamAnswerState>& serverStates);
  // The hand-in; none when it failed or is not allowed now.
  Task<std::optional<SubmitResultData>> submit();
  // May be called more than once; the destructor calls it if nobody has. It saves and sends what
  // is pending only when the exam is still active.
  void dispose();

  SimulationExamPhase phase() const { return phase_; }
  const std::optional<std::string>& errorCode() const { return errorCode_; }
  bool closedByServer() const { return closedByServer_; }
  bool timedOut() const { return timedOut_; }
  bool isSolo() const { return isSolo_; }
  bool showProgress() const { return showProgress_; }
  const std::string& roomId() const { return roomId_; }
  const std::string& title() const { return title_; }
  const std::optional<std::string>& code() const { return code_; }
  const SimulationQuestionList& questions() const { return questions_; }
  ExamAnswerBook& book() { return *book_; }
  QuestionTimeTracker& tracker() { return tracker_; }
  ValueNotifier<int64_t>& remaining() { return remaining_; }
  ValueNotifier<ExamSyncState>& sync() { return sync_; }

 private:
  int64_t computeRemaining() const;
  void startTimer();
  void onTick();
  void setClock(int64_t seconds);
  ExamAnswerState stateOf(const std::string& questionId) const;
  void change(const std::string& questionId, const ExamAnswerState& state);
  void scheduleFlush(bool immediate = false);
  void flush();
  Task<void> runFlush();
  void syncSeconds();
  void persistSoon();
  void persistNow();
  void onClosedByServer();
  void cancelAutosave();
  void setSync(ExamSyncState state);
  void notify();
  std::map<std::string, int64_t> restoredSeconds() const;

  std::string roomId_;
  SimulationQuestionList questions_;
  int64_t durationSeconds_;
  // When absent, the countdown goes by ticks instead of the clock.
  std::optional<int64_t> startedAtMs_;
  std::string title_;
  std::optional<std::string> code_;
  bool isSolo_;
  bool showProgress_;
  // Shared with the local queue's save and with the last send, which may outlast the controller.
  // It is not null after construction.
  std::shared_ptr<ExamAnswerBook> book_;
  SimulationExamCalls calls_;

  SimulationExamPhase phase_ = SimulationExamPhase::inProgress;
  std::optional<std::string> errorCode_;
  int64_t index_ = 0;
  ValueNotifier<int64_t> remaining_;
  ValueNotifier<ExamSyncState> sync_{ExamSyncState::saved};
  bool timedOut_ = false;
  bool closedByServer_ = false;
  std::map<std::string, int64_t> orderById_;
  // Seconds last accepted by the backend for each question order. Only a successful save fills it,
  // so time from a failed batch still counts as unsent.
  std::map<int64_t, int64_t> sentSeconds_;
  // Must stay declared after questions_ and book_, from which its starting totals are read.
  QuestionTimeTracker tracker_;

  // The callbacks capture this, so dispose cancels all five. cancelAutosave covers only the three
  // that lead to a send.
  Timer ticker_, debounce_, maxWait_, retry_, persistTimer_;
  bool flushing_ = false;
  // Set when a flush is asked for during a save; it causes one more run after the reply.
  bool flushAgain_ = false;
  int failures_ = 0;
  bool disposed_ = false;
  // Coroutines observe this token to learn whether the controller was destroyed during a wait;
  // disposed_ cannot tell them, as reading it needs a living object.
  LifetimeToken lifetime_;
};

}  // namespace pexaro
