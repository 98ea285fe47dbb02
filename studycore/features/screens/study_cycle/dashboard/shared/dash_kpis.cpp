/*
 * Derives the dashboard's six headline figures from one loaded dashboard, without changing it.
 * Each figure carries a raw number plus the function that words it, and a series with one point
 * per week. The order in which they are appended is the order of the returned list.
 */
#include "features/screens/study_cycle/dashboard/shared/dash_kpis.h"

#include <algorithm>
#include <cmath>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"

namespace pexaro {

namespace {

// Rounds to the nearest integer, halves away from zero: 84.5 becomes "85".
std::string wholeNumber(double v) {
  return std::to_string(static_cast<long long>(std::llround(v)));
}

// Keeps the order of the weeks and yields one point for each; without weeks the series is empty.
template <typename F>
std::vector<double> perWeek(const StudyCycleDashboard& d, F value) {
  std::vector<double> out;
  out.reserve(d.weeks.size());
  for (const DashWeek& w : d.weeks) out.push_back(value(w));
  return out;
}

}  // namespace

std::vector<DashKpi> buildDashKpis(const StudyCycleDashboard& d) {
  const DashSummary& s = d.summary;
  const DashTotals& t = s.totals;
  std::vector<DashKpi> out;

  DashKpi time;
  time.icon = 0xE087;  // clock
  time.label = "Tempo no ciclo";
  time.value = static_cast<double>(t.invested_seconds);
  time.format = [](double v) { return formatStudyDuration(std::llround(v)); };
  time.accent = palette::kBrandPurple;
  time.delta = s.investedDelta();
  // The series is in hours while the value is in seconds: a week of 5400 s plots as 1.5.
  time.spark = perWeek(d, [](const DashWeek& w) { return w.invested_seconds / 3600.0; });
  if (s.prev.invested_seconds > 0) time.caption = "vs. período anterior";
  out.push_back(std::move(time));

  DashKpi adherence;
  adherence.icon = 0xE180;  // target
  adherence.label = "Aderência à meta";
  // Scales the ratio to a percentage, so 0.85 shows as "85%". A missing ratio leaves 0 here, and
  // the formatter prints a dash instead, so it is not mistaken for a real 0%.
  adherence.value = s.adherence ? *s.adherence * 100 : 0;
  const bool hasAdherence = s.adherence.has_value();
  // Captures a copied flag, not the summary, because the formatter outlives this function.
  adherence.format = [hasAdherence](double v) {
    return hasAdherence ? wholeNumber(v) + "%" : std::string("—");
  };
  adherence.accent = palette::kAccentGold;
  adherence.spark = perWeek(d, [](const DashWeek& w) {
    const double r = w.target_seconds >= 1 ? 100.0 * w.invested_seconds / w.target_seconds : 0;
    // Caps the point so one extreme week does not flatten the rest: 9 h against a 3 h target is
    // 300 and plots as 200. A week without a target plots as 0.
    return std::clamp(r, 0.0, 200.0);
  });
  adherence.caption = hasAdherence ? "tempo sobre a meta" : "sem meta definida";
  out.push_back(std::move(adherence));

  DashKpi blocks;
  blocks.icon = 0xE226;  // circle-check
  blocks.label = "Blocos concluídos";
  blocks.value = static_cast<double>(t.blocks_done);
  blocks.format = wholeNumber;
  blocks.accent = palette::kInfo;
  blocks.delta = s.blocksDoneDelta();
  blocks.spark = perWeek(d, [](const DashWeek& w) { return double(w.blocks_done); });
  if (t.blocks_planned >= 1)
    blocks.caption = "de " + std::to_string(t.blocks_planned) + " planejados";
  out.push_back(std::move(blocks));

  DashKpi days;
  days.icon = 0xE2B7;  // calendar-check
  days.label = "Dias com estudo";
  days.value = static_cast<double>(s.active_days);
  days.format = wholeNumber;
  days.accent = palette::kSuccess;
  days.spark = perWeek(d, [](const DashWeek& w) { return double(w.sessions_count); });
  // Guards the division; without active days the caption stays unset.
  if (s.active_days >= 1)
    days.caption = formatStudyDuration(t.invested_seconds / s.active_days) + " por dia ativo";
  out.push_back(std::move(days));

  DashKpi goals;
  goals.icon = 0xE373;  // trophy
  goals.label = "Metas batidas";
  goals.value = static_cast<double>(t.topics_completed);
  goals.format = wholeNumber;
  goals.accent = palette::kLightPurple;
  goals.delta = s.topicsDelta();
  goals.spark = perWeek(d, [](const DashWeek& w) { return double(w.topics_completed); });
  goals.caption = "conteúdos que fecharam a meta da semana";
  out.push_back(std::move(goals));

  DashKpi skipped;
  skipped.icon = 0xE084;  // circle-x
  skipped.label = "Blocos descartados";
  skipped.value = static_cast<double>(t.blocks_skipped);
  skipped.format = wholeNumber;
  skipped.accent = palette::kWarning;
  // The only figure here where a rise is bad news.
  skipped.higherIsBetter = false;
  skipped.spark = perWeek(d, [](const DashWeek& w) { return double(w.blocks_skipped); });
  out.push_back(std::move(skipped));
  return out;
}

}  // namespace pexaro
