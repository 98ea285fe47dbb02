#pragma once
// Client of the answer-analytics and rivals procedures. Every failure is an absent result.

#include <optional>
#include <vector>

#include "core/async/task.h"
#include "features/screens/simulations/models/simulation_analytics_records.h"

namespace pexaro {

class SupabaseClient;
class SimulationStatsCache;

class SimulationAnalyticsService {
 public:
  static constexpr int kRivalsLimit = 10;

  SimulationAnalyticsService(SupabaseClient& client, SimulationStatsCache& cache)
      : client_(&client), cache_(&cache) {}
  static SimulationAnalyticsService& instance();

  Task<std::optional<SimAnalytics>> getAnalytics(bool force, AnalyticsSource source,
                                                 AnalyticsWindow window);
  // An empty list is a result, distinct from nothing.
  Task<std::optional<std::vector<SimRival>>> getRivals(bool force);

 private:
  SupabaseClient* client_;
  SimulationStatsCache* cache_;
};

}  // namespace pexaro
