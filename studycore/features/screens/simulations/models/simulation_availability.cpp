/*
 * Reads what the question bank holds and answers counts for a filter choice without another
 * request. The olympiad side is strict: a bad number or combination throws. The ENEM side skips
 * list items that aren't objects. Both countLocal methods add up the counts of the combinations
 * that match, so their results are as good as the `combos` list that fromJson stored.
 */
#include "features/screens/simulations/models/simulation_availability.h"

#include <algorithm>

#include "features/screens/simulations/models/simulation_json.h"

namespace pexaro {

namespace {

// Turns the empty result of optNumber into an error that names the key.
int64_t availRequired(const Json& map, const char* key) {
  auto v = sim_json::optNumber(map, key);
  if (!v) throw RecordFormatError(std::string("\"") + key + "\": expected a number");
  return *v;
}

std::vector<int64_t> availNumbers(const Json& map, const char* key) {
  std::vector<int64_t> out;
  if (const Json* list = sim_json::optList(map, key))
    for (const auto& item : *list) {
      // optNumber looks up a key in an object, so each bare item is wrapped first: the 2021 in
      // "years" becomes {"years": 2021}. An error then names the list the item came from.
      Json holder = Json::object();
      holder[key] = item;
      out.push_back(availRequired(holder, key));
    }
  return out;
}

// The shared ENEM list reader: object items only, any other value no items.
template <typename T>
std::vector<T> availObjects(const Json& map, const char* key) {
  std::vector<T> out;
  const Json* list = json_kinds::present(map, key);
  if (list == nullptr || !list->is_array()) return out;
  for (const auto& item : *list)
    if (item.is_object()) out.push_back(T::fromJson(item));
  return out;
}

}  // namespace

QuestionCombo QuestionCombo::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("combo: expected an object");
  // Values are matched to members by position, so this order must follow the declaration of
  // QuestionCombo. Braces evaluate left to right, so a missing year is reported before a missing
  // level.
  return QuestionCombo{availRequired(map, "year"), availRequired(map, "level"),
                       availRequired(map, "stage"), availRequired(map, "count")};
}

OlympiadQuestionConfig OlympiadQuestionConfig::fromJson(const Json& map) {
  OlympiadQuestionConfig c;
  c.totalQuestions = sim_json::numberOr(map, "total_questions", 0);
  c.years = availNumbers(map, "years");
  c.levels = availNumbers(map, "levels");
  c.stages = availNumbers(map, "stages");
  if (const Json* combos = sim_json::optList(map, "combos"))
    for (const auto& item : *combos) c.combos.push_back(QuestionCombo::fromJson(item));
  return c;
}

// With combos (year, level, stage, count) of (2021, 1, 1, 10), (2021, 2, 1, 5) and (2022, 1, 1,
// 8), level 1 and stage 0 give 18 without a year and 10 for 2021. Zero is a wildcard for level and
// stage but not for year: year 0 matches the combos that have no year.
int64_t OlympiadQuestionConfig::countLocal(int64_t level, int64_t stage,
                                           std::optional<int64_t> year) const {
  int64_t sum = 0;
  for (const auto& c : combos)
    if ((level == 0 || c.level == level) && (stage == 0 || c.stage == stage) &&
        (!year || c.year == *year))
      sum += c.count;
  return sum;
}

bool OlympiadQuestionConfig::hasMultipleLevels() const {
  // Level 0 means no level and doesn't count as a choice: {0, 1} gives false, {0, 1, 2} gives
  // true.
  return std::count_if(levels.begin(), levels.end(), [](int64_t l) { return l != 0; }) > 1;
}

bool OlympiadQuestionConfig::hasMultipleStages() const {
  return std::count_if(stages.begin(), stages.end(), [](int64_t s) { return s != 0; }) > 1;
}

EnemCombo EnemCombo::fromJson(const Json& map) {
  return EnemCombo{sim_json::textOr(map, "discipline", ""), sim_json::numberOr(map, "year", 0),
                   sim_json::numberOr(map, "count", 0)};
}

EnemYearInfo EnemYearInfo::fromJson(const Json& map) {
  sim_json::optNumber(map, "count");
  return EnemYearInfo{sim_json::numberOr(map, "year", 0)};
}

EnemDisciplineInfo EnemDisciplineInfo::fromJson(const Json& map) {
  return EnemDisciplineInfo{sim_json::textOr(map, "discipline", ""),
                            sim_json::numberOr(map, "count", 0)};
}

EnemQuestionConfig EnemQuestionConfig::fromJson(const Json& map) {
  EnemQuestionConfig c;
  c.total = sim_json::numberOr(map, "total", 0);
  c.disciplines = availObjects<EnemDisciplineInfo>(map, "disciplines");
  c.years = availObjects<EnemYearInfo>(map, "years");
  c.combos = availObjects<EnemCombo>(map, "combos");
  return c;
}

int64_t EnemQuestionConfig::countLocal(const std::vector<std::string>& areas,
                                       std::optional<int64_t> year) const {
  // With an area or a year given, the sum below is used instead, and an empty area list then
  // matches every discipline.
  if (areas.empty() && !year) return total;
  int64_t sum = 0;
  for (const auto& c : combos)
    if ((areas.empty() || std::find(areas.begin(), areas.end(), c.discipline) != areas.end()) &&
        (!year || c.year == *year))
      sum += c.count;
  return sum;
}

// Keeps the order of `years`, with no sorting or removal of duplicates.
std::vector<int64_t> EnemQuestionConfig::availableYears() const {
  std::vector<int64_t> out;
  out.reserve(years.size());
  for (const auto& y : years) out.push_back(y.year);
  return out;
}

}  // namespace pexaro
