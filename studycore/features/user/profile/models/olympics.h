#pragma once
// The olympics block of a public profile: featured olympiads, declared results and the year's
// goals, with the texts the olympics board and the goal cards print.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/color.h"
#include "core/utils/date_time.h"

namespace pexaro {

enum class MedalResult { participacao, classificado, mencao, bronze, prata, ouro };
enum class GoalTarget { participar, classificar, mencao, bronze, prata, ouro };
enum class GoalMetric { focusHours, xp, questions, streak, level };

std::optional<MedalResult> medalResultFromKey(const std::optional<std::string>& key);
std::string medalResultKey(MedalResult r);
std::string medalResultLabel(MedalResult r);
int medalResultRank(MedalResult r);
char32_t medalResultIcon(MedalResult r);

std::optional<GoalTarget> goalTargetFromKey(const std::optional<std::string>& key);
std::string goalTargetKey(GoalTarget t);
std::string goalTargetLabel(GoalTarget t);
int goalTargetRank(GoalTarget t);

std::optional<GoalMetric> goalMetricFromKey(const std::optional<std::string>& key);
std::string goalMetricKey(GoalMetric m);
std::string goalMetricLabel(GoalMetric m);
// "20.000 XP em 2025", "Ofensiva de 30 dias", "Chegar ao nível 10".
std::string goalMetricPhrase(GoalMetric m, int64_t value, int year);

// Below 1000 (negatives included) plain digits; from 1000 grouped by threes with ".".
std::string olympicNumber(int64_t n);

struct OlympiadRef {
  std::string id, shortName, name, slug;
  static OlympiadRef fromJson(const Json& map);
  // Equal ids are the same olympiad.
  bool operator==(const OlympiadRef& o) const { return id == o.id; }
};

struct OlympicMedal {
  std::string id;
  OlympiadRef olympiad;
  int64_t year = 0;
  MedalResult result = MedalResult::participacao;
  // None when "result" is unknown or "olympiad" is not an object; a "year" of the wrong kind
  // throws.
  static std::optional<OlympicMedal> fromJson(const Json& map);
  bool operator==(const OlympicMedal&) const = default;
};

struct NextExam {
  DateTime date;
  // Local calendar date of the exam minus today's study day.
  int64_t daysLeft() const;
  // "É hoje", "É amanhã", "Faltam N dias".
  std::string countdown() const;
  bool operator==(const NextExam&) const = default;
};

struct ProfileGoal {
  std::string id;
  bool isOlympiad = false;
  int64_t year = 0;
  std::optional<OlympiadRef> olympiad;
  std::optional<GoalTarget> targetResult;
  std::optional<NextExam> nextExam;
  std::optional<MedalResult> result;
  std::optional<GoalMetric> metric;
  std::optional<int64_t> targetValue;
  std::optional<int64_t> progress;

  static std::optional<ProfileGoal> fromJson(const Json& map);
  bool reached() const;
  double fraction() const;
  std::string headline() const;
  std::string progressLine() const;
  bool expired() const;
  Color color() const;
  bool operator==(const ProfileGoal& o) const {
    return id == o.id && isOlympiad == o.isOlympiad && year == o.year &&
           targetResult == o.targetResult && result == o.result && metric == o.metric &&
           targetValue == o.targetValue && progress == o.progress && nextExam == o.nextExam &&
           olympiad.has_value() == o.olympiad.has_value() &&
           (!olympiad || olympiad->id == o.olympiad->id);
  }
};

struct ShowcaseOlympics {
  std::vector<OlympiadRef> featured;
  std::optional<std::vector<OlympicMedal>> medals;
  std::optional<std::vector<ProfileGoal>> goals;

  // Null (or a non-object) gives the empty record.
  static ShowcaseOlympics fromJson(const Json* map);
  // Medals per result, in order of first appearance.
  std::vector<std::pair<MedalResult, int>> medalCount() const;
};

}  // namespace pexaro
