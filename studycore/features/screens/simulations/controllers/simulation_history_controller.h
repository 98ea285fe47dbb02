/*
 * Keeps two independent sets of state, value and error, one for the individual statistics and one
 * for a room, and exposes them read-only. A screen listens for changes, calls a load and reads the
 * getters again after each notification. An error text is set when its load fails and cleared when
 * the next one begins.
 */
#pragma once
// What the history screen shows: the user's overall statistics, and one finished room's
// statistics with its solo insights. Each screen owns one and disposes it when it closes.

#include <cstdint>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/simulations/models/simulation_history_records.h"

namespace pexaro {

class SimulationHistoryService;

enum class HistoryLoadState { idle, loading, loaded, error };

class SimulationHistoryController : public ChangeNotifier {
 public:
  static constexpr const char* kIndividualError = "Não foi possível carregar o histórico.";
  static constexpr const char* kRoomError = "Não foi possível carregar as estatísticas da sala.";

  explicit SimulationHistoryController(SimulationHistoryService& service);
  ~SimulationHistoryController() override;

  HistoryLoadState individualState() const { return individualState_; }
  const std::optional<IndividualStats>& individual() const { return individual_; }
  const std::optional<std::string>& individualError() const { return individualError_; }
  HistoryLoadState roomState() const { return roomState_; }
  const std::optional<RoomStats>& roomStats() const { return roomStats_; }
  const std::optional<std::string>& roomError() const { return roomError_; }
  const std::optional<std::string>& roomId() const { return roomId_; }
  const std::optional<SoloInsights>& insights() const { return insights_; }

  // Only the latest request's reply is kept; nothing is written once disposed.
  Task<void> loadIndividual(bool force = false);
  // Forced, so it gets past the early return for statistics already loaded and passes the same
  // flag on to the service.
  Task<void> retryIndividual() { return loadIndividual(true); }
  Task<void> loadRoom(std::string roomId, bool force = false);
  Task<void> retryRoom(std::string roomId) { return loadRoom(std::move(roomId), true); }

  void dispose();

 private:
  // Not owned: the service has to outlive the controller and its pending loads.
  SimulationHistoryService* service_;
  HistoryLoadState individualState_ = HistoryLoadState::idle;
  std::optional<IndividualStats> individual_;
  std::optional<std::string> individualError_;
  HistoryLoadState roomState_ = HistoryLoadState::idle;
  std::optional<RoomStats> roomStats_;
  std::optional<std::string> roomError_;
  // Room of the latest load that was started, set before its reply arrives; empty until the first
  // one.
  std::optional<std::string> roomId_;
  std::optional<SoloInsights> insights_;
  // Number of the newest individual load; a reply carrying a smaller number is stale.
  uint64_t individualRequests_ = 0;
  uint64_t roomRequests_ = 0;
  // Invalidated by dispose(); coroutines hold observers of it and test them after each wait before
  // touching members.
  LifetimeToken lifetime_;
};

}  // namespace pexaro
