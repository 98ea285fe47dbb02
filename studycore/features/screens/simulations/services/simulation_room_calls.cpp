// The room calls and the room channel of the mock-exam backend client.
#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/realtime_client.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/screens/simulations/models/simulation_join_code.h"
#include "features/screens/simulations/models/simulation_json.h"
#include "features/screens/simulations/models/simulation_question.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_room_id.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

namespace {

constexpr std::chrono::seconds kRoomReadTimeout{12};

nlohmann::json roomCallParams(const std::string& roomId) {
  nlohmann::json params = nlohmann::json::object();
  params["p_room_id"] = roomId;
  return params;
}

nlohmann::json roomKickParams(const std::string& roomId, const std::string& userId) {
  nlohmann::json params = roomCallParams(roomId);
  params["p_user_id"] = userId;
  return params;
}

nlohmann::json roomPatchParams(const std::string& roomId, const Json& patch) {
  nlohmann::json params = roomCallParams(roomId);
  params["p_patch"] = nlohmann::json::parse(patch.dump());
  return params;
}

nlohmann::json roomCodeParams(const std::string& code) {
  nlohmann::json params = nlohmann::json::object();
  params["p_code"] = code;
  return params;
}

// The reply's error code; "unknown" when it names none or is no object.
std::string roomReplyCode(const Json& reply) {
  return SimulationService::errorCode(reply);
}

}  // namespace

CloudflareService& SimulationService::dataApi() {
  return dataApi_ ? *dataApi_ : CloudflareService::instance();
}

Task<std::optional<SimulationRoom>> SimulationService::getRoom(std::string roomId) {
  if (!isSimulationRoomId(roomId)) co_return std::nullopt;
  try {
    auto res = co_await client_->from("simulation_rooms")
                   .select("*")
                   .eq("id", roomId)
                   .limit(1)
                   .maybeSingle()
                   .timeout(kRoomReadTimeout)
                   .execute();
    if (!res.data.is_object()) co_return std::nullopt;
    co_return SimulationRoom::fromJson(Json(res.data));
  } catch (const std::exception& e) {
    debugLog("❌ getRoom: {}", e.what());
  }
  co_return std::nullopt;
}

Task<std::vector<RoomMember>> SimulationService::getRoomMembersHttp(std::string roomId) {
  auto members = co_await readRoomMembers(std::move(roomId));
  co_return members ? std::move(*members) : std::vector<RoomMember>{};
}

Task<std::optional<std::vector<RoomMember>>> SimulationService::readRoomMembers(
    std::string roomId) {
  if (!isSimulationRoomId(roomId)) co_return std::nullopt;
  try {
    auto res = co_await client_->from("simulation_room_members")
                   .select("*")
                   .eq("room_id", roomId)
                   .neq("status", "kicked")
                   .execute();
    if (!res.data.is_array()) throw RecordFormatError("members: expected a list");
    std::vector<RoomMember> members;
    const int64_t now = Clock::instance().nowMs();
    for (const auto& row : res.data) members.push_back(RoomMember::fromJson(Json(row), now));
    co_return members;
  } catch (const std::exception& e) {
    debugLog("❌ getRoomMembersHttp: {}", e.what());
  }
  co_return std::nullopt;
}

Task<std::map<std::string, Json>> SimulationService::fetchMemberProfiles(std::string roomId) {
  std::map<std::string, Json> profiles;
  if (roomId.empty() || !isSimulationRoomId(roomId)) co_return profiles;
  try {
    Json reply(co_await client_->rpc("get_room_member_profiles", roomCallParams(roomId)));
    if (reply.is_null()) co_return profiles;
    if (!reply.is_array()) throw RecordFormatError("profiles: expected a list");
    for (const auto& item : reply) {
      const Json& row = sim_json::objectElement(item, "profiles");
      const Json* id = json_kinds::present(row, "user_id");
      if (!id || !id->is_string()) throw RecordFormatError("profiles: user_id is not text");
      profiles[id->get<std::string>()] = row;
    }
    co_return profiles;
  } catch (const std::exception& e) {
    debugLog("❌ get_room_member_profiles: {}", e.what());
  }
  co_return std::map<std::string, Json>{};
}

