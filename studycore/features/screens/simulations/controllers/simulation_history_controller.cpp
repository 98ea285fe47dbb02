/*
 * Loads the user's statistics and one room's statistics through the service and publishes each
 * step to listeners. Both loads follow one path: take a request number, show loading, notify,
 * await the service, then write the outcome if the controller is still alive and the number is
 * still current. The two counters are separate, so a room load does not cancel an individual one.
 */
#include "features/screens/simulations/controllers/simulation_history_controller.h"

#include <utility>

#include "features/screens/simulations/services/simulation_history_service.h"

namespace pexaro {

SimulationHistoryController::SimulationHistoryController(SimulationHistoryService& service)
    : service_(&service) {}

SimulationHistoryController::~SimulationHistoryController() {
  dispose();
}

void SimulationHistoryController::dispose() {
  lifetime_.invalidate();
}

Task<void> SimulationHistoryController::loadIndividual(bool force) {
  if (!lifetime_.alive()) co_return;
  if (!force && individualState_ == HistoryLoadState::loaded) co_return;
  const uint64_t request = ++individualRequests_;
  individualState_ = HistoryLoadState::loading;
  individualError_.reset();
  notifyListeners();
  LifetimeObserver alive = lifetime_.observer();
  // Copied to a local so that the coroutine does not read a member again around the suspension.
  SimulationHistoryService* service = service_;
  auto result = co_await service->getIndividualStats(force);
  // The lifetime test comes first: when it fails, individualRequests_ may no longer exist. With
  // requests 1 and 2 in flight, reply 1 finds the counter at 2 and is dropped.
  if (!alive || request != individualRequests_) co_return;
  if (result) {
    individual_ = std::move(result);
    individualState_ = HistoryLoadState::loaded;
  } else {
    individualError_ = kIndividualError;
    individualState_ = HistoryLoadState::error;
  }
  notifyListeners();
}

Task<void> SimulationHistoryController::loadRoom(std::string roomId, bool force) {
  if (!lifetime_.alive()) co_return;
  // A repeated call for the same room joins the load already running or done; another room or a
  // forced call starts afresh.
  if (!force && roomId_ == roomId &&
      (roomState_ == HistoryLoadState::loading || roomState_ == HistoryLoadState::loaded))
    co_return;
  const uint64_t request = ++roomRequests_;
  roomState_ = HistoryLoadState::loading;
  roomError_.reset();
  insights_.reset();
  roomId_ = roomId;
  notifyListeners();
  LifetimeObserver alive = lifetime_.observer();
  SimulationHistoryService* service = service_;
  std::optional<RoomStats> stats;
  std::optional<SoloInsights> insights;
  // Captures nothing on purpose: a coroutine keeps its parameters in its frame but not the
  // captures of its lambda. The out pointer stays valid because this frame waits in whenAll.
  auto loadStats = [](SimulationHistoryService* s, std::string id, bool f,
                      std::optional<RoomStats>* out) -> Task<void> {
    *out = co_await s->getRoomStats(std::move(id), f);
  };
  auto loadInsights = [](SimulationHistoryService* s, std::string id, bool f,
                         std::optional<SoloInsights>* out) -> Task<void> {
    *out = co_await s->getSoloInsights(std::move(id), f);
  };
  co_await whenAll(loadStats(service, roomId, force, &stats),
                   loadInsights(service, roomId, force, &insights));
  // A newer load (of this room or another) owns the fields now.
  if (!alive || request != roomRequests_ || roomId_ != roomId) co_return;
  // Missing insights do not fail the load; the statistics alone decide between loaded and error.
  insights_ = std::move(insights);
  if (stats) {
    roomStats_ = std::move(stats);
    roomState_ = HistoryLoadState::loaded;
  } else {
    roomError_ = kRoomError;
    roomState_ = HistoryLoadState::error;
  }
  notifyListeners();
}

}  // namespace pexaro
