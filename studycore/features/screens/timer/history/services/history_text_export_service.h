#pragma once
// The focus history as a boxed plain-text report and as an ordered JSON document with "$meta".

#include <functional>
#include <string>
#include <string_view>

#include "features/screens/timer/history/models/export_data.h"

namespace pexaro {

// The label of an activity key (the activity catalogue by default).
using ExportActivityLabel = std::function<std::string(std::string_view key)>;
ExportActivityLabel defaultExportActivityLabel();

// "45min", "2h", "1h 30min": shared by the reports and the workbook.
std::string exportFormatMinutes(int64_t minutes);
// The local date-time as "dd/MM/yyyy", "dd/MM/yyyy HH:mm", "HH:mm", "yyyy-MM-dd".
std::string exportDateText(const DateTime& t);
std::string exportDateTimeText(const DateTime& t);
std::string exportClockText(const DateTime& t);
std::string exportIsoDate(const DateTime& t);

class HistoryTextExportService {
 public:
  explicit HistoryTextExportService(ExportActivityLabel label = defaultExportActivityLabel())
      : label_(std::move(label)) {}

  std::string buildText(const ExportData& data) const { return buildTextAt(data, DateTime::now()); }
  std::string buildTextAt(const ExportData& data, const DateTime& now) const;
  std::string buildJson(const ExportData& data) const { return buildJsonAt(data, DateTime::now()); }
  std::string buildJsonAt(const ExportData& data, const DateTime& now) const;

  // Two blanks, the label padded to 20 characters, a blank, the value.
  static std::string kv(std::string_view label, std::string_view value);
  // Pads on the right (or the left) to `width` characters (code points); never cuts.
  static std::string padRight(std::string_view text, size_t width);
  static std::string padLeft(std::string_view text, size_t width);

 private:
  ExportActivityLabel label_;
};

}  // namespace pexaro