Task<std::optional<RoomProgress>> SimulationService::getRoomProgress(std::string roomId) {
  if (!isSimulationRoomId(roomId)) co_return std::nullopt;
  try {
    RpcOptions options;
    options.timeout = kRoomReadTimeout;
    Json reply(co_await client_->rpc("get_room_progress", roomCallParams(roomId), options));
    if (!reply.is_object()) throw RecordFormatError("progress: expected an object");
    const Json* success = json_kinds::present(reply, "success");
    if (success && success->is_boolean() && !success->get<bool>()) {
      debugLog("❌ get_room_progress: {}", roomReplyCode(reply));
      co_return std::nullopt;
    }
    co_return RoomProgress::fromJson(reply);
  } catch (const std::exception& e) {
    debugLog("❌ get_room_progress: {}", e.what());
  }
  co_return std::nullopt;
}

Task<SimulationResult<JoinRoomData>> SimulationService::joinRoom(std::string code) {
  using Result = SimulationResult<JoinRoomData>;
  auto normalized = normalizeJoinCode(code);
  if (!normalized) co_return Result::failure("room_not_found");
  try {
    debugLog("📝 join_room: pedido enviado");
    Json reply(co_await client_->rpc("join_room", roomCodeParams(*normalized)));
    if (!isSuccess(reply)) {
      std::string failure = roomReplyCode(reply);
      debugLog("📝 join_room: {}", failure);
      co_return Result::failure(std::move(failure));
    }
    debugLog("📝 join_room: ok");
    co_return Result::success(JoinRoomData::fromJson(reply));
  } catch (const std::exception& e) {
    debugLog("❌ join_room: {}", e.what());
  }
  co_return Result::failure("network_error");
}

Task<SimulationResult<RoomAck>> SimulationService::leaveRoom(std::string roomId) {
  using Result = SimulationResult<RoomAck>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  auto reply = co_await callRpc("leave_room", roomCallParams(roomId));
  if (!reply.ok()) co_return Result::failure(std::move(*reply.error));
  // The room is no longer the student's: Today must not offer to resume it.
  NextActionService::instance().invalidate();
  co_return Result::success(RoomAck{});
}

Task<SimulationResult<RoomAck>> SimulationService::kickMember(std::string roomId,
                                                              std::string userId) {
  using Result = SimulationResult<RoomAck>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  auto reply = co_await callRpc("kick_member", roomKickParams(roomId, userId));
  if (!reply.ok()) co_return Result::failure(std::move(*reply.error));
  co_return Result::success(RoomAck{});
}

Task<SimulationResult<StartRoomData>> SimulationService::startRoom(std::string roomId) {
  using Result = SimulationResult<StartRoomData>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  debugLog("📝 start_room: pedido enviado");
  auto reply = co_await callRpc("start_room", roomCallParams(roomId), {}, true);
  if (!reply.ok()) co_return Result::failure(std::move(*reply.error));
  if (!parseSimulationTs(json_kinds::present(*reply.data, "started_at"))) {
    debugLog("📝 start_room: resposta sem started_at");
    co_return Result::failure("invalid_response");
  }
  debugLog("📝 start_room: ok");
  co_return Result::success(StartRoomData{});
}

Task<SimulationResult<RoomAck>> SimulationService::closeRoom(std::string roomId) {
  using Result = SimulationResult<RoomAck>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  debugLog("📝 close_room: pedido enviado");
  auto reply = co_await callRpc("close_room", roomCallParams(roomId));
  if (!reply.ok()) co_return Result::failure(std::move(*reply.error));
  debugLog("📝 close_room: ok");
  NextActionService::instance().invalidate();
  co_return Result::success(RoomAck{});
}

Task<SimulationResult<int64_t>> SimulationService::extendRoom(std::string roomId) {
  using Result = SimulationResult<int64_t>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  auto reply = co_await callRpc("extend_room", roomCallParams(roomId), {}, true);
  if (!reply.ok()) co_return Result::failure(std::move(*reply.error));
  auto expires = parseSimulationTs(json_kinds::present(*reply.data, "expires_at"));
  if (!expires) co_return Result::failure("invalid_response");
  co_return Result::success(*expires);
}

Task<SimulationResult<std::string>> SimulationService::regenerateCode(std::string roomId) {
  using Result = SimulationResult<std::string>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  auto reply = co_await callRpc("regenerate_room_code", roomCallParams(roomId));
  if (!reply.ok()) co_return Result::failure(std::move(*reply.error));
  const Json* code = json_kinds::present(*reply.data, "new_code");
  if (!code || !code->is_string()) co_return Result::failure("network_error");
  co_return Result::success(code->get<std::string>());
}

