#pragma once
// The state behind "Painel do Foco": the chosen period and activity, the dashboard of that
// choice, the paged session list (the device's copy when the server is out of reach) and the
// analytics. Overlapping loads settle by generation: only the latest choice's replies apply.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/timer/history/models/history_period.h"
#include "features/screens/timer/models/advanced_timer_analytics.h"
#include "features/screens/timer/models/focus_dashboard.h"
#include "features/screens/timer/models/timer_session_entry.h"
#include "features/screens/timer/services/timer_supabase_service.h"
#include "features/screens/timer/services/timer_sync_service.h"

namespace pexaro {

class HistoryController : public ChangeNotifier {
 public:
  static constexpr int64_t kPageSize = 25;
  static constexpr size_t kOfflineCap = 200;
  static constexpr std::chrono::milliseconds kRefreshAfterDelete{900};
  static constexpr const char* kLoadError = "Não deu para carregar o painel. Confira a conexão.";

  HistoryController() = default;
  ~HistoryController() override { dispose(); }

  Task<void> init();
  FocusDashboardQuery query() const;
  void setPeriod(HistoryPeriod period);
  void setActivity(std::optional<std::string> activity);
  Task<void> refresh();
  Task<void> loadMoreSessions();
  // Throws when the device copy could not be removed; nothing changes then.
  Task<void> deleteSession(TimerSessionEntry session);
  void replaceInList(const TimerSessionEntry& session);
  void dispose();

  HistoryPeriod period = HistoryPeriod::month30;
  std::optional<std::string> activity;
  std::optional<FocusDashboard> dashboard;
  bool loading = false;
  bool stale = false;
  std::optional<std::string> error;
  std::optional<AdvancedTimerAnalytics> analytics;
  std::vector<TimerSessionEntry> sessions;
  std::optional<int64_t> sessionsTotal;
  bool hasMoreSessions = false;
  bool sessionsOffline = false;
  bool loadingMoreSessions = false;

  bool disposed() const { return disposed_; }
  int64_t generation() const { return generation_; }

 private:
  Task<void> show(FocusDashboardQuery query, bool force);
  Task<void> loadSessionsFirstPage(int64_t generation, FocusDashboardQuery query);
  Task<void> loadAnalytics(int64_t generation, FocusDashboardQuery query);
  Task<void> refreshDataOnly();
  Task<void> refreshDataOnlyLater();
  // Callers test their lifetime observer first: a dead controller is never called.
  bool current(int64_t g) const { return !disposed_ && generation_ == g; }
  void notify();

  TimerSupabaseService supabase_;
  TimerSyncService sync_;
  bool disposed_ = false;
  int64_t generation_ = 0;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
