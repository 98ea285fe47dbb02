#pragma once
// The study-cycle dashboard's snapshots: fetched from the backend, one copy per user, range and
// group in the local box. A copy is served without a call for 10 minutes and never after the
// Brasília day has turned; overlapping loads of one key share one call.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro {

struct DashboardLoad {
  std::shared_ptr<const StudyCycleDashboard> dashboard;
  // The dashboard is an older copy served because the fetch failed.
  bool stale = false;
  // The fetch failed (not a refusal) and there was no copy to fall back on.
  bool failed = false;
};

class StudyCycleDashboardService {
 public:
  static constexpr int64_t kFreshMs = 600'000;
  static constexpr const char* kProcedure = "get_study_cycle_dashboard";

  static StudyCycleDashboardService& instance();

  // "<user>_<weeks>_<group or all>".
  static std::string key(const std::string& userId, DashboardRange range,
                         const std::optional<std::string>& groupId);
  // The stored dashboard of the signed-in user, range and group; no staleness test.
  std::shared_ptr<const StudyCycleDashboard> cached(const std::optional<std::string>& groupId,
                                                    DashboardRange range) const;
  // Refusals arrive as StudyCycleException; any other failure is absorbed.
  Task<DashboardLoad> load(DashboardRange range, std::optional<std::string> groupId,
                           bool force = false);
  // Drops the signed-in user's snapshots of every range and group.
  Task<void> invalidate();
  // Forgets running fetches and empties the whole box; failures are ignored.
  Task<void> reset();
  // Stores a fresh snapshot of `dashboard` under the range's all-groups key.
  Task<void> debugSeed(DashboardRange range, StudyCycleDashboard dashboard);

  // Ten minutes old, or fetched on an earlier Brasília day.
  static bool isStaleSnapshot(const StudyCycleDashboardSnapshot& snapshot);
  // The Brasília date (UTC minus 3 hours, no daylight saving) as a local midnight.
  static DateTime todayBrt();
  size_t inFlightCount() const { return inFlight_->size(); }

 private:
  using Result = std::shared_ptr<const StudyCycleDashboard>;
  StudyCycleDashboardService() = default;
  Task<Result> fetch(std::string key, DashboardRange range, std::optional<std::string> groupId);
  Task<Result> dedupedFetch(std::string key, DashboardRange range,
                            std::optional<std::string> groupId);
  void write(const std::string& key, const StudyCycleDashboard& dashboard);
  std::optional<StudyCycleDashboardSnapshot> snapshotOf(const std::string& key) const;

  std::shared_ptr<std::map<std::string, SharedTask<Result>>> inFlight_ =
      std::make_shared<std::map<std::string, SharedTask<Result>>>();
};

}  // namespace pexaro
