#pragma once
// State of the Today tab: owns the two loaders, listens to the sources the page depends on and
// builds a fresh TodaySnapshot on every read. Fetches nothing itself.

#include <memory>
#include <vector>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/today/models/today_snapshot.h"

namespace pexaro {

class DashboardController;
class HomeController;

class TodayController : public ChangeNotifier {
 public:
  TodayController();  // both loaders start at once
  // Loaders made by the caller (tests).
  TodayController(std::unique_ptr<DashboardController> dashboard,
                  std::unique_ptr<HomeController> home);
  ~TodayController() override;

  TodaySnapshot snapshot() const;
  Task<void> revalidate();
  Task<void> refresh();
  void dispose();

  DashboardController& dashboard() { return *dashboard_; }
  HomeController& home() { return *home_; }

 private:
  void subscribe();
  void onSource();

  std::unique_ptr<DashboardController> dashboard_;
  std::unique_ptr<HomeController> home_;
  std::vector<Subscription> subscriptions_;
  bool disposed_ = false;
};

}  // namespace pexaro
