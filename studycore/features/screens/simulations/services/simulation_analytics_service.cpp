#include "features/screens/simulations/services/simulation_analytics_service.h"

#include <string>

#include "features/screens/simulations/services/simulation_stats_fetch.h"

namespace pexaro {

namespace {

sim_stats::FetchPlan analyticsPlan(SimulationStatsCache& cache, AnalyticsSource source,
                                   AnalyticsWindow window) {
  const std::optional<int> days = analyticsWindowDays(window);
  std::optional<std::string> key;
  if (auto k = analyticsSourceKey(source)) key = std::string(*k);
  sim_stats::FetchPlan plan;
  plan.procedure = "get_my_simulation_analytics";
  plan.params = nlohmann::json::object();
  plan.params["p_days"] = days ? nlohmann::json(*days) : nlohmann::json();
  plan.params["p_source"] = key ? nlohmann::json(*key) : nlohmann::json();
  plan.params["p_sections"] = nullptr;
  plan.key = SimulationStatsCache::analyticsKey(days, key);
  plan.get = [&cache, days, key] { return cache.getAnalytics(days, key); };
  plan.put = [&cache, days, key](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putAnalytics(days, key, std::move(data), t);
  };
  plan.replyLog = "❌ analytics: ";
  plan.throwLog = "❌ getAnalytics: ";
  return plan;
}

sim_stats::FetchPlan rivalsPlan(SimulationStatsCache& cache) {
  sim_stats::FetchPlan plan;
  plan.procedure = "get_my_simulation_rivals";
  plan.params = nlohmann::json::object();
  plan.params["p_limit"] = SimulationAnalyticsService::kRivalsLimit;
  plan.params["p_days"] = nullptr;
  plan.key = SimulationStatsCache::rivalsKey(std::nullopt);
  plan.get = [&cache] { return cache.getRivals(std::nullopt); };
  plan.put = [&cache](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putRivals(std::nullopt, std::move(data), t);
  };
  plan.replyLog = "❌ rivals: ";
  plan.throwLog = "❌ getRivals: ";
  return plan;
}

}  // namespace

SimulationAnalyticsService& SimulationAnalyticsService::instance() {
  static SimulationAnalyticsService service(SupabaseClient::instance(),
                                            SimulationStatsCache::instance());
  return service;
}

Task<std::optional<SimAnalytics>> SimulationAnalyticsService::getAnalytics(bool force,
                                                                           AnalyticsSource source,
                                                                           AnalyticsWindow window) {
  co_return co_await sim_stats::fetchStats<SimAnalytics>(
      *client_, *cache_, analyticsPlan(*cache_, source, window), force, SimAnalytics::fromJson);
}

Task<std::optional<std::vector<SimRival>>> SimulationAnalyticsService::getRivals(bool force) {
  co_return co_await sim_stats::fetchStats<std::vector<SimRival>>(
      *client_, *cache_, rivalsPlan(*cache_), force, readSimRivals);
}

}  // namespace pexaro
