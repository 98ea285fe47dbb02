#pragma once
// Client of the finished-exam history procedures: the user's overall statistics, one solo
// exam's insights and one room's statistics. Every failure is an absent result.

#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/screens/simulations/models/simulation_history_records.h"

namespace pexaro {

class SupabaseClient;
class SimulationStatsCache;

class SimulationHistoryService {
 public:
  static constexpr int kIndividualLimit = 30;

  SimulationHistoryService(SupabaseClient& client, SimulationStatsCache& cache)
      : client_(&client), cache_(&cache) {}
  static SimulationHistoryService& instance();

  Task<std::optional<IndividualStats>> getIndividualStats(bool force);
  // A room id that is no UUID gives nothing without a call.
  Task<std::optional<SoloInsights>> getSoloInsights(std::string roomId, bool force = false);
  Task<std::optional<RoomStats>> getRoomStats(std::string roomId, bool force = false);

 private:
  SupabaseClient* client_;
  SimulationStatsCache* cache_;
};

}  // namespace pexaro
