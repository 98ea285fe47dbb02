/*
 * Keeps the last known value behind each statistic and turns it into a label on request. The
 * answered count and the study cycle are pushed in by notifiers, while focus minutes and weekly
 * rooms are fetched by coroutines. Those loads run together at construction, on revalidate() and
 * on return from a tool, and each catches its own exceptions so that one failing source does not
 * stop the others. A source that gives none or raises leaves the earlier value standing. Each load
 * checks the lifetime observer after its wait, before it writes to the controller.
 */
#include "features/pages/practice/controllers/study_stats_controller.h"

#include <vector>

#include "core/log/log.h"
#include "core/time/clock.h"
#include "core/user/user_profile_service.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/services/study_cycle_today_source.h"
#include "features/screens/timer/services/timer_supabase_service.h"

namespace pexaro {

namespace {

Task<std::optional<int64_t>> statsFocusMinutes(bool force) {
  co_return co_await TimerSupabaseService().fetchTodayMinutes(force);
}
// The backend counts the week each time, so a forced load asks the same as any other.
Task<std::optional<WeeklyRooms>> statsWeeklyRooms(bool) {
  auto usage = co_await SimulationService::instance().getWeeklyUsage();
  // None, not zero rooms, so that loadWeekly keeps the numbers it already has.
  if (!usage) co_return std::nullopt;
  co_return WeeklyRooms{usage->roomsCreated, usage->roomsJoined};
}
Task<std::optional<CycleStatInput>> statsLoadCycle() {
  auto state = co_await StudyCycleService::instance().getState();
  co_return cycleStatInputOf(state.get());
}
Task<void> statsResolveNextAction(bool force) {
  co_await NextActionService::instance().resolve(force);
}

}  // namespace

StudyStatsSources StudyStatsSources::production() {
  StudyStatsSources s;
  s.questionsAnswered = []() -> std::optional<int64_t> {
    auto profile = UserProfileService::instance().currentProfile();
    if (!profile) return std::nullopt;
    return profile->totalQuestionsAnswered;
  };
  s.profile = &UserProfileService::instance();
  s.fetchTodayMinutes = statsFocusMinutes;
  s.weeklyRooms = statsWeeklyRooms;
  s.cycleState = [] {
    return cycleStatInputOf(StudyCycleService::instance().stateNotifier.value().get());
  };
  s.cycle = &StudyCycleService::instance().stateNotifier;
  s.loadCycle = statsLoadCycle;
  s.resolveNextAction = statsResolveNextAction;
  s.nowMs = [] { return Clock::instance().nowMs(); };
  return s;
}

// Subscribes before reading the current values, then fills the count and the cycle from what the
// services already hold, so those labels need not wait for the loads started last.
StudyStatsController::StudyStatsController(StudyStatsSources sources)
    : sources_(std::move(sources)) {
  if (sources_.profile) profileSub_ = sources_.profile->addListener([this] { onProfileChanged(); });
  if (sources_.cycle) cycleSub_ = sources_.cycle->addListener([this] { onCycleChanged(); });
  onProfileChanged();
  if (sources_.cycleState) cycle_ = sources_.cycleState();
  initial_ = SharedTask<void>(init(this, lifetime_.observer()));
  initial_.start();
}

StudyStatsController::~StudyStatsController() {
  dispose();
}

// Invalidating the lifetime makes a load that resumes later return without storing or notifying.
// Safe to repeat, as the destructor calls it again.
void StudyStatsController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  lifetime_.invalidate();
  profileSub_.reset();
  cycleSub_.reset();
}

void StudyStatsController::notifyUnlessDisposed() {
  if (!disposed_) notifyListeners();
}

Task<void> StudyStatsController::initialLoad() {
  // The local copy keeps a handle to the shared task in this coroutine while it waits.
  SharedTask<void> running = initial_;
  co_await running;
}

Task<void> StudyStatsController::init(StudyStatsController* self, LifetimeObserver alive) {
  std::vector<Task<void>> loads;
  loads.push_back(loadWeekly(self, alive, false));
  loads.push_back(loadFocusToday(self, alive, false));
  loads.push_back(loadStudyCycle(self, alive));
  loads.push_back(loadNextAction(self, alive, false));
  co_await whenAll(std::move(loads));
}

// Leaves out the cycle, which is loaded once in init() and then followed through onCycleChanged().
// Nothing is forced, so focus minutes that are still fresh are not fetched again.
Task<void> StudyStatsController::revalidate() {
  if (disposed_) co_return;
  auto alive = lifetime_.observer();
  std::vector<Task<void>> loads;
  loads.push_back(loadWeekly(this, alive, false));
  loads.push_back(loadFocusToday(this, alive, false));
  loads.push_back(loadNextAction(this, alive, false));
  co_await whenAll(std::move(loads));
}

