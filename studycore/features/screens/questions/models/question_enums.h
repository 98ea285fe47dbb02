/*
 * Declares each enum with a constexpr list of its members and free functions, overloaded by enum
 * type, for conversion. The numeric forms of level and stage come from the declaration order, so
 * that order is part of the data format. Lookups from numbers return an optional, as not every
 * number has an enumerator.
 */
#pragma once
// The olympiad filter's enums: stored values, URL texts and labels.

#include <optional>
#include <string_view>
#include <vector>

namespace pexaro {

// Do not reorder: dbInt stores the position and olympiadLevelFromDbInt casts it back.
enum class OlympiadLevel { unico, nivel1, nivel2, nivel3, nivel4 };
enum class OlympiadDifficulty { facil, medio, dificil };
// The order counts here too, as dbInt returns the position plus one.
enum class OlympiadStage { fase1, fase2, fase3 };
enum class QuestionType { objetiva, dissertativa };
enum class QuestionStatus { unanswered, correct, incorrect };

// C++ cannot list an enum's members by itself, so a new enumerator must be added to these arrays
// by hand.
inline constexpr OlympiadLevel kAllOlympiadLevels[] = {OlympiadLevel::unico, OlympiadLevel::nivel1,
                                                       OlympiadLevel::nivel2, OlympiadLevel::nivel3,
                                                       OlympiadLevel::nivel4};
// olympiadDifficultyFromDbValue walks this list, so a band left out would not be found for its
// values.
inline constexpr OlympiadDifficulty kAllOlympiadDifficulties[] = {
    OlympiadDifficulty::facil, OlympiadDifficulty::medio, OlympiadDifficulty::dificil};
inline constexpr OlympiadStage kAllOlympiadStages[] = {OlympiadStage::fase1, OlympiadStage::fase2,
                                                       OlympiadStage::fase3};
inline constexpr QuestionType kAllQuestionTypes[] = {QuestionType::objetiva,
                                                     QuestionType::dissertativa};
inline constexpr QuestionStatus kAllQuestionStatuses[] = {
    QuestionStatus::unanswered, QuestionStatus::correct, QuestionStatus::incorrect};

int dbInt(OlympiadLevel level);
std::optional<OlympiadLevel> olympiadLevelFromDbInt(long long n);
std::string_view label(OlympiadLevel level);

// Inclusive range of stored difficulty values of a band.
struct DifficultyRange {
  // Low above high means an empty range.
  int low, high;
};
DifficultyRange dbRange(OlympiadDifficulty band);
// Every value of the band in ascending order: medio gives 4, 5, 6.
std::vector<int> dbValues(OlympiadDifficulty band);
std::optional<OlympiadDifficulty> olympiadDifficultyFromDbValue(long long value);
std::string_view queryValue(OlympiadDifficulty band);
std::string_view label(OlympiadDifficulty band);

int dbInt(OlympiadStage stage);
std::string_view label(OlympiadStage stage);

std::string_view queryValue(QuestionType type);
std::string_view label(QuestionType type);

std::string_view name(QuestionStatus status);
std::string_view label(QuestionStatus status);

}  // namespace pexaro
