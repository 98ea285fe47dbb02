#pragma once
// The state of one "Painel do Ciclo" screen: range and group filter, the dashboard shown and
// whether it is loading, an older copy, or missing with an error. The latest refresh wins: a
// reply that arrives after a newer one started changes nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro {

class StudyCycleDashboardService;

class StudyCycleDashboardController : public ChangeNotifier {
 public:
  static constexpr const char* kLoadError = "Não foi possível carregar o painel. Tente novamente.";

  StudyCycleDashboardController(std::optional<std::string> groupId, DashboardRange range);
  StudyCycleDashboardController(std::optional<std::string> groupId, DashboardRange range,
                                StudyCycleDashboardService& service);
  ~StudyCycleDashboardController() override { dispose(); }

  // Shows the stored copy at once, then refreshes (silently when there was one).
  void bootstrap();
  Task<void> refresh(bool force = false, bool silent = false);
  Task<void> setRange(DashboardRange range);
  // None returns to all groups.
  Task<void> setGroup(std::optional<std::string> groupId);
  void dispose();
  bool disposed() const { return disposed_; }

  DashboardRange range;
  std::optional<std::string> groupId;
  std::shared_ptr<const StudyCycleDashboard> dashboard;
  bool loading = false;
  bool stale = false;
  std::optional<std::string> error;
  int64_t requests() const { return requests_; }

 private:
  StudyCycleDashboardService& service_;
  int64_t requests_ = 0;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
