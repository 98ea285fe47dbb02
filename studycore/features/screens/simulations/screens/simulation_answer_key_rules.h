#pragma once
// The answer key's decisions: the filters and their counts, the status of a question, the
// letters of its answers, the one-line preview of its statement, the time text and the
// attachment that takes a question to the AI tutor.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "features/screens/simulations/models/simulation_answer_key.h"

namespace pexaro {

enum class AnswerKeyFilter { all, correct, wrong, blank };

// Right only with a chosen answer: a blank question is never counted right.
bool answerKeyIsRight(const SimulationAnswerKeyQuestion& q);
bool answerKeyPasses(const SimulationAnswerKeyQuestion& q, AnswerKeyFilter filter);
std::vector<const SimulationAnswerKeyQuestion*> answerKeyFiltered(
    const SimulationAnswerKeyModel& key, AnswerKeyFilter filter);

// The chips' counts, all taken from the questions listed under each chip.
struct AnswerKeyCounts {
  int64_t all = 0, correct = 0, wrong = 0, blank = 0;
  bool operator==(const AnswerKeyCounts&) const = default;
};
AnswerKeyCounts answerKeyCounts(const SimulationAnswerKeyModel& key);

enum class AnswerKeyStatus { blank, right, wrong };
AnswerKeyStatus answerKeyStatus(const SimulationAnswerKeyQuestion& q);

struct AnswerKeyAlternative {
  std::optional<std::string> id;
  std::optional<std::string> letter;
  std::string text;
  std::optional<std::string> imageUrl;
  bool operator==(const AnswerKeyAlternative&) const = default;
};
// The alternatives when they are an array of objects, else none at all (never a part).
std::vector<AnswerKeyAlternative> answerKeyAlternatives(const SimulationAnswerKeyQuestion& q);
// What the alternative's line renders: its text, or its picture as a Markdown image when it has
// no text (an address that could break out of the image syntax is left out).
std::string answerKeyAlternativeSource(const AnswerKeyAlternative& a);

// The letter of an answer given as an alternative id or as a letter A–E; none otherwise.
std::optional<std::string> answerKeyLetterOf(const std::optional<std::string>& answer,
                                             const SimulationAnswerKeyQuestion& q);

// The statement on one line: no images, formulas as " … ", no Markdown marks, at most 89
// characters; "Questão N" without a statement.
std::string answerKeyPreview(const SimulationAnswerKeyQuestion& q);

// "—", "45s", "1min 05s".
std::string answerKeyTime(int64_t seconds);

// The map the AI tutor's route reads as its question attachment.
Json answerKeyAttachment(const SimulationAnswerKeyQuestion& q, bool enem);

// The score's colour: green from 70, orange from 40, red below.
uint32_t answerKeyScoreColor(int64_t scorePct);

}  // namespace pexaro
