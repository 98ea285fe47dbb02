/*
 * Declares plain value types that are copied and compared rather than shared. A
 * QuestionsRouteParams contains a QuestionFilterState, and both are changed through a nested
 * Changes struct handed to copyWith, where an unset optional keeps the current value. The option
 * types come from JSON rows and go back to JSON.
 */
#pragma once
// The olympiad bank's filter, the options its screens offer, and the bank's route parameters.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "features/screens/questions/models/ordered_set.h"
#include "features/screens/questions/models/question_enums.h"

namespace pexaro {

// Eight independent sets; an empty one counts as not filtering. A new set also needs a place in
// Changes, copyWith, activeCount, cacheKey and both directions of the route query.
struct QuestionFilterState {
  OrderedSet<std::string> selectedOlympiadIds;
  OrderedSet<std::string> selectedSubjectIds;
  OrderedSet<OlympiadLevel> selectedLevels;
  OrderedSet<OlympiadDifficulty> selectedDifficulties;
  OrderedSet<int64_t> selectedYears;
  OrderedSet<QuestionType> selectedQuestionTypes;
  OrderedSet<OlympiadStage> selectedStages;
  OrderedSet<QuestionStatus> selectedStatuses;

  static const QuestionFilterState& empty();

  struct Changes {
    std::optional<OrderedSet<std::string>> selectedOlympiadIds, selectedSubjectIds;
    std::optional<OrderedSet<OlympiadLevel>> selectedLevels;
    std::optional<OrderedSet<OlympiadDifficulty>> selectedDifficulties;
    std::optional<OrderedSet<int64_t>> selectedYears;
    std::optional<OrderedSet<QuestionType>> selectedQuestionTypes;
    std::optional<OrderedSet<OlympiadStage>> selectedStages;
    std::optional<OrderedSet<QuestionStatus>> selectedStatuses;
  };
  QuestionFilterState copyWith(Changes changes) const;

  bool isEmpty() const;
  int activeCount() const;
  // Eight sorted parts joined by "|"; insertion order does not matter.
  std::string cacheKey() const;

  // Compares set by set, so OrderedSet's own equality decides whether order counts; cacheKey
  // ignores order in any case.
  bool operator==(const QuestionFilterState&) const = default;
};

struct OlympiadOption {
  std::string id;
  std::string name;
  std::string short_name;
  std::string slug;
  OrderedSet<std::string> subject_ids;
  // Plain numbers as stored, unlike the enum values in selectedLevels.
  OrderedSet<int64_t> levels;
  std::vector<int64_t> years;

  static OlympiadOption fromJson(const Json& map);
  Json toJson() const;
  static std::vector<OlympiadOption> mergeRows(const std::vector<OlympiadOption>& options);
};

struct SubjectOption {
  std::string id;
  std::string name;

  static SubjectOption fromJson(const Json& map);
  Json toJson() const;
};

struct QuestionsRouteParams {
  std::optional<std::string> focusedQuestionId;
  std::optional<std::string> search;
  QuestionFilterState filter;
  bool attach = false;
  // fromUri keeps this within 1 to 3; a direct assignment isn't checked.
  int limit = 1;

  // Reads the query of an address ("/questions?level=1,2&..."); never fails.
  static QuestionsRouteParams fromUri(const std::string& uri);
  std::string toQueryString() const;
  std::string toString() const { return toQueryString(); }

  struct Changes {
    std::optional<std::string> focusedQuestionId;
    std::optional<std::string> search;
    std::optional<QuestionFilterState> filter;
    // These flags exist because an unset optional already means "unchanged".
    bool clearFocused = false;
    bool clearSearch = false;
  };
  QuestionsRouteParams copyWith(Changes changes) const;
  // A present but empty search counts as none.
  bool hasSearch() const { return search && !search->empty(); }
};

}  // namespace pexaro
