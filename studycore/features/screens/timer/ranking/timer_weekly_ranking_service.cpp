#include "features/screens/timer/ranking/timer_weekly_ranking_service.h"

#include "core/log/log.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_client.h"
#include "features/pages/liga/models/br_states.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

namespace {

bool knownState(const std::string& code) {
  for (const auto& s : brStates)
    if (s.code == code) return true;
  return false;
}

}  // namespace

TimerWeeklyRankingService& TimerWeeklyRankingService::instance() {
  static TimerWeeklyRankingService service;
  return service;
}

std::optional<std::string> TimerWeeklyRankingService::key(
    const std::string& scope, const std::optional<std::string>& stateCode) {
  if (scope != "nacional" && scope != "estadual") return std::nullopt;
  if (scope == "estadual" && stateCode && !stateCode->empty()) {
    if (!knownState(*stateCode)) return std::nullopt;
    return "timer_weekly_ranking_estadual_" + *stateCode + "_v1";
  }
  return "timer_weekly_ranking_" + scope + "_v1";
}

std::optional<TimerWeeklyRankingData> TimerWeeklyRankingService::cached(
    const std::string& k, std::chrono::milliseconds maxAge) const {
  return CacheService().get<TimerWeeklyRankingData>(
      k, maxAge, [](const Json& j) { return TimerWeeklyRankingData::fromJson(j); });
}

Task<std::optional<TimerWeeklyRankingData>> TimerWeeklyRankingService::getRanking(
    bool forceRefresh, std::string scope, std::optional<std::string> stateCode) {
  auto k = key(scope, stateCode);
  if (!k) {
    debugLog("TimerWeeklyRankingService.getRanking: quadro desconhecido {}", scope);
    co_return std::nullopt;
  }
  if (forceRefresh) {
    if (!CacheService().canRefresh(*k)) co_return cached(*k, kStaleRead);
  } else if (auto board = cached(*k, kLifetime)) {
    co_return board;
  }
  // Named, not a temporary inside the co_await: GCC 12 destroys such a lambda twice.
  std::function<Task<std::optional<TimerWeeklyRankingData>>()> load = [this, scope, stateCode] {
    return fetch(scope, stateCode);
  };
  co_return co_await inFlight_.run(*k, std::move(load));
}

Task<std::optional<TimerWeeklyRankingData>> TimerWeeklyRankingService::fetch(
    std::string scope, std::optional<std::string> stateCode) {
  try {
    nlohmann::json params = {{"p_scope", scope},
                             {"p_state_code", stateCode ? nlohmann::json(*stateCode) : nullptr},
                             {"p_limit", kLimit}};
    nlohmann::json reply =
        co_await SupabaseClient::instance().rpc("get_timer_weekly_ranking", std::move(params));
    if (reply.is_null()) co_return std::nullopt;
    if (!reply.is_object()) throw RecordFormatError("resposta não é objeto");
    TimerWeeklyRankingData board = TimerWeeklyRankingData::fromJson(Json(reply));
    // The reply names its own board: the key is built from it, and only a known board is kept.
    if (auto k = key(board.scope, board.stateCode)) {
      CacheService cache;
      cache.set(board.toJson(), *k, kLifetime);
      cache.markRefreshed(*k);
    } else {
      debugLog("TimerWeeklyRankingService.fetch: quadro da resposta desconhecido, não guardado");
    }
    if (scope == "nacional" && board.currentUser)
      spawn(AchievementService::instance().triggerWeeklyTimerRankingCheck());
    co_return board;
  } catch (const std::exception& e) {
    debugLog("TimerWeeklyRankingService.fetch: {}", e.what());
  }
  co_return std::nullopt;
}

Task<int64_t> TimerWeeklyRankingService::secondsUntilRefresh(std::string scope,
                                                             std::optional<std::string> stateCode) {
  auto k = key(scope, stateCode);
  if (!k) co_return 0;
  co_return std::max<int64_t>(0, CacheService().getSecondsUntilNextRefresh(*k));
}

Task<std::optional<int64_t>> TimerWeeklyRankingService::getCachedPosition(
    std::string scope, std::optional<std::string> stateCode) {
  auto k = key(scope, stateCode);
  if (!k) co_return std::nullopt;
  auto board = cached(*k, kStaleRead);
  if (board && board->currentUser && board->currentUser->position >= 1)
    co_return board->currentUser->position;
  co_return std::nullopt;
}

Task<void> TimerWeeklyRankingService::invalidateAll() {
  CacheService cache;
  cache.clear("timer_weekly_ranking_nacional_v1");
  for (const auto& s : brStates) {
    cache.clear("timer_weekly_ranking_estadual_" + std::string(s.code) + "_v1");
  }
  // A state board asked without a state is cached under this key; it must go too.
  cache.clear("timer_weekly_ranking_estadual_v1");
  co_return;
}

}  // namespace pexaro
