/*
 * Holds the calendar's events and view state, and answers the views' questions by scanning the
 * event list anew at each call. Construction fixes the year, reads the remaining refresh wait,
 * then starts loading the subscriptions and events. A load refused by the rate limit starts a
 * countdown, while another failure sets the error text; both leave the earlier events in place.
 * State setters notify listeners after their changes are complete. Coroutines check the lifetime
 * observer after waits and before touching members again.
 */
#include "features/screens/calendar/controllers/calendar_controller.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "features/screens/calendar/services/calendar_service.h"

namespace pexaro {

namespace {

void sortByStart(std::vector<CalendarEvent>& events) {
  // Stable, so events with the same start keep the order they were loaded in.
  std::stable_sort(events.begin(), events.end(),
                   [](const CalendarEvent& a, const CalendarEvent& b) {
                     return a.startDate.epochUs() < b.startDate.epochUs();
                   });
}

}  // namespace

Task<std::set<std::string>> CalendarNotificationRepository::loadSubscriptions() const {
  PreferencesStore& prefs = prefs_ ? *prefs_ : PreferencesStore::instance();
  auto stored = prefs.getStringList(kKey);
  std::set<std::string> out;
  if (stored) out.insert(stored->begin(), stored->end());
  co_return out;
}

CalendarController::CalendarController(CalendarService* service, PreferencesStore* prefs)
    : service_(service), repository_(prefs) {
  const DateTime now = DateTime::now();
  // Set before the calls below, which ask the service for this year and the next.
  year_ = now.fields().year;
  focusedDay_ = now;
  selectedDay_ = now;
  initCooldown();
  spawn(loadSubscriptions());
  spawn(loadEvents());
}

CalendarController::~CalendarController() {
  lifetime_.invalidate();
}

void CalendarController::dispose() {
  lifetime_.invalidate();
}

CalendarService& CalendarController::service() const {
  return service_ ? *service_ : CalendarService::instance();
}

void CalendarController::initCooldown() {
  int64_t seconds = 0;
  try {
    seconds = service().secondsUntilNextRefresh(year_, year_ + 1);
  } catch (const std::exception& e) {
    debugLog("⚠️ CalendarController: cooldown ilegível ({})", e.what());
  }
  if (seconds > 0) {
    refreshCooldown_ = seconds;
    startCooldownTick();
  }
}

void CalendarController::startCooldownTick() {
  if (refreshCooldown_ <= 0 || cooldownRunning_) return;  // a running loop takes the new count
  // Set before the loop is spawned, so another call cannot start a second loop that would count
  // down twice as fast.
  cooldownRunning_ = true;
  spawn(cooldownLoop());
}

Task<void> CalendarController::cooldownLoop() {
  auto alive = lifetime_.observer();
  while (true) {
    co_await delay(std::chrono::seconds(1));
    if (!alive) co_return;
    // A count of 3 is published as 2, 1 and 0, one second apart, and the loop ends after the 0.
    if (refreshCooldown_ > 0) {
      --refreshCooldown_;
      notifyListeners();
      // A listener may have disposed of the controller during the notification, so the check is
      // repeated before the members are read.
      if (!alive) co_return;
    }
    if (refreshCooldown_ <= 0) break;
  }
  // Lets a later refusal start a new loop.
  cooldownRunning_ = false;
}

Task<void> CalendarController::loadSubscriptions() {
  auto alive = lifetime_.observer();
  std::set<std::string> subs;
  try {
    subs = co_await repository_.loadSubscriptions();
  } catch (const std::exception& e) {
    debugLog("⚠️ CalendarController: lembretes ilegíveis ({})", e.what());
  }
  // After a read failure the set is empty, and loading still goes on to notify.
  if (!alive) co_return;
  subscriptions_ = std::move(subs);
  co_await syncScheduledNotifications();
  if (!alive) co_return;
  notifyListeners();
}

Task<void> CalendarController::loadEvents(bool forceRefresh) {
  if (isLoading_) co_return;
  auto alive = lifetime_.observer();
  // Raised before the first wait, so that an overlapping call returns at the guard above. The flag
  // is lowered on success, refusal and failure alike.
  isLoading_ = true;
  error_.reset();
  notifyListeners();
  if (!alive) co_return;
  // The outcome is carried out of the try block so that one lifetime check covers the success and
  // failure paths before state changes.
  std::optional<int64_t> refused;
  bool failed = false;
  try {
    std::vector<CalendarEvent> loaded =
        co_await service().loadEvents(year_, year_ + 1, forceRefresh);
    if (!alive) co_return;
    events_ = std::move(loaded);
    co_await syncScheduledNotifications();
  } catch (const CalendarRateLimitException& e) {
    // A refusal is kept apart from a failure: it leads to the countdown and leaves the error text
    // empty.
    refused = e.secondsLeft();
  } catch (const std::exception& e) {
    debugLog("⚠️ CalendarController: falha ao carregar ({})", e.what());
    failed = true;
  }
  if (!alive) co_return;
  if (refused) {
    // The service truncates: within the last second of the allowance it says 0, and the app
    // bar would offer a refresh that is refused again. A refusal always waits at least 1 s.
    refreshCooldown_ = std::max<int64_t>(1, *refused);
    startCooldownTick();
  } else if (failed) {
    error_ = kLoadError;
  }
  isLoading_ = false;
  notifyListeners();
}

void CalendarController::toggleFilter(std::optional<CalendarEventType> type) {
  // Choosing the active type again clears the filter, as does passing none: with prova set, prova
  // gives no filter and inscricao replaces it.
  typeFilter_ = (type && typeFilter_ != type) ? type : std::nullopt;
  // The open event might not pass the new filter, so its detail is closed.
  openedEvent_.reset();
  notifyListeners();
}

void CalendarController::toggleOlympiad(std::optional<std::string> olympiadId) {
  olympiadFilter_ = (olympiadId && olympiadFilter_ != olympiadId) ? olympiadId : std::nullopt;
  openedEvent_.reset();
  notifyListeners();
}

void CalendarController::clearFilters() {
  typeFilter_.reset();
  olympiadFilter_.reset();
  openedEvent_.reset();
  notifyListeners();
}

void CalendarController::selectDay(const DateTime& selected, const DateTime& focused) {
  selectedDay_ = selected;
  focusedDay_ = focused;
  openedEvent_.reset();
  notifyListeners();
}

void CalendarController::onPageChanged(const DateTime& focused) {
  // Turning a page leaves the selected day and the open event alone.
  focusedDay_ = focused;
  notifyListeners();
}

void CalendarController::openEvent(const CalendarEvent& event) {
  openedEvent_ = event;
  notifyListeners();
}

void CalendarController::closeEvent() {
  openedEvent_.reset();
  notifyListeners();
}

Task<CalendarNotificationToggleResult> CalendarController::toggleNotification(CalendarEvent) {
  co_return CalendarNotificationToggleResult::unsupported;
}

bool CalendarController::passes(const CalendarEvent& e) const {
  // The two filters combine: an event has to pass both, and an unset filter lets everything
  // through.
  if (typeFilter_ && e.type != *typeFilter_) return false;
  if (olympiadFilter_ && e.olympiadId != *olympiadFilter_) return false;
  return true;
}

std::vector<CalendarEvent> CalendarController::filtered() const {
  std::vector<CalendarEvent> out;
  for (const auto& e : events_)
    if (passes(e)) out.push_back(e);
  return out;
}

std::vector<CalendarEvent> CalendarController::happeningNow() const {
  std::vector<CalendarEvent> out;
  for (const auto& e : events_)
    if (passes(e) && e.isCurrentlyActive()) out.push_back(e);
  return out;
}

std::vector<CalendarEvent> CalendarController::upcomingEvents() const {
  std::vector<CalendarEvent> out;
  for (const auto& e : events_)
    if (passes(e) && !e.isExpired()) out.push_back(e);
  sortByStart(out);
  return out;
}

std::optional<CalendarEvent> CalendarController::nextEvent() const {
  auto upcoming = upcomingEvents();
  if (upcoming.empty()) return std::nullopt;
  // The list is already sorted by start, so its front is the earliest event not yet expired; it
  // may be one that has already begun.
  return upcoming.front();
}

std::vector<CalendarEvent> CalendarController::getEventsForDay(const DateTime& day) const {
  std::vector<CalendarEvent> out;
  for (const auto& e : events_)
    if (passes(e) && e.occursOnDay(day)) out.push_back(e);
  return out;
}

std::optional<CalendarEvent> CalendarController::nextExam() const {
  std::optional<CalendarEvent> best;
  for (const auto& e : events_) {
    // An exam stays eligible until its days to the end fall below 0, so one ending today, at 0,
    // still counts.
    if (!passes(e) || e.type != CalendarEventType::prova || e.daysUntilEnd() < 0) continue;
    // The strict comparison keeps the first loaded of two exams with the same start.
    if (!best || e.startDate.epochUs() < best->startDate.epochUs()) best = e;
  }
  return best;
}

std::vector<CalendarEvent> CalendarController::openInscriptions() const {
  // Each event is paired with its days left, so the sort puts the soonest to close first without
  // working the number out at every comparison. Equal days keep the loaded order.
  std::vector<std::pair<int64_t, CalendarEvent>> open;
  for (const auto& e : events_)
    if (passes(e) && e.type == CalendarEventType::inscricao && e.isCurrentlyActive())
      open.emplace_back(e.daysUntilEnd(), e);
  std::stable_sort(open.begin(), open.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CalendarEvent> out;
  for (auto& [days, e] : open) out.push_back(std::move(e));
  return out;
}

std::vector<OlympiadTally> CalendarController::olympiadOptions() const {
  std::vector<OlympiadTally> out;
  std::map<std::string, size_t> index;
  // Counts over all events, ignoring the filters, so the options stay the same while one is
  // chosen.
  for (const auto& e : events_) {
    if (!e.olympiad) continue;
    // The map gives each olympiad's position in the result. Ids A, B, A yield positions 0, 1, 0
    // and counts 2 and 1. The positions hold only until the sort below, which moves the entries.
    auto [it, added] = index.emplace(e.olympiadId, out.size());
    if (added) out.push_back({*e.olympiad, 0});
    OlympiadTally& tally = out[it->second];
    tally.olympiad = *e.olympiad;  // the last summary met
    ++tally.count;
  }
  std::stable_sort(out.begin(), out.end(), [](const OlympiadTally& a, const OlympiadTally& b) {
    // Largest count first, with ties ordered by short name.
    if (a.count != b.count) return a.count > b.count;
    return a.olympiad.shortName < b.olympiad.shortName;
  });
  return out;
}

}  // namespace pexaro
