#pragma once
// An exam question as the question bank's record, so the bank's card can draw it.

#include "features/screens/questions/models/question_model.h"
#include "features/screens/simulations/models/simulation_question.h"

namespace pexaro {

QuestionModel toQuestionModel(const SimulationQuestion& question);

}  // namespace pexaro
