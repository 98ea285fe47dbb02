/*
 * Reads rooms, members, previews and progress from JSON and answers questions about a room's
 * settings and start countdown. Top-level fields are checked once in the fromJson methods, which
 * throw on missing identifiers. The settings stay as a raw map in simulationConfig, and the
 * getters look them up on each call, falling back to a default where a value is missing. Countdown
 * methods come in pairs: one takes the time as an argument, the other passes it SimulationClock's
 * time.
 */
#include "features/screens/simulations/models/simulation_room.h"

#include <algorithm>
#include <functional>

#include "core/time/clock.h"
#include "features/screens/simulations/models/simulation_json.h"
#include "features/screens/simulations/models/simulation_question.h"
#include "features/screens/simulations/services/simulation_clock.h"

namespace pexaro {

namespace {

// Absent and non-text values both throw, but an empty text is accepted.
std::string roomRequiredText(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (!v || !v->is_string()) throw RecordFormatError(std::string(key) + " is not text");
  return v->get<std::string>();
}

// A key of the configuration map; null when absent.
const Json* roomCfg(const Json& config, std::string_view key) {
  return json_kinds::present(config, key);
}

// Integer from a number: truncated; absent, null or another kind gives none.
std::optional<int64_t> roomCfgNumber(const Json& config, std::string_view key) {
  const Json* v = roomCfg(config, key);
  if (!v || !v->is_number()) return std::nullopt;
  // Each stored number kind is read as its own type before conversion. A fraction is cut toward
  // zero, so 45.9 gives 45 and -1.5 gives -1.
  if (v->is_number_float()) return static_cast<int64_t>(v->get<double>());
  if (v->is_number_unsigned()) return static_cast<int64_t>(v->get<uint64_t>());
  return v->get<int64_t>();
}

// A wrong kind gives none instead of throwing, unlike roomOptText, so a getter called long after
// parsing does not fail on an odd setting.
std::optional<std::string> roomCfgText(const Json& config, std::string_view key) {
  const Json* v = roomCfg(config, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

// The fallback covers only an absent key; a value of another kind is turned into text rather than
// replaced.
std::string roomCfgAnyText(const Json& config, std::string_view key, std::string_view fallback) {
  const Json* v = roomCfg(config, key);
  if (!v) return std::string(fallback);
  return sim_json::textFormOf(*v);
}

// Absent gives an empty map and another kind throws, so a room or member that was parsed holds an
// object here and lookups by key can rely on it.
Json roomObjectOr(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (!v) return Json::object();
  if (!v->is_object()) throw RecordFormatError(std::string(key) + " is not a map");
  return *v;
}

// The strict counterpart of roomCfgText: absent is fine, but a present value that is not text
// rejects the whole record.
std::optional<std::string> roomOptText(const Json& map, std::string_view key) {
  const Json* v = json_kinds::present(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw RecordFormatError(std::string(key) + " is not text");
  return v->get<std::string>();
}

std::string roomTextOr(const Json& map, std::string_view key, std::string_view fallback) {
  auto v = roomOptText(map, key);
  return v ? *v : std::string(fallback);
}

// Mixes one more value into the seed. The shifts of the running seed make the result depend on the
// order of the calls, so the same values in other fields normally give another hash.
void roomHashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

// Leftover seconds are dropped, not rounded: 5400 gives "1h 30min", 3659 gives "1h" and 59 gives
// "0min".
std::string roomDurationLabel(int64_t seconds) {
  const int64_t h = seconds / 3600;
  const int64_t m = (seconds % 3600) / 60;
  if (h < 1) return std::to_string(m) + "min";
  if (m < 1) return std::to_string(h) + "h";
  return std::to_string(h) + "h " + std::to_string(m) + "min";
}

// id, host_id and code are required, and the other fields have defaults or stay empty. An
// unreadable expires_at or started_at becomes none instead of failing the room.
SimulationRoom SimulationRoom::fromJson(const Json& source) {
  if (!source.is_object()) throw RecordFormatError("room is not a map");
  const Json map = source;
  SimulationRoom r;
  r.id = roomRequiredText(map, "id");
  r.hostId = roomRequiredText(map, "host_id");
  r.code = roomRequiredText(map, "code");
  r.title = roomTextOr(map, "title", "Simulado");
  r.status = roomTextOr(map, "status", "waiting");
  r.maxMembers = sim_json::numberOr(map, "max_members", 10);
  r.currentMembersCount = sim_json::numberOr(map, "current_members_count", 0);
  r.expiresAtMs = parseSimulationTs(json_kinds::present(map, "expires_at"));
  r.startedAtMs = parseSimulationTs(json_kinds::present(map, "started_at"));
  // Only the outer kind is checked here; the values inside are judged by the getters when they are
  // asked for.
  r.simulationConfig = roomObjectOr(map, "simulation_config");
  return r;
}

std::string SimulationRoom::order() const {
  return roomCfgAnyText(simulationConfig, "order", "random");
}
// The raw value goes to the parser whatever its kind; only an absent mode is settled here, as
// classic.
SimulationMode SimulationRoom::mode() const {
  const Json* v = roomCfg(simulationConfig, "mode");
  return v ? parseSimulationModeValue(*v) : SimulationMode::classic;
}
std::optional<std::string> SimulationRoom::message() const {
  return roomCfgText(simulationConfig, "message");
}
std::optional<std::string> SimulationRoom::icon() const {
  return roomCfgText(simulationConfig, "icon");
}
std::optional<std::string> SimulationRoom::color() const {
  return roomCfgText(simulationConfig, "color");
}
// On by default: only a literal false turns it off, so a text "false" or a 0 still shuffles.
// showProgress follows the same rule.
bool SimulationRoom::shuffleAlternatives() const {
  const Json* v = roomCfg(simulationConfig, "shuffle_alternatives");
  return !(v && v->is_boolean() && !v->get<bool>());
}
bool SimulationRoom::showProgress() const {
  const Json* v = roomCfg(simulationConfig, "show_progress");
  return !(v && v->is_boolean() && !v->get<bool>());
}
// The default stands in for an absent or non-numeric value only; a 0 that was sent stays 0.
int64_t SimulationRoom::durationSecs() const {
  return roomCfgNumber(simulationConfig, "duration_seconds").value_or(3600);
}
int64_t SimulationRoom::questionCount() const {
  return roomCfgNumber(simulationConfig, "question_count").value_or(10);
}
// The reverse of the two switches above: off unless the value is a literal true.
bool SimulationRoom::officialTime() const {
  const Json* v = roomCfg(simulationConfig, "official_time");
  return v && v->is_boolean() && v->get<bool>();
}
// Left optional, so callers can tell an unset year from a number, while stage and level turn unset
// into 0.
std::optional<int64_t> SimulationRoom::yearConfig() const {
  return roomCfgNumber(simulationConfig, "year");
}
int64_t SimulationRoom::stageConfig() const {
  return roomCfgNumber(simulationConfig, "stage").value_or(0);
}
int64_t SimulationRoom::levelConfig() const {
  return roomCfgNumber(simulationConfig, "level").value_or(0);
}
std::string SimulationRoom::simulationType() const {
  return roomCfgAnyText(simulationConfig, "simulation_type", "olympiad");
}
std::string SimulationRoom::olympiadId() const {
  return roomCfgAnyText(simulationConfig, "olympiad_id", "");
}

// Gives 0 unless the status is "started" and the start time still lies ahead.
int64_t SimulationRoom::secondsUntilStartAt(int64_t nowMs) const {
  if (status != "started" || !startedAtMs) return 0;
  const int64_t ms = *startedAtMs - nowMs;
  if (ms <= 0) return 0;
  // Adding 999 rounds up, so 1 ms left shows 1 and 2001 ms shows 3, and 0 appears only once the
  // start is reached. The upper bound keeps a start ten minutes away at 120.
  return std::clamp<int64_t>((ms + 999) / 1000, 0, 120);
}

int64_t SimulationRoom::secondsUntilStart() const {
  return secondsUntilStartAt(SimulationClock::nowMs());
}

// hostId takes no part. The settings are compared as nlohmann::json, whose objects sort their
// keys, so two maps with the same content are equal whatever order their keys arrived in.
bool SimulationRoom::operator==(const SimulationRoom& o) const {
  return id == o.id && code == o.code && status == o.status && startedAtMs == o.startedAtMs &&
         expiresAtMs == o.expiresAtMs && title == o.title && maxMembers == o.maxMembers &&
         currentMembersCount == o.currentMembersCount &&
         nlohmann::json(simulationConfig) == nlohmann::json(o.simulationConfig);
}

// May use only fields that operator== compares, or equal rooms could hash differently. The
// settings are left out: rooms that differ only there share a hash and are told apart by
// operator==. An absent time is hashed as -1.
std::size_t SimulationRoom::hash() const {
  std::size_t h = std::hash<std::string>{}(id);
  roomHashCombine(h, std::hash<std::string>{}(code));
  roomHashCombine(h, std::hash<std::string>{}(status));
  roomHashCombine(h, std::hash<int64_t>{}(startedAtMs.value_or(-1)));
  roomHashCombine(h, std::hash<int64_t>{}(expiresAtMs.value_or(-1)));
  roomHashCombine(h, std::hash<std::string>{}(title));
  roomHashCombine(h, std::hash<int64_t>{}(maxMembers));
  roomHashCombine(h, std::hash<int64_t>{}(currentMembersCount));
  return h;
}

RoomMember RoomMember::fromJson(const Json& map) {
  return fromJson(map, Clock::instance().nowMs());
}

RoomMember RoomMember::fromJson(const Json& source, int64_t nowMs) {
  if (!source.is_object()) throw RecordFormatError("member is not a map");
  const Json map = source;
  RoomMember m;
  m.id = roomRequiredText(map, "id");
  m.roomId = roomRequiredText(map, "room_id");
  m.userId = roomRequiredText(map, "user_id");
  m.status = roomTextOr(map, "status", "waiting");
  // A member without a readable join time counts as having joined at nowMs, which the one-argument
  // overload takes from the device clock.
  m.joinedAtMs = parseSimulationTs(json_kinds::present(map, "joined_at")).value_or(nowMs);
  m.name = roomOptText(map, "name");
  m.username = roomOptText(map, "username");
  m.avatarUrl = roomOptText(map, "avatar_url");
  m.avatarConfig = roomObjectOr(map, "avatar_config");
  return m;
}

// Works on a copy and leaves this member unchanged. An absent argument keeps the old value, so a
// field cannot be cleared this way, but an empty text does replace it, and displayName then moves
// on to the next choice.
RoomMember RoomMember::withProfile(std::optional<std::string> newName,
                                   std::optional<std::string> newUsername,
                                   std::optional<std::string> newAvatarUrl) const {
  RoomMember m = *this;
  if (newName) m.name = std::move(newName);
  if (newUsername) m.username = std::move(newUsername);
  if (newAvatarUrl) m.avatarUrl = std::move(newAvatarUrl);
  return m;
}

// An empty text counts as missing: name "" with username "u1" gives "u1".
std::string RoomMember::displayName() const {
  if (name && !name->empty()) return *name;
  if (username && !username->empty()) return *username;
  return "Usuário";
}

// An absent username hashes the same as an empty one. A change of name or avatar leaves the hash
// as it was.
std::size_t RoomMember::hash() const {
  std::size_t h = std::hash<std::string>{}(id);
  roomHashCombine(h, std::hash<std::string>{}(status));
  roomHashCombine(h, std::hash<std::string>{}(username.value_or("")));
  return h;
}

PendingMember PendingMember::fromJson(const Json& source) {
  if (!source.is_object()) throw RecordFormatError("pending member is not a map");
  PendingMember p;
  const Json* id = json_kinds::present(source, "user_id");
  // More lenient than the ids of rooms and members: any present kind is converted to text, and an
  // absent id leaves it empty.
  p.userId = id ? sim_json::textFormOf(*id) : std::string();
  p.name = roomTextOr(source, "name", "Usuário");
  p.avatarConfig = roomObjectOr(source, "avatar_config");
  return p;
}

RoomPreviewData RoomPreviewData::fromJson(const Json& source) {
  if (!source.is_object()) throw RecordFormatError("preview is not a map");
  const Json map = source;
  RoomPreviewData p;
  p.id = roomRequiredText(map, "id");
  p.code = roomRequiredText(map, "code");
  p.title = roomTextOr(map, "title", "Simulado");
  p.status = roomTextOr(map, "status", "waiting");
  p.maxMembers = sim_json::numberOr(map, "max_members", 10);
  p.membersCount = sim_json::numberOr(map, "members_count", 0);
  p.isFull = sim_json::optionalBool(map, "is_full");
  p.olympiadName = roomTextOr(map, "olympiad_name", "Olimpíada");
  // Question count and duration are top-level fields in a preview, whereas SimulationRoom finds
  // them inside its settings map.
  p.questionCount = sim_json::numberOr(map, "question_count", 10);
  p.durationSeconds = sim_json::numberOr(map, "duration_seconds", 3600);
  p.startedAtMs = parseSimulationTs(json_kinds::present(map, "started_at"));
  return p;
}

bool RoomPreviewData::isCountingDownAt(int64_t nowMs) const {
  // The comparison is strict, so at the exact start time the countdown is over, in line with
  // secondsUntilStartAt, which gives 0 at that moment.
  return status == "started" && startedAtMs && *startedAtMs > nowMs;
}

bool RoomPreviewData::isCountingDown() const {
  return isCountingDownAt(SimulationClock::nowMs());
}

JoinRoomData JoinRoomData::fromJson(const Json& reply) {
  return JoinRoomData{roomRequiredText(reply, "room_id")};
}

RoomProgress RoomProgress::fromJson(const Json& source) {
  if (!source.is_object()) throw RecordFormatError("progress is not a map");
  RoomProgress p;
  // An absent status stays empty instead of becoming "waiting" as in a room, so callers can see
  // that none was sent.
  p.roomStatus = roomTextOr(source, "room_status", "");
  p.membersTotal = sim_json::numberOr(source, "members_total", 0);
  p.membersFinished = sim_json::numberOr(source, "members_finished", 0);
  p.waitingResults = sim_json::strictTrue(source, "waiting_results");
  p.iSubmitted = sim_json::strictTrue(source, "i_submitted");
  // No list means no pending members. An exception from one bad entry is not caught here, so it
  // discards the whole progress reply.
  if (const Json* list = sim_json::optList(source, "pending_members"))
    for (const auto& item : *list)
      p.pendingMembers.push_back(
          PendingMember::fromJson(sim_json::objectElement(item, "pending_members")));
  return p;
}

}  // namespace pexaro
