#include "features/screens/simulations/services/simulation_service.h"

#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"

namespace pexaro {

namespace {

// Procedure parameters are built outside the coroutines: GCC 12 rejects braced JSON
// initialisers inside a coroutine body ("array used as initializer").
nlohmann::json simServiceParam(const char* key, nlohmann::json value) {
  nlohmann::json params = nlohmann::json::object();
  params[key] = std::move(value);
  return params;
}

nlohmann::json simServiceRawPage(int limit, std::size_t offset) {
  return {{"p_limit", limit}, {"p_offset", offset}, {"p_days", nullptr}};
}

std::string simServiceTextOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// A successful reply's payload; a reply that cannot be read counts as a failed call.
template <typename T, typename Read>
SimulationResult<T> simServiceRead(std::string_view operation, SimulationResult<Json> reply,
                                   Read read) {
  if (!reply.ok()) return SimulationResult<T>::failure(std::move(*reply.error));
  try {
    return SimulationResult<T>::success(read(*reply.data));
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.{}: unreadable reply: {}", operation, e.what());
  }
  return SimulationResult<T>::failure("network_error");
}

}  // namespace

SimulationService& SimulationService::instance() {
  static SimulationService service(SupabaseClient::instance());
  return service;
}

bool SimulationService::isSuccess(const Json& reply) {
  if (!reply.is_object()) return false;
  auto it = reply.find("success");
  return it != reply.end() && it->is_boolean() && it->get<bool>();
}

std::string SimulationService::errorCode(const Json& reply) {
  if (!reply.is_object()) return "unknown";
  auto it = reply.find("error");
  if (it == reply.end() || it->is_null()) return "unknown";
  std::string code = simServiceTextOf(*it);
  if (code == "question_daily_limit") {
    auto scope = reply.find("scope");
    if (scope != reply.end() && scope->is_string() && scope->get<std::string>() == "week")
      return "question_weekly_limit";
  }
  return code;
}

Task<SimulationResult<Json>> SimulationService::callRpc(
    std::string name, nlohmann::json params, std::optional<std::chrono::milliseconds> timeout) {
  try {
    RpcOptions options;
    options.timeout = timeout;
    Json reply(co_await client_->rpc(name, std::move(params), std::move(options)));
    if (isSuccess(reply)) co_return SimulationResult<Json>::success(std::move(reply));
    std::string code = errorCode(reply);
    debugLog("📝 SimulationService.{}: {}", name, code);
    co_return SimulationResult<Json>::failure(std::move(code));
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.{}: {}", name, e.what());
  }
  co_return SimulationResult<Json>::failure("network_error");
}

Task<SimulationResult<CreateRoomData>> SimulationService::createRoom(SimulationRoomConfig config) {
  nlohmann::json params = simServiceParam("p_config", nlohmann::json(config.toRpcJson()));
  auto reply = co_await callRpc("create_room", std::move(params));
  co_return simServiceRead<CreateRoomData>("create_room", std::move(reply),
                                           CreateRoomData::fromJson);
}

Task<SimulationResult<SimulationResultModel>> SimulationService::getSimulationResults(
    std::string roomId) {
  auto reply = co_await callRpc("get_simulation_results", simServiceParam("p_room_id", roomId));
  co_return simServiceRead<SimulationResultModel>("get_simulation_results", std::move(reply),
                                                  SimulationResultModel::fromJson);
}

Task<SimulationResult<CreateRoomData>> SimulationService::createFrom(std::string procedure,
                                                                     std::string roomId) {
  auto reply = co_await callRpc(procedure, simServiceParam("p_room_id", roomId));
  co_return simServiceRead<CreateRoomData>(procedure, std::move(reply), CreateRoomData::fromJson);
}

Task<SimulationResult<CreateRoomData>> SimulationService::createPracticeFromRoom(
    std::string roomId) {
  co_return co_await createFrom("create_practice_from_room", std::move(roomId));
}

Task<SimulationResult<CreateRoomData>> SimulationService::rematchRoom(std::string roomId) {
  co_return co_await createFrom("rematch_room", std::move(roomId));
}

Task<SimulationResult<CreateRoomData>> SimulationService::createPracticeNow(
    std::optional<std::string> source) {
  nlohmann::json params =
      simServiceParam("p_source", source ? nlohmann::json(*source) : nlohmann::json());
  auto reply = co_await callRpc("create_practice_now", std::move(params));
  co_return simServiceRead<CreateRoomData>("create_practice_now", std::move(reply),
                                           CreateRoomData::fromJson);
}

Task<SimulationResult<SimulationAnswerKeyModel>> SimulationService::getSimulationAnswerKey(
    std::string roomId) {
  auto reply = co_await callRpc("get_simulation_answer_key", simServiceParam("p_room_id", roomId));
  co_return simServiceRead<SimulationAnswerKeyModel>("get_simulation_answer_key", std::move(reply),
                                                     SimulationAnswerKeyModel::fromJson);
}

Task<int64_t> SimulationService::getUserCompletedSimulationsCount() {
  try {
    auto user = client_->auth().currentUser();
    if (!user) co_return 0;
    auto res = co_await client_->from("user_simulation_stats")
                   .select("completed_simulations")
                   .eq("user_id", user->id)
                   .maybeSingle()
                   .execute();
    if (!res.data.is_object()) co_return 0;
    auto count = json_kinds::optInteger(Json(res.data), "completed_simulations");
    co_return count.value_or(0);
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.getUserCompletedSimulationsCount: {}", e.what());
  }
  co_return 0;
}

Task<SimulationResult<std::vector<Json>>> SimulationService::getRawRows() {
  using Result = SimulationResult<std::vector<Json>>;
  try {
    std::vector<Json> rows;
    while (rows.size() < kRawRowCap) {
      nlohmann::json params = simServiceRawPage(kRawPageSize, rows.size());
      Json reply(co_await client_->rpc("get_my_simulation_raw", std::move(params)));
      if (!isSuccess(reply)) {
        std::string code = errorCode(reply);
        debugLog("📝 SimulationService.getRawRows: {}", code);
        co_return Result::failure(std::move(code));
      }
      const Json* page = json_kinds::present(reply, "rows");
      std::size_t received = 0;
      if (page) {
        if (!page->is_array()) throw RecordFormatError("\"rows\" is not a list");
        received = page->size();
        for (const auto& row : *page)
          if (row.is_object()) rows.push_back(row);
      }
      if (received < static_cast<std::size_t>(kRawPageSize)) break;
    }
    co_return Result::success(std::move(rows));
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.getRawRows: {}", e.what());
  }
  co_return Result::failure("network_error");
}

}  // namespace pexaro
