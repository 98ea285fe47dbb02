#include "features/screens/simulations/services/simulation_history_service.h"

#include "features/screens/simulations/services/simulation_room_id.h"
#include "features/screens/simulations/services/simulation_stats_fetch.h"

namespace pexaro {

namespace {

nlohmann::json historyRoomParams(const std::string& roomId) {
  nlohmann::json params = nlohmann::json::object();
  params["p_room_id"] = roomId;
  return params;
}

sim_stats::FetchSpec historyIndividualSpec(SimulationStatsCache& cache) {
  sim_stats::FetchSpec spec;
  spec.procedure = "get_individual_simulation_stats";
  spec.params = nlohmann::json::object();
  spec.params["p_limit"] = SimulationHistoryService::kIndividualLimit;
  spec.key = SimulationStatsCache::individualKey();
  spec.get = [&cache] { return cache.getIndividual(); };
  spec.put = [&cache](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putIndividual(std::move(data), t);
  };
  spec.replyLog = "❌ individual stats: ";
  spec.throwLog = "❌ getIndividualStats: ";
  return spec;
}

sim_stats::FetchSpec historyInsightsSpec(SimulationStatsCache& cache, const std::string& roomId) {
  sim_stats::FetchSpec spec;
  spec.procedure = "get_simulation_insights";
  spec.params = historyRoomParams(roomId);
  spec.key = SimulationStatsCache::insightsKey(roomId);
  spec.get = [&cache, roomId] { return cache.getInsights(roomId); };
  spec.put = [&cache, roomId](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putInsights(roomId, std::move(data), t);
  };
  spec.replyLog = "❌ insights: ";
  spec.throwLog = "❌ getSoloInsights: ";
  return spec;
}

sim_stats::FetchSpec historyRoomSpec(SimulationStatsCache& cache, const std::string& roomId) {
  sim_stats::FetchSpec spec;
  spec.procedure = "get_room_simulation_stats";
  spec.params = historyRoomParams(roomId);
  spec.key = SimulationStatsCache::roomKey(roomId);
  spec.get = [&cache, roomId] { return cache.getRoom(roomId); };
  spec.put = [&cache, roomId](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putRoom(roomId, std::move(data), t);
  };
  spec.replyLog = "❌ room stats: ";
  spec.throwLog = "❌ getRoomStats: ";
  return spec;
}

}  // namespace

SimulationHistoryService& SimulationHistoryService::instance() {
  static SimulationHistoryService service(SupabaseClient::instance(),
                                          SimulationStatsCache::instance());
  return service;
}

Task<std::optional<IndividualStats>> SimulationHistoryService::getIndividualStats(bool force) {
  co_return co_await sim_stats::fetchStats<IndividualStats>(
      *client_, *cache_, historyIndividualSpec(*cache_), force, IndividualStats::fromJson);
}

Task<std::optional<SoloInsights>> SimulationHistoryService::getSoloInsights(std::string roomId,
                                                                            bool force) {
  if (!isSimulationRoomId(roomId)) co_return std::nullopt;
  co_return co_await sim_stats::fetchStats<SoloInsights>(
      *client_, *cache_, historyInsightsSpec(*cache_, roomId), force, SoloInsights::fromJson);
}

Task<std::optional<RoomStats>> SimulationHistoryService::getRoomStats(std::string roomId,
                                                                      bool force) {
  if (!isSimulationRoomId(roomId)) co_return std::nullopt;
  co_return co_await sim_stats::fetchStats<RoomStats>(
      *client_, *cache_, historyRoomSpec(*cache_, roomId), force, RoomStats::fromJson);
}

}  // namespace pexaro
