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

sim_stats::FetchPlan historyIndividualPlan(SimulationStatsCache& cache) {
  sim_stats::FetchPlan plan;
  plan.procedure = "get_individual_simulation_stats";
  plan.params = nlohmann::json::object();
  plan.params["p_limit"] = SimulationHistoryService::kIndividualLimit;
  plan.key = SimulationStatsCache::individualKey();
  plan.get = [&cache] { return cache.getIndividual(); };
  plan.put = [&cache](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putIndividual(std::move(data), t);
  };
  plan.replyLog = "❌ individual stats: ";
  plan.throwLog = "❌ getIndividualStats: ";
  return plan;
}

sim_stats::FetchPlan historyInsightsPlan(SimulationStatsCache& cache, const std::string& roomId) {
  sim_stats::FetchPlan plan;
  plan.procedure = "get_simulation_insights";
  plan.params = historyRoomParams(roomId);
  plan.key = SimulationStatsCache::insightsKey(roomId);
  plan.get = [&cache, roomId] { return cache.getInsights(roomId); };
  plan.put = [&cache, roomId](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putInsights(roomId, std::move(data), t);
  };
  plan.replyLog = "❌ insights: ";
  plan.throwLog = "❌ getSoloInsights: ";
  return plan;
}

sim_stats::FetchPlan historyRoomPlan(SimulationStatsCache& cache, const std::string& roomId) {
  sim_stats::FetchPlan plan;
  plan.procedure = "get_room_simulation_stats";
  plan.params = historyRoomParams(roomId);
  plan.key = SimulationStatsCache::roomKey(roomId);
  plan.get = [&cache, roomId] { return cache.getRoom(roomId); };
  plan.put = [&cache, roomId](Json data, const SimulationStatsCache::Ticket& t) {
    cache.putRoom(roomId, std::move(data), t);
  };
  plan.replyLog = "❌ room stats: ";
  plan.throwLog = "❌ getRoomStats: ";
  return plan;
}

}  // namespace

SimulationHistoryService& SimulationHistoryService::instance() {
  static SimulationHistoryService service(SupabaseClient::instance(),
                                          SimulationStatsCache::instance());
  return service;
}

Task<std::optional<IndividualStats>> SimulationHistoryService::getIndividualStats(bool force) {
  co_return co_await sim_stats::fetchStats<IndividualStats>(
      *client_, *cache_, historyIndividualPlan(*cache_), force, IndividualStats::fromJson);
}

Task<std::optional<SoloInsights>> SimulationHistoryService::getSoloInsights(std::string roomId,
                                                                            bool force) {
  if (!isSimulationRoomId(roomId)) co_return std::nullopt;
  co_return co_await sim_stats::fetchStats<SoloInsights>(
      *client_, *cache_, historyInsightsPlan(*cache_, roomId), force, SoloInsights::fromJson);
}

Task<std::optional<RoomStats>> SimulationHistoryService::getRoomStats(std::string roomId,
                                                                      bool force) {
  if (!isSimulationRoomId(roomId)) co_return std::nullopt;
  co_return co_await sim_stats::fetchStats<RoomStats>(
      *client_, *cache_, historyRoomPlan(*cache_, roomId), force, RoomStats::fromJson);
}

}  // namespace pexaro