Task<void> StudyStatsController::onReturnedFrom(std::string route) {
  if (disposed_) co_return;
  auto alive = lifetime_.observer();
  std::vector<Task<void>> loads;
  // Forced for every route, since any tool may have changed what comes next.
  loads.push_back(loadNextAction(this, alive, true));
  // rfind with position 0 tests for a prefix: "/timer/history" matches, "/home/timer" does not.
  if (route.rfind("/timer", 0) == 0) loads.push_back(loadFocusToday(this, alive, true));
  if (route.rfind("/simulations", 0) == 0) loads.push_back(loadWeekly(this, alive, true));
  co_await whenAll(std::move(loads));
}

// Fetches the minutes unless a value younger than kFocusFreshMs is held. With a fetch stamped at
// 100,000 ms, an unforced call at 159,999 returns at once and one at 160,000 fetches. The early
// return does not notify, because nothing changed.
Task<void> StudyStatsController::loadFocusToday(StudyStatsController* self, LifetimeObserver alive,
                                                bool force) {
  if (!alive || self->disposed_) co_return;
  const int64_t now = self->sources_.nowMs ? self->sources_.nowMs() : 0;
  if (!force && self->focusMinutes_ && now - self->focusFetchedMs_ < kFocusFreshMs) co_return;
  try {
    if (self->sources_.fetchTodayMinutes) {
      // Counted before the wait, so failed and empty fetches are included.
      ++self->focusFetches_;
      std::optional<int64_t> minutes = co_await self->sources_.fetchTodayMinutes(force);
      if (!alive) co_return;
      // An empty answer leaves the old time stamp too, so it does not make an old value look
      // fresh.
      if (minutes) {
        self->focusMinutes_ = *minutes;
        // The clock is read again because the wait may have been long; the fresh period runs from
        // the arrival of the answer, not from the request.
        self->focusFetchedMs_ = self->sources_.nowMs ? self->sources_.nowMs() : now;
      }
    }
  } catch (const std::exception& e) {
    debugLog("⚠️ StudyStats._loadFocusToday: {}", e.what());
  }
  if (alive) self->notifyUnlessDisposed();
}

// Has no freshness check of its own: each call asks the source, and force is only handed on.
Task<void> StudyStatsController::loadWeekly(StudyStatsController* self, LifetimeObserver alive,
                                            bool force) {
  if (!alive || self->disposed_) co_return;
  try {
    if (self->sources_.weeklyRooms) {
      std::optional<WeeklyRooms> rooms = co_await self->sources_.weeklyRooms(force);
      if (!alive) co_return;
      if (rooms) self->weekly_ = *rooms;
    }
  } catch (const std::exception& e) {
    debugLog("⚠️ StudyStats.weeklyRooms: {}", e.what());
  }
  if (alive) self->notifyUnlessDisposed();
}

// Listeners are told even when the load gave none or raised, as with the other loads that reach
// their end.
Task<void> StudyStatsController::loadStudyCycle(StudyStatsController* self,
                                                LifetimeObserver alive) {
  if (!alive || self->disposed_) co_return;
  try {
    if (self->sources_.loadCycle) {
      std::optional<CycleStatInput> state = co_await self->sources_.loadCycle();
      if (!alive) co_return;
      if (state) self->cycle_ = *state;
    }
  } catch (const std::exception& e) {
    debugLog("⚠️ StudyStats._loadStudyCycle: {}", e.what());
  }
  if (alive) self->notifyUnlessDisposed();
}

Task<void> StudyStatsController::loadNextAction(StudyStatsController* self, LifetimeObserver alive,
                                                bool force) {
  if (!alive || self->disposed_) co_return;
  try {
    // Only the shared cache matters: the Today tab then shows what the tool changed.
    if (self->sources_.resolveNextAction) co_await self->sources_.resolveNextAction(force);
  } catch (const std::exception& e) {
    debugLog("⚠️ StudyStats._loadNextAction: {}", e.what());
  }
  if (alive) self->notifyUnlessDisposed();
}

// Notifies only when the count differs, since a profile can change in other ways. From 120,
// another 120 is ignored and 121 is stored and announced; none, as when no profile is loaded,
// keeps 120.
void StudyStatsController::onProfileChanged() {
  if (!sources_.questionsAnswered) return;
  std::optional<int64_t> answered = sources_.questionsAnswered();
  if (!answered || answered == answered_) return;
  answered_ = answered;
  notifyUnlessDisposed();
}

// Unlike the profile handler, this does not compare with the old state: every change that yields a
// state is stored and announced.
void StudyStatsController::onCycleChanged() {
  if (!sources_.cycleState) return;
  std::optional<CycleStatInput> state = sources_.cycleState();
  if (!state) return;
  cycle_ = std::move(state);
  notifyUnlessDisposed();
}

// The four labels are worked out from the stored values on each call and start no load. A value
// not yet known is passed on as none.
std::optional<std::string> StudyStatsController::questionsStatLabel() const {
  return practice::questionsStatLabel(answered_);
}
std::optional<std::string> StudyStatsController::simulationsStatLabel() const {
  return practice::simulationsStatLabel(weekly_);
}
std::optional<std::string> StudyStatsController::studyCycleStatLabel() const {
  return practice::studyCycleStatLabel(cycle_);
}
std::optional<std::string> StudyStatsController::focusStatLabel() const {
  return practice::focusStatLabel(focusMinutes_);
}

}  // namespace pexaro
