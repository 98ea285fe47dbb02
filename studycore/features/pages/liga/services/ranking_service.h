#pragma once
// The client of the public XP boards (national, state, tier league, followed users; this week or
// all time): first pages live in the time-to-live cache, forced refreshes wait 30 s per board,
// the last own place on the national and state all-time boards gives how many places moved.

#include <cstdint>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/pages/liga/models/ranking_data.h"
#include "features/pages/liga/services/liga_backend.h"

namespace pexaro {

class RankingService {
 public:
  static constexpr int64_t kPageSize = 30;
  static constexpr int64_t kWeekTtlSeconds = 300;
  static constexpr int64_t kAllTtlSeconds = 3600;
  static constexpr int64_t kRefusedMaxAgeSeconds =
      604'800;  // a refused refresh serves a week-old copy
  static constexpr int64_t kPrevPosLifetimeSeconds = 2'592'000;

  struct Request {
    bool forceRefresh = false;
    int64_t offset = 0;
    std::string period = "all";
    std::optional<std::string> stateCode;
    std::optional<int64_t> tier;
  };

  static RankingService& instance();
  explicit RankingService(LigaBackend backend);

  // None when there is no board: no state known for "estadual", an empty reply, or a failure.
  Task<std::optional<RankingData>> getRanking(std::string scope, Request request);
  int64_t secondsUntilRefresh(const std::string& scope, const std::string& period,
                              const std::optional<std::string>& qualifier) const;
  std::optional<int64_t> getCachedNacionalPosition() const;
  std::optional<int64_t> getCachedEstadualPosition(const std::optional<std::string>& code) const;
  // Forgets the current user's boards and both overtake flags.
  void clearCache();
  // Forgets the current user's boards only (after the ledger moved).
  void forgetBoards();

  // The national all-time place got worse on the last load (raised once per run).
  bool wasOvertaken() const { return wasOvertaken_; }

  static int64_t ttlSecondsFor(const std::string& period);
  // "ranking_" scope "_" period "_" qualifier ("-" for none) "_" uid "_v5".
  static std::string boardKey(const std::string& scope, const std::string& period,
                              const std::optional<std::string>& qualifier, const std::string& uid);
  static std::string prevPositionKey(const std::string& scope,
                                     const std::optional<std::string>& stateCode,
                                     const std::string& uid);

  void setBackendForTesting(LigaBackend backend) { backend_ = std::move(backend); }
  void resetForTesting();

 private:
  std::string uid() const;
  Task<std::optional<std::string>> resolveState();
  Task<std::optional<RankingData>> fetch(std::string scope, Request request,
                                         std::optional<std::string> key);

  LigaBackend backend_;
  bool wasOvertaken_ = false;
  bool overtakeWarned_ = false;
};

}  // namespace pexaro
