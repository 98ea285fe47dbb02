/*
 * Keeps two separate sets of load data, one for the analytics and one for the rivals, each with
 * its own state, value, error text and request counter, so that one can fail or reload while the
 * other stays as it is. Screens read both through the const getters and hear of changes through
 * ChangeNotifier.
 */
#pragma once
// What the dashboard's content and rivals tabs show: the analytics of the chosen period and
// source, and the rivals. The latest request of each wins.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/simulations/models/simulation_analytics_records.h"

namespace pexaro {

class SimulationAnalyticsService;

enum class AnalyticsLoadState { idle, loading, loaded, error };

class SimulationAnalyticsController : public ChangeNotifier {
 public:
  static constexpr const char* kAnalyticsError = "Não foi possível carregar sua análise.";
  static constexpr const char* kRivalsError = "Não foi possível carregar seus adversários.";

  explicit SimulationAnalyticsController(SimulationAnalyticsService& service);
  ~SimulationAnalyticsController() override;

  AnalyticsWindow window() const { return window_; }
  AnalyticsSource source() const { return source_; }
  AnalyticsLoadState analyticsState() const { return analyticsState_; }
  // The reference leads to the controller's own field, which a later load can change, so copy the
  // value to keep it.
  const std::optional<SimAnalytics>& analytics() const { return analytics_; }
  const std::optional<std::string>& analyticsError() const { return analyticsError_; }
  AnalyticsLoadState rivalsState() const { return rivalsState_; }
  const std::vector<SimRival>& rivals() const { return rivals_; }
  const std::optional<std::string>& rivalsError() const { return rivalsError_; }

  Task<void> loadAnalytics(bool force = false);
  Task<void> loadRivals(bool force = false);
  Task<void> refreshAll();
  // A new value reloads the analytics (forced) without waiting; the current value does nothing.
  void setWindow(AnalyticsWindow window);
  void setSource(AnalyticsSource source);

  void dispose();

 private:
  // Plain pointer without ownership: the service has to outlive the controller and its running
  // loads.
  SimulationAnalyticsService* service_;
  AnalyticsWindow window_ = AnalyticsWindow::quarter;
  AnalyticsSource source_ = AnalyticsSource::all;
  AnalyticsLoadState analyticsState_ = AnalyticsLoadState::idle;
  std::optional<SimAnalytics> analytics_;
  std::optional<std::string> analyticsError_;
  AnalyticsLoadState rivalsState_ = AnalyticsLoadState::idle;
  std::vector<SimRival> rivals_;
  std::optional<std::string> rivalsError_;
  // Two counters, so that a new rivals request does not make a running analytics request stale.
  uint64_t analyticsRequests_ = 0;
  uint64_t rivalsRequests_ = 0;
  // Declared last and therefore destroyed first, before the fields above it.
  LifetimeToken lifetime_;
};

}  // namespace pexaro
