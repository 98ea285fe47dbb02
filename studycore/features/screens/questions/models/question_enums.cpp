/*
 * Maps the filter enums to and from stored numbers, query texts and Portuguese labels. Difficulty
 * has one source, dbRange, from which both the expansion to values and the reverse lookup are
 * derived. The switches list every enumerator, and the return after each one covers a value cast
 * from outside the enum.
 */
#include "features/screens/questions/models/question_enums.h"

namespace pexaro {

// The stored number is the enumerator's position: unico is 0 and nivel4 is 4.
int dbInt(OlympiadLevel level) {
  return static_cast<int>(level);
}

std::optional<OlympiadLevel> olympiadLevelFromDbInt(long long n) {
  // Checked before the cast, since a number outside 0 to 4 would make a level with no enumerator.
  // The bounds must grow with the enum.
  if (n < 0 || n > 4) return std::nullopt;
  return static_cast<OlympiadLevel>(n);
}

std::string_view label(OlympiadLevel level) {
  switch (level) {
    case OlympiadLevel::unico:
      return "Nível Único";
    case OlympiadLevel::nivel1:
      return "Nível 1";
    case OlympiadLevel::nivel2:
      return "Nível 2";
    case OlympiadLevel::nivel3:
      return "Nível 3";
    case OlympiadLevel::nivel4:
      return "Nível 4";
  }
  return {};
}

// The bands meet without gap or overlap from 0 to 10, so a stored value in that span belongs to
// exactly one.
DifficultyRange dbRange(OlympiadDifficulty band) {
  switch (band) {
    case OlympiadDifficulty::facil:
      return {0, 3};
    case OlympiadDifficulty::medio:
      return {4, 6};
    case OlympiadDifficulty::dificil:
      return {7, 10};
  }
  // Low above high makes an empty range: the loop in dbValues does not run and no value matches.
  return {0, -1};
}

std::vector<int> dbValues(OlympiadDifficulty band) {
  std::vector<int> out;
  auto r = dbRange(band);
  for (int v = r.low; v <= r.high; ++v) out.push_back(v);
  return out;
}

// Both ends are included: 6 gives medio and 7 gives dificil, while -1 or 11 gives none.
std::optional<OlympiadDifficulty> olympiadDifficultyFromDbValue(long long value) {
  for (auto band : kAllOlympiadDifficulties) {
    auto r = dbRange(band);
    if (value >= r.low && value <= r.high) return band;
  }
  return std::nullopt;
}

// One number stands for the whole band. Each lies inside its own range, so
// olympiadDifficultyFromDbValue(5) leads back to medio.
std::string_view queryValue(OlympiadDifficulty band) {
  switch (band) {
    case OlympiadDifficulty::facil:
      return "3";
    case OlympiadDifficulty::medio:
      return "5";
    case OlympiadDifficulty::dificil:
      return "7";
  }
  return {};
}

std::string_view label(OlympiadDifficulty band) {
  switch (band) {
    case OlympiadDifficulty::facil:
      return "Fácil";
    case OlympiadDifficulty::medio:
      return "Médio";
    case OlympiadDifficulty::dificil:
      return "Difícil";
  }
  return {};
}

int dbInt(OlympiadStage stage) {
  // Stages are stored from 1 while enumerators count from 0, so fase1 gives 1 and fase3 gives 3.
  return static_cast<int>(stage) + 1;
}

std::string_view label(OlympiadStage stage) {
  switch (stage) {
    case OlympiadStage::fase1:
      return "Fase 1";
    case OlympiadStage::fase2:
      return "Fase 2";
    case OlympiadStage::fase3:
      return "Fase 3";
  }
  return {};
}

std::string_view queryValue(QuestionType type) {
  return type == QuestionType::objetiva ? "objetiva" : "dissertativa";
}

std::string_view label(QuestionType type) {
  return type == QuestionType::objetiva ? "Objetiva" : "Dissertativa";
}

// The same three texts that dbValue gives for EnemQuestionStatus.
std::string_view name(QuestionStatus status) {
  switch (status) {
    case QuestionStatus::unanswered:
      return "unanswered";
    case QuestionStatus::correct:
      return "correct";
    case QuestionStatus::incorrect:
      return "incorrect";
  }
  return {};
}

std::string_view label(QuestionStatus status) {
  switch (status) {
    case QuestionStatus::unanswered:
      return "Não respondidas";
    case QuestionStatus::correct:
      return "Respondidas (acerto)";
    case QuestionStatus::incorrect:
      return "Respondidas (erro)";
  }
  return {};
}

}  // namespace pexaro
