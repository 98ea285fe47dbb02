#pragma once
// What the question bank holds for the configuration filters: the combinations of year, level
// and stage of one olympiad and of area and year of the ENEM bank, counted locally.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

struct QuestionCombo {
  int64_t year = 0;   // 0: no year
  int64_t level = 0;  // 0: no level
  int64_t stage = 0;  // 0: no stage
  int64_t count = 0;

  // Every field is a required number; anything else throws RecordFormatError.
  static QuestionCombo fromJson(const Json& map);
  bool operator==(const QuestionCombo&) const = default;
};

struct OlympiadQuestionConfig {
  int64_t totalQuestions = 0;
  std::vector<int64_t> years;
  std::vector<int64_t> levels;
  std::vector<int64_t> stages;
  std::vector<QuestionCombo> combos;

  static OlympiadQuestionConfig fromJson(const Json& map);
  static OlympiadQuestionConfig empty() { return {}; }

  // Level and stage 0 and no year match every combination.
  int64_t countLocal(int64_t level, int64_t stage, std::optional<int64_t> year) const;
  bool hasMultipleLevels() const;
  bool hasMultipleStages() const;
  bool operator==(const OlympiadQuestionConfig&) const = default;
};

struct EnemCombo {
  std::string discipline;
  int64_t year = 0;
  int64_t count = 0;
  static EnemCombo fromJson(const Json& map);
};

struct EnemYearInfo {
  int64_t year = 0;
  static EnemYearInfo fromJson(const Json& map);
};

struct EnemDisciplineInfo {
  std::string discipline;
  int64_t count = 0;
  static EnemDisciplineInfo fromJson(const Json& map);
};

struct EnemQuestionConfig {
  int64_t total = 0;
  std::vector<EnemDisciplineInfo> disciplines;
  std::vector<EnemYearInfo> years;
  std::vector<EnemCombo> combos;

  // List items that are not objects are skipped; a list value of another kind gives no items.
  static EnemQuestionConfig fromJson(const Json& map);

  // No areas and no year: `total`, not the sum of the combinations.
  int64_t countLocal(const std::vector<std::string>& disciplines,
                     std::optional<int64_t> year) const;
  std::vector<int64_t> availableYears() const;
};

}  // namespace pexaro
