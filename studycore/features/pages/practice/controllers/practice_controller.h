#pragma once
// State of the Practice tab: owns the statistics controller, loads the coming olympiad dates,
// follows the maintenance state and the account's AI access, and builds a fresh snapshot on
// every read.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/practice/models/practice_snapshot.h"

namespace pexaro {

class StudyStatsController;
struct CalendarEvent;

struct PracticeSources {
  std::function<std::unique_ptr<StudyStatsController>()> makeStats;
  // This year's and next year's events (from the calendar's 24 h cache when fresh). May raise.
  std::function<Task<std::vector<CalendarEvent>>(int fromYear, int toYear)> loadEvents;
  std::function<bool(MaintenanceFeature)> featureDown;
  std::function<bool()> aiAllowed;
  std::function<bool(const std::string&)> routeExists;
  // Notifiers whose changes reach the screen at once (maintenance, age, guardian).
  std::vector<ChangeNotifier*> watched;
  // The study day (date only) and its year.
  std::function<DateTime()> today;

  static PracticeSources production(std::function<bool(const std::string&)> routeExists);
};

class PracticeController : public ChangeNotifier {
 public:
  explicit PracticeController(PracticeSources sources);
  ~PracticeController() override;

  PracticeSnapshot snapshot() const;
  Task<void> revalidate();
  Task<void> onReturnedFrom(std::string route);
  // The events load started by the constructor (tests).
  Task<void> eventsLoaded();
  StudyStatsController& stats() { return *stats_; }
  void dispose();

 private:
  static Task<void> loadEvents(PracticeController* self, LifetimeObserver alive);
  void notifyUnlessDisposed();

  PracticeSources sources_;
  std::unique_ptr<StudyStatsController> stats_;
  std::vector<CalendarEvent> events_;
  std::vector<Subscription> subscriptions_;
  SharedTask<void> firstEvents_;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
