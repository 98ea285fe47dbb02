#pragma once
// The custom date dialog's state without its views: the presets, the selected range and which
// of its ends the next picked day sets. Days are local midnights; ranges end exclusively.

#include <optional>
#include <string>
#include <vector>

#include "features/screens/timer/history/models/export_selection.h"

namespace pexaro {

enum class ExportDateBoundary { start, end };

struct ExportRangePreset {
  std::string label;
  ExportDateRange range;
};

class ExportCustomRange {
 public:
  // `today` is the local date now; without a first focus day the earliest day is a year back.
  ExportCustomRange(DateTime today, std::optional<DateTime> firstFocusDay);

  DateTime today() const { return today_; }
  DateTime firstDate() const { return firstDate_; }
  std::vector<ExportRangePreset> presets() const;

  static DateTime normalize(const DateTime& d);
  static ExportDateRange buildRange(const DateTime& a, const DateTime& b);
  static DateTime inclusiveEnd(const ExportDateRange& r);
  static int64_t dayCount(const ExportDateRange& r);

  void onCalendarChanged(const DateTime& picked);
  void selectManualBoundary(ExportDateBoundary b);
  void selectPreset(size_t index);
  void setCalendarDate(const DateTime& d) { calendarDate_ = normalize(d); }

  const std::optional<ExportDateRange>& range() const { return range_; }
  std::optional<size_t> preset() const { return preset_; }
  ExportDateBoundary boundary() const { return boundary_; }
  DateTime calendarDate() const { return calendarDate_; }
  // "Resumo do intervalo": the dates and "N dias selecionados", or the request for a range.
  std::string summaryDates() const;
  std::string summaryCount() const;

 private:
  DateTime today_, firstDate_;
  std::optional<ExportDateRange> range_;
  std::optional<size_t> preset_;
  ExportDateBoundary boundary_ = ExportDateBoundary::start;
  DateTime calendarDate_;
};

}  // namespace pexaro
