/*
 * Loads analytics and rivals for a view, each with its own state, error and request counter, so
 * one can fail or reload without touching the other. Each load notifies listeners when it starts
 * and again when its result is applied. Changing the window or source starts a forced analytics
 * load; rivals do not depend on either.
 */
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"

#include <utility>

#include "features/screens/simulations/services/simulation_analytics_service.h"

namespace pexaro {

SimulationAnalyticsController::SimulationAnalyticsController(SimulationAnalyticsService& service)
    : service_(&service) {}

SimulationAnalyticsController::~SimulationAnalyticsController() {
  dispose();
}

void SimulationAnalyticsController::dispose() {
  lifetime_.invalidate();
}

Task<void> SimulationAnalyticsController::loadAnalytics(bool force) {
  if (!lifetime_.alive()) co_return;
  if (!force && analyticsState_ == AnalyticsLoadState::loaded) co_return;
  // Numbers the request so that the newest wins: if request 2 starts while 1 is waiting, the reply
  // to 1 finds the counter at 2 and is dropped.
  const uint64_t request = ++analyticsRequests_;
  analyticsState_ = AnalyticsLoadState::loading;
  analyticsError_.reset();
  notifyListeners();
  LifetimeObserver alive = lifetime_.observer();
  SimulationAnalyticsService* service = service_;
  auto result = co_await service->getAnalytics(force, source_, window_);
  // The lifetime test must stay first: once the controller is gone, the counter may not be read,
  // and the short circuit prevents it.
  if (!alive || request != analyticsRequests_) co_return;
  if (result) {
    analytics_ = std::move(result);
    analyticsState_ = AnalyticsLoadState::loaded;
  } else {
    // Data from an earlier successful load is kept; only the state and error text change.
    analyticsError_ = kAnalyticsError;
    analyticsState_ = AnalyticsLoadState::error;
  }
  notifyListeners();
}

Task<void> SimulationAnalyticsController::loadRivals(bool force) {
  if (!lifetime_.alive()) co_return;
  if (!force && rivalsState_ == AnalyticsLoadState::loaded) co_return;
  const uint64_t request = ++rivalsRequests_;
  rivalsState_ = AnalyticsLoadState::loading;
  rivalsError_.reset();
  notifyListeners();
  LifetimeObserver alive = lifetime_.observer();
  SimulationAnalyticsService* service = service_;
  auto result = co_await service->getRivals(force);
  if (!alive || request != rivalsRequests_) co_return;
  if (result) {
    rivals_ = std::move(*result);
    rivalsState_ = AnalyticsLoadState::loaded;
  } else {
    rivalsError_ = kRivalsError;
    rivalsState_ = AnalyticsLoadState::error;
  }
  notifyListeners();
}

Task<void> SimulationAnalyticsController::refreshAll() {
  co_await whenAll(loadAnalytics(true), loadRivals(true));
}

void SimulationAnalyticsController::setWindow(AnalyticsWindow window) {
  if (window == window_) return;
  // The field is set before the load, which reads it. The load is forced because an already loaded
  // state would otherwise return at once.
  window_ = window;
  spawn(loadAnalytics(true));
}

void SimulationAnalyticsController::setSource(AnalyticsSource source) {
  if (source == source_) return;
  source_ = source;
  spawn(loadAnalytics(true));
}

}  // namespace pexaro
