#include "features/screens/simulations/services/simulation_service.h"

#include <algorithm>

#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "core/user/ledger_feed.h"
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

nlohmann::json simServiceCountParams(const std::string& olympiadId, int64_t level,
                                     std::optional<int64_t> year, int64_t stage) {
  nlohmann::json params = nlohmann::json::object();
  params["p_olympiad_id"] = olympiadId;
  params["p_level"] = level;
  params["p_year"] = year ? nlohmann::json(*year) : nlohmann::json();
  params["p_stage"] = stage;
  return params;
}

nlohmann::json simServiceExamParams(bool isEnem, const std::optional<std::string>& olympiadId) {
  nlohmann::json params = nlohmann::json::object();
  params["p_type"] = isEnem ? "enem" : "olympiad";
  params["p_olympiad_id"] = !isEnem && olympiadId ? nlohmann::json(*olympiadId) : nlohmann::json();
  return params;
}

nlohmann::json simServiceInviteParams(const std::string& roomId,
                                      const std::vector<std::string>& userIds) {
  nlohmann::json params = nlohmann::json::object();
  params["p_room_id"] = roomId;
  params["p_user_ids"] = userIds;
  return params;
}

nlohmann::json simServiceListParams(const std::string& group, int limit, int64_t offset) {
  nlohmann::json params = nlohmann::json::object();
  params["p_group"] = group;
  params["p_limit"] = limit;
  params["p_offset"] = offset;
  return params;
}

nlohmann::json simServiceRankingParams(const std::string& track, int limit) {
  nlohmann::json params = nlohmann::json::object();
  params["p_track"] = track;
  params["p_limit"] = limit;
  return params;
}

// The object items of a reply list, each read by `read`; one unreadable item fails them all.
template <typename T, typename Read>
std::vector<T> simServiceObjects(const Json& reply, std::string_view key, Read read) {
  std::vector<T> out;
  if (const Json* list = sim_json::optList(reply, key))
    for (const auto& item : *list) out.push_back(read(sim_json::objectElement(item, key)));
  return out;
}

