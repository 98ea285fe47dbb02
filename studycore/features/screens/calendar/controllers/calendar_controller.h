#pragma once
// State of the olympiad calendar screen: the events of this year and the next, the type and
// olympiad filters, the month views' days, the event whose detail is open, the refresh cooldown
// and the reminder subscriptions. Every calendar view reads its lists from here.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/calendar/models/calendar_event.h"

namespace pexaro {

class CalendarService;
class PreferencesStore;

enum class CalendarNotificationToggleResult { enabled, disabled, permissionDenied, unsupported };
enum class CalendarPdfScope { upcoming, all };
enum class BadgeSize { small, medium };

struct OlympiadTally {
  OlympiadInfo olympiad;
  int count = 0;
  bool operator==(const OlympiadTally&) const = default;
};

// Reads the reminder subscriptions; nothing on the desktop writes them.
class CalendarNotificationRepository {
 public:
  static constexpr const char* kKey = "calendar_notif_subscriptions";
  explicit CalendarNotificationRepository(PreferencesStore* prefs = nullptr) : prefs_(prefs) {}
  Task<std::set<std::string>> loadSubscriptions() const;

 private:
  PreferencesStore* prefs_;
};

class CalendarController : public ChangeNotifier {
 public:
  static constexpr const char* kLoadError =
      "Não foi possível carregar o calendário.\nVerifique sua conexão.";

  // None: the app's calendar service and preferences. Starts the cooldown read, the
  // subscriptions and the first load without waiting for them.
  explicit CalendarController(CalendarService* service = nullptr,
                              PreferencesStore* prefs = nullptr);
  ~CalendarController() override;
  // Stops the cooldown loop and drops the result of a running load.
  void dispose();

  // Never fails; a load asked for while one runs is dropped.
  Task<void> loadEvents(bool forceRefresh = false);
  Task<void> refresh() { return loadEvents(true); }

  void toggleFilter(std::optional<CalendarEventType> type);
  void toggleOlympiad(std::optional<std::string> olympiadId);
  void clearFilters();
  void selectDay(const DateTime& selected, const DateTime& focused);
  void onPageChanged(const DateTime& focused);
  void openEvent(const CalendarEvent& event);
  void closeEvent();
  // The desktop schedules no reminders: always `unsupported`, nothing changes.
  Task<CalendarNotificationToggleResult> toggleNotification(CalendarEvent event);

  int year() const { return year_; }
  const std::vector<CalendarEvent>& events() const { return events_; }
  std::optional<CalendarEventType> typeFilter() const { return typeFilter_; }
  const std::optional<std::string>& olympiadFilter() const { return olympiadFilter_; }
  const DateTime& focusedDay() const { return focusedDay_; }
  const DateTime& selectedDay() const { return selectedDay_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<std::string>& error() const { return error_; }
  int64_t refreshCooldown() const { return refreshCooldown_; }
  const std::set<std::string>& subscriptions() const { return subscriptions_; }
  const std::optional<CalendarEvent>& openedEvent() const { return openedEvent_; }

  // Queries, recomputed at every call.
  std::vector<CalendarEvent> filtered() const;
  std::vector<CalendarEvent> happeningNow() const;
  std::vector<CalendarEvent> upcomingEvents() const;
  std::optional<CalendarEvent> nextEvent() const;
  std::vector<CalendarEvent> allEvents() const { return events_; }
  bool hasEvents() const { return !events_.empty(); }
  std::vector<CalendarEvent> getEventsForDay(const DateTime& day) const;
  std::optional<CalendarEvent> nextExam() const;
  std::vector<CalendarEvent> openInscriptions() const;
  std::vector<OlympiadTally> olympiadOptions() const;
  bool isNotificationEnabled(const std::string& eventId) const {
    return subscriptions_.count(eventId) > 0;
  }

 private:
  CalendarService& service() const;
  void initCooldown();
  void startCooldownTick();
  Task<void> cooldownLoop();
  Task<void> loadSubscriptions();
  Task<void> syncScheduledNotifications() { co_return; }
  bool passes(const CalendarEvent& e) const;

  CalendarService* service_;
  CalendarNotificationRepository repository_;
  int year_;
  std::vector<CalendarEvent> events_;
  std::optional<CalendarEventType> typeFilter_;
  std::optional<std::string> olympiadFilter_;
  DateTime focusedDay_, selectedDay_;
  bool isLoading_ = false;
  std::optional<std::string> error_;
  int64_t refreshCooldown_ = 0;
  bool cooldownRunning_ = false;
  std::set<std::string> subscriptions_;
  std::optional<CalendarEvent> openedEvent_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
