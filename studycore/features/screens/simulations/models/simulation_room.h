#pragma once
// The records of a multiplayer room: the room row, its members, the public preview shown before
// joining, and the progress of a room whose members are handing in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "features/screens/simulations/models/simulation_room_config.h"

namespace pexaro {

// "45min", "1h", "1h 30min" (leftover seconds dropped).
std::string roomDurationLabel(int64_t seconds);

struct SimulationRoom {
  std::string id;
  std::string hostId;
  std::string code;
  std::string title = "Simulado";
  std::string status = "waiting";
  int64_t maxMembers = 10;
  int64_t currentMembersCount = 0;
  std::optional<int64_t> expiresAtMs;
  std::optional<int64_t> startedAtMs;
  Json simulationConfig = Json::object();

  // Fails (RecordFormatError) without a text id, host_id or code.
  static SimulationRoom fromJson(const Json& map);

  std::string order() const;
  SimulationMode mode() const;
  std::optional<std::string> message() const;
  std::optional<std::string> icon() const;
  std::optional<std::string> color() const;
  bool shuffleAlternatives() const;
  bool showProgress() const;
  int64_t durationSecs() const;
  int64_t questionCount() const;
  bool officialTime() const;
  std::optional<int64_t> yearConfig() const;
  int64_t stageConfig() const;
  int64_t levelConfig() const;
  std::string simulationType() const;
  bool isEnem() const { return simulationType() == "enem"; }
  std::string olympiadId() const;
  std::string durationLabel() const { return roomDurationLabel(durationSecs()); }

  // Whole seconds before started_at on the given clock (ceiling), 0..120; 0 unless "started".
  int64_t secondsUntilStartAt(int64_t nowMs) const;
  // The same on the server-corrected clock.
  int64_t secondsUntilStart() const;
  bool isWaiting() const { return status == "waiting"; }
  bool isStarting() const { return status == "started" && secondsUntilStart() > 0; }
  bool isStarted() const { return status == "started" && secondsUntilStart() < 1; }
  bool isFinished() const { return status == "finished" || status == "abandoned"; }
  // A room whose wait lapsed: the lobby treats it as closed.
  bool isExpired() const { return status == "expired"; }

  bool operator==(const SimulationRoom& other) const;
  std::size_t hash() const;
};

struct RoomMember {
  std::string id;
  std::string roomId;
  std::string userId;
  std::string status = "waiting";
  int64_t joinedAtMs = 0;
  std::optional<std::string> name;
  std::optional<std::string> username;
  std::optional<std::string> avatarUrl;
  Json avatarConfig = Json::object();

  // `nowMs` stands for a missing joined_at. Fails without a text id, room_id or user_id.
  static RoomMember fromJson(const Json& map, int64_t nowMs);
  static RoomMember fromJson(const Json& map);

  RoomMember withProfile(std::optional<std::string> name, std::optional<std::string> username,
                         std::optional<std::string> avatarUrl) const;
  std::string displayName() const;
  bool isKicked() const { return status == "kicked"; }
  bool operator==(const RoomMember& o) const {
    return id == o.id && status == o.status && username == o.username;
  }
  std::size_t hash() const;
};

struct PendingMember {
  std::string userId;
  std::string name = "Usuário";
  Json avatarConfig = Json::object();
  static PendingMember fromJson(const Json& map);
};

struct RoomPreviewData {
  std::string id;
  std::string code;
  std::string title = "Simulado";
  std::string status = "waiting";
  int64_t maxMembers = 10;
  int64_t membersCount = 0;
  bool isFull = false;
  std::string olympiadName = "Olimpíada";
  int64_t questionCount = 10;
  int64_t durationSeconds = 3600;
  std::optional<int64_t> startedAtMs;

  // Fails without a text id or code.
  static RoomPreviewData fromJson(const Json& map);
  std::string durationLabel() const { return roomDurationLabel(durationSeconds); }
  bool isCountingDownAt(int64_t nowMs) const;
  bool isCountingDown() const;
  bool isRunning() const { return status == "started" && !isCountingDown(); }
};

struct JoinRoomData {
  std::string roomId;
  static JoinRoomData fromJson(const Json& reply);
  bool operator==(const JoinRoomData&) const = default;
};

struct StartRoomData {
  bool operator==(const StartRoomData&) const = default;
};

struct RoomProgress {
  std::string roomStatus;
  int64_t membersTotal = 0;
  int64_t membersFinished = 0;
  bool waitingResults = false;
  bool iSubmitted = false;
  std::vector<PendingMember> pendingMembers;
  static RoomProgress fromJson(const Json& map);
};

}  // namespace pexaro
