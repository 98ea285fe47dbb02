/*
 * Drives the result screen from the first fetch to the streak sheet. A load fetches the result and
 * either publishes it or, while the room withholds it, hands over to the waiting screen or polls
 * again through a timer. Each reply with data then goes on to the follow-up step, which runs the
 * streak and achievement checks once and the reveal once, when a released result is there.
 * Coroutines are static and take the controller with a lifetime observer, which they test after a
 * wait before using the pointer.
 */
#include "features/screens/simulations/controllers/simulation_results_controller.h"

#include <map>

#include "core/log/log.h"
#include "core/services/notifications/notification_service.h"
#include "core/time/clock.h"
#include "core/user/ledger_feed.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

namespace {

// Statuses for which handleWaiting() skips the waiting screen and goes straight to its reload
// timer.
bool resultsRoomEnded(const std::string& status) {
  return status == "finished" || status == "expired" || status == "abandoned";
}

// Room id to the steady time of its last hand-over to the waiting screen.
std::map<std::string, int64_t>& resultsRedirects() {
  // Shared by all controllers of the process, so a new result screen can see a hand-over made by
  // an earlier one.
  static std::map<std::string, int64_t> redirects;
  return redirects;
}

bool resultsRedirectedRecently(const std::string& roomId) {
  const auto& r = resultsRedirects();
  auto it = r.find(roomId);
  if (it == r.end()) return false;
  const int64_t age = Clock::instance().steadyMs() - it->second;
  // Five minutes are 300000 ms: an age of 299999 still counts as recent, 300000 does not.
  return age >= 0 && age < std::chrono::duration_cast<std::chrono::milliseconds>(
                               SimulationResultsController::kRedirectMemory)
                               .count();
}

void resultsRememberRedirect(const std::string& roomId) {
  auto& r = resultsRedirects();
  // Only the rooms of the last few minutes matter.
  std::erase_if(r, [](const auto& e) {
    return Clock::instance().steadyMs() - e.second >
           std::chrono::duration_cast<std::chrono::milliseconds>(
               SimulationResultsController::kRedirectMemory)
               .count();
  });
  r[roomId] = Clock::instance().steadyMs();
}

}  // namespace

// ---- reveal -------------------------------------------------------------------------------

Task<void> SimRevealController::start() {
  // A second call returns at once, so the timed sequence cannot run twice on one controller.
  if (started_ || disposed_) co_return;
  started_ = true;
  co_await run(this, lifetime_.observer());
}

Task<void> SimRevealController::run(SimRevealController* self, LifetimeObserver alive) {
  // Below step 0, so shows(0) is false and even the first part is hidden during the first pause.
  self->step_ = -1;
  self->notifyListeners();
  co_await delay(kFirstPause);
  for (int step = 0; step <= kLastStep; ++step) {
    // The observer is tested before self is read, because the controller may be gone after the
    // delay.
    if (!alive || self->disposed_) co_return;
    // A reveal-all meanwhile has shown everything already.
    if (self->step_ < step) {
      self->step_ = step;
      self->notifyListeners();
    }
    // No pause follows the last step. The steps fall at 550, 1300, 2050 and 2800 ms, and the
    // coroutine ends at the last of them, which lets runReveal() celebrate right then.
    if (step < kLastStep) co_await delay(kInterval);
  }
}

void SimRevealController::revealAll() {
  if (disposed_) return;
  step_ = kLastStep;
  notifyListeners();
}

void SimRevealController::dispose() {
  disposed_ = true;
  lifetime_.invalidate();
}

// ---- screen state -------------------------------------------------------------------------

SimulationResultsController::Deps SimulationResultsController::appDeps() {
  Deps d;
  d.fetch = [](std::string roomId) {
    return SimulationService::instance().getSimulationResults(std::move(roomId));
  };
  d.dropCaches = [] {
    SimulationListCache::instance().onSimulationFinished();
    SimulationStatsCache::instance().invalidateIndividual();
  };
  d.activateStreak = [] { return StreakService::instance().activateStreak(); };
  d.refreshProfile = [] { LedgerFeed::instance().credited(); };
  d.notifyStreak = [](int64_t days) {
    // Spawned rather than awaited: the result screen goes on without waiting for the scheduling.
    spawn(SmartNotificationService::instance().scheduleAll(days));
  };
  d.triggerStreakCheck = [](int64_t days) {
    spawn(AchievementService::instance().triggerStreakCheck(days));
  };
  d.completedCount = [] {
    return SimulationService::instance().getUserCompletedSimulationsCount();
  };
  d.triggerSimulationsCheck = [](int64_t count) {
    spawn(AchievementService::instance().triggerSimulationsCheck(count));
  };
  return d;
}

SimulationResultsController::SimulationResultsController(std::string roomId, Deps deps, View view,
                                                         bool handedOff)
    : roomId_(std::move(roomId)),
      deps_(std::move(deps)),
      view_(std::move(view)),
      handedOff_(handedOff) {}

SimulationResultsController::~SimulationResultsController() {
  dispose();
}

void SimulationResultsController::forgetRedirectsForTesting() {
  resultsRedirects().clear();
}

void SimulationResultsController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  lifetime_.invalidate();
  timeout_.cancel();
  reload_.cancel();
  reveal_.dispose();
}

void SimulationResultsController::load() {
  startLoad(false);
}

void SimulationResultsController::startLoad(bool quiet) {
  if (disposed_) return;
  reload_.cancel();
  if (!quiet) {
    loading_ = true;
    error_.reset();
    notifyListeners();
    // The time-out ends the loading view but does not cancel the fetch, so a late reply is still
    // taken. Capturing this relies on dispose() cancelling the timer.
    timeout_.start(kLoadTimeout, [this] {
      if (!loading_) return;
      loading_ = false;
      error_ = "load_timeout";
      notifyListeners();
    });
  }
  // What a finished exam makes stale is dropped once, not on every poll.
  if (!cachesDropped_) {
    cachesDropped_ = true;
    if (deps_.dropCaches) deps_.dropCaches();
  }
  spawn(runLoad(this, lifetime_.observer(), quiet));
}

