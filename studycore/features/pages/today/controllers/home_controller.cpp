/*
 * Runs three independent loads and tells listeners when their results land. Construction takes a
 * baseline of the XP and the timer, subscribes to changes, then spawns the loads; a later event
 * re-runs just the load it affects. A load stores its result only while the controller's lifetime
 * is valid and no newer load of the same kind has begun. dispose() ends both the listening and the
 * storing.
 */
#include "features/pages/today/controllers/home_controller.h"

#include "core/log/log.h"
#include "core/user/ledger_feed.h"
#include "core/user/user_profile_service.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/pages/today/services/today_sources.h"

namespace pexaro {

HomeController::Deps HomeController::Deps::production() {
  Deps d;
  d.insights = &HomeInsightsService::instance();
  d.nextActions = &NextActionService::instance();
  d.profileXp = []() -> std::optional<int64_t> {
    auto profile = UserProfileService::instance().currentProfile();
    if (!profile) return std::nullopt;
    return profile->xp;
  };
  d.profileChanges = &UserProfileService::instance();
  d.ledger = &LedgerFeed::instance();
  // The explicit return type keeps this a reference; a lambda without it would deduce a value and
  // copy the source.
  d.timer = []() -> TimerSource& { return TodaySources::timer(); };
  return d;
}

HomeController::HomeController() : HomeController(Deps::production()) {}

HomeController::HomeController(Deps deps) : deps_(std::move(deps)) {
  // The parameter has been moved from, so the body reads deps_. Taking the baseline before
  // subscribing means a first notification with unchanged XP loads nothing; -1 marks no profile
  // and stays distinct from 0 XP.
  lastXp_ = deps_.profileXp ? deps_.profileXp().value_or(-1) : -1;
  TimerSource& timer = deps_.timer ? deps_.timer() : TodaySources::timer();
  auto running = timer.running();
  timerRunning_ = running.has_value();
  if (running) timerPaused_ = running->paused;
  if (deps_.profileChanges)
    profileSubscription_ = deps_.profileChanges->addListener([this] { onProfileChanged(); });
  timerSubscription_ = timer.addListener([this] { onTimerChanged(); });
  if (deps_.ledger)
    ledgerSubscription_ = deps_.ledger->addListener([this] {
      if (disposed_) return;
      if (deps_.insights) deps_.insights->invalidate();
      spawn(loadDailyXp(this, lifetime_.observer()));
    });
  auto alive = lifetime_.observer();
  spawn(loadDailyXp(this, alive));
  spawn(loadNextAction(this, alive));
  spawn(loadSubjects(this, alive));
}

HomeController::~HomeController() {
  lifetime_.invalidate();
}

void HomeController::dispose() {
  // Raised first, so a callback that arrives during the teardown returns early.
  disposed_ = true;
  profileSubscription_.reset();
  timerSubscription_.reset();
  ledgerSubscription_.reset();
  lifetime_.invalidate();
}

void HomeController::notify() {
  if (!disposed_) notifyListeners();
}

// Static, with `alive` passed beside `self`, because the controller can be destroyed while the
// load is suspended: after co_await, test `alive` before touching `self`. The ticket settles
// overlapping loads: if load 1 still waits when load 2 starts, xpRequests_ is 2, so load 1 returns
// without storing, whichever finishes first.
Task<void> HomeController::loadDailyXp(HomeController* self, LifetimeObserver alive) {
  if (!alive || !self->deps_.insights) co_return;
  const uint64_t ticket = ++self->xpRequests_;
  HomeInsightsService* insights = self->deps_.insights;
  auto points = co_await insights->getDailyXp();
  if (!alive) co_return;
  if (ticket != self->xpRequests_) co_return;
  self->dailyXp_ = std::move(points);
  self->loadingXp_ = false;
  self->notify();
}

Task<void> HomeController::loadSubjects(HomeController* self, LifetimeObserver alive) {
  if (!alive || !self->deps_.insights) co_return;
  const uint64_t ticket = ++self->subjectRequests_;
  HomeInsightsService* insights = self->deps_.insights;
  auto subjects = co_await insights->getSubjectPerformance();
  if (!alive) co_return;
  if (ticket != self->subjectRequests_) co_return;
  // Must come before the next line, which moves `subjects` away.
  self->weakestSubject_ = HomeInsightsService::weakestSubject(subjects);
  self->subjects_ = std::move(subjects);
  self->notify();
}

Task<void> HomeController::loadNextAction(HomeController* self, LifetimeObserver alive) {
  if (!alive || !self->deps_.nextActions) co_return;
  // Starts true while the loading flag is up, so listeners hear that loading ended even if the
  // action stayed the same. Otherwise an equal action causes no notification.
  bool changed = self->loadingNextAction_;
  const uint64_t ticket = ++self->actionRequests_;
  NextActionService* service = self->deps_.nextActions;
  auto action = co_await service->resolve();
  if (!alive) co_return;
  if (ticket != self->actionRequests_) co_return;
  if (!action) {
    changed = changed || self->nextAction_.has_value();
    self->nextAction_.reset();
  } else if (!action->sameAs(self->nextAction_)) {
    self->nextAction_ = std::move(action);
    changed = true;
  }
  self->loadingNextAction_ = false;
  if (changed) self->notify();
}

Task<void> HomeController::refreshBody(HomeController* self, LifetimeObserver alive) {
  if (!alive) co_return;
  // Listeners see the loading state before the loads run; loadDailyXp and loadNextAction each
  // lower their own flag.
  self->loadingXp_ = true;
  self->loadingNextAction_ = true;
  self->notify();
  if (self->deps_.insights) self->deps_.insights->invalidate();
  if (self->deps_.nextActions) self->deps_.nextActions->invalidate();
  co_await whenAll(loadDailyXp(self, alive), loadNextAction(self, alive),
                   loadSubjects(self, alive));
}

Task<void> HomeController::revalidate() {
  // Unlike refresh(), raises no loading flag and invalidates no service, so the present values
  // stay on show until new ones arrive.
  auto alive = lifetime_.observer();
  return whenAll(loadDailyXp(this, alive), loadSubjects(this, alive), loadNextAction(this, alive));
}

Task<void> HomeController::refresh() {
  return refreshBody(this, lifetime_.observer());
}

void HomeController::onProfileChanged() {
  if (disposed_) return;
  // Profile changes that leave the XP alone are ignored: 120 to 120 returns, 120 to 135 reloads
  // the series.
  const int64_t xp = deps_.profileXp ? deps_.profileXp().value_or(-1) : -1;
  if (xp == lastXp_) return;
  lastXp_ = xp;
  if (deps_.insights) deps_.insights->invalidate();
  spawn(loadDailyXp(this, lifetime_.observer()));
}

void HomeController::onTimerChanged() {
  if (disposed_) return;
  TimerSource& timer = deps_.timer ? deps_.timer() : TodaySources::timer();
  auto running = timer.running();
  const bool isRunning = running.has_value();
  // None means no timer, which differs from false, a timer that is not paused. Notifications that
  // change neither value are dropped, so starting, stopping, pausing or resuming reloads the next
  // action.
  const std::optional<bool> paused =
      running ? std::optional<bool>(running->paused) : std::optional<bool>();
  if (isRunning == timerRunning_ && paused == timerPaused_) return;
  timerRunning_ = isRunning;
  timerPaused_ = paused;
  spawn(loadNextAction(this, lifetime_.observer()));
}

}  // namespace pexaro
