#pragma once
// What the olympiad and ENEM cards and their page views decide before anything is drawn: the
// result banner's texts, the ENEM labels and figure tiles, the figures a statement does not
// show already, and when a page view asks for more questions. No GTK.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/screens/questions/models/enem_models.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/services/answer_state_store.h"

namespace pexaro {

// "Parabéns, você acertou!", "Ops! A correta era a alternativa X." or "Ops! Resposta errada.".
std::string resultBannerTitle(bool isCorrect, const std::optional<std::string>& correctLetter);
// The olympiad banner's XP line: none below 1 XP; "+n XP pela tentativa" after a wrong answer.
std::optional<std::string> resultXpLine(bool isCorrect, int64_t xpEarned);
// The fixed note of an answer whose submission failed.
inline constexpr const char* kAnswerSendFailedText =
    "Não foi possível enviar sua resposta. Verifique sua conexão e confirme de novo.";

// The letter of the alternative whose id is the result's right one; none without it.
std::optional<std::string> correctLetterOf(const QuestionModel& question,
                                           const std::optional<std::string>& correctId);

// The last-answer chip of the olympiad header, dated in local time; none without an earlier
// answer.
std::optional<std::string> lastAnswerChipText(const QuestionModel& question);

// The card's short area label: "C. Humanas", "C. Natureza", "Linguagens", "Matemática"; any
// other slug unchanged.
std::string enemCardAreaLabel(const std::string& slug);
// "Inglês", "Espanhol"; any other value unchanged.
std::string enemLanguageLabel(const std::string& value);
// Files the statement does not already show, in order.
std::vector<std::string> enemExtraFiles(const EnemQuestionModel& question);
// Width of one figure tile of several: half the width less the gap, kept within 120..400.
double enemFileTileWidth(double availableWidth);

enum class EnemFeedback { none, correct, wrong };
EnemFeedback enemFeedback(const std::string& letter, const EnemAnswerState& state);

// A page view asks for more once the page is one of the last `ahead` loaded questions.
bool pageViewWantsMore(int index, int count, int ahead);
// The page shown for a remembered page after the list changed.
int clampedPage(int page, int count);

// A submission whose call failed: unconfirmed, with a result that was not a success nor a
// limit refusal.
bool answerSendFailed(const QuestionAnswerState& state);
bool answerSendFailed(const EnemAnswerState& state);

}  // namespace pexaro
