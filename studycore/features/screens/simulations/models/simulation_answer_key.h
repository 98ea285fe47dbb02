#pragma once
// The answer key of one room for the signed-in user, as "get_simulation_answer_key" sends it.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

struct SimulationAnswerKeyQuestion {
  int64_t questionNumber = 0;
  std::optional<std::string> questionId;
  std::optional<std::string> discipline;
  std::optional<int64_t> year;
  std::optional<std::string> context;
  // Kept as it came; its readers cope with an unexpected shape.
  std::optional<Json> alternatives;
  std::optional<std::string> selectedAnswer;  // none: left blank
  std::optional<std::string> correctAnswer;
  bool isCorrect = false;
  bool flagged = false;
  std::set<std::string> eliminated;
  int64_t mySeconds = 0;
  std::optional<int64_t> roomCorrectPct;

  // Throws RecordFormatError on a value of the wrong kind.
  static SimulationAnswerKeyQuestion fromJson(const Json& map);
  bool operator==(const SimulationAnswerKeyQuestion&) const = default;
};

struct SimulationAnswerKeyModel {
  std::string roomTitle = "Simulado";
  std::string simulationType = "olympiad";
  int64_t correct = 0;
  int64_t total = 0;
  int64_t scorePct = 0;
  std::vector<SimulationAnswerKeyQuestion> questions;
  bool isMultiplayer = false;

  static SimulationAnswerKeyModel fromJson(const Json& map);
  bool isEnem() const { return simulationType == "enem"; }
  bool operator==(const SimulationAnswerKeyModel&) const = default;
};

}  // namespace pexaro
