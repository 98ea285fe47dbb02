#pragma once
// Loader of the Today page: the next action, the accuracy per subject with the weakest subject
// and the daily XP series; follows the profile's XP and the focus timer to keep them current.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/today/models/next_action.h"
#include "features/pages/today/services/home_insights_service.h"

namespace pexaro {

class NextActionService;
class TimerSource;

class HomeController : public ChangeNotifier {
 public:
  struct Deps {
    HomeInsightsService* insights = nullptr;
    NextActionService* nextActions = nullptr;
    // The profile's XP, none without a profile; and where its changes are heard.
    std::function<std::optional<int64_t>()> profileXp;
    ChangeNotifier* profileChanges = nullptr;
    // Told when the ledger moved: the days' XP load again.
    ChangeNotifier* ledger = nullptr;
    std::function<TimerSource&()> timer;
    static Deps production();
  };

  HomeController();  // starts loading at once
  explicit HomeController(Deps deps);
  ~HomeController() override;

  bool loadingXp() const { return loadingXp_; }
  bool loadingNextAction() const { return loadingNextAction_; }
  const std::vector<DailyXpPoint>& dailyXp() const { return dailyXp_; }
  const std::vector<SubjectPerformance>& subjects() const { return subjects_; }
  const std::optional<SubjectPerformance>& weakestSubject() const { return weakestSubject_; }
  const std::optional<NextAction>& nextAction() const { return nextAction_; }
  bool timerRunning() const { return timerRunning_; }
  std::optional<bool> timerPaused() const { return timerPaused_; }

  Task<void> revalidate();
  Task<void> refresh();
  void dispose();

 private:
  static Task<void> loadDailyXp(HomeController* self, LifetimeObserver alive);
  static Task<void> loadNextAction(HomeController* self, LifetimeObserver alive);
  static Task<void> loadSubjects(HomeController* self, LifetimeObserver alive);
  static Task<void> refreshBody(HomeController* self, LifetimeObserver alive);
  void onProfileChanged();
  void onTimerChanged();
  void notify();

  Deps deps_;
  bool disposed_ = false;
  bool loadingXp_ = true;
  bool loadingNextAction_ = true;
  int64_t lastXp_ = -1;
  std::vector<DailyXpPoint> dailyXp_;
  std::vector<SubjectPerformance> subjects_;
  std::optional<SubjectPerformance> weakestSubject_;
  std::optional<NextAction> nextAction_;
  bool timerRunning_ = false;
  std::optional<bool> timerPaused_;
  uint64_t xpRequests_ = 0, subjectRequests_ = 0, actionRequests_ = 0;
  Subscription profileSubscription_;
  Subscription ledgerSubscription_;
  Subscription timerSubscription_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
