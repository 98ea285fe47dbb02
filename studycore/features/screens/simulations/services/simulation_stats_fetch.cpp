/*
 * Calls one stored procedure and folds its outcomes into two: a successful reply is returned,
 * while a refused reply or an exception is logged and gives an empty optional.
 */
#include "features/screens/simulations/services/simulation_stats_fetch.h"

#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro::sim_stats {

Task<std::optional<Json>> callStatsProcedure(SupabaseClient& client, std::string procedure,
                                             nlohmann::json params, std::string replyLog,
                                             std::string throwLog) {
  try {
    Json reply(co_await client.rpc(procedure, std::move(params)));
    if (SimulationService::isSuccess(reply)) co_return reply;
    // A reply that is not an object has no error entry, so the log names its JSON type instead.
    const Json* error = reply.is_object() ? json_kinds::present(reply, "error") : nullptr;
    debugLog("{}{}", replyLog,
             error ? (error->is_string() ? error->get<std::string>() : error->dump())
                   : std::string(reply.type_name()));
  } catch (const std::exception& e) {
    debugLog("{}{}", throwLog, e.what());
  }
  co_return std::nullopt;
}

}  // namespace pexaro::sim_stats
