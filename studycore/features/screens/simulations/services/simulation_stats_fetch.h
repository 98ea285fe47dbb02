#pragma once
// The steps shared by the statistics services: cache first unless forced, then the procedure;
// a reply is cached only once it reads into its record, and a cached entry that no longer
// reads is dropped and fetched again. Nothing thrown reaches the caller.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/async/task.h"
#include "core/log/log.h"
#include "core/models/json_kinds.h"
#include "core/supabase/supabase_client.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"

namespace pexaro::sim_stats {

struct FetchPlan {
  std::string procedure;
  nlohmann::json params;
  std::string key;
  std::function<SimulationStatsCache::Data()> get;
  std::function<void(Json, const SimulationStatsCache::Ticket&)> put;
  std::string replyLog;  // "❌ individual stats: "
  std::string throwLog;  // "❌ getIndividualStats: "
};

// The reply when it is a map whose success is true; none (logged) otherwise.
Task<std::optional<Json>> callStatsProcedure(SupabaseClient& client, std::string procedure,
                                             nlohmann::json params, std::string replyLog,
                                             std::string throwLog);

template <typename R, typename Read>
Task<std::optional<R>> fetchStats(SupabaseClient& client, SimulationStatsCache& cache,
                                  FetchPlan plan, bool force, Read read) {
  if (!force) {
    if (auto cached = plan.get()) {
      std::optional<R> record;
      try {
        record = read(*cached);
      } catch (const std::exception& e) {
        debugLog("⚠️ entrada ilegível descartada ({}): {}", plan.key, e.what());
        cache.drop(plan.key);
      }
      if (record) co_return record;
    }
  }
  const auto ticket = cache.ticket();
  auto reply = co_await callStatsProcedure(client, plan.procedure, std::move(plan.params),
                                           plan.replyLog, plan.throwLog);
  if (!reply) co_return std::nullopt;
  std::optional<R> record;
  try {
    record = read(*reply);
  } catch (const std::exception& e) {
    debugLog("{}{}", plan.throwLog, e.what());
    co_return std::nullopt;
  }
  plan.put(std::move(*reply), ticket);
  co_return record;
}

}  // namespace pexaro::sim_stats
