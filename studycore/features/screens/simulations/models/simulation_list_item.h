#pragma once
// One row of the hub's lists: a room the user belongs to, or one exam record of the user, with
// the rules that say where it leads and how it reads.

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

struct SimulationListItem {
  std::string id;
  std::string kind = "simulation";  // "room" or "simulation"
  std::optional<std::string> title;
  std::string status = "waiting";
  std::optional<std::string> roomId;
  int64_t totalQuestions = 0;
  int64_t totalCorrect = 0;
  double finalScore = 0;
  int64_t durationSeconds = 3600;
  std::optional<int64_t> startedAtMs;
  std::optional<int64_t> myAnswered;
  std::optional<int64_t> completedAtMs;
  std::optional<int64_t> createdAtMs;
  std::optional<std::string> olympiadShortName;
  std::string simulationType = "olympiad";
  std::optional<std::string> discipline;
  std::optional<std::string> roomCode;
  std::optional<int64_t> roomMaxMembers;
  std::optional<int64_t> roomMembersCount;
  bool isHost = false;
  std::string mode = "classic";
  std::optional<std::string> color;
  std::optional<std::string> icon;
  std::optional<std::string> medal;

  // A value of the wrong kind, or a missing id, throws RecordFormatError.
  static SimulationListItem fromJson(const Json& map);

  bool isRoom() const { return kind == "room"; }
  bool isWaitingRoom() const;
  // Started, but its start countdown (on the server-corrected clock) has not ended.
  bool isStartingRoom() const;
  bool isStartedRoom() const;
  bool isWaitingResults() const;
  bool isInProgress() const { return status == "in_progress"; }
  bool isOngoing() const;
  bool isCompleted() const { return status == "completed"; }
  bool isExpired() const { return status == "expired"; }
  bool isAbandoned() const { return status == "abandoned"; }
  bool isEnem() const { return simulationType == "enem"; }

  std::optional<std::string> navigableRoomId() const;
  bool isNavigable() const;
  std::string targetRoute() const;
  std::optional<std::string> historyRoomId() const { return navigableRoomId(); }
  std::optional<std::string> historyRoute() const;
  bool isHistoryNavigable() const { return historyRoute().has_value(); }
  bool isDeletable() const;
  // Whole seconds until a starting room begins, rounded up; 0 when it is not starting.
  int64_t secondsUntilStart() const;
  std::string statusLabel() const;
  std::string displayTitle() const;
  std::string scoreLabel() const;
  // "45min", "1h", "1h 30min".
  std::string durationLabel() const;

  bool operator==(const SimulationListItem&) const = default;
};

}  // namespace pexaro
