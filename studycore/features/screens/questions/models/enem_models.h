/*
 * Defines value types that flow from a loaded question, through the student's pending answer, to
 * the reply, along with the filter that selects questions. State changes make a new value through
 * copyWith and leave the old one untouched. Questions can be shared through EnemQuestionPtr, whose
 * target is const, so an updated attempt count also needs a copy. Filter groups use OrderedSet to
 * keep the order of selection, while cacheKey and difficultyDbValues ignore it.
 */
#pragma once
// The ENEM side of the bank: questions, alternatives, answer results and states, content tags
// and the filter.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "features/screens/questions/models/answer_result.h"
#include "features/screens/questions/models/ordered_set.h"
#include "features/screens/questions/models/question_enums.h"

namespace pexaro {

enum class EnemDiscipline { cienciasHumanas, cienciasNatureza, linguagens, matematica };
std::string_view slug(EnemDiscipline discipline);
// Inverse of slug; none for a text that matches no discipline.
std::optional<EnemDiscipline> enemDisciplineFromSlug(std::string_view slug);

enum class EnemLanguage { ingles, espanhol };
std::string_view dbValue(EnemLanguage language);
std::string_view label(EnemLanguage language);

enum class EnemQuestionStatus { unanswered, correct, incorrect };
std::string_view dbValue(EnemQuestionStatus status);
std::string_view label(EnemQuestionStatus status);

struct EnemAlternativeModel {
  std::string letter;
  std::string text;
};

struct EnemQuestionModel {
  int64_t id = 0;
  int64_t year = 0;
  int64_t index = 0;
  // Kept as the text received and not as EnemDiscipline, so a value unknown to the enum survives
  // loading and saving.
  std::string discipline;
  std::optional<std::string> language;
  std::optional<std::string> context;
  std::vector<std::string> files;
  std::vector<EnemAlternativeModel> alternatives;
  std::optional<std::string> alternatives_introduction;
  int64_t user_attempt_count = 0;
  // Three states: none without a recorded result, otherwise whether the last answer was right.
  std::optional<bool> user_last_is_correct;
  std::optional<int64_t> difficulty;
  std::vector<std::string> tags;

  // Throws RecordFormatError only for a wrong kind in a text or bool field.
  static EnemQuestionModel fromRpc(const Json& map);
  Json toJson() const;
  // Sets both attempt fields and keeps the rest; none for the second argument clears it.
  EnemQuestionModel copyWith(int64_t userAttemptCount, std::optional<bool> userLastIsCorrect) const;
  static int64_t safeInt(const Json& value);
};

using EnemQuestionPtr = std::shared_ptr<const EnemQuestionModel>;

struct EnemAnswerResult {
  bool success = false;
  bool is_correct = false;
  std::optional<std::string> correct_letter;
  int64_t xp_earned = 0;
  // Also serves as the limit code that limitMessage translates.
  std::optional<std::string> message;
  std::optional<CommunityStats> community_stats;
  bool limit_reached = false;
  std::optional<Json> streak;

  static EnemAnswerResult fromJson(const Json& map);
  static EnemAnswerResult error(std::string message);
  std::string limitMessage() const { return answerLimitMessage(message); }
  std::string toString() const;
};

// Progress on one question: the chosen letter, the confirm and loading flags, the reply once there
// is one, and the time spent.
struct EnemAnswerState {
  std::optional<std::string> selectedLetter;
  bool isConfirmed = false;
  bool isLoading = false;
  std::optional<EnemAnswerResult> result;
  int timeSpentSeconds = 0;

  // One optional per field, where none means keep the current value.
  struct Changes {
    std::optional<std::string> selectedLetter;
    std::optional<bool> isConfirmed, isLoading;
    std::optional<EnemAnswerResult> result;
    std::optional<int> timeSpentSeconds;
  };
  // Since none means keep, a chosen letter or a result cannot be removed this way. Start from a
  // fresh EnemAnswerState to drop them.
  EnemAnswerState copyWith(Changes c) const {
    EnemAnswerState s = *this;
    if (c.selectedLetter) s.selectedLetter = std::move(c.selectedLetter);
    if (c.isConfirmed) s.isConfirmed = *c.isConfirmed;
    if (c.isLoading) s.isLoading = *c.isLoading;
    if (c.result) s.result = std::move(c.result);
    if (c.timeSpentSeconds) s.timeSpentSeconds = *c.timeSpentSeconds;
    return s;
  }
};

struct EnemTagOption {
  std::string name;
  int64_t question_count = 0;

  static EnemTagOption fromJson(const Json& map);
  std::string label() const;
};

// An empty group or an absent language does not count as active, so a default-constructed state is
// the empty filter.
struct EnemFilterState {
  OrderedSet<int64_t> selectedYears;
  OrderedSet<EnemDiscipline> selectedDisciplines;
  std::optional<EnemLanguage> language;
  OrderedSet<EnemQuestionStatus> selectedStatuses;
  OrderedSet<OlympiadDifficulty> selectedDifficulties;
  OrderedSet<std::string> selectedTags;

  static const EnemFilterState& empty();

  struct Changes {
    std::optional<OrderedSet<int64_t>> selectedYears;
    std::optional<OrderedSet<EnemDiscipline>> selectedDisciplines;
    std::optional<EnemLanguage> language;
    // Needed to remove the language, as leaving it none in Changes keeps the current one.
    bool clearLanguage = false;
    std::optional<OrderedSet<EnemQuestionStatus>> selectedStatuses;
    std::optional<OrderedSet<OlympiadDifficulty>> selectedDifficulties;
    std::optional<OrderedSet<std::string>> selectedTags;
  };
  EnemFilterState copyWith(Changes changes) const;

  // Stored difficulty values covered by the selected bands, ascending and without repeats.
  std::vector<int> difficultyDbValues() const;
  // Equal selections give equal keys even when their members were picked in a different order.
  std::string cacheKey() const;
  int activeCount() const;
  bool isEmpty() const { return activeCount() == 0; }
};

}  // namespace pexaro
