#pragma once
// What the mock-exam engine lends to the statistics procedures: the questions of a room as the
// bank knows them, the draw and the scoring of a hand-in.

#include <optional>
#include <string>
#include <vector>

#include "registry.h"

namespace devbackend {

struct SimQuestionFacts {
  std::string key;  // "o:<id>" / "e:<id>"
  bool enem = false;
  std::string olympiadName, subject, discipline;
  int year = 0, level = 0, stage = 1, difficulty = 5;
  std::vector<std::string> tags;
  std::vector<std::string> choiceIds, letters;  // alternatives in order
  std::string correct;                          // choice id of the right alternative
};

// The room's questions in exam order (unknown references skipped).
std::vector<SimQuestionFacts> simulationRoomFacts(const Json& room);
// Bank keys drawn for a configuration; empty when the bank cannot serve it.
std::vector<std::string> simulationDrawKeys(const Json& config, const std::string& seed);
std::string simulationOlympiadId(const std::string& shortName);
// The short name of an olympiad id; empty when unknown.
std::string simulationOlympiadName(const std::string& olympiadId);
// Scores a member's hand-in and closes the room when everybody has handed in.
void simulationSubmit(CallContext& ctx, const Json& room, const std::string& userId,
                      const Json& answers, bool timedOut, long long atMs);
// Releases a started room whose time ran out: the members still in the exam are handed in as
// timed out and the room finishes. True when it did.
bool simulationReleaseIfLapsed(CallContext& ctx, const Json& room);
// A join code no room holds, from the system's random source; none when no free one was found.
std::optional<std::string> simulationFreshRoomCode(CallContext& ctx);
// Test switch: the statistics procedures fail as an unreachable server would.
bool& simulationStatsOutage();
// Test switch: the weekly ranking fails as an unreachable server would.
bool& weeklyRankingOutage();

}  // namespace devbackend
