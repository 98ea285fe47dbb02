#include "features/screens/simulations/services/simulation_service.h"

#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "features/screens/simulations/models/simulation_json.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_room_id.h"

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

nlohmann::json simServiceChanges(const std::string& roomId, const ExamChangeBatch& changes) {
  nlohmann::json params = nlohmann::json::object();
  params["p_room_id"] = roomId;
  params["p_changes"] = nlohmann::json::parse(changesToJson(changes).dump());
  return params;
}

// "saved" and "answered" must be numbers when present; their values are not used.
SaveAnswersData simServiceSaveReply(const Json& reply) {
  sim_json::optNumber(reply, "saved");
  sim_json::optNumber(reply, "answered");
  return SaveAnswersData{};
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
    std::string name, nlohmann::json params, std::optional<std::chrono::milliseconds> timeout,
    bool observeClock) {
  try {
    RpcOptions options;
    options.timeout = timeout;
    const int64_t sentAt = Clock::instance().nowMs();
    Json reply(co_await client_->rpc(name, std::move(params), std::move(options)));
    if (isSuccess(reply)) {
      if (observeClock)
        SimulationClock::observe(parseSimulationTs(json_kinds::present(reply, "server_now")),
                                 sentAt);
      co_return SimulationResult<Json>::success(std::move(reply));
    }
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

Task<SimulationResult<RoomQuestionsData>> SimulationService::getRoomQuestions(std::string roomId) {
  using Result = SimulationResult<RoomQuestionsData>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  auto reply =
      co_await callRpc("get_room_questions", simServiceParam("p_room_id", roomId), {}, true);
  co_return simServiceRead<RoomQuestionsData>("get_room_questions", std::move(reply),
                                              RoomQuestionsData::fromJson);
}

Task<SimulationResult<SaveAnswersData>> SimulationService::saveSimulationAnswers(
    ExamChangeBatch changes, std::string roomId) {
  using Result = SimulationResult<SaveAnswersData>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  nlohmann::json params = simServiceChanges(roomId, changes);
  auto reply = co_await callRpc("save_simulation_answers", std::move(params),
                                std::chrono::seconds(15), true);
  co_return simServiceRead<SaveAnswersData>("save_simulation_answers", std::move(reply),
                                            simServiceSaveReply);
}

Task<SimulationResult<SubmitResultData>> SimulationService::finishSimulation(
    ExamChangeBatch changes, std::string roomId, bool timedOut) {
  using Result = SimulationResult<SubmitResultData>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  nlohmann::json params = simServiceChanges(roomId, changes);
  params["p_timed_out"] = timedOut;
  auto reply = co_await callRpc("finish_simulation", std::move(params), std::chrono::seconds(20));
  co_return simServiceRead<SubmitResultData>("finish_simulation", std::move(reply),
                                             SubmitResultData::fromJson);
}

Task<std::optional<std::vector<LiveMemberProgress>>> SimulationService::getRoomLiveProgress(
    std::string roomId) {
  using Members = std::vector<LiveMemberProgress>;
  if (!isSimulationRoomId(roomId)) co_return std::nullopt;
  try {
    RpcOptions options;
    options.timeout = std::chrono::seconds(10);
    nlohmann::json params = simServiceParam("p_room_id", roomId);
    Json reply(
        co_await client_->rpc("get_room_live_progress", std::move(params), std::move(options)));
    if (!isSuccess(reply) || sim_json::strictTrue(reply, "hidden")) co_return std::nullopt;
    Members members;
    if (const Json* list = sim_json::optList(reply, "members"))
      for (const auto& m : *list) members.push_back(LiveMemberProgress::fromJson(m));
    co_return members;
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.get_room_live_progress: {}", e.what());
  }
  co_return std::nullopt;
}

Task<SimulationResult<SimulationResultModel>> SimulationService::getSimulationResults(
    std::string roomId) {
  if (!isSimulationRoomId(roomId))
    co_return SimulationResult<SimulationResultModel>::failure("room_not_found");
  auto reply = co_await callRpc("get_simulation_results", simServiceParam("p_room_id", roomId));
  co_return simServiceRead<SimulationResultModel>("get_simulation_results", std::move(reply),
                                                  SimulationResultModel::fromJson);
}

Task<SimulationResult<CreateRoomData>> SimulationService::createFrom(std::string procedure,
                                                                     std::string roomId) {
  if (!isSimulationRoomId(roomId))
    co_return SimulationResult<CreateRoomData>::failure("room_not_found");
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
  if (!isSimulationRoomId(roomId))
    co_return SimulationResult<SimulationAnswerKeyModel>::failure("room_not_found");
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
