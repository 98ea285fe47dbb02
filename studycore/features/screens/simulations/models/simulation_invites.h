#pragma once
// Room invitations and the weekly challenges: friends who can be invited into a room, the
// pending invites, the week's challenge of each track and its ranking.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

struct InvitableFriend {
  std::string userId;
  std::string username;
  std::string name;  // the username when the reply names none
  Json avatarConfig = Json::object();
  bool inRoom = false;
  bool invited = false;
  static InvitableFriend fromJson(const Json& map);
};

struct RoomInvite {
  std::string roomId;
  std::string code;
  std::string title = "Simulado";
  std::string kind = "invite";  // or "rematch"
  std::string fromName = "Alguém";
  int64_t questionCount = 0;
  int64_t durationSeconds = 0;
  int64_t membersCount = 0;
  int64_t maxMembers = 0;
  static RoomInvite fromJson(const Json& map);
  bool isRematch() const { return kind == "rematch"; }
};

struct WeeklyMyEntry {
  std::string status = "waiting";
  std::optional<int64_t> scorePct;
  std::optional<int64_t> rank;
  static WeeklyMyEntry fromJson(const Json& map);
  bool done() const { return status == "completed" || status == "abandoned"; }
  bool inProgress() const { return status == "in_progress"; }
};

struct WeeklyRankRow {
  int64_t rank = 0;
  std::string userId;
  std::string name = "Alguém";
  Json avatarConfig = Json::object();
  int64_t scorePct = 0;
  int64_t timeSpent = 0;
  bool isMe = false;
  static WeeklyRankRow fromJson(const Json& map);
};

struct WeeklyChallenge {
  std::string track = "olympiad";
  std::string title = "Desafio da semana";
  std::optional<std::string> olympiadName;
  int64_t questionCount = 0;
  int64_t durationSeconds = 0;
  int64_t participants = 0;
  std::optional<WeeklyMyEntry> my;
  std::vector<WeeklyRankRow> top;
  static WeeklyChallenge fromJson(const Json& map);
  bool isEnem() const { return track == "enem"; }
  std::string trackLabel() const;
};

struct WeeklyChallenges {
  std::optional<int64_t> endsAtMs;  // end of the challenge week, epoch milliseconds
  std::vector<WeeklyChallenge> challenges;
  static WeeklyChallenges fromJson(const Json& map);
};

struct WeeklyRanking {
  int64_t participants = 0;
  std::vector<WeeklyRankRow> rows;
  std::optional<WeeklyRankRow> me;  // "Você", without user id or avatar
  static WeeklyRanking fromJson(const Json& map);
};

}  // namespace pexaro