Task<void> SimulationResultsController::runLoad(SimulationResultsController* self,
                                                LifetimeObserver alive, bool quiet) {
  // A local copy keeps the callable alive while its task is pending, even if the controller and
  // its deps_ are destroyed meanwhile.
  auto fetch = self->deps_.fetch;
  SimulationResult<SimulationResultModel> reply = co_await fetch(self->roomId_);
  if (!alive) co_return;
  if (!quiet) self->timeout_.cancel();
  if (!reply.ok() || !reply.data) {
    // A failed poll of a room that still withholds results asks again.
    if (quiet && self->processing_) {
      self->handleWaiting();
      co_return;
    }
    self->loading_ = false;
    self->error_ = reply.error.value_or("unexpected_error");
    self->notifyListeners();
    co_return;
  }
  self->result_ = std::move(*reply.data);
  self->loading_ = false;
  // A result that comes after the time-out takes the error view's place.
  self->error_.reset();
  self->reason_ = resultCelebrationReason(*self->result_);
  if (self->result_->waitingResults)
    self->handleWaiting();
  else
    self->processing_ = false;
  self->notifyListeners();
  // The view callback and the listeners have just run and may have ended the controller, so the
  // observer is tested once more.
  if (!alive) co_return;
  spawn(runAfterResult(self, alive));
}

void SimulationResultsController::handleWaiting() {
  if (disposed_ || !result_) return;
  const bool ended = resultsRoomEnded(result_->roomStatus);
  if (!ended && !redirected_ && !handedOff_ && resultsRedirectedRecently(roomId_))
    handedOff_ = true;
  if (!ended && !redirected_ && !handedOff_) {
    // A hand-over that succeeds returns without starting a poll. When goWaiting is absent or
    // returns false, the room counts as handed off, processing_ becomes true and this screen asks
    // again after 3000 ms.
    redirected_ = true;
    if (view_.goWaiting && view_.goWaiting(roomId_)) {
      resultsRememberRedirect(roomId_);
      return;
    }
    handedOff_ = true;
  }
  processing_ = handedOff_;
  // At most one reload waits at a time.
  if (reload_.isActive()) return;
  reload_.start(kWaitingReload, [this] { startLoad(true); });
}

// Takes the dependencies by value and no controller, so the check can finish after the screen has
// closed. If the count throws, the achievement check still runs, with 0.
Task<void> SimulationResultsController::runSimulationsCheck(Deps deps) {
  if (!deps.completedCount) co_return;
  int64_t count = 0;
  try {
    count = co_await deps.completedCount();
  } catch (const std::exception& e) {
    debugLog("📝 SimulationResults.completedCount: {}", e.what());
  }
  if (deps.triggerSimulationsCheck) deps.triggerSimulationsCheck(count);
}

Task<void> SimulationResultsController::runReveal(SimulationResultsController* self,
                                                  LifetimeObserver alive) {
  co_await self->reveal_.start();
  if (!alive || self->reveal_.disposed()) co_return;
  if (self->view_.playCelebration) self->view_.playCelebration();
}

Task<void> SimulationResultsController::runAfterResult(SimulationResultsController* self,
                                                       LifetimeObserver alive) {
  // The streak and the achievement checks, once per screen.
  if (!self->afterResultRan_) {
    // Set before the first wait, so a reply that arrives while the streak is pending takes the
    // other branch instead of activating it again.
    self->afterResultRan_ = true;
    StreakResult streak;
    if (self->deps_.activateStreak) {
      auto activate = self->deps_.activateStreak;
      streak = co_await activate();
      if (!alive) co_return;
    }
    // A filled streak_ also marks the first pass as past its wait. Without an activateStreak
    // function it holds a default result, so later passes can still reveal.
    self->streak_ = streak;
    if (self->deps_.refreshProfile) self->deps_.refreshProfile();
    if (self->deps_.notifyStreak) self->deps_.notifyStreak(streak.newStreak);
    if (self->deps_.triggerStreakCheck && streak.newStreak > 0)
      self->deps_.triggerStreakCheck(streak.newStreak);
    spawn(runSimulationsCheck(self->deps_));
  } else if (!self->streak_) {
    // The first pass is still waiting for the streak; it reveals when it ends.
    co_return;
  }
  // The reveal, the celebration and the streak sheet, once, for a released result.
  if (!self->result_ || self->result_->waitingResults || self->revealRan_) co_return;
  // Set before the pause so that a second pass arriving during it does not start another reveal.
  // result_ was read after the streak wait, so a result released meanwhile is revealed by the
  // first pass.
  self->revealRan_ = true;
  co_await delay(kRevealPause);
  if (!alive) co_return;
  const bool reduced = self->view_.reducedMotion && self->view_.reducedMotion();
  if (reduced) {
    self->reveal_.revealAll();
    if (self->view_.playCelebration) self->view_.playCelebration();
  } else {
    spawn(runReveal(self, alive));
  }
  if (!self->streak_->shouldShowDialog()) co_return;
  // Counted from the start of the reveal: the last step shows at 2800 ms and the sheet follows at
  // 3550 ms, 750 ms later. With reduced motion everything is shown at once and nothing has to be
  // waited for.
  co_await delay(reduced ? std::chrono::milliseconds(0) : kStreakSheetDelay);
  if (!alive) co_return;
  if (self->view_.showStreakSheet) self->view_.showStreakSheet(*self->streak_);
}

}  // namespace pexaro
