/*
 * Builds the title, subtitle, colour and label/value rows that describe one subject, week or day
 * of the dashboard. Each builder fills a fresh DashDetail from its record and returns it by value.
 * Rows about targets, hand-logged time or discarded blocks appear only when their figure is above
 * zero; the other rows are present even at zero.
 */
#include "features/screens/study_cycle/dashboard/models/dash_detail.h"

#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_format.h"

namespace pexaro {

namespace {

std::string ofTotal(int64_t part, int64_t total) {
  return std::to_string(part) + " de " + std::to_string(total);
}

}  // namespace

DashDate dashDateOf(const DateTime& t) {
  const CivilDateTime c = t.fields();
  return {c.year, c.month, c.day};
}

DashDetail DashDetail::subject(const DashSubject& s) {
  DashDetail d;
  d.icon = kDashIconSubject;
  d.title = s.name;
  d.subtitle = s.group_label;
  d.color = palette::kInfo;
  d.rows.push_back({"Tempo no período", formatStudyDuration(s.invested_seconds)});
  if (s.target_seconds > 0) {
    const double ratio = static_cast<double>(s.invested_seconds) / s.target_seconds;
    d.rows.push_back({"Meta somada", formatStudyDuration(s.target_seconds)});
    // The third value marks a target as reached: 5400 s on 3600 s gives 1.5 and true.
    d.rows.push_back({"Aderência", fmtPercent(ratio), ratio >= 1});
  }
  d.rows.push_back({"Conteúdos com meta batida", ofTotal(s.topics_completed, s.topics_total)});
  return d;
}

DashDetail DashDetail::week(const DashWeek& w) {
  DashDetail d;
  d.icon = kDashIconWeek;
  d.title = "Semana de " + fmtDayMonth(dashDateOf(w.week_start));
  d.subtitle = w.is_current ? "em andamento" : "semana fechada";
  d.color = palette::kBrandPurple;
  // Stays empty without a target, so the closing note below cannot claim a reached goal. It
  // divides invested_seconds, not the timer share from realSeconds().
  std::optional<double> r;
  if (w.target_seconds >= 1) r = static_cast<double>(w.invested_seconds) / w.target_seconds;
  d.rows.push_back({"Tempo total", formatStudyDuration(w.invested_seconds)});
  d.rows.push_back({"No cronômetro", formatStudyDuration(w.realSeconds())});
  if (w.manual_seconds > 0)
    d.rows.push_back({"Registrado à mão", formatStudyDuration(w.manual_seconds)});
  if (w.target_seconds > 0) {
    d.rows.push_back({"Meta da semana", formatStudyDuration(w.target_seconds)});
    d.rows.push_back({"Aderência", fmtPercent(r), r && *r >= 1});
  }
  d.rows.push_back({"Blocos", ofTotal(w.blocks_done, w.blocks_planned)});
  if (w.blocks_skipped > 0) d.rows.push_back({"Descartados", std::to_string(w.blocks_skipped)});
  d.rows.push_back({"Sessões", std::to_string(w.sessions_count)});
  d.rows.push_back({"Metas de conteúdo", ofTotal(w.topics_completed, w.topics_total)});
  // The running week is tested first, so it gets this note even when its target is already
  // reached; a closed week below target gets none.
  if (w.is_current)
    d.note = "Esta semana ainda não fechou, os números continuam subindo até o domingo.";
  else if (r && *r >= 1)
    d.note = "Semana batida: o tempo investido alcançou a meta.";
  return d;
}

DashDetail DashDetail::day(const DashDay& day) {
  static constexpr const char* kWeekdays[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
  DashDetail d;
  d.icon = kDashIconDay;
  const DashDate date = dashDateOf(day.day);
  d.title = fmtLongDate(date);
  const int64_t days = daysFromCivil(date.year, date.month, date.day);
  // Day 0 is 1 January 1970, a Thursday, which is index 4 in a list that starts on Sunday. The
  // added 7 lifts the negative remainder of earlier dates: day -1 gives (-1 + 7 + 4) % 7 = 3,
  // "Qua".
  d.subtitle = kWeekdays[((days % 7) + 7 + 4) % 7];
  d.color = palette::kLightPurple;
  d.rows.push_back({"Tempo no ciclo", formatStudyDuration(day.invested_seconds)});
  if (day.manual_seconds > 0)
    d.rows.push_back({"Registrado à mão", formatStudyDuration(day.manual_seconds)});
  d.rows.push_back({"Sessões", std::to_string(day.sessions_count)});
  d.rows.push_back({"Blocos concluídos", std::to_string(day.blocks_done)});
  if (day.blocks_skipped > 0)
    d.rows.push_back({"Blocos descartados", std::to_string(day.blocks_skipped)});
  return d;
}

}  // namespace pexaro
