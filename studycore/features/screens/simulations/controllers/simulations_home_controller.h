#pragma once
// Everything the mock-exam hub shows: the ongoing and finished lists (the finished one in pages
// of 20), the user's statistics, this week's challenges and the pending room invites. One per
// hub screen. Loads may overlap; only the newest request of each kind writes its reply.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/services/simulation_result.h"

namespace pexaro {

class SimulationService;
class SimulationHistoryService;
class SimulationListCache;

class SimulationsHomeController : public ChangeNotifier {
 public:
  static constexpr int kPageSize = 20;
  static constexpr int64_t kResumeReloadMs = 30'000;
  static constexpr int64_t kWeeklyFreshMs = 60'000;
  static constexpr const char* kListError = "Não deu para carregar seus simulados.";

  struct Deps {
    SimulationService* service = nullptr;
    SimulationHistoryService* history = nullptr;
    SimulationListCache* cache = nullptr;
  };
  // The app's single instances.
  static Deps appDeps();

  // Starts the first load.
  explicit SimulationsHomeController(Deps deps);
  ~SimulationsHomeController() override;

  const std::vector<SimulationListItem>& ongoing() const { return ongoing_; }
  const std::vector<SimulationListItem>& finished() const { return finished_; }
  int64_t finishedTotal() const { return finishedTotal_; }
  bool loading() const { return loading_; }
  bool loadingMore() const { return loadingMore_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<IndividualStats>& stats() const { return stats_; }
  const std::optional<WeeklyChallenges>& weekly() const { return weekly_; }
  const std::vector<RoomInvite>& invites() const { return invites_; }
  const std::optional<std::string>& startingTrack() const { return startingTrack_; }
  bool hasMoreFinished() const { return static_cast<int64_t>(finished_.size()) < finishedTotal_; }
  // Local time (epoch ms) at which the last load began.
  std::optional<int64_t> lastLoadAtMs() const { return lastLoadAtMs_; }

  // With `force` the list cache is emptied first, so the lists load visibly.
  Task<void> load(bool force = false);
  Task<void> loadMoreFinished();
  // Takes a deleted item off the finished list, then reloads the statistics.
  void removeFinished(const SimulationListItem& item);
  // Hides the invite at once, then tells the server.
  void dismissInvite(const RoomInvite& invite);
  Task<SimulationResult<CreateRoomData>> startWeekly(std::string track);
  // The window came back: a load unless the last one began under 30 s ago.
  void onResumed();
  // The hub is in front again (a page over it closed): a load that keeps the lists on screen
  // until the new ones arrive, so nothing flashes back to the loading state.
  Task<void> reloadQuietly();

  void dispose();

  // The weekly copy shared by every hub of the process.
  static void resetWeeklyCopyForTesting();
  // Moves the last load's start back, as if that much time had passed since.
  void backdateLastLoadForTesting(int64_t ms) {
    if (lastLoadAtMs_) *lastLoadAtMs_ -= ms;
  }

 private:
  Task<void> loadAll(bool force, bool quiet);
  Task<void> loadLists(bool silent);
  Task<void> loadStats(bool force);
  Task<void> loadWeekly(bool force);
  Task<void> loadInvites();
  void notify();

  Deps deps_;
  std::vector<SimulationListItem> ongoing_;
  std::vector<SimulationListItem> finished_;
  int64_t finishedTotal_ = 0;
  bool loading_ = true;
  bool loadingMore_ = false;
  std::optional<std::string> error_;
  std::optional<IndividualStats> stats_;
  std::optional<WeeklyChallenges> weekly_;
  std::vector<RoomInvite> invites_;
  std::set<std::string> dismissed_;
  std::optional<std::string> startingTrack_;
  std::optional<int64_t> lastLoadAtMs_;
  // Request tokens: a reply older than the newest request of its kind is dropped.
  uint64_t listRequest_ = 0;
  uint64_t statsRequest_ = 0;
  uint64_t weeklyRequest_ = 0;
  uint64_t inviteRequest_ = 0;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