// A list reply read whole: one row of the wrong shape fails the page rather than showing a
// half-read list.
SimulationListResult simServiceListPage(const Json& reply) {
  if (!reply.is_object()) throw RecordFormatError("get_user_simulations: expected an object");
  auto success = reply.find("success");
  if (success != reply.end() && success->is_boolean() && !success->get<bool>())
    throw std::runtime_error(SimulationService::errorCode(reply));
  SimulationListResult page;
  page.items = simServiceObjects<SimulationListItem>(reply, "data", SimulationListItem::fromJson);
  page.total = sim_json::optNumber(reply, "total");
  return page;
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
  // Refused before it is read, laid out or cached: no mode gives an exam this long.
  if (reply.ok() && reply.data->is_object()) {
    auto list = reply.data->find("questions");
    if (list != reply.data->end() && list->is_array() &&
        list->size() > static_cast<std::size_t>(kMaxExamQuestions))
      co_return Result::failure("exam_too_large");
  }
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
  auto result = simServiceRead<SubmitResultData>("finish_simulation", std::move(reply),
                                                 SubmitResultData::fromJson);
  // A hand-in pays its answers into the ledger.
  if (result.ok()) LedgerFeed::instance().credited();
  co_return result;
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

Task<std::optional<Json>> SimulationService::callOptional(
    std::string name, nlohmann::json params, std::optional<std::chrono::milliseconds> timeout) {
  try {
    RpcOptions options;
    options.timeout = timeout;
    Json reply(co_await client_->rpc(name, std::move(params), std::move(options)));
    if (isSuccess(reply)) co_return reply;
    debugLog("❌ {}: {}", name, errorCode(reply));
  } catch (const std::exception& e) {
    debugLog("❌ {}: {}", name, e.what());
  }
  co_return std::nullopt;
}

Task<OlympiadQuestionConfig> SimulationService::getOlympiadQuestionConfigs(std::string olympiadId) {
  if (auto it = olympiadConfigs_.find(olympiadId); it != olympiadConfigs_.end())
    co_return it->second;
  try {
    nlohmann::json params = simServiceParam("p_olympiad_id", olympiadId);
    Json reply(co_await client_->rpc("get_olympiad_question_configs", std::move(params)));
    if (!reply.is_object()) throw RecordFormatError("reply: expected an object");
    OlympiadQuestionConfig config = OlympiadQuestionConfig::fromJson(reply);
    olympiadConfigs_[olympiadId] = config;
    co_return config;
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.get_olympiad_question_configs: {}", e.what());
  }
  co_return OlympiadQuestionConfig::empty();
}

Task<int64_t> SimulationService::countAvailableQuestions(std::string olympiadId, int64_t level,
                                                         int64_t stage,
                                                         std::optional<int64_t> year) {
  if (auto it = olympiadConfigs_.find(olympiadId); it != olympiadConfigs_.end())
    co_return it->second.countLocal(level, stage, year);
  try {
    nlohmann::json params = simServiceCountParams(olympiadId, level, year, stage);
    Json reply(co_await client_->rpc("count_available_questions", std::move(params)));
    if (reply.is_number()) {
      Json holder = Json::object();
      holder["count"] = reply;
      co_return sim_json::numberOr(holder, "count", 0);
    }
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.count_available_questions: {}", e.what());
  }
  co_return 0;
}

Task<Json> SimulationService::getEnemQuestionConfigs() {
  const int64_t now = Clock::instance().nowMs();
  if (enemConfigs_ && enemConfigsAtMs_ &&
      (now - *enemConfigsAtMs_) / 60'000 < kEnemConfigsTtlMinutes)
    co_return *enemConfigs_;
  try {
    Json reply(co_await client_->rpc("get_enem_question_configs", nlohmann::json::object()));
    if (!reply.is_object()) throw RecordFormatError("reply: expected an object");
    enemConfigs_ = reply;
    enemConfigsAtMs_ = Clock::instance().nowMs();
    co_return reply;
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.get_enem_question_configs: {}", e.what());
  }
  co_return Json::object();
}

Task<std::map<std::string, int64_t>> SimulationService::getOlympiadQuestionCounts() {
  const int64_t now = Clock::instance().nowMs();
  if (questionCounts_ && questionCountsAtMs_ &&
      now - *questionCountsAtMs_ < kQuestionCountsTtlSeconds * 1000)
    co_return *questionCounts_;
  try {
    Json reply(co_await client_->rpc("get_olympiad_question_counts", nlohmann::json::object()));
    if (!reply.is_object()) throw RecordFormatError("reply: expected an object");
    std::map<std::string, int64_t> counts;
    for (auto it = reply.begin(); it != reply.end(); ++it) {
      Json holder = Json::object();
      holder[it.key()] = it.value();
      auto n = sim_json::optNumber(holder, it.key());
      if (!n) throw RecordFormatError("count: expected a number");
      counts[it.key()] = *n;
    }
    questionCounts_ = counts;
    questionCountsAtMs_ = Clock::instance().nowMs();
    co_return counts;
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.get_olympiad_question_counts: {}", e.what());
  }
  co_return questionCounts_.value_or(std::map<std::string, int64_t>{});
}

Task<std::optional<std::vector<OfficialExam>>> SimulationService::getOfficialExams(
    bool isEnem, std::optional<std::string> olympiadId) {
  using Exams = std::vector<OfficialExam>;
  try {
    nlohmann::json params = simServiceExamParams(isEnem, olympiadId);
    Json reply(co_await client_->rpc("get_official_exams", std::move(params)));
    if (!isSuccess(reply)) co_return std::nullopt;
    Exams exams;
    if (const Json* list = sim_json::optList(reply, "exams"))
      for (const auto& item : *list)
        if (item.is_object()) exams.push_back(OfficialExam::fromJson(item));
    co_return exams;
  } catch (const std::exception& e) {
    debugLog("📝 SimulationService.get_official_exams: {}", e.what());
  }
  co_return std::nullopt;
}

Task<SimulationResult<std::vector<InvitableFriend>>> SimulationService::getInvitableFriends(
    std::string roomId) {
  auto reply = co_await callRpc("get_invitable_friends", simServiceParam("p_room_id", roomId));
  co_return simServiceRead<std::vector<InvitableFriend>>(
      "get_invitable_friends", std::move(reply), [](const Json& r) {
        return simServiceObjects<InvitableFriend>(r, "friends", InvitableFriend::fromJson);
      });
}

Task<SimulationResult<int64_t>> SimulationService::inviteToRoom(std::string roomId,
                                                                std::vector<std::string> userIds) {
  nlohmann::json params = simServiceInviteParams(roomId, userIds);
  auto reply = co_await callRpc("invite_to_room", std::move(params));
  co_return simServiceRead<int64_t>("invite_to_room", std::move(reply), [](const Json& r) {
    return sim_json::numberOr(r, "invited", 0);
  });
}

Task<std::vector<RoomInvite>> SimulationService::getMyRoomInvites() {
  auto reply = co_await callOptional("get_my_room_invites", nlohmann::json::object(),
                                     std::chrono::seconds(10));
  if (!reply) co_return std::vector<RoomInvite>{};
  try {
    co_return simServiceObjects<RoomInvite>(*reply, "invites", RoomInvite::fromJson);
  } catch (const std::exception& e) {
    debugLog("❌ get_my_room_invites: {}", e.what());
  }
  co_return std::vector<RoomInvite>{};
}

Task<void> SimulationService::dismissRoomInvite(std::string roomId) {
  try {
    nlohmann::json params = simServiceParam("p_room_id", roomId);
    co_await client_->rpc("dismiss_room_invite", std::move(params));
  } catch (const std::exception& e) {
    debugLog("❌ dismiss_room_invite: {}", e.what());
  }
}

Task<std::optional<WeeklyChallenges>> SimulationService::getWeeklyChallenges() {
  auto reply = co_await callOptional("get_weekly_challenges", nlohmann::json::object());
  if (!reply) co_return std::nullopt;
  try {
    co_return WeeklyChallenges::fromJson(*reply);
  } catch (const std::exception& e) {
    debugLog("❌ get_weekly_challenges: {}", e.what());
  }
  co_return std::nullopt;
}

std::optional<SimulationService::WeeklyUsage> SimulationService::WeeklyUsage::fromJson(
    const Json& reply) {
  if (!reply.is_object()) return std::nullopt;
  auto count = [&reply](const char* key) -> std::optional<int64_t> {
    auto it = reply.find(key);
    if (it == reply.end() || !it->is_number_integer()) return std::nullopt;
    return std::max<int64_t>(0, it->get<int64_t>());
  };
  auto created = count("rooms_created");
  auto joined = count("rooms_joined");
  if (!created || !joined) return std::nullopt;
  return WeeklyUsage{*created, *joined};
}

Task<std::optional<SimulationService::WeeklyUsage>> SimulationService::getWeeklyUsage() {
  auto reply = co_await callOptional("get_weekly_simulation_usage", nlohmann::json::object());
  if (!reply) co_return std::nullopt;
  co_return WeeklyUsage::fromJson(*reply);
}

Task<SimulationResult<CreateRoomData>> SimulationService::startWeeklyChallenge(std::string track) {
  auto reply = co_await callRpc("start_weekly_challenge", simServiceParam("p_track", track));
  debugLog("✅ start_weekly_challenge → {}",
           reply.ok() ? reply.data->dump() : std::string(*reply.error));
  co_return simServiceRead<CreateRoomData>("start_weekly_challenge", std::move(reply),
                                           CreateRoomData::fromJson);
}

Task<SimulationListResult> SimulationService::getUserSimulations(std::string group, int limit,
                                                                 int64_t offset) {
  debugLog("📡 get_user_simulations group={} offset={}", group, offset);
  try {
    nlohmann::json params = simServiceListParams(group, limit, offset);
    Json reply(co_await client_->rpc("get_user_simulations", std::move(params)));
    SimulationListResult page = simServiceListPage(reply);
    debugLog("✅ {} itens (total {})", page.items.size(),
             page.total ? std::to_string(*page.total) : std::string("—"));
    co_return page;
  } catch (const std::exception& e) {
    // The reason only: a reply's rows name rooms and their codes.
    debugLog("❌ getUserSimulations: {}", e.what());
    throw;
  }
}

Task<SimulationResult<RoomAck>> SimulationService::deleteSimulation(std::string simulationId) {
  auto reply =
      co_await callRpc("delete_simulation", simServiceParam("p_simulation_id", simulationId));
  if (!reply.ok()) co_return SimulationResult<RoomAck>::failure(std::move(*reply.error));
  co_return SimulationResult<RoomAck>::success({});
}

Task<std::optional<WeeklyRanking>> SimulationService::getWeeklyRanking(std::string track) {
  nlohmann::json params = simServiceRankingParams(track, kWeeklyRankingLimit);
  auto reply = co_await callOptional("get_weekly_challenge_ranking", std::move(params));
  if (!reply) co_return std::nullopt;
  try {
    co_return WeeklyRanking::fromJson(*reply);
  } catch (const std::exception& e) {
    debugLog("❌ get_weekly_challenge_ranking: {}", e.what());
  }
  co_return std::nullopt;
}

}  // namespace pexaro
