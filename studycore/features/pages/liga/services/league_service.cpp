/*
 * Runs the league procedures through an injected LigaBackend and converts their replies into
 * records. Reads catch their failures, log them and return nothing, while actions go through
 * call(), which turns failures into LeagueException. Only the summary is cached, under a key that
 * contains the user id, and a ledger callback registered at start-up clears it. Screens share one
 * instance, built on first use with the production backend.
 */
#include "features/pages/liga/services/league_service.h"

#include <chrono>

#include "core/log/log.h"
#include "core/services/cache_service.h"
#include "core/supabase/backend_exception.h"
#include "core/user/ledger_feed.h"

namespace pexaro {

namespace {
// The summary holds her week's XP.
const Subscription leagueLedgerDrop =
    LedgerFeed::instance().addCacheDrop([] { LeagueService::instance().clearCache(); });
}  // namespace

LeagueService& LeagueService::instance() {
  static LeagueService s(LigaBackend::production());
  return s;
}

LeagueService::LeagueService(LigaBackend backend) : backend_(std::move(backend)) {}

// An unset callback, a missing id and an empty id all give "anon", so the cache key is never left
// without a user part.
std::string LeagueService::uid() const {
  auto id = backend_.currentUserId ? backend_.currentUserId() : std::nullopt;
  return id && !id->empty() ? *id : "anon";
}

Task<std::optional<LeagueSummary>> LeagueService::getSummary(bool force) {
  // Taken before the await, so the reply is stored under the user who asked even if the account
  // changes meanwhile.
  const std::string key = summaryKey(uid());
  const auto ttl = std::chrono::milliseconds(kSummaryTtlSeconds * 1000);
  CacheService cache;
  // Forcing skips only the cache read; a fresh reply is still stored below for later calls.
  if (!force) {
    auto hit = cache.get<LeagueSummary>(key, ttl,
                                        [](const Json& v) { return LeagueSummary::fromJson(v); });
    if (hit) co_return hit;
  }
  try {
    nlohmann::json reply = co_await backend_.rpc("get_my_league_summary", nlohmann::json::object());
    if (reply.is_null()) co_return std::nullopt;
    Json map(reply);
    // Parsing comes before storing, so a reply that throws here never reaches the cache. What is
    // stored is the raw map, which a later hit parses again.
    LeagueSummary summary = LeagueSummary::fromJson(map);
    cache.set(map, key, ttl);
    co_return summary;
  } catch (const std::exception& e) {
    debugLog("LeagueService.getSummary: {}", e.what());
  }
  co_return std::nullopt;
}

Task<std::vector<PrivateLeague>> LeagueService::myLeagues() {
  std::vector<PrivateLeague> out;
  try {
    nlohmann::json reply = co_await backend_.rpc("get_my_leagues", nlohmann::json::object());
    if (reply.is_array())
      for (const auto& row : reply) out.push_back(PrivateLeague::fromJson(Json(row)));
  } catch (const std::exception& e) {
    debugLog("LeagueService.myLeagues: {}", e.what());
    // Rows read before a malformed one are discarded too, so the caller sees a complete list or an
    // empty one, not a partial one.
    out.clear();
  }
  co_return out;
}

Task<std::optional<RankingData>> LeagueService::board(std::string leagueId, std::string period) {
  try {
    Json args = nlohmann::json{{"p_league_id", leagueId}, {"p_period", period}};
    nlohmann::json reply = co_await backend_.rpc("get_league_board", std::move(args));
    // A null reply gives the same empty result as a failure, but without a log line.
    if (reply.is_null()) co_return std::nullopt;
    co_return RankingData::fromJson(Json(reply));
  } catch (const std::exception& e) {
    debugLog("LeagueService.board: {}", e.what());
  }
  co_return std::nullopt;
}

void LeagueService::clearCache() {
  CacheService().clear(summaryKey(uid()));
}

// Shared path of the actions. A reply that is not an object becomes an empty one, so callers can
// look up keys without checking its kind. The handlers only record the failure, and the single
// throw after them reports it.
Task<Json> LeagueService::call(std::string procedure, nlohmann::json params) {
  std::optional<LeagueException> failure;
  try {
    nlohmann::json reply = co_await backend_.rpc(procedure, std::move(params));
    if (reply.is_object()) co_return Json(reply);
    co_return Json::object();
  } catch (const PostgrestException& e) {
    debugLog("LeagueService: {} recusado ({}: {})", procedure, e.code(), e.what());
    // P0001 is PostgreSQL's code for an exception raised by a procedure. Its text then becomes the
    // failure code, so "league_full" leads to the matching text in LeagueException::message().
    // Other database errors become "unknown".
    failure.emplace(e.code() == "P0001" ? std::string(e.what()) : std::string("unknown"));
  } catch (const std::exception& e) {
    debugLog("LeagueService: {} falhou: {}", procedure, e.what());
    failure.emplace("unknown");
  }
  throw *failure;
}

Task<PrivateLeague> LeagueService::create(std::string name) {
  Json args = nlohmann::json{{"p_name", name}};
  Json reply = co_await call("create_league", std::move(args));
  // Guards only the parsing. The call stays outside so that its own failure codes reach the caller
  // unchanged.
  try {
    co_return PrivateLeague::fromJson(reply);
  } catch (const std::exception&) {
    throw LeagueException("unknown");
  }
}

Task<PrivateLeague> LeagueService::join(std::string code) {
  Json args = nlohmann::json{{"p_code", code}};
  Json reply = co_await call("join_league", std::move(args));
  PrivateLeague league;
  try {
    league = PrivateLeague::fromJson(reply);
  } catch (const std::exception&) {
    throw LeagueException("unknown");
  }
  // Set whatever role the reply carries, so isOwner() is false for a league just joined.
  league.role = "member";
  co_return league;
}

Task<std::string> LeagueService::rename(std::string leagueId, std::string name) {
  Json args = nlohmann::json{{"p_league_id", leagueId}, {"p_name", name}};
  Json reply = co_await call("rename_league", std::move(args));
  // Prefers the name the server returns, which may differ from the one sent, and falls back to the
  // sent name when the reply has none.
  if (reply.contains("name") && reply["name"].is_string())
    co_return reply["name"].get<std::string>();
  co_return name;
}

Task<std::string> LeagueService::rotateCode(std::string leagueId) {
  Json args = nlohmann::json{{"p_league_id", leagueId}};
  Json reply = co_await call("rotate_league_code", std::move(args));
  if (reply.contains("code") && reply["code"].is_string())
    co_return reply["code"].get<std::string>();
  // An empty string tells the caller that the call succeeded but the reply held no code.
  co_return std::string();
}

Task<void> LeagueService::kick(std::string leagueId, std::string userId) {
  Json args = nlohmann::json{{"p_league_id", leagueId}, {"p_user_id", userId}};
  // The reply is not needed, but awaiting it lets a LeagueException reach the caller. leave and
  // remove work the same way.
  co_await call("kick_league_member", std::move(args));
}

Task<void> LeagueService::leave(std::string leagueId) {
  Json args = nlohmann::json{{"p_league_id", leagueId}};
  co_await call("leave_league", std::move(args));
}

Task<void> LeagueService::remove(std::string leagueId) {
  Json args = nlohmann::json{{"p_league_id", leagueId}};
  co_await call("delete_league", std::move(args));
}

}  // namespace pexaro
