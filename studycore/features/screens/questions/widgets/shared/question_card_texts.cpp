/*
 * Turns answer state and question models into the short texts and yes/no decisions the cards show,
 * with plain functions that keep no state. An optional result that comes back empty means there is
 * nothing to show. The letter found by correctLetterOf has the form resultBannerTitle takes, and
 * without one the banner falls back to its general text.
 */
#include "features/screens/questions/widgets/shared/question_card_texts.h"

#include <algorithm>

#include <fmt/format.h>

#include "features/screens/questions/widgets/question/question_alternatives_rules.h"

namespace pexaro {

std::string resultBannerTitle(bool isCorrect, const std::optional<std::string>& correctLetter) {
  if (isCorrect) return "Parabéns, você acertou!";
  if (correctLetter && !correctLetter->empty())
    return "Ops! A correta era a alternativa " + *correctLetter + ".";
  return "Ops! Resposta errada.";
}

// A wrong answer can earn XP too: 10 XP gives "+10 XP" when correct and "+10 XP pela tentativa"
// when wrong.
std::optional<std::string> resultXpLine(bool isCorrect, int64_t xpEarned) {
  if (xpEarned < 1) return std::nullopt;
  return fmt::format("+{} XP{}", xpEarned, isCorrect ? "" : " pela tentativa");
}

std::optional<std::string> correctLetterOf(const QuestionModel& question,
                                           const std::optional<std::string>& correctId) {
  if (!correctId) return std::nullopt;
  for (const auto& a : question.alternatives)
    if (a.id == *correctId) return std::string(1, alternativeLetter(a.order_index));
  return std::nullopt;
}

// The date is added only to a correct answer with a known time; a wrong one gets its text whether
// or not a time is stored.
std::optional<std::string> lastAnswerChipText(const QuestionModel& question) {
  if (!question.my_last_is_correct) return std::nullopt;
  if (!*question.my_last_is_correct) return std::string("Você errou, tente de novo");
  if (!question.my_last_answered_at) return std::string("Você acertou");
  const CivilDateTime f = question.my_last_answered_at->toLocal().fields();
  return fmt::format("Você acertou em {:02}/{:02}", f.day, f.month);
}

std::string enemCardAreaLabel(const std::string& slug) {
  if (slug == "ciencias-humanas") return "C. Humanas";
  if (slug == "ciencias-natureza") return "C. Natureza";
  if (slug == "linguagens") return "Linguagens";
  if (slug == "matematica") return "Matemática";
  return slug;
}

std::string enemLanguageLabel(const std::string& value) {
  if (value == "ingles") return "Inglês";
  if (value == "espanhol") return "Espanhol";
  return value;
}

std::vector<std::string> enemExtraFiles(const EnemQuestionModel& question) {
  std::vector<std::string> out;
  if (question.files.empty()) return out;
  // Joined by a newline so that a file name cannot match across the end of one text and the start
  // of the other.
  const std::string text =
      question.context.value_or("") + "\n" + question.alternatives_introduction.value_or("");
  for (const auto& file : question.files)
    if (text.find(file) == std::string::npos) out.push_back(file);
  return out;
}

// 600 gives (600 - 8) / 2 = 296; 200 would give 96 and is raised to 120.
double enemFileTileWidth(double availableWidth) {
  return std::clamp((availableWidth - 8) / 2, 120.0, 400.0);
}

// The right letter is tested before the picked one, so a correct pick is never marked wrong. With
// B picked and D right, D gets correct, B wrong and the rest none.
EnemFeedback enemFeedback(const std::string& letter, const EnemAnswerState& state) {
  if (!state.isConfirmed) return EnemFeedback::none;
  if (state.result && state.result->correct_letter == letter) return EnemFeedback::correct;
  if (state.selectedLetter == letter) return EnemFeedback::wrong;
  return EnemFeedback::none;
}

// With 10 loaded and `ahead` 3, it turns true at index 7.
bool pageViewWantsMore(int index, int count, int ahead) {
  return index >= count - ahead;
}

int clampedPage(int page, int count) {
  // std::clamp needs its lower bound not above the upper one, which count - 1 would break for an
  // empty list.
  if (count <= 0) return 0;
  return std::clamp(page, 0, count - 1);
}

// False while a new attempt is loading, so the failure note does not stay up during a retry.
bool answerSendFailed(const QuestionAnswerState& state) {
  return !state.isConfirmed && !state.isLoading && state.result && !state.result->success &&
         !state.result->limit_reached;
}

bool answerSendFailed(const EnemAnswerState& state) {
  return !state.isConfirmed && !state.isLoading && state.result && !state.result->success &&
         !state.result->limit_reached;
}

}  // namespace pexaro
