#pragma once
// The weekly focus boards through "get_timer_weekly_ranking", each kept 15 minutes in the
// time-to-live cache; a forced refresh of one board at most every 30 s. Nothing in memory: the
// boards live in the signed-in user's cache box.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/async/single_flight.h"
#include "core/async/task.h"
#include "features/screens/timer/ranking/timer_weekly_ranking.h"

namespace pexaro {

class TimerWeeklyRankingService {
 public:
  static constexpr std::chrono::milliseconds kLifetime{900'000};
  static constexpr std::chrono::milliseconds kStaleRead{21'600'000};
  static constexpr int kLimit = 30;

  static TimerWeeklyRankingService& instance();

  Task<std::optional<TimerWeeklyRankingData>> getRanking(
      bool forceRefresh, std::string scope, std::optional<std::string> stateCode = std::nullopt);
  Task<int64_t> secondsUntilRefresh(std::string scope, std::optional<std::string> stateCode);
  // From the cache only (up to 6 h old); none without a ranked own row.
  Task<std::optional<int64_t>> getCachedPosition(
      std::string scope, std::optional<std::string> stateCode = std::nullopt);
  // Every national and state board, the state board without a state included.
  Task<void> invalidateAll();

  // Only "nacional" or "estadual" and one of the 27 state codes make a key; none otherwise.
  static std::optional<std::string> key(const std::string& scope,
                                        const std::optional<std::string>& stateCode);

 private:
  TimerWeeklyRankingService() = default;
  Task<std::optional<TimerWeeklyRankingData>> fetch(std::string scope,
                                                    std::optional<std::string> stateCode);
  std::optional<TimerWeeklyRankingData> cached(const std::string& key,
                                               std::chrono::milliseconds maxAge) const;

  SingleFlight<std::string, std::optional<TimerWeeklyRankingData>> inFlight_;
};

}  // namespace pexaro
