/*
 * Turns picked days into an export range and writes its summary texts. A picked day passes through
 * normalize and buildRange, which store the range as a start midnight and an end one day past the
 * last day; inclusiveEnd and dayCount undo that for display. Presets and manual picks both set
 * range_, and preset_ tells them apart: a pick or a change of boundary clears it.
 */
#include "features/screens/timer/history/models/export_custom_range.h"

#include <fmt/format.h>

#include "core/utils/study_day.h"

namespace pexaro {

namespace {

constexpr int64_t kRangeDayUs = 86'400'000'000LL;

std::string rangeShortDate(const DateTime& t) {
  const CivilDateTime f = StudyDay::at(t);
  return fmt::format("{:02}/{:02}/{:02}", f.day, f.month, f.year % 100);
}

}  // namespace

DateTime ExportCustomRange::normalize(const DateTime& d) {
  const CivilDateTime f = StudyDay::at(d);
  return StudyDay::instant(f.year, f.month, f.day);
}

ExportDateRange ExportCustomRange::buildRange(const DateTime& a, const DateTime& b) {
  const DateTime s = normalize(a), e = normalize(b);
  // A b before a is ignored and the range covers a alone. With a on the 10th and b on the 12th the
  // range ends at midnight on the 13th, and dayCount gives 3.
  const DateTime last = e.epochUs() > s.epochUs() ? e : s;
  return {s, last.addUs(kRangeDayUs)};
}

DateTime ExportCustomRange::inclusiveEnd(const ExportDateRange& r) {
  return r.end.addUs(-kRangeDayUs);
}

int64_t ExportCustomRange::dayCount(const ExportDateRange& r) {
  return (r.end.epochUs() - r.start.epochUs()) / kRangeDayUs;
}

ExportCustomRange::ExportCustomRange(DateTime today, std::optional<DateTime> firstFocusDay)
    : today_(normalize(today)),
      firstDate_(firstFocusDay ? normalize(*firstFocusDay)
                               : normalize(today).addUs(-365 * kRangeDayUs)),
      calendarDate_(normalize(today)) {}

std::vector<ExportRangePreset> ExportCustomRange::presets() const {
  const DateTime T = today_;
  const DateTime after = T.addUs(kRangeDayUs);
  auto back = [&](int days) { return T.addUs(-days * kRangeDayUs); };
  return {{"Ontem", {back(1), T}},         {"7 dias", {back(7), after}},
          {"30 dias", {back(30), after}},  {"3 meses", {back(90), after}},
          {"6 meses", {back(180), after}}, {"Desde o início", {firstDate_, after}}};
}

void ExportCustomRange::onCalendarChanged(const DateTime& picked) {
  const DateTime d = normalize(picked);
  // A new start keeps the old last day if it can: with 10 to 15 selected, picking 12 gives 12 to
  // 15, while picking 20 gives 20 alone. The next pick then sets the end.
  if (boundary_ == ExportDateBoundary::start) {
    const DateTime e = range_ ? inclusiveEnd(*range_) : d;
    range_ = e.epochUs() >= d.epochUs() ? buildRange(d, e) : buildRange(d, d);
    boundary_ = ExportDateBoundary::end;
  } else {
    // Here the start is kept: picking 8 with a start of 10 leaves 10 alone. boundary_ stays on the
    // end, so further picks move that same end.
    const DateTime s = range_ ? range_->start : d;
    range_ = d.epochUs() >= s.epochUs() ? buildRange(s, d) : buildRange(s, s);
  }
  preset_.reset();
  calendarDate_ = d;
}

void ExportCustomRange::selectManualBoundary(ExportDateBoundary b) {
  if (b == ExportDateBoundary::end)
    calendarDate_ = range_ ? inclusiveEnd(*range_) : today_;
  else
    calendarDate_ = range_ ? range_->start : today_;
  preset_.reset();
  boundary_ = b;
}

void ExportCustomRange::selectPreset(size_t index) {
  const auto all = presets();
  if (index >= all.size()) return;
  range_ = all[index].range;
  preset_ = index;
  boundary_ = ExportDateBoundary::end;
  calendarDate_ = range_->start;
}

std::string ExportCustomRange::summaryDates() const {
  if (!range_) return "Selecione um intervalo para gerar sua exportação personalizada.";
  return rangeShortDate(range_->start) + " até " + rangeShortDate(inclusiveEnd(*range_));
}

std::string ExportCustomRange::summaryCount() const {
  if (!range_) return {};
  const int64_t n = dayCount(*range_);
  return fmt::format("{}{}", n, n == 1 ? " dia selecionado" : " dias selecionados");
}

}  // namespace pexaro
