/*
 * Chooses the hub's routes from an item's state and carries out the deletion of an exam. Opening
 * may take two steps: simOpenStep can ask for the room's progress, and simRouteAfterProgress then
 * turns the answer into a route.
 */
#include "features/screens/simulations/controllers/sim_home_rules.h"

#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"

namespace pexaro {

// A navigable item takes precedence over its history route. With neither, the default step has
// kind none and an empty route.
SimOpenStep simOpenStep(const SimulationListItem& item) {
  if (item.isNavigable()) {
    if (item.isStartedRoom()) return {SimOpenStep::Kind::askProgress, item.targetRoute()};
    return {SimOpenStep::Kind::go, item.targetRoute()};
  }
  if (auto history = item.historyRoute()) return {SimOpenStep::Kind::push, *history};
  return {};
}

std::optional<std::string> simRouteAfterProgress(const SimulationListItem& item,
                                                 const std::optional<RoomProgress>& progress) {
  if (!progress) return std::nullopt;
  const std::string room = item.navigableRoomId().value_or("");
  // The parentheses make the room id follow either path; without them it would be joined to the
  // second one alone.
  if (progress->iSubmitted)
    return (progress->waitingResults ? "/simulations/waiting-results/" : "/simulations/results/") +
           room;
  return item.targetRoute();
}

std::string simModeRoute(SimulationMode mode) {
  return std::string("/simulations/config?solo=") +
         (mode == SimulationMode::duel ? "false" : "true") +
         "&type=olympiad&mode=" + std::string(wireName(mode));
}

// The item is taken by value so that it lives in the coroutine across the wait; the service is a
// reference and must outlive the task. A failed deletion leaves the caches as they are.
Task<SimulationResult<RoomAck>> simDeleteFinished(SimulationService& service,
                                                  SimulationListItem item) {
  auto result = co_await service.deleteSimulation(item.id);
  if (result.ok()) {
    SimulationListCache::instance().onSimulationFinished();
    SimulationStatsCache::instance().onSimulationDeleted(item.historyRoomId());
  }
  co_return result;
}

}  // namespace pexaro
