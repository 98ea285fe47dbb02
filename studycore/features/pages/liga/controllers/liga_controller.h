#pragma once
// The League tab's state: which board is on show (scope, period, state, tier, private league),
// the boards loaded in this visit by board key, the league summary and the user's private
// leagues; runs every load, refresh, further page and private-league action.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/liga/models/league_models.h"
#include "features/pages/liga/models/ranking_data.h"

namespace pexaro {

class RankingService;
class LeagueService;

enum class LigaScope { nacional, estadual, liga, amigos, privada };
enum class LigaPeriod { week, all };

const char* ligaScopeName(LigaScope scope);
const char* ligaPeriodName(LigaPeriod period);

struct LigaSnapshot {
  LigaPeriod period = LigaPeriod::week;
  LigaScope scope = LigaScope::nacional;
  std::optional<std::string> myState;
  std::optional<std::string> stateCode;
  std::optional<int> tier;
  std::optional<PrivateLeague> league;
  std::vector<PrivateLeague> myLeagues;
  std::optional<RankingData> board;
  bool loading = false;
  bool loadingMore = false;
  bool failed = false;
  std::optional<LeagueSummary> summary;
};

class LigaController : public ChangeNotifier {
 public:
  static constexpr int64_t kEnsureFreshMs = 120'000;
  static constexpr int64_t kRevalidateAfterMs = 60'000;

  struct Deps {
    RankingService* ranking = nullptr;
    LeagueService* leagues = nullptr;
    // The in-memory profile's state code; an empty code counts as none.
    std::function<std::optional<std::string>()> profileStateCode;
    std::function<int64_t()> nowMs;
    // Told when the ledger moved: her week and her line on the boards follow it.
    ChangeNotifier* ledger = nullptr;
    static Deps production();
  };

  explicit LigaController(Deps deps = Deps::production());
  ~LigaController() override;

  LigaSnapshot snapshot() const;
  std::string currentKey() const;

  // The full load unless a board was loaded less than 60 s ago.
  Task<void> revalidate();
  // Seconds still to wait (nothing reloaded), or 0 after a forced reload.
  Task<int64_t> refresh();
  Task<void> loadMore();

  void setPeriod(LigaPeriod period);
  void setScope(LigaScope scope);
  void setStateCode(std::string code);
  void setTier(int tier);
  void selectLeague(std::string leagueId);

  Task<PrivateLeague> createLeague(std::string name);
  Task<PrivateLeague> joinLeague(std::string code);
  Task<void> renameLeague(std::string leagueId, std::string name);
  Task<void> rotateLeagueCode(std::string leagueId);
  Task<void> kickMember(std::string leagueId, std::string userId);
  Task<void> leaveLeague(std::string leagueId);
  Task<void> deleteLeague(std::string leagueId);

  void dispose();
  // Started at construction; tests await it.
  Task<void> fullLoad();

 private:
  std::optional<std::string> profileState() const;
  std::optional<std::string> stateForBoard() const;
  std::string keyFor(LigaScope scope, LigaPeriod period) const;
  // One board's load, fixed when it is asked for.
  struct BoardRequest {
    std::string key;
    LigaScope scope;
    LigaPeriod period;
    std::optional<std::string> state;
    std::optional<int> tier;
    std::optional<std::string> leagueId;
  };
  BoardRequest currentRequest() const;
  Task<void> loadBoard(BoardRequest request, bool force);
  Task<void> loadSummary(bool force);
  Task<void> loadLeagues();
  void ensureBoard(bool force = false);
  Task<void> afterPrivateChange(std::optional<std::string> forget,
                                std::optional<std::string> select);
  void notify();
  int64_t now() const;
  void onLedgerMoved();

  Deps deps_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  LigaPeriod period_ = LigaPeriod::week;
  LigaScope scope_ = LigaScope::nacional;
  std::optional<std::string> stateCode_;
  std::optional<int> tier_;
  std::optional<std::string> leagueId_;
  std::map<std::string, RankingData> boards_;
  std::map<std::string, int64_t> loadedAt_;
  std::optional<int64_t> lastLoadMs_;
  std::map<std::string, uint64_t> requestSerial_;  // the latest load request of each key
  uint64_t nextSerial_ = 0;
  std::set<std::string> loading_, loadingMore_, failed_;
  std::optional<LeagueSummary> summary_;
  std::vector<PrivateLeague> leagues_;
  Subscription ledgerSubscription_;
  bool disposed_ = false;
};

}  // namespace pexaro
