#pragma once
// The player's league standing and private leagues: the summary (cached 300 s), the list of the
// user's leagues, a league's board (never cached) and the owner and member actions, whose
// business refusals arrive as LeagueException codes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/pages/liga/models/league_models.h"
#include "features/pages/liga/models/ranking_data.h"
#include "features/pages/liga/services/liga_backend.h"

namespace pexaro {

class LeagueService {
 public:
  static constexpr int64_t kSummaryTtlSeconds = 300;

  static LeagueService& instance();
  explicit LeagueService(LigaBackend backend);

  // Reads: failures are logged and give none or an empty list.
  Task<std::optional<LeagueSummary>> getSummary(bool force = false);
  Task<std::vector<PrivateLeague>> myLeagues();
  Task<std::optional<RankingData>> board(std::string leagueId, std::string period);
  void clearCache();

  // Actions: every failure is a LeagueException.
  Task<PrivateLeague> create(std::string name);
  Task<PrivateLeague> join(std::string code);
  Task<std::string> rename(std::string leagueId, std::string name);
  Task<std::string> rotateCode(std::string leagueId);
  Task<void> kick(std::string leagueId, std::string userId);
  Task<void> leave(std::string leagueId);
  Task<void> remove(std::string leagueId);  // "delete"

  static std::string summaryKey(const std::string& uid) { return "league_summary_" + uid + "_v1"; }
  void setBackendForTesting(LigaBackend backend) { backend_ = std::move(backend); }

 private:
  std::string uid() const;
  Task<Json> call(std::string procedure, nlohmann::json params);

  LigaBackend backend_;
};

}  // namespace pexaro
