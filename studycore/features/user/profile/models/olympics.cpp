/*
 * Reads olympiad medals and goals from profile JSON and derives the Portuguese texts, progress and
 * colour shown for them. Enum values are tied to the string tables by position, and ranks come
 * from that same order, so tables and enums have to change together. An entry that lacks something
 * essential parses to an empty optional, and the showcase drops it. A goal is one of two kinds, a
 * result at an olympiad or a number to reach, and isOlympiad decides which of its fields the
 * methods read.
 */
#include "features/user/profile/models/olympics.h"

#include <algorithm>

#include "core/theme/app_theme.h"
#include "core/utils/study_day.h"
#include "features/user/profile/models/profile_json.h"

namespace pexaro {

namespace pj = profile_json;

namespace {
struct OlyInfo {
  const char* key;
  const char* label;
};
// Row and enum value are cast into each other, so a row's place is its meaning. The rows also
// climb from lowest to highest, because the rank is the place plus one.
constexpr OlyInfo kOlyMedals[] = {{"participacao", "Participação"},
                                  {"classificado", "Classificado"},
                                  {"mencao", "Menção honrosa"},
                                  {"bronze", "Bronze"},
                                  {"prata", "Prata"},
                                  {"ouro", "Ouro"}};
// Runs level for level alongside kOlyMedals, so that ranks from the two tables can be compared:
// bronze is 4 in both.
constexpr OlyInfo kOlyTargets[] = {{"participar", "Participar"}, {"classificar", "Passar de fase"},
                                   {"mencao", "Menção honrosa"}, {"bronze", "Bronze"},
                                   {"prata", "Prata"},           {"ouro", "Ouro"}};
constexpr OlyInfo kOlyMetrics[] = {{"focus_hours", "Horas de foco"},
                                   {"xp", "XP no ano"},
                                   {"questions", "Questões no ano"},
                                   {"streak", "Ofensiva"},
                                   {"level", "Nível"}};

// The array's length is deduced from the table, so a longer table needs no change here. A missing
// key and an unknown one both give an empty result.
template <std::size_t N>
std::optional<int> olyIndexOf(const OlyInfo (&table)[N], const std::optional<std::string>& key) {
  if (!key) return std::nullopt;
  for (std::size_t i = 0; i < N; ++i)
    if (*key == table[i].key) return static_cast<int>(i);
  return std::nullopt;
}

int olyStudyYear() {
  return StudyDay::today().fields().year;
}

// Works byte by byte. In UTF-8 the bytes of an accented letter lie outside A to Z, so they pass
// through unbroken.
std::string olyLower(std::string s) {
  // The labels are Portuguese with at most one accented capital-free word; lower-case ASCII
  // letters, keep the rest ("Menção honrosa" -> "menção honrosa").
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

std::optional<MedalResult> medalResultFromKey(const std::optional<std::string>& key) {
  auto i = olyIndexOf(kOlyMedals, key);
  return i ? std::optional(static_cast<MedalResult>(*i)) : std::nullopt;
}
std::string medalResultKey(MedalResult r) {
  return kOlyMedals[static_cast<int>(r)].key;
}
std::string medalResultLabel(MedalResult r) {
  return kOlyMedals[static_cast<int>(r)].label;
}
// Runs from 1 for participacao to 6 for ouro.
int medalResultRank(MedalResult r) {
  return static_cast<int>(r) + 1;
}
char32_t medalResultIcon(MedalResult r) {
  switch (r) {
    case MedalResult::ouro:
    case MedalResult::prata:
    case MedalResult::bronze:
      return U'\uE36F';
    case MedalResult::mencao:
      return U'\uE04F';
    case MedalResult::classificado:
      return U'\uE07B';
    case MedalResult::participacao:
      return U'\uE0D1';
  }
  // Reached only by a value that is none of the enumerators, since the switch returns for the ones
  // it lists.
  return U'\uE0D1';
}

std::optional<GoalTarget> goalTargetFromKey(const std::optional<std::string>& key) {
  auto i = olyIndexOf(kOlyTargets, key);
  return i ? std::optional(static_cast<GoalTarget>(*i)) : std::nullopt;
}
std::string goalTargetKey(GoalTarget t) {
  return kOlyTargets[static_cast<int>(t)].key;
}
std::string goalTargetLabel(GoalTarget t) {
  return kOlyTargets[static_cast<int>(t)].label;
}
int goalTargetRank(GoalTarget t) {
  return static_cast<int>(t) + 1;
}

std::optional<GoalMetric> goalMetricFromKey(const std::optional<std::string>& key) {
  auto i = olyIndexOf(kOlyMetrics, key);
  return i ? std::optional(static_cast<GoalMetric>(*i)) : std::nullopt;
}
std::string goalMetricKey(GoalMetric m) {
  return kOlyMetrics[static_cast<int>(m)].key;
}
std::string goalMetricLabel(GoalMetric m) {
  return kOlyMetrics[static_cast<int>(m)].label;
}

// Puts a dot between groups of three digits. `lead` is the length of the short first group:
// 1234567 has 7 digits, so lead is 1, dots go in before digits 1 and 4 (counted from 0), and the
// result is 1.234.567. With 123456 lead is 0 and the check on i keeps a dot from the front.
std::string olympicNumber(int64_t n) {
  if (n < 1000) return std::to_string(n);
  std::string digits = std::to_string(n), out;
  int lead = static_cast<int>(digits.size() % 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (static_cast<int>(i) - lead) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

// The year appears only for the metrics counted per year; streak and level leave it out.
std::string goalMetricPhrase(GoalMetric m, int64_t value, int year) {
  std::string n = olympicNumber(value), y = std::to_string(year);
  switch (m) {
    case GoalMetric::focusHours:
      return n + "h de foco em " + y;
    case GoalMetric::xp:
      return n + " XP em " + y;
    case GoalMetric::questions:
      return n + " questões em " + y;
    case GoalMetric::streak:
      return "Ofensiva de " + n + " dias";
    case GoalMetric::level:
      return "Chegar ao nível " + n;
  }
  return n;
}

OlympiadRef OlympiadRef::fromJson(const Json& map) {
  return OlympiadRef{pj::text(map, "id", ""), pj::text(map, "short_name", ""),
                     pj::text(map, "name", ""), pj::text(map, "slug", "")};
}

std::optional<OlympicMedal> OlympicMedal::fromJson(const Json& map) {
  int64_t year = pj::strictNumber(map, "year").value_or(0);
  std::string id = pj::text(map, "id", "");
  auto result = medalResultFromKey(pj::text(map, "result"));
  const Json* olympiad = pj::object(map, "olympiad");
  OlympiadRef ref = olympiad ? OlympiadRef::fromJson(*olympiad) : OlympiadRef{};
  // A medal needs a known result and an olympiad object. A missing id or year does not reject it
  // and becomes an empty string or 0.
  if (!result || !olympiad) return std::nullopt;
  return OlympicMedal{std::move(id), std::move(ref), year, *result};
}

int64_t NextExam::daysLeft() const {
  DateTime day = dashDayKey(date.toLocal());
  DateTime today = StudyDay::today();
  // The difference is in microseconds, and the divisor is one day of 86,400 seconds in the same
  // unit.
  return (day.epochUs() - today.epochUs()) / (86'400LL * 1'000'000);
}

std::string NextExam::countdown() const {
  int64_t d = daysLeft();
  if (d <= 0) return "É hoje";
  if (d == 1) return "É amanhã";
  return "Faltam " + std::to_string(d) + " dias";
}

std::optional<ProfileGoal> ProfileGoal::fromJson(const Json& map) {
  ProfileGoal g;
  g.id = pj::text(map, "id", "");
  // Another kind, or none, makes this a metric goal.
  g.isOlympiad = pj::text(map, "kind") == std::optional<std::string>("olympiad");
  g.year = pj::strictNumber(map, "year").value_or(olyStudyYear());
  auto targetKey = pj::text(map, "target_result");
  auto resultKey = pj::text(map, "result");
  auto metricKey = pj::text(map, "metric");
  auto target = pj::strictNumber(map, "target_value");
  auto progress = pj::strictNumber(map, "progress");
  // Stays empty without a next_exam object or with a date that does not parse, and is only stored
  // for olympiad goals.
  std::optional<NextExam> exam;
  if (const Json* next = pj::object(map, "next_exam")) {
    (void)pj::text(*next, "title");
    (void)pj::strictNumber(*next, "stage");
    if (auto when = pj::text(*next, "date"))
      if (auto d = DateTime::parseIso(*when, true)) exam = NextExam{*d};
  }
  if (g.isOlympiad) {
    const Json* olympiad = pj::object(map, "olympiad");
    g.targetResult = goalTargetFromKey(targetKey);
    if (!olympiad || !g.targetResult) return std::nullopt;
    g.olympiad = OlympiadRef::fromJson(*olympiad);
    g.nextExam = exam;
    g.result = medalResultFromKey(resultKey);
    return g;
  }
  g.metric = goalMetricFromKey(metricKey);
  // A metric goal cannot do without its metric and target value, whereas missing progress counts
  // as 0.
  if (!g.metric || !target) return std::nullopt;
  g.targetValue = target;
  g.progress = progress.value_or(0);
  return g;
}

// An olympiad goal needs a result of at least the target's rank: prata (5) meets a bronze target
// (4), mencao (3) does not. For a metric goal without numbers the defaults compare 0 with 1, so it
// is not reached.
bool ProfileGoal::reached() const {
  if (isOlympiad)
    return result && targetResult && medalResultRank(*result) >= goalTargetRank(*targetResult);
  return progress.value_or(0) >= targetValue.value_or(1);
}

// Olympiad goals are all or nothing. For a metric goal 30 of 40 gives 0.75, and 50 of 40 is
// clamped to 1. A target of 0 or less returns before the division.
double ProfileGoal::fraction() const {
  if (isOlympiad) return reached() ? 1.0 : 0.0;
  int64_t t = targetValue.value_or(1);
  if (t <= 0) return 0.0;
  return std::clamp(static_cast<double>(progress.value_or(0)) / static_cast<double>(t), 0.0, 1.0);
}

std::string ProfileGoal::headline() const {
  if (!isOlympiad)
    return metric ? goalMetricPhrase(*metric, targetValue.value_or(0), static_cast<int>(year)) : "";
  std::string s = olympiad ? olympiad->shortName : "", y = std::to_string(year);
  // A missing target is read as participar, so the default branch runs only with targetResult set
  // and may dereference it.
  switch (targetResult.value_or(GoalTarget::participar)) {
    case GoalTarget::participar:
      return "Fazer a " + s + " " + y;
    case GoalTarget::classificar:
      return "Passar de fase na " + s + " " + y;
    case GoalTarget::mencao:
      return "Menção honrosa na " + s + " " + y;
    default:
      return goalTargetLabel(*targetResult) + " na " + s + " " + y;
  }
}

std::string ProfileGoal::progressLine() const {
  if (isOlympiad) {
    // For an olympiad goal reached() is true only when there is a result, which makes the
    // dereference valid. The order of these checks matters: a result that gets past this line fell
    // short of the target, and the exam date counts only while there is no result.
    if (reached()) return "Conquistado: " + medalResultLabel(*result);
    if (result) return "Saiu " + olyLower(medalResultLabel(*result)) + " desta vez";
    if (nextExam) return nextExam->countdown() + " para a prova";
    return "Sem data de prova no calendário ainda";
  }
  std::string p = olympicNumber(progress.value_or(0)), t = olympicNumber(targetValue.value_or(0));
  if (reached()) return "Feito: " + p + " de " + t;
  switch (metric.value_or(GoalMetric::xp)) {
    case GoalMetric::level:
      return "Nível " + p + " de " + t;
    case GoalMetric::streak:
      return "Maior ofensiva até hoje: " + p + " dias";
    case GoalMetric::focusHours:
      return p + "h de " + t + "h";
    case GoalMetric::xp:
      return p + " XP de " + t + " XP";
    case GoalMetric::questions:
      return p + " questões de " + t + " questões";
  }
  return p + " de " + t;
}

// A goal for the current study year is still open; it expires once that year is over, unless it
// was reached.
bool ProfileGoal::expired() const {
  if (reached()) return false;
  return year < olyStudyYear();
}

Color ProfileGoal::color() const {
  if (isOlympiad)
    return AppTheme::olympiadAccent(olympiad ? std::optional(olympiad->shortName) : std::nullopt);
  return palette::kAccentGold;
}

ShowcaseOlympics ShowcaseOlympics::fromJson(const Json* map) {
  ShowcaseOlympics o;
  if (!map || !map->is_object()) return o;
  if (auto it = map->find("featured"); it != map->end() && it->is_array())
    for (const auto& e : *it)
      if (e.is_object()) o.featured.push_back(OlympiadRef::fromJson(e));
  // Absent or null leaves the optional empty, while a list that is present but has no usable
  // entries gives an empty vector. Callers can thus tell "not given" from "none". Goals below
  // follow the same rule.
  if (auto it = map->find("medals"); it != map->end() && !it->is_null()) {
    o.medals.emplace();
    if (it->is_array())
      for (const auto& e : *it)
        if (e.is_object())
          if (auto m = OlympicMedal::fromJson(e)) o.medals->push_back(std::move(*m));
  }
  if (auto it = map->find("goals"); it != map->end() && !it->is_null()) {
    o.goals.emplace();
    if (it->is_array())
      for (const auto& e : *it)
        if (e.is_object())
          if (auto g = ProfileGoal::fromJson(e)) o.goals->push_back(std::move(*g));
  }
  return o;
}

// Counts medals by result in order of first appearance: ouro, bronze, ouro gives ouro 2, then
// bronze 1. The linear search is enough, as there are only as many pairs as kinds of result.
std::vector<std::pair<MedalResult, int>> ShowcaseOlympics::medalCount() const {
  std::vector<std::pair<MedalResult, int>> out;
  if (!medals) return out;
  for (const auto& m : *medals) {
    auto it =
        std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == m.result; });
    if (it == out.end())
      out.emplace_back(m.result, 1);
    else
      ++it->second;
  }
  return out;
}

}  // namespace pexaro
