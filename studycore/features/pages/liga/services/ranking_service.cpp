#include "features/pages/liga/services/ranking_service.h"

#include <chrono>

#include "core/log/log.h"
#include "core/services/cache_service.h"
#include "core/user/ledger_feed.h"

namespace pexaro {
namespace {

std::chrono::milliseconds seconds(int64_t s) {
  return std::chrono::milliseconds(s * 1000);
}

RankingData reviveBoard(const Json& v) {
  return RankingData::fromJson(v);
}

// Her own line on every board moves with the ledger.
const Subscription rankingLedgerDrop =
    LedgerFeed::instance().addCacheDrop([] { RankingService::instance().forgetBoards(); });

}  // namespace

RankingService& RankingService::instance() {
  static RankingService s(LigaBackend::production());
  return s;
}

RankingService::RankingService(LigaBackend backend) : backend_(std::move(backend)) {}

void RankingService::resetForTesting() {
  wasOvertaken_ = false;
  overtakeWarned_ = false;
}

int64_t RankingService::ttlSecondsFor(const std::string& period) {
  return period == "week" ? kWeekTtlSeconds : kAllTtlSeconds;
}

std::string RankingService::boardKey(const std::string& scope, const std::string& period,
                                     const std::optional<std::string>& qualifier,
                                     const std::string& uid) {
  return "ranking_" + scope + "_" + period + "_" + qualifier.value_or("-") + "_" + uid + "_v5";
}

std::string RankingService::prevPositionKey(const std::string& scope,
                                            const std::optional<std::string>& stateCode,
                                            const std::string& uid) {
  if (scope == "estadual" && stateCode)
    return "ranking_prev_pos_estadual_" + *stateCode + "_" + uid + "_v1";
  return "ranking_prev_pos_nacional_" + uid + "_v1";
}

std::string RankingService::uid() const {
  auto id = backend_.currentUserId ? backend_.currentUserId() : std::nullopt;
  return id && !id->empty() ? *id : "anon";
}

Task<std::optional<std::string>> RankingService::resolveState() {
  auto id = backend_.currentUserId ? backend_.currentUserId() : std::nullopt;
  if (!id || id->empty()) co_return std::nullopt;
  if (backend_.profileStateCode)
    if (auto code = backend_.profileStateCode(); code && !code->empty()) co_return code;
  try {
    if (backend_.fetchStateCode) {
      auto code = co_await backend_.fetchStateCode(*id);
      if (code && !code->empty()) co_return code;
    }
  } catch (const std::exception& e) {
    debugLog("RankingService: estado do perfil não lido: {}", e.what());
  }
  co_return std::nullopt;
}

Task<std::optional<RankingData>> RankingService::getRanking(std::string scope, Request request) {
  if (scope == "estadual" && (!request.stateCode || request.stateCode->empty())) {
    request.stateCode = co_await resolveState();
    if (!request.stateCode) co_return std::nullopt;
  }
  std::optional<std::string> qualifier;
  if (scope == "estadual") qualifier = request.stateCode;
  if (scope == "liga" && request.tier) qualifier = std::to_string(*request.tier);

  std::optional<std::string> key;
  if (request.offset <= 0) {
    request.offset = 0;
    key = boardKey(scope, request.period, qualifier, uid());
    CacheService cache;
    if (request.forceRefresh) {
      if (!cache.canRefresh(*key)) {
        debugLog("RankingService: atualização recusada ({} {}), cópia servida", scope,
                 request.period);
        co_return cache.get<RankingData>(*key, seconds(kRefusedMaxAgeSeconds), reviveBoard);
      }
    } else {
      auto hit = cache.get<RankingData>(*key, seconds(ttlSecondsFor(request.period)), reviveBoard);
      if (hit) {
        debugLog("RankingService: cache ({} {})", scope, request.period);
        co_return *hit;
      }
    }
  }
  co_return co_await fetch(std::move(scope), std::move(request), std::move(key));
}

Task<std::optional<RankingData>> RankingService::fetch(std::string scope, Request request,
                                                       std::optional<std::string> key) {
  try {
    debugLog("RankingService: buscando {} {} a partir de {}", scope, request.period,
             request.offset);
    nlohmann::json params = {
        {"p_period", request.period},
        {"p_scope", scope},
        {"p_state_code", request.stateCode ? nlohmann::json(*request.stateCode) : nullptr},
        {"p_tier", request.tier ? nlohmann::json(*request.tier) : nullptr},
        {"p_limit", kPageSize},
        {"p_offset", request.offset},
    };
    nlohmann::json reply = co_await backend_.rpc("get_league_ranking", std::move(params));
    if (reply.is_null()) co_return std::nullopt;
    RankingData board = RankingData::fromJson(Json(reply));
    debugLog("RankingService: {} linhas de {}", board.entries.size(), scope);
    if (request.offset > 0) co_return board;

    const bool remembers = request.period == "all" && (scope == "nacional" || scope == "estadual");
    if (remembers && board.currentUser && board.currentUser->position > 0) {
      const int64_t p = board.currentUser->position;
      CacheService cache;
      const std::string prevKey = prevPositionKey(scope, request.stateCode, uid());
      auto prev = cache.get<int64_t>(prevKey, seconds(kPrevPosLifetimeSeconds),
                                     [](const Json& v) { return v.at("pos").get<int64_t>(); });
      if (!prev || *prev == p) {
        wasOvertaken_ = false;
      } else {
        const int64_t delta = *prev - p;
        board = board.copyWith(std::nullopt, delta);
        if (delta < 0 && scope == "nacional" && !overtakeWarned_) {
          wasOvertaken_ = true;
          overtakeWarned_ = true;
        } else {
          wasOvertaken_ = false;
        }
      }
      cache.set(Json{{"pos", p}}, prevKey, seconds(kPrevPosLifetimeSeconds));
      if (scope == "nacional" && backend_.nacionalRankingCheck) backend_.nacionalRankingCheck(p);
      if (scope == "estadual" && backend_.estadualRankingCheck) backend_.estadualRankingCheck(p);
    }
    if (key) {
      CacheService cache;
      cache.set(board.toJson(), *key, seconds(ttlSecondsFor(request.period)));
      cache.markRefreshed(*key);
    }
    co_return board;
  } catch (const std::exception& e) {
    debugLog("RankingService: falha em {}: {}", scope, e.what());
  }
  co_return std::nullopt;
}

int64_t RankingService::secondsUntilRefresh(const std::string& scope, const std::string& period,
                                            const std::optional<std::string>& qualifier) const {
  return CacheService().getSecondsUntilNextRefresh(boardKey(scope, period, qualifier, uid()));
}

std::optional<int64_t> RankingService::getCachedNacionalPosition() const {
  auto board = CacheService().get<RankingData>(boardKey("nacional", "all", std::nullopt, uid()),
                                               seconds(86'400), reviveBoard);
  if (!board || !board->currentUser) return std::nullopt;
  return board->currentUser->position;
}

std::optional<int64_t> RankingService::getCachedEstadualPosition(
    const std::optional<std::string>& code) const {
  if (!code || code->empty()) return std::nullopt;
  auto board = CacheService().get<RankingData>(boardKey("estadual", "all", code, uid()),
                                               seconds(86'400), reviveBoard);
  if (!board || !board->currentUser) return std::nullopt;
  const int64_t p = board->currentUser->position;
  return p > 0 ? std::optional<int64_t>(p) : std::nullopt;
}

void RankingService::clearCache() {
  forgetBoards();
  wasOvertaken_ = false;
  overtakeWarned_ = false;
}

void RankingService::forgetBoards() {
  try {
    CacheService cache;
    const std::string suffix = "_" + uid() + "_v5";
    const std::string prefix = "cache_ranking_";
    for (const auto& k : cache.getAllKeys()) {
      if (k.size() < prefix.size() + suffix.size()) continue;
      if (k.compare(0, prefix.size(), prefix) != 0) continue;
      if (k.compare(k.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      cache.clear(k.substr(6));
    }
  } catch (const std::exception& e) {
    debugLog("RankingService.forgetBoards: {}", e.what());
  }
}

}  // namespace pexaro
