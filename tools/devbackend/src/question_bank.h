#pragma once
// The question bank: olympiad and ENEM questions read from the JSON files in data/questions,
// their procedures, answer recording with community statistics and limits, the AI correction
// stand-in and the statement figures.

namespace devbackend {

class Registry;

void registerQuestionBank(Registry& registry);

}  // namespace devbackend