Task<SimulationResult<RoomAck>> SimulationService::updateRoomConfig(std::string roomId,
                                                                    Json patch) {
  using Result = SimulationResult<RoomAck>;
  if (!isSimulationRoomId(roomId)) co_return Result::failure("room_not_found");
  // The keys only: a patch may hold the host's own words.
  std::string keys;
  if (patch.is_object())
    for (auto it = patch.begin(); it != patch.end(); ++it)
      keys += (keys.empty() ? "" : ",") + it.key();
  debugLog("📝 update_room_config: {}", keys);
  auto reply = co_await callRpc("update_room_config", roomPatchParams(roomId, patch));
  if (!reply.ok()) co_return Result::failure(std::move(*reply.error));
  co_return Result::success(RoomAck{});
}

Task<SimulationResult<RoomPreviewData>> SimulationService::getRoomPreviewByCode(std::string code) {
  using Result = SimulationResult<RoomPreviewData>;
  auto normalized = normalizeJoinCode(code);
  if (!normalized) co_return Result::failure("room_not_found");
  try {
    debugLog("📝 getRoomPreviewByCode: pedido enviado");
    // Built before the co_await: GCC 12 cannot keep a braced temporary across the suspension.
    QueryParams query{{"code", *normalized}};
    Json reply = co_await dataApi().getOne("/simulations/preview", {}, std::move(query));
    if (!isSuccess(reply)) co_return Result::failure(roomReplyCode(reply));
    const Json* room = json_kinds::present(reply, "room");
    if (!room) throw RecordFormatError("preview: no room");
    RoomPreviewData preview = RoomPreviewData::fromJson(*room);
    debugLog("📝 getRoomPreviewByCode: {}", preview.title);
    co_return Result::success(std::move(preview));
  } catch (const CloudflareException& e) {
    if (e.statusCode() == 404) co_return Result::failure("room_not_found");
    debugLog("❌ getRoomPreviewByCode: {}", e.error());
  } catch (const std::exception& e) {
    debugLog("❌ getRoomPreviewByCode: {}", e.what());
  }
  co_return Result::failure("network_error");
}

std::shared_ptr<RealtimeChannel> SimulationService::subscribeRoom(std::string roomId,
                                                                  RoomListener onRoom,
                                                                  StatusListener onStatus,
                                                                  MemberListener onMember) {
  const std::string name = "sim-room:" + roomId + ":" + std::to_string(channelSeq_++);
  auto channel = client_->channel(name);
  // Only UUIDs reach the filters; anything else listens to nothing.
  const bool valid = isSimulationRoomId(roomId);
  if (valid) {
    channel->onPostgresChanges(PostgresChangeEvent::update, "public", "simulation_rooms",
                               "id=eq." + roomId, [onRoom](const PostgresChangePayload& change) {
                                 if (change.newRecord.empty()) return;
                                 try {
                                   SimulationRoom room =
                                       SimulationRoom::fromJson(Json(change.newRecord));
                                   if (onRoom) onRoom(room);
                                 } catch (const std::exception& e) {
                                   debugLog("⚠️ realtime sala: {}", e.what());
                                 }
                               });
    if (onMember)
      channel->onPostgresChanges(PostgresChangeEvent::all, "public", "simulation_room_members",
                                 "room_id=eq." + roomId,
                                 [onMember](const PostgresChangePayload& change) {
                                   RoomMemberChange c;
                                   c.eventType = change.eventType;
                                   c.newRow = Json(change.newRecord);
                                   c.oldRow = Json(change.oldRecord);
                                   onMember(c);
                                 });
  }
  channel->subscribe(
      [onStatus](RealtimeSubscribeStatus status, const std::optional<std::string>& error) {
        if (error) debugLog("⚠️ realtime sala: {} {}", realtimeStatusName(status), *error);
        if (onStatus) onStatus(status == RealtimeSubscribeStatus::subscribed);
      });
  return channel;
}

Task<void> SimulationService::unsubscribe(std::shared_ptr<RealtimeChannel> channel) {
  if (!channel) co_return;
  try {
    co_await client_->removeChannel(std::move(channel));
  } catch (const std::exception& e) {
    debugLog("⚠️ unsubscribe: {}", e.what());
  }
}

}  // namespace pexaro
