/*
 * Resolves an export selection into instants, texts and a chart type. effectiveRangeAt takes the
 * custom range or falls back to exportPeriodRange; daysInRangeAt, chartTypeAt and chartTitleAt
 * each build on the one before, so a change to the range bounds reaches the chart and its title. A
 * custom period without a range counts as today for the range and the chart, yet keeps the custom
 * entry's label and name.
 */
#include "features/screens/timer/history/models/export_selection.h"

#include <fmt/format.h>

#include "core/utils/study_day.h"

namespace pexaro {

namespace {

constexpr int64_t kExportDayUs = 86'400'000'000LL;

DateTime exportLocalMidnight(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return StudyDay::instant(f.year, f.month, f.day);
}

std::string exportShortDate(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return fmt::format("{:02}/{:02}/{:02}", f.day, f.month, f.year % 100);
}

std::string exportCompactDate(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return fmt::format("{:04}{:02}{:02}", f.year, f.month, f.day);
}

}  // namespace

const ExportPeriodInfo& exportPeriodInfo(ExportPeriod period) {
  // Indexed by the enum's value, so the rows must stay in ExportPeriod's order. The table is
  // static, which keeps the returned reference valid after the call.
  static const ExportPeriodInfo kInfo[] = {
      {"Hoje", "today", 0xE178},           {"Esta Semana", "thisWeek", 0xE2B9},
      {"Este Mês", "thisMonth", 0xE2BD},   {"Este Ano", "thisYear", 0xE373},
      {"Personalizado", "custom", 0xE162},
  };
  return kInfo[static_cast<int>(period)];
}

ExportDateRange exportPeriodRange(ExportPeriod period, const DateTime& now) {
  const DateTime today = exportLocalMidnight(now);
  const CivilDateTime f = StudyDay::at(now);
  switch (period) {
    case ExportPeriod::thisWeek: {
      // Weekday 1 opens the week: on weekday 3 the start lies two days back, and the end is seven
      // days after the start whatever the day.
      const DateTime start = today.addUs(-(f.weekday - 1) * kExportDayUs);
      return {start, start.addUs(7 * kExportDayUs)};
    }
    case ExportPeriod::thisMonth: {
      // The exclusive end is the first of the following month, so month 12 has to roll over to
      // month 1 of the next year.
      const int nextMonth = f.month == 12 ? 1 : f.month + 1;
      const int nextYear = f.month == 12 ? f.year + 1 : f.year;
      return {StudyDay::instant(f.year, f.month, 1), StudyDay::instant(nextYear, nextMonth, 1)};
    }
    case ExportPeriod::thisYear:
      return {StudyDay::instant(f.year, 1, 1), StudyDay::instant(f.year + 1, 1, 1)};
    case ExportPeriod::today:
    case ExportPeriod::custom:
      break;
  }
  return {today, today.addUs(kExportDayUs)};
}

ExportDateRange ExportSelection::effectiveRangeAt(const DateTime& now) const {
  if (period == ExportPeriod::custom && customRange) return *customRange;
  return exportPeriodRange(period, now);
}

std::string ExportSelection::labelAt(const DateTime& now) const {
  if (period != ExportPeriod::custom || !customRange) return exportPeriodInfo(period).label;
  const DateTime today = exportLocalMidnight(now);
  const DateTime yesterday = today.addUs(-kExportDayUs);
  // Both ends are cut to midnight before they are compared, and the end is exclusive: a range from
  // yesterday's midnight to today's has n = 1 and reads "Ontem".
  const DateTime s = exportLocalMidnight(customRange->start);
  const DateTime e = exportLocalMidnight(customRange->end);
  const int64_t n = (e.epochUs() - s.epochUs()) / kExportDayUs;
  if (n == 1 && s == yesterday) return "Ontem";
  if (e == today && n > 1) return fmt::format("Últimos {} dias", n);
  return exportShortDate(customRange->start) + " – " +
         exportShortDate(customRange->end.addUs(-kExportDayUs));
}

std::string ExportSelection::filenameSuffix() const {
  if (period == ExportPeriod::custom && customRange)
    return "custom_" + exportCompactDate(customRange->start) + "_" +
           exportCompactDate(customRange->end);
  return exportPeriodInfo(period).name;
}

int64_t ExportSelection::daysInRangeAt(const DateTime& now) const {
  const ExportDateRange r = effectiveRangeAt(now);
  return (r.end.epochUs() - r.start.epochUs()) / kExportDayUs;
}

ExportChartType ExportSelection::chartTypeAt(const DateTime& now) const {
  switch (period) {
    case ExportPeriod::today:
      return ExportChartType::hourly;
    case ExportPeriod::thisWeek:
      return ExportChartType::dailyBars;
    case ExportPeriod::thisMonth:
      return ExportChartType::lineTrend;
    case ExportPeriod::thisYear:
      return ExportChartType::monthlyBars;
    case ExportPeriod::custom:
      break;
  }
  // Custom ranges choose by length: 1 day is drawn by hour, 7 by day, 60 as a line and 61 by
  // month. Without a customRange the length is today's 1, so the chart is hourly.
  const int64_t d = daysInRangeAt(now);
  if (d <= 1) return ExportChartType::hourly;
  if (d <= 7) return ExportChartType::dailyBars;
  if (d <= 60) return ExportChartType::lineTrend;
  return ExportChartType::monthlyBars;
}

std::string ExportSelection::chartTitleAt(const DateTime& now) const {
  switch (chartTypeAt(now)) {
    case ExportChartType::hourly:
      return "Atividade por Hora";
    case ExportChartType::dailyBars:
      return daysInRangeAt(now) == 7 ? "Últimos 7 Dias" : "Atividade por Dia";
    case ExportChartType::lineTrend:
      return period == ExportPeriod::thisMonth ? "Evolução do Mês" : "Evolução do Período";
    case ExportChartType::monthlyBars:
      break;
  }
  return "Minutos por Mês";
}

}  // namespace pexaro
