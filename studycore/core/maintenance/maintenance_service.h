#pragma once
// Knows when the whole app or one feature is closed for maintenance: fetches "/status", keeps the
// last good copy in the cache, reads every window on a server-corrected clock and wakes its
// listeners at each window edge.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/maintenance/maintenance_models.h"
#include "core/net/http_headers.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class MaintenanceService : public ChangeNotifier {
 public:
  // What the service talks to; the defaults use the data API, the cache and the backend client.
  struct Deps {
    std::function<Task<Json>(HttpHeaders headers)> fetchStatus;
    std::function<std::optional<Json>()> readCache;
    std::function<void(const Json& value)> writeCache;
    std::function<Task<nlohmann::json>()> askAdmin;  // reply of "ops_am_i_maintenance_admin"
  };

  static constexpr const char* kCacheKey = "maintenance_status_v1";
  static constexpr int64_t kCacheLifetimeMs = 300'000;

  static MaintenanceService& instance();
  // Replaces what instance() returns (tests); nullptr restores the app's own.
  static void setInstanceForTesting(MaintenanceService* service);
  static Deps defaultDeps();

  explicit MaintenanceService(Deps deps);
  ~MaintenanceService() override;

  // Device UTC time plus the measured skew, microseconds.
  int64_t now() const;
  int64_t skewUs() const { return skewUs_; }
  const std::optional<MaintenanceStatus>& status() const { return status_; }
  bool hasStatus() const { return status_.has_value(); }
  bool lastAttemptFailed() const { return failed_; }
  bool adminBypass() const { return bypass_; }

  bool isFullyDown() const;
  bool isFeatureDown(MaintenanceFeature feature) const;
  std::optional<MaintenanceWindow> blockingWindow(std::optional<MaintenanceFeature> feature) const;
  std::optional<MaintenanceWindow> upcomingWindow() const;
  std::vector<MaintenanceFeature> featuresOf(const MaintenanceWindow& window) const;

  // Fails with the request's error; concurrent calls share one request.
  Task<void> refresh(bool force = false, bool bustEdgeCache = false);
  // Never fails: cache first, then a fresh copy for up to 6 s (2 s with a cached one).
  Task<void> initializeOnSplash();
  Task<bool> tryAdminBypass();
  void dispose();

 private:
  Task<void> runRefresh(bool force, bool bustEdgeCache);
  void hydrate();
  void scheduleBoundary();

  Deps deps_;
  std::optional<MaintenanceStatus> status_;
  int64_t skewUs_ = 0;
  std::optional<int64_t> lastAttemptMs_;
  std::optional<int64_t> lastBustMs_;
  bool failed_ = false;
  bool bypass_ = false;
  SharedTask<void> inFlight_;
  Timer boundary_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pexaro
