#include "features/screens/simulations/services/simulation_analytics_service.h"

#include <string>

#include "features/screens/simulations/services/simulation_stats_fetch.h"

namespace pexaro {

namespace {

sim_stats::FetchSpec analyticsSpec(SimulationStatsCache& cache, AnalyticsSource source,
                                   AnalyticsWindow window) {
  const std::optional<int> days = analyticsWindowDays(window);
  std::optional<std::string> key;
  if (auto k = analyticsSourceKey(source)) key = std::string(*k);
  sim_stats::FetchSpec spec;
  spec.procedure = "get_my_simulation_analytics";
  spec.params = nlohmann::json::object();
  spec.params["p_days"] = days ? nlohmann::json(*days) : nlohmann::json();
  spec.params["p_source"] = key ? nlohmann::json(*key) : nlohmann::json();
  spec.params["p_sections"] = nullptr;
  spec.key = SimulationStatsCache::analyticsKey(days, key);
  spec.get = [&cache, days, key] { return cache.getAnalytics(days, key); };
  spec.put = [&cache, days, key](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putAnalytics(days, key, std::move(data), t);
  };
  spec.replyLog = "❌ analytics: ";
  spec.throwLog = "❌ getAnalytics: ";
  return spec;
}

sim_stats::FetchSpec rivalsSpec(SimulationStatsCache& cache) {
  sim_stats::FetchSpec spec;
  spec.procedure = "get_my_simulation_rivals";
  spec.params = nlohmann::json::object();
  spec.params["p_limit"] = SimulationAnalyticsService::kRivalsLimit;
  spec.params["p_days"] = nullptr;
  spec.key = SimulationStatsCache::rivalsKey(std::nullopt);
  spec.get = [&cache] { return cache.getRivals(std::nullopt); };
  spec.put = [&cache](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putRivals(std::nullopt, std::move(data), t);
  };
  spec.replyLog = "❌ rivals: ";
  spec.throwLog = "❌ getRivals: ";
  return spec;
}

}  // namespace

SimulationAnalyticsService& SimulationAnalyticsService::instance() {
  static SimulationAnalyticsService service(SupabaseClient::instance(),
                                            SimulationStatsCache::instance());
  return service;
}

Task<std::optional<SimAnalytics>> SimulationAnalyticsService::getAnalytics(
    bool force, AnalyticsSource source, AnalyticsWindow window) {
  co_return co_await sim_stats::fetchStats<SimAnalytics>(
      *client_, *cache_, analyticsSpec(*cache_, source, window), force, SimAnalytics::fromJson);
}

Task<std::optional<std::vector<SimRival>>> SimulationAnalyticsService::getRivals(bool force) {
  co_return co_await sim_stats::fetchStats<std::vector<SimRival>>(
      *client_, *cache_, rivalsSpec(*cache_), force, readSimRivals);
}

}  // namespace pexaro
