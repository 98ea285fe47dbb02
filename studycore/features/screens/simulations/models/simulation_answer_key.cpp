/*
 * Reads the answer key of one room: the model takes the room's totals, then hands the items of
 * `questions` one by one to the question reader. Values of the wrong kind raise an error instead
 * of being skipped, so one bad question fails the whole key.
 */
#include "features/screens/simulations/models/simulation_answer_key.h"

#include "features/screens/simulations/models/simulation_json.h"

namespace pexaro {

SimulationAnswerKeyQuestion SimulationAnswerKeyQuestion::fromJson(const Json& map) {
  SimulationAnswerKeyQuestion q;
  q.questionNumber = sim_json::numberOr(map, "question_number", 0);
  q.questionId = sim_json::anyText(map, "question_id");
  q.discipline = sim_json::optText(map, "discipline");
  q.year = sim_json::optNumber(map, "year");
  q.context = sim_json::optText(map, "context");
  if (const Json* alternatives = json_kinds::present(map, "alternatives"))
    q.alternatives = *alternatives;
  q.selectedAnswer = sim_json::anyText(map, "selected_answer");
  q.correctAnswer = sim_json::anyText(map, "correct_answer");
  q.isCorrect = sim_json::optionalBool(map, "is_correct");
  q.flagged = sim_json::strictTrue(map, "flagged");
  // Ids are stored in text form, so lookups must use that form too. The set drops duplicates and
  // loses the order of the reply.
  if (const Json* eliminated = sim_json::optList(map, "eliminated"))
    for (const auto& id : *eliminated) q.eliminated.insert(sim_json::textFormOf(id));
  q.mySeconds = sim_json::numberOr(map, "my_seconds", 0);
  q.roomCorrectPct = sim_json::optNumber(map, "room_correct_pct");
  return q;
}

SimulationAnswerKeyModel SimulationAnswerKeyModel::fromJson(const Json& map) {
  SimulationAnswerKeyModel k;
  k.roomTitle = sim_json::textOr(map, "room_title", "Simulado");
  k.simulationType = sim_json::textOr(map, "simulation_type", "olympiad");
  // The totals are read as sent and not counted from the questions below.
  k.correct = sim_json::numberOr(map, "correct", 0);
  k.total = sim_json::numberOr(map, "total", 0);
  k.scorePct = sim_json::numberOr(map, "score_pct", 0);
  if (const Json* questions = sim_json::optList(map, "questions"))
    for (const auto& item : *questions)
      k.questions.push_back(
          SimulationAnswerKeyQuestion::fromJson(sim_json::objectElement(item, "questions")));
  k.isMultiplayer = sim_json::strictTrue(map, "is_multiplayer");
  return k;
}

}  // namespace pexaro
