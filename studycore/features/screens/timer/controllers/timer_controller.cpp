/*
 * Runs the study timer as a state machine (idle, running, paused) for a stopwatch with an optional
 * target and for Pomodoro phases. Elapsed time is derived from a start instant and the clock, so a
 * tick just publishes it and looks for the end, and a late tick loses nothing. A run that ends may
 * leave one pending session for the owner to consume. Initialisation loads the last mode and
 * restores a stored run; operations called earlier are queued and replayed in order. Snapshot,
 * beacon and notifications follow the state changes.
 */
#include "features/screens/timer/controllers/timer_controller.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>
#include <utility>

#include "core/log/log.h"
#include "core/services/acquisition/acquisition_service.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/timer_notification_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/user/settings/config_service.h"

namespace pexaro {

namespace {

// GLib hands over an allocated string, so it is copied before being released with g_free.
std::string newTimerSessionId() {
  char* text = g_uuid_string_random();
  std::string id(text);
  g_free(text);
  return id;
}

// These two keys are the ones syncSelectedActivityWithPomodoroPhase sets for the short and the
// long break; the three places must agree.
bool isTimerBreakKey(std::string_view key) {
  return key == "pausa" || key == "descanso";
}

// Pads to at least two digits and never cuts: 7 gives "07" and 125 stays "125".
std::string timerTwoDigits(int64_t v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// Rounds up so that a countdown reaches zero only when the time is really over: 1 ms left is still
// 1 second, and 1001 ms are 2.
int64_t timerCeilSeconds(int64_t ms) {
  return ms <= 0 ? 0 : (ms + 999) / 1000;
}

}  // namespace

void TimerTicker::start() {
  if (isActive()) return;
  running_ = true;
  arm();
}

void TimerTicker::arm() {
  if (!hidden_) {
    timer_.startPeriodic(std::chrono::milliseconds(TimerController::kTickMs), onTick_);
    return;
  }
  // One shot at a time while hidden, since the wait differs from tick to tick. The upper bound of
  // 60,001 ms is the longest wait untilHiddenTickDue gives: a full minute and one millisecond.
  const int64_t wait = untilDue_ ? std::clamp<int64_t>(untilDue_(), 1, 60'001) : 1000;
  timer_.start(std::chrono::milliseconds(wait), [this] {
    onTick_();
    // The tick may have ended the run (stop) or the app come back (a periodic timer again).
    if (running_ && hidden_ && !timer_.isActive()) arm();
  });
}

// The callback is replaced even when the visibility is unchanged. With no run active the flag is
// just stored, and the next start() arms the matching kind of timer.
void TimerTicker::setHidden(bool hidden, std::function<int64_t()> untilDue) {
  untilDue_ = std::move(untilDue);
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (!running_) return;
  // The pending timer is of the old kind, periodic or single, so it is cancelled before the new
  // one is armed.
  timer_.cancel();
  arm();
}

TimerController::TimerController(Inputs inputs)
    : ticker_([this] { onTick(); }),
      studyTopic_(std::move(inputs.studyTopic)),
      suggestedTargetMinutes_(inputs.targetMinutes),
      serverTodaySeconds_(std::move(inputs.serverTodaySeconds)) {
  if (!serverTodaySeconds_) serverTodaySeconds_ = cockpitTodaySeconds;
  if (inputs.activityKey && !inputs.activityKey->empty()) {
    selectedActivity_ = *inputs.activityKey;
    lastWorkActivity_ = *inputs.activityKey;
  }
  lifecycle_ = AppLifecycle::changes().connect(
      [this](AppLifecycleState state) { didChangeAppLifecycleState(state); });
  // Covered whole, the window shows nothing: the run ticks as it does minimised (its whole
  // minutes and its end), and every second again once it can be seen.
  covered_ = AppLifecycle::covered();
  cover_ = AppLifecycle::coverChanges().connect([this](bool covered) {
    // Being minimised and being covered are tracked apart, and the ticker goes back to its visible
    // pace only when neither holds. Uncovering a window that is still minimised therefore changes
    // nothing.
    covered_ = covered;
    ticker_.setHidden(minimised_ || covered_, [this] { return untilHiddenTickDue(); });
    if (!covered_ && !minimised_) onTick();  // seen again: the time it shows is now's
  });
  if (covered_) ticker_.setHidden(true, [this] { return untilHiddenTickDue(); });
  // Comes last because initialize may use all the fields set above. The task is kept so that
  // ready() can wait for this same run instead of starting another.
  initialization_ = SharedTask<void>(initialize(this, lifetime_.observer()));
  initialization_.start();
}

TimerController::~TimerController() {
  dispose();
}

Task<void> TimerController::ready() {
  co_await initialization_;
}

// Returns true when the operation was queued, and the caller must then return at once. The queued
// operation calls the same public method again, which goes through because isInitialized_ is set
// by then.
bool TimerController::deferUntilReady(std::function<void()> op) {
  if (isInitialized_) return false;
  deferred_.push_back(std::move(op));
  return true;
}

// Takes the controller and an observer as arguments because the controller can be destroyed while
// the coroutine is suspended; after each wait the observer is tested before self is used. The
// order matters: the configuration is loaded first, since a restored Pomodoro run is rebuilt with
// it.
Task<void> TimerController::initialize(TimerController* self, LifetimeObserver alive) {
  try {
    if (auto config = self->cache_.loadConfig()) {
      self->pomodoro_ = PomodoroSession{0, PomodoroPhase::work, *config};
    }
    if (auto last = self->cache_.loadLastMode()) {
      if (auto m = timerModeFromName(*last)) {
        self->mode_ = *m;
        if (*m == TimerMode::pomodoro) self->syncSelectedActivityWithPomodoroPhase();
      }
    }
    // Opened for a cycle topic with the minutes that close it: this run is timed against those
    // minutes on the stopwatch, whatever mode was used last (a Pomodoro phase would time a
    // break or its own length instead). The last mode stored is left as it was; a run that is
    // restored below keeps its own mode.
    if (self->studyTopic_ && self->suggestedTargetMinutes_ && self->mode_ == TimerMode::pomodoro) {
      self->mode_ = TimerMode::stopwatch;
      if (!self->lastWorkActivity_.empty()) self->selectedActivity_ = self->lastWorkActivity_;
    }
    co_await self->computeTodayTotal();
    if (!alive) co_return;
    co_await self->restoreBackgroundState();
    if (!alive) co_return;
  } catch (const std::exception& e) {
    debugLog("⚠️ TimerController._initialize: {}", e.what());
  }
  if (!alive) co_return;
  // Set before the queue is replayed, or each operation would queue itself again. This point is
  // also reached after a caught exception, so a failed load does not leave the operations waiting
  // for ever.
  self->isInitialized_ = true;
  if (self->isDisposed_) co_return;
  self->notifyListeners();
  // Moved to a local first, so the loop does not walk a member that an operation, or dispose(),
  // could change.
  auto deferred = std::move(self->deferred_);
  self->deferred_.clear();
  for (auto& op : deferred) {
    if (!alive || self->isDisposed_) co_return;
    op();
  }
}

// Counts focus sessions by the local day on which they started, so one begun before midnight
// belongs to the day before. Seconds are summed before the division: two sessions of 90 s make 3
// minutes, where rounding each would give 2. The server's figure is fetched in the background and
// may arrive after this returns.
Task<void> TimerController::computeTodayTotal() {
  CivilDateTime today = DateTime::now().fields();
  int64_t seconds = 0;
  for (const auto& s : cache_.getSessions()) {
    if (!TimerSessionLimits::isFocus(s.activityType)) continue;
    CivilDateTime d = s.startedAt.toLocal().fields();
    if (d.year == today.year && d.month == today.month && d.day == today.day)
      seconds += s.durationSeconds;
  }
  todayTotalMinutes_ = seconds / 60;
  spawn(syncTodayTotalFromServer(this, lifetime_.observer()));
  co_return;
}

// An empty result means that no figure could be had, which the caller tells apart from zero
// seconds and answers by keeping the local total.
Task<std::optional<int64_t>> TimerController::cockpitTodaySeconds() {
  auto cockpit = co_await FocusCockpitService::instance().refresh();
  if (!cockpit) co_return std::nullopt;
  co_return cockpit->today.focusSeconds;
}

Task<void> TimerController::syncTodayTotalFromServer(TimerController* self,
                                                     LifetimeObserver alive) {
  if (!self->serverTodaySeconds_) co_return;
  std::optional<int64_t> seconds;
  try {
    seconds = co_await self->serverTodaySeconds_();
  } catch (const std::exception& e) {
    debugLog("TimerController._syncTodayTotalFromServer: {}", e.what());
    co_return;
  }
  if (!alive || self->isDisposed_ || !seconds) co_return;
  int64_t serverMinutes = *seconds / 60;
  // The server only ever raises the local figure: sessions still waiting to upload count here.
  if (self->todayTotalMinutes_ < serverMinutes) {
    self->todayTotalMinutes_ = serverMinutes;
    self->notifyListeners();
  }
}

// Listeners hear of the local total here; a higher server total, if one comes, notifies them a
// second time.
Task<void> TimerController::refreshTodayTotal() {
  auto alive = lifetime_.observer();
  co_await computeTodayTotal();
  if (!alive || isDisposed_) co_return;
  notifyListeners();
}

// ---- elapsed time ----

int64_t TimerController::currentElapsedMs() const {
  // A paused run has a frozen value; a running one is measured against the clock, however many
  // ticks were missed. The lower bound of 0 covers a system clock set back to before the start.
  if (state_ == TimerState::paused && pausedElapsedMs_) return *pausedElapsedMs_;
  if (!startedAt_) return 0;
  int64_t diffUs = DateTime::now().epochUs() - startedAt_->epochUs();
  return std::max<int64_t>(0, diffUs / 1000);
}

// The seconds must be set before syncLiveFocus, which reads them. It also reads state_, so callers
// change the state first and the elapsed time afterwards.
void TimerController::setElapsedMs(int64_t ms) {
  elapsedMs_.setValue(ms);
  elapsedSeconds_.setValue(ms / 1000);
  syncLiveFocus();
}

// Live focus is zero while idle and during breaks, so break time never adds to the focus shown. A
// paused run keeps its value.
void TimerController::syncLiveFocus() {
  bool counts = state_ != TimerState::idle && !selectedActivityIsBreak();
  liveFocusSeconds_.setValue(counts ? elapsedSeconds_.value() : 0);
}

// checkCompletion may end the run and clear startedAt_; the notification step then returns early,
// so a finished run does not bring its notification back.
void TimerController::onTick() {
  if (state_ != TimerState::running) return;
  setElapsedMs(currentElapsedMs());
  checkCompletion();
  maybeRefreshOngoingNotification();
}

void TimerController::checkCompletion() {
  int64_t e = elapsedMs_.value();
  // A target or phase shorter than the cap ends the run at its own length, however late the
  // tick comes (the window hidden all night): the cap is for runs with nothing shorter to end.
  const std::optional<int64_t> own =
      mode_ == TimerMode::pomodoro ? std::optional<int64_t>(pomodoro_.currentPhaseDurationMs())
                                   : targetDurationMs_;
  if (e >= kMaxElapsedMs && !(own && *own < kMaxElapsedMs)) {
    setElapsedMs(kMaxElapsedMs);
    if (mode_ == TimerMode::pomodoro) {
      completePomodoroPhase();
    } else {
      completeStopwatchSession();
    }
    return;
  }
  if (mode_ == TimerMode::pomodoro) {
    int64_t l = pomodoro_.currentPhaseDurationMs();
    if (e >= l) {
      // Trims the overshoot of a late tick: a 25-minute phase read at 1,500,040 ms is set back to
      // 1,500,000 before it is completed.
      setElapsedMs(l);
      completePomodoroPhase();
    }
    return;
  }
  if (targetDurationMs_ && e >= *targetDurationMs_) {
    setElapsedMs(*targetDurationMs_);
    completeStopwatchSession();
  }
}

// Records the value in elapsedMs_, so callers set it to the target or the cap beforehand. The
// capture has to precede the reset, which clears the start and the elapsed time. Unlike stop(), no
// minimum length is asked for.
void TimerController::completeStopwatchSession() {
  ticker_.stop();
  capturePendingSession(elapsedMs_.value() / 1000);
  auto& notifications = TimerNotificationService::instance();
  notifications.cancelOngoingNotification();
  notifications.cancelScheduledCompletion();
  state_ = TimerState::idle;
  resetInternalState();
  storage_.clearState();
  notifyListeners();
}

void TimerController::completePomodoroPhase() {
  ticker_.stop();
  // Captured before nextPhase, because the entry takes its activity and session number from the
  // phase that just ended.
  capturePendingSession(pomodoro_.currentPhaseDurationMs() / 1000);
  auto& notifications = TimerNotificationService::instance();
  notifications.cancelOngoingNotification();
  notifications.cancelScheduledCompletion();
  pomodoro_ = pomodoro_.nextPhase();
  syncSelectedActivityWithPomodoroPhase();
  state_ = TimerState::idle;
  // Passing false keeps the phase just advanced to. The controller is left idle, and the next
  // phase runs only after another start().
  resetInternalState(false);
  storage_.clearState();
  notifyListeners();
}

// Builds the entry from the current fields, so it must run before any reset. The length is held
// between 0 and the cap, and without a start instant one is worked out by going back that length
// from now. A pending session not yet consumed is replaced.
void TimerController::capturePendingSession(int64_t seconds) {
  DateTime now = DateTime::now();
  TimerSessionEntry e;
  e.id = newTimerSessionId();
  e.durationSeconds = std::clamp<int64_t>(seconds, 0, kMaxElapsedMs / 1000);
  e.startedAt = startedAt_ ? *startedAt_ : now.addUs(-e.durationSeconds * 1'000'000);
  e.mode = mode_;
  e.activityType = selectedActivity_;
  e.savedAt = now;
  // completedSessions counts the work phases already finished, so the one being recorded is the
  // next: with 2 completed it is number 3. Breaks get no number.
  if (mode_ == TimerMode::pomodoro && pomodoro_.currentPhase == PomodoroPhase::work)
    e.pomodoroSessionNumber = pomodoro_.completedSessions + 1;
  if (!selectedActivityIsBreak()) e.studyTopic = studyTopic_;
  pendingSession_ = std::move(e);
}

// ---- operations ----

void TimerController::start(std::optional<int> targetMinutes) {
  if (deferUntilReady([this, targetMinutes] { start(targetMinutes); })) return;
  if (state_ != TimerState::idle) return;
  if (mode_ == TimerMode::pomodoro) syncSelectedActivityWithPomodoroPhase();
  startedAt_ = DateTime::now();
  // Widened to 64 bits before the multiplication, since 35,792 minutes in milliseconds would
  // already overflow a 32-bit int.
  targetDurationMs_ = targetMinutes
                          ? std::optional<int64_t>(static_cast<int64_t>(*targetMinutes) * 60000)
                          : std::nullopt;
  state_ = TimerState::running;
  // No elapsed minute equals -1, so the first tick always refreshes the notification.
  lastNotifiedMinute_ = -1;
  ticker_.start();
  showOngoingNotification();
  spawn(WakelockHandler::enable());
  TimerTabLock::instance().acquire();
  // Needs state_ and startedAt_ set above: with an idle state it would clear the stored run
  // instead of saving it.
  persistState();
  notifyListeners();
}

// Freezes the elapsed time in pausedElapsedMs_, from which resume() works out a new start. The
// scheduled completion is cancelled because the end moves for as long as the pause lasts.
void TimerController::pause() {
  if (deferUntilReady([this] { pause(); })) return;
  if (state_ != TimerState::running) return;
  int64_t e = currentElapsedMs();
  pausedElapsedMs_ = e;
  state_ = TimerState::paused;
  setElapsedMs(e);
  ticker_.stop();
  auto& notifications = TimerNotificationService::instance();
  notifications.cancelOngoingNotification();
  notifications.cancelScheduledCompletion();
  spawn(WakelockHandler::disable());
  persistState();
  debugLog("⏸️ PAUSE ({}ms)", e);
  notifyListeners();
}

void TimerController::resume() {
  if (deferUntilReady([this] { resume(); })) return;
  if (state_ != TimerState::paused || !pausedElapsedMs_) return;
  // Moves the start forward by the length of the pause, so the elapsed time is again just now
  // minus start. A run begun at 10:00, paused after 10 minutes and resumed at 10:30 gets 10:20 as
  // its start.
  startedAt_ = DateTime::now().addUs(-*pausedElapsedMs_ * 1000);
  pausedElapsedMs_.reset();
  state_ = TimerState::running;
  lastNotifiedMinute_ = -1;
  ticker_.start();
  showOngoingNotification();
  spawn(WakelockHandler::enable());
  persistState();
  debugLog("▶️ RESUME");
  notifyListeners();
}

void TimerController::stop() {
  if (deferUntilReady([this] { stop(); })) return;
  if (state_ == TimerState::idle) return;
  // The value last set by a tick or a pause; not read again here.
  int64_t s = elapsedMs_.value() / 1000;
  // A run below the minimum ends without a pending session: with a focus activity, 299 s leaves
  // nothing and 300 s is captured. The capture comes before the reset, which sets the elapsed time
  // to 0.
  if (s >= minSecondsForCurrentActivity()) capturePendingSession(s);
  resetInternalState();
  storage_.clearState();
  TimerNotificationService::instance().cancelAll();
  debugLog("⏹️ STOP");
  notifyListeners();
}

// Drops the current run whatever its length, along with a session captured earlier and not yet
// consumed.
void TimerController::discard() {
  if (deferUntilReady([this] { discard(); })) return;
  if (state_ == TimerState::idle) return;
  pendingSession_.reset();
  resetInternalState();
  storage_.clearState();
  TimerNotificationService::instance().cancelAll();
  debugLog("🗑️ DISCARD");
  notifyListeners();
}

// The state becomes idle first, so that setElapsedMs(0) further down also publishes a live focus
// of zero. The stored snapshot is not touched here; the methods that end a run clear it
// themselves. Callers that must keep the Pomodoro phase pass false.
void TimerController::resetInternalState(bool clearPomodoro) {
  state_ = TimerState::idle;
  TimerBeacon::instance().clear();
  TimerTabLock::instance().release();
  ticker_.stop();
  startedAt_.reset();
  targetDurationMs_.reset();
  pausedElapsedMs_.reset();
  lastNotifiedMinute_ = -1;
  setElapsedMs(0);
  spawn(WakelockHandler::disable());
  if (clearPomodoro) pomodoro_ = pomodoro_.reset();
}

// Refused during a run, whose elapsed time belongs to the old mode. The activity is aligned after
// the reset, because the reset may change the phase.
void TimerController::setMode(TimerMode mode) {
  if (deferUntilReady([this, mode] { setMode(mode); })) return;
  if (state_ != TimerState::idle || mode == mode_) return;
  mode_ = mode;
  cache_.saveLastMode(std::string(timerModeName(mode)));
  resetInternalState();
  if (mode_ == TimerMode::pomodoro) syncSelectedActivityWithPomodoroPhase();
  notifyListeners();
}

// Makes the activity follow the phase. The last work activity is held apart from the selected one,
// so it comes back after a break; if a break key had got into it, "estudo" takes its place.
void TimerController::syncSelectedActivityWithPomodoroPhase() {
  switch (pomodoro_.currentPhase) {
    case PomodoroPhase::shortBreak:
      selectedActivity_ = "pausa";
      break;
    case PomodoroPhase::longBreak:
      selectedActivity_ = "descanso";
      break;
    case PomodoroPhase::work:
      if (isTimerBreakKey(lastWorkActivity_)) lastWorkActivity_ = "estudo";
      selectedActivity_ = lastWorkActivity_;
      break;
  }
}

void TimerController::rememberWorkActivity(const std::string& key) {
  if (!isTimerBreakKey(key)) lastWorkActivity_ = key;
}

void TimerController::setActivity(const std::string& key) {
  if (deferUntilReady([this, key] { setActivity(key); })) return;
  if (state_ != TimerState::idle) return;
  if (mode_ == TimerMode::pomodoro) {
    // In Pomodoro mode, choosing an activity also chooses the phase. Both are compared, because
    // the same key with a different phase is still a change.
    PomodoroPhase phase = pomodoroPhaseForActivity(key);
    if (key == selectedActivity_ && phase == pomodoro_.currentPhase) return;
    selectedActivity_ = key;
    rememberWorkActivity(key);
    pomodoro_ = pomodoro_.copyWith(std::nullopt, phase);
  } else {
    if (key == selectedActivity_) return;
    selectedActivity_ = key;
    rememberWorkActivity(key);
  }
  notifyListeners();
}

// Works during a run too, as it leaves the selected activity alone; the key is used the next time
// a work phase is aligned.
void TimerController::setLastWorkActivity(const std::string& key) {
  if (isTimerBreakKey(key) || key == lastWorkActivity_) return;
  lastWorkActivity_ = key;
  notifyListeners();
}

// A call made before initialisation is replayed after the restore, so a restored run is no longer
// idle and keeps its own topic.
void TimerController::setStudyTopic(std::optional<StudyTopicRef> ref) {
  if (deferUntilReady([this, ref] { setStudyTopic(ref); })) return;
  if (state_ != TimerState::idle || ref == studyTopic_) return;
  studyTopic_ = std::move(ref);
  persistState();
  notifyListeners();
}

void TimerController::updatePomodoroConfig(const PomodoroConfig& config) {
  if (deferUntilReady([this, config] { updatePomodoroConfig(config); })) return;
  if (state_ != TimerState::idle) return;
  pomodoro_ = pomodoro_.copyWith(config);
  cache_.saveConfig(config);
  resetInternalState(false);
  notifyListeners();
}

// Hands the session over once. The reset is needed because a moved-from optional still counts as
// holding a value, and a second call would return an emptied entry.
std::optional<TimerSessionEntry> TimerController::consumePendingSession() {
  auto s = std::move(pendingSession_);
  pendingSession_.reset();
  return s;
}

std::optional<std::string> TimerController::consumeRestoredMessage() {
  auto m = std::move(restoredMessage_);
  restoredMessage_.reset();
  return m;
}

// Reading clears the flag, so a restored run is announced once.
bool TimerController::consumeRestoredFlag() {
  return std::exchange(restoredFlag_, false);
}

// ---- read-only values ----

const std::string& TimerController::formattedTime() {
  int64_t e = elapsedMs_.value();
  std::optional<int64_t> phaseMs;
  if (mode_ == TimerMode::pomodoro) phaseMs = pomodoro_.currentPhaseDurationMs();
  int direction =
      static_cast<int>(TimerStyleService::instance().config().value().pomodoroDirection);
  // The text is rebuilt only when one of these values differs from the last call. Anything new
  // that affects the text must join both this comparison and the stored memo.
  if (memo_.elapsedMs == e && memo_.mode == mode_ && memo_.target == targetDurationMs_ &&
      memo_.phaseMs == phaseMs && memo_.direction == direction)
    return memo_.text;
  // Counting down rounds up and counting up rounds down: 1 ms into a 25-minute phase shows 25:00
  // or 00:00. Minutes do not turn into hours, so 3,725 s reads 62:05.
  int64_t s = mode_ == TimerMode::pomodoro &&
                      direction == static_cast<int>(PomodoroCountDirection::countDown)
                  ? timerCeilSeconds(*phaseMs - e)
                  : e / 1000;
  memo_ = {e,       mode_,     targetDurationMs_,
           phaseMs, direction, timerTwoDigits(s / 60) + ":" + timerTwoDigits(s % 60)};
  return memo_.text;
}

// Gives a positive length or nothing, which keeps targetProgress from dividing by zero.
std::optional<int64_t> TimerController::targetTotalMs() const {
  if (mode_ == TimerMode::pomodoro) {
    int64_t l = pomodoro_.currentPhaseDurationMs();
    return l > 0 ? std::optional<int64_t>(l) : std::nullopt;
  }
  if (targetDurationMs_ && *targetDurationMs_ > 0) return targetDurationMs_;
  return std::nullopt;
}

std::optional<double> TimerController::targetProgress() const {
  if (auto total = targetTotalMs()) {
    return std::clamp(static_cast<double>(elapsedMs_.value()) / static_cast<double>(*total), 0.0,
                      1.0);
  }
  // A Pomodoro phase without a length still reports a bar at 0, while a stopwatch without a target
  // reports no progress at all.
  if (mode_ == TimerMode::pomodoro) return 0.0;
  return std::nullopt;
}

// Zero means either that the time is up or that there is no target; targetTotalMs tells the two
// apart.
int64_t TimerController::remainingSeconds() const {
  if (mode_ == TimerMode::pomodoro)
    return timerCeilSeconds(pomodoro_.currentPhaseDurationMs() - elapsedMs_.value());
  if (targetDurationMs_) return timerCeilSeconds(*targetDurationMs_ - elapsedMs_.value());
  return 0;
}

std::optional<int64_t> TimerController::targetMinutes() const {
  if (!targetDurationMs_) return std::nullopt;
  return static_cast<int64_t>(std::llround(static_cast<double>(*targetDurationMs_) / 60000.0));
}

// Shared by stop() and hasMinimumTime(), so what the screen is told and what gets captured follow
// the same limit.
int64_t TimerController::minSecondsForCurrentActivity() const {
  return TimerSessionLimits::isFocus(selectedActivity_) ? 300 : 60;
}

bool TimerController::hasMinimumTime() const {
  return elapsedMs_.value() / 1000 >= minSecondsForCurrentActivity();
}

bool TimerController::selectedActivityIsBreak() const {
  return isTimerBreakKey(selectedActivity_);
}

int64_t TimerController::sessionSeed() const {
  return startedAt_ ? startedAt_->epochMs() : 0;
}

// ---- notifications ----

void TimerController::maybeRefreshOngoingNotification() {
  if (!startedAt_) return;
  int64_t m = elapsedMs_.value() / 60000;
  // Ticks come far more often than the minute changes, so the notification is rebuilt once per
  // whole minute.
  if (m == lastNotifiedMinute_) return;
  lastNotifiedMinute_ = m;
  showOngoingNotification();
}

void TimerController::showOngoingNotification() {
  if (!startedAt_) return;
  if (!ConfigService::getTimerNotificationsEnabled()) return;
  TimerNotificationService::Ongoing r;
  r.activity = UserActivityService::instance().resolve(selectedActivity_);
  r.mode = mode_;
  bool pomodoro = mode_ == TimerMode::pomodoro;
  if (pomodoro) r.phaseDurationMs = pomodoro_.currentPhaseDurationMs();
  r.completedSessions = pomodoro_.completedSessions;
  if (pomodoro) r.phase = pomodoro_.currentPhase;
  r.sessionsUntilLongBreak = pomodoro_.config.sessionsUntilLongBreak;
  r.startedAtMs = startedAt_->epochMs();
  r.targetDurationMs = targetDurationMs_;
  TimerNotificationService::instance().showOngoingTimer(r);
}

// ---- snapshot, beacon, lifecycle ----

void TimerController::syncBeacon() {
  auto& beacon = TimerBeacon::instance();
  if (!startedAt_ || state_ == TimerState::idle) {
    beacon.clear();
    return;
  }
  TimerRunningInfo info;
  bool paused = state_ == TimerState::paused;
  // While paused, the start is set back from now by the frozen time, so now minus start gives the
  // right value at the moment of publishing. The frozen value is sent as well, since the
  // difference keeps growing afterwards.
  info.startedAt =
      paused ? DateTime::now().addUs(-pausedElapsedMs_.value_or(0) * 1000) : *startedAt_;
  info.targetMs = mode_ == TimerMode::pomodoro
                      ? std::optional<int64_t>(pomodoro_.currentPhaseDurationMs())
                      : targetDurationMs_;
  info.label = mode_ == TimerMode::pomodoro
                   ? std::string(pomodoro_.currentPhaseName())
                   : UserActivityService::instance().resolve(selectedActivity_).label;
  info.isPaused = paused;
  if (paused) info.pausedElapsedMs = pausedElapsedMs_.value_or(0);
  beacon.publish(std::move(info));
}

// Stores what restoreBackgroundState needs to go on with the run, and publishes the beacon at the
// same time. An idle controller clears the store, so a finished run is not restored.
void TimerController::persistState() {
  syncBeacon();
  if (state_ == TimerState::idle || !startedAt_) {
    storage_.clearState();
    return;
  }
  TimerStateSnapshot s;
  s.startedAt = *startedAt_;
  s.mode = mode_;
  s.activity = selectedActivity_;
  s.targetDurationMs = targetDurationMs_;
  s.pomodoroWorkMinutes = pomodoro_.config.workMinutes;
  s.pomodoroCurrentPhase = pomodoro_.currentPhase;
  s.pomodoroCompletedSessions = pomodoro_.completedSessions;
  s.isPaused = state_ == TimerState::paused;
  if (s.isPaused) s.pausedElapsedMs = pausedElapsedMs_;
  s.studyTopic = studyTopic_;
  s.timestamp = DateTime::now();
  storage_.saveState(s);
}

Task<void> TimerController::restoreBackgroundState() {
  auto snapshot = storage_.loadState();
  if (!snapshot) co_return;
  debugLog("🔄 RESTAURANDO SESSÃO (BACKGROUND RUN)");
  debugLog("📅 Iniciado em: {}", snapshot->startedAt.toIso());
  mode_ = snapshot->mode;
  selectedActivity_ = snapshot->activity;
  startedAt_ = snapshot->startedAt;
  targetDurationMs_ = snapshot->targetDurationMs;
  // A topic given when the controller was created wins over the one in the snapshot.
  if (!studyTopic_) studyTopic_ = snapshot->studyTopic;

  // The stored activity is remembered as work before the phase is aligned, because the alignment
  // overwrites the selected activity with the remembered one. Lengths come from the configuration
  // loaded earlier in initialize.
  auto rebuildPomodoro = [&] {
    if (mode_ != TimerMode::pomodoro) return;
    if (snapshot->pomodoroCurrentPhase == PomodoroPhase::work)
      rememberWorkActivity(snapshot->activity);
    pomodoro_ = PomodoroSession{static_cast<int>(snapshot->pomodoroCompletedSessions),
                                snapshot->pomodoroCurrentPhase, pomodoro_.config};
    syncSelectedActivityWithPomodoroPhase();
  };
  auto& notifications = TimerNotificationService::instance();

  // The time away does not count for a paused run: it comes back at its stored value, so 754,000
  // ms is announced as 12min.
  if (snapshot->isPaused && snapshot->pausedElapsedMs) {
    int64_t p = *snapshot->pausedElapsedMs;
    rebuildPomodoro();
    pausedElapsedMs_ = p;
    state_ = TimerState::paused;
    setElapsedMs(p);
    notifications.cancelScheduledCompletion();
    restoredFlag_ = true;
    restoredMessage_ = "⏸️ Sessão pausada recuperada: " + std::to_string(p / 60000) + "min";
  } else {
    rebuildPomodoro();
    // A running session went on while the app was closed, so the elapsed time includes the
    // absence. If that passes the phase or the target, the run is completed now at exactly that
    // length; otherwise it goes on ticking.
    int64_t e = std::max<int64_t>(0, (DateTime::now().epochUs() - startedAt_->epochUs()) / 1000);
    int64_t m = e / 60000;
    notifications.cancelScheduledCompletion();
    // The restore runs with the controller idle; the completions below expect a run.
    state_ = TimerState::running;
    if (mode_ == TimerMode::pomodoro && e >= pomodoro_.currentPhaseDurationMs()) {
      restoredFlag_ = true;
      restoredMessage_ =
          "✅ Fase concluída de " + std::to_string(m) + "min enquanto você estava fora!";
      setElapsedMs(pomodoro_.currentPhaseDurationMs());
      completePomodoroPhase();
    } else if (mode_ == TimerMode::stopwatch && targetDurationMs_ && e >= *targetDurationMs_) {
      restoredFlag_ = true;
      restoredMessage_ =
          "✅ Sessão de " + std::to_string(m) + "min concluída enquanto você estava fora!";
      setElapsedMs(*targetDurationMs_);
      completeStopwatchSession();
    } else {
      setElapsedMs(e);
      lastNotifiedMinute_ = -1;
      ticker_.start();
      showOngoingNotification();
      spawn(WakelockHandler::enable());
      restoredFlag_ = true;
      restoredMessage_ = "▶️ Sessão recuperada: " + std::to_string(m) + "min decorridos";
    }
  }
  // Other screens read the beacon, not this controller: show the restored run there at once.
  if (state_ != TimerState::idle) syncBeacon();
  co_return;
}

void TimerController::didChangeAppLifecycleState(AppLifecycleState state) {
  switch (state) {
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
      // Set before the ticker is told, so a later change in cover still finds the window
      // minimised.
      minimised_ = true;
      ticker_.setHidden(true, [this] { return untilHiddenTickDue(); });
      onAppBackground();
      break;
    case AppLifecycleState::resumed:
      minimised_ = false;
      ticker_.setHidden(covered_, [this] { return untilHiddenTickDue(); });
      spawn(onAppForeground(this, lifetime_.observer()));
      break;
    case AppLifecycleState::inactive:
    case AppLifecycleState::hidden:
      break;
  }
}

// Waits for the next whole minute or the end of the run, whichever comes first. At 90,000 ms the
// minute is 30,001 ms away; with a target of 100,000 ms the wait is 10,001. An end already passed
// is left out.
int64_t TimerController::untilHiddenTickDue() const {
  const int64_t e = currentElapsedMs();
  // A millisecond past the moment, so the tick reads it passed.
  int64_t wait = 60'000 - e % 60'000 + 1;
  const int64_t end = mode_ == TimerMode::pomodoro
                          ? std::min(pomodoro_.currentPhaseDurationMs(), kMaxElapsedMs)
                          : std::min(targetDurationMs_.value_or(kMaxElapsedMs), kMaxElapsedMs);
  if (end > e) wait = std::min(wait, end - e + 1);
  return wait;
}

// Holds for a running timer, since resume() shifts the start by the length of each pause. An open
// stopwatch has no completion time.
std::optional<DateTime> TimerController::completionTime() const {
  if (!startedAt_) return std::nullopt;
  if (mode_ == TimerMode::pomodoro)
    return startedAt_->addUs(pomodoro_.currentPhaseDurationMs() * 1000);
  if (!targetDurationMs_) return std::nullopt;
  return startedAt_->addUs(*targetDurationMs_ * 1000);
}

int64_t TimerController::sessionDurationMinutes() const {
  if (mode_ == TimerMode::pomodoro) return pomodoro_.currentPhaseDurationMs() / 60000;
  return targetDurationMs_.value_or(0) / 60000;
}

void TimerController::onAppBackground() {
  // Saved before the checks below, so a paused run or one without a target is stored too, even
  // though no completion is scheduled for it.
  persistState();
  if (state_ != TimerState::running || !startedAt_) return;
  auto at = completionTime();
  if (!at) return;
  if (!ConfigService::getTimerNotificationsEnabled()) return;
  TimerNotificationService::Completion c;
  c.activity = UserActivityService::instance().resolve(selectedActivity_);
  c.at = *at;
  c.durationMinutes = sessionDurationMinutes();
  c.mode = mode_;
  bool pomodoro = mode_ == TimerMode::pomodoro;
  if (pomodoro) c.phase = pomodoro_.currentPhase;
  c.sessionNumber = pomodoro ? pomodoro_.completedSessions + 1 : 0;
  c.sessionsUntilLongBreak = pomodoro_.config.sessionsUntilLongBreak;
  TimerNotificationService::instance().scheduleCompletion(c);
}

// The scheduled notification is cancelled first, as the app itself watches for the end again. The
// tick catches up at once and may complete the run. Today's total is worked out anew because the
// day may have changed meanwhile.
Task<void> TimerController::onAppForeground(TimerController* self, LifetimeObserver alive) {
  TimerNotificationService::instance().cancelScheduledCompletion();
  if (self->state_ == TimerState::running) {
    self->onTick();
    spawn(WakelockHandler::enable());
  }
  co_await self->computeTodayTotal();
  if (!alive || self->isDisposed_) co_return;
  self->notifyListeners();
}

// Can be called more than once, as the destructor calls it too. A run still active is saved and
// its completion scheduled, so a later controller can restore it; otherwise the notifications are
// removed. Invalidating the lifetime makes suspended coroutines stop at their next check instead
// of using a destroyed controller.
void TimerController::dispose() {
  if (isDisposed_) return;
  isDisposed_ = true;
  lifecycle_.disconnect();
  cover_.disconnect();
  ticker_.stop();
  if (state_ == TimerState::idle || !startedAt_) {
    TimerNotificationService::instance().cancelAll();
  } else {
    onAppBackground();
  }
  spawn(WakelockHandler::disable());
  deferred_.clear();
  lifetime_.invalidate();
}

}  // namespace pexaro
