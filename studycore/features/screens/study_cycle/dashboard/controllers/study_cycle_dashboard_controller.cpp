/*
 * Loads the dashboard for the chosen range and group and publishes the outcome through the public
 * fields and notifyListeners. Startup and both filter setters take a cached copy first and then go
 * through refresh, which numbers its requests. Code that runs on after a notification or an await
 * checks the lifetime observer before it touches a member.
 */
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"

#include "features/screens/study_cycle/dashboard/services/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"

namespace pexaro {

StudyCycleDashboardController::StudyCycleDashboardController(std::optional<std::string> groupId,
                                                             DashboardRange range)
    : StudyCycleDashboardController(std::move(groupId), range,
                                    StudyCycleDashboardService::instance()) {}

StudyCycleDashboardController::StudyCycleDashboardController(std::optional<std::string> groupId,
                                                             DashboardRange range,
                                                             StudyCycleDashboardService& service)
    : range(range), groupId(std::move(groupId)), service_(service) {}

void StudyCycleDashboardController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // Stops refreshes that are still suspended: they find their observer dead and leave without
  // writing or notifying.
  lifetime_.invalidate();
}

void StudyCycleDashboardController::bootstrap() {
  dashboard = service_.cached(groupId, range);
  // No notification is sent for the stored copy; a silent refresh first notifies when its load
  // ends.
  spawn(refresh(false, dashboard != nullptr));
}

Task<void> StudyCycleDashboardController::refresh(bool force, bool silent) {
  if (disposed_) co_return;
  auto alive = lifetime_.observer();
  const int64_t request = ++requests_;
  if (!silent) {
    loading = true;
    error.reset();
    notifyListeners();
    // A listener may have destroyed the controller; the observer lives in the coroutine, so it can
    // still be asked.
    if (!alive) co_return;
  }
  DashboardLoad result;
  std::optional<std::string> refusal;
  bool failed = false;
  try {
    result = co_await service_.load(range, groupId, force);
  } catch (const StudyCycleException& e) {
    refusal = e.message();
  } catch (const std::exception&) {
    failed = true;
  }
  // The observer must be tested first, because the other two conditions read members. A superseded
  // reply also leaves loading alone, as the newer request clears it.
  if (!alive || disposed_ || request != requests_) co_return;
  if (refusal) {
    error = refusal;
  } else if (failed || result.failed) {
    // Nothing came back and nothing was stored: an error, not the empty state of a new cycle.
    if (dashboard)
      stale = true;
    else
      error = kLoadError;
  } else {
    if (result.dashboard) dashboard = result.dashboard;
    stale = result.stale;
    error.reset();
  }
  loading = false;
  notifyListeners();
}

Task<void> StudyCycleDashboardController::setRange(DashboardRange next) {
  if (disposed_ || next == range) co_return;
  range = next;
  auto copy = service_.cached(groupId, range);
  // Without a cached copy the previous dashboard stays in place, and the refresh is not silent, so
  // loading is set.
  if (copy) dashboard = copy;
  auto alive = lifetime_.observer();
  notifyListeners();
  if (!alive) co_return;
  co_await refresh(false, copy != nullptr);
}

Task<void> StudyCycleDashboardController::setGroup(std::optional<std::string> next) {
  if (disposed_ || next == groupId) co_return;
  groupId = std::move(next);
  auto copy = service_.cached(groupId, range);
  if (copy) dashboard = copy;
  auto alive = lifetime_.observer();
  notifyListeners();
  if (!alive) co_return;
  co_await refresh(false, copy != nullptr);
}

}  // namespace pexaro
