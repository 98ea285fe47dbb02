/*
 * Gathers what the Practice tab shows from injected sources and announces when it has to be read
 * again. Changes in the statistics controller and in the watched notifiers are passed on as this
 * controller's own notification, and listeners then call snapshot() for the new state. Only the
 * calendar events are kept here between reads, filled by a load that starts in the constructor and
 * runs again on revalidate(). Disposal ends the subscriptions and makes loads still waiting give
 * up before they touch the object.
 */
#include "features/pages/practice/controllers/practice_controller.h"

#include "core/app/shell_readings.h"
#include "core/log/log.h"
#include "core/maintenance/maintenance_service.h"
#include "core/user/age_service.h"
#include "core/user/ai_access.h"
#include "core/utils/study_day.h"
#include "features/pages/practice/controllers/study_stats_controller.h"
#include "features/screens/calendar/models/calendar_event.h"
#include "features/screens/calendar/services/calendar_service.h"

namespace pexaro {

namespace {

Task<std::vector<CalendarEvent>> practiceCalendarEvents(int fromYear, int toYear) {
  co_return co_await CalendarService::instance().loadEvents(fromYear, toYear);
}

}  // namespace

PracticeSources PracticeSources::production(std::function<bool(const std::string&)> routeExists) {
  PracticeSources s;
  s.makeStats = [] { return std::make_unique<StudyStatsController>(); };
  s.loadEvents = practiceCalendarEvents;
  s.featureDown = [](MaintenanceFeature f) {
    return MaintenanceService::instance().isFeatureDown(f);
  };
  s.aiAllowed = [] { return AiAccess::allowed(); };
  s.routeExists = std::move(routeExists);
  s.watched = {&MaintenanceService::instance(), &AgeNotifier::instance(),
               &ShellReadings::guardian()};
  s.today = [] { return StudyDay::today(); };
  return s;
}

// Null entries in the watched list are skipped, and a missing factory falls back to a
// StudyStatsController with its default sources.
PracticeController::PracticeController(PracticeSources sources) : sources_(std::move(sources)) {
  stats_ = sources_.makeStats ? sources_.makeStats() : std::make_unique<StudyStatsController>();
  subscriptions_.push_back(stats_->addListener([this] { notifyUnlessDisposed(); }));
  for (ChangeNotifier* n : sources_.watched)
    if (n) subscriptions_.push_back(n->addListener([this] { notifyUnlessDisposed(); }));
  firstEvents_ = SharedTask<void>(loadEvents(this, lifetime_.observer()));
  firstEvents_.start();
}

PracticeController::~PracticeController() {
  dispose();
}

// The destructor calls this too, so a second call must do nothing. The statistics controller is
// disposed but not destroyed, which keeps the reference from stats() valid until this object goes.
void PracticeController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  lifetime_.invalidate();
  subscriptions_.clear();
  stats_->dispose();
}

void PracticeController::notifyUnlessDisposed() {
  if (!disposed_) notifyListeners();
}

Task<void> PracticeController::eventsLoaded() {
  SharedTask<void> running = firstEvents_;
  co_await running;
}

// A missing AI source counts as not allowed.
PracticeSnapshot PracticeController::snapshot() const {
  PracticeSnapshot s;
  s.aiAllowed = sources_.aiAllowed ? sources_.aiAllowed() : false;
  practice::ToolInputs in;
  in.questionsStat = stats_->questionsStatLabel();
  in.simulationsStat = stats_->simulationsStatLabel();
  in.studyCycleStat = stats_->studyCycleStatLabel();
  in.focusStat = stats_->focusStatLabel();
  in.aiAllowed = s.aiAllowed;
  in.featureDown = sources_.featureDown;
  in.routeExists = sources_.routeExists;
  s.tools = practice::buildTools(in);
  s.quickStarts = practice::buildQuickStarts(sources_.routeExists);
  const DateTime today = sources_.today ? sources_.today() : StudyDay::today();
  s.events = practice::eventRows(events_, today);
  return s;
}

Task<void> PracticeController::revalidate() {
  if (disposed_) co_return;
  std::vector<Task<void>> both;
  both.push_back(stats_->revalidate());
  both.push_back(loadEvents(this, lifetime_.observer()));
  co_await whenAll(std::move(both));
}

Task<void> PracticeController::onReturnedFrom(std::string route) {
  if (disposed_) co_return;
  co_await stats_->onReturnedFrom(std::move(route));
}

// Static, with the observer passed by value, so that after the wait it can tell whether self still
// exists before using it.
Task<void> PracticeController::loadEvents(PracticeController* self, LifetimeObserver alive) {
  if (!alive || self->disposed_) co_return;
  try {
    const DateTime today = self->sources_.today ? self->sources_.today() : StudyDay::today();
    const int year = static_cast<int>(today.fields().year);
    if (self->sources_.loadEvents) {
      // Two years are asked for so that the end of a year still finds coming dates: a study day in
      // December 2030 loads 2030 and 2031.
      std::vector<CalendarEvent> all = co_await self->sources_.loadEvents(year, year + 1);
      if (!alive) co_return;
      self->events_ = practice::upcomingEvents(std::move(all), today);
    }
  } catch (const std::exception& e) {
    debugLog("⚠️ PracticeController._loadEvents: {}", e.what());
  }
  // Reached after a failure as well, when the earlier events are still in place.
  if (alive) self->notifyUnlessDisposed();
}

}  // namespace pexaro
