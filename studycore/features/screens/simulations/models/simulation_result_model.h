#pragma once
// One user's result in one room, as "get_simulation_results" sends it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/json_kinds.h"
#include "features/screens/simulations/models/discipline_score.h"

namespace pexaro {

struct SimulationPodiumEntry {
  std::optional<std::string> userId;
  std::string name = "Usuário";
  int64_t scorePct = 0;
  std::optional<int64_t> timeSpent;
  bool isMe = false;

  static SimulationPodiumEntry fromJson(const Json& map);
  bool operator==(const SimulationPodiumEntry&) const = default;
};

struct SimulationStanding {
  int64_t rank = 0;
  int64_t rankedTotal = 0;
  std::vector<SimulationPodiumEntry> podium;
  bool scoreTie = false;
  // Positive when the user finished earlier than the member tied with.
  std::optional<int64_t> tieGapSeconds;

  static SimulationStanding fromJson(const Json& map);
  // The tie sentence under the headline; none without a tie.
  std::optional<std::string> tieLine(int64_t scorePct) const;
  bool operator==(const SimulationStanding&) const = default;
};

struct SimulationAnswerResult {
  int64_t questionNumber = 0;
  bool isCorrect = false;
  std::optional<std::string> discipline;

  static SimulationAnswerResult fromJson(const Json& map);
  bool operator==(const SimulationAnswerResult&) const = default;
};

struct SimulationResultModel {
  std::optional<int64_t> correct;
  int64_t total = 0;
  std::optional<int64_t> scorePct;
  std::string roomTitle = "Simulado";
  std::string simulationType = "olympiad";
  std::optional<int64_t> timeSpent;
  std::vector<SimulationAnswerResult> answers;
  bool waitingResults = false;
  std::string roomStatus = "finished";
  int64_t membersTotal = 1;
  std::optional<SimulationStanding> standing;
  std::optional<int64_t> xpEarned;
  std::string mode = "classic";
  std::optional<std::string> medal;
  std::optional<int64_t> expectedPct;
  std::optional<int64_t> placement;
  int64_t placementXp = 0;
  bool timedOut = false;

  // Throws RecordFormatError on a value of the wrong kind.
  static SimulationResultModel fromJson(const Json& map);

  // Answered questions that were wrong; blanks are not counted.
  int64_t wrong() const;
  bool isEnem() const { return simulationType == "enem"; }
  // Area slug to its counters, in the order of the first answer of each area; empty for an
  // olympiad result and while results are held.
  std::vector<std::pair<std::string, DisciplineScore>> enemDisciplineScores() const;

  bool operator==(const SimulationResultModel&) const = default;
};

}  // namespace pexaro
