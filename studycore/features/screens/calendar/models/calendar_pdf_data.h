#pragma once
// What the calendar PDF prints: plain texts, numbers and lists (colours as ARGB integers), so
// the record can be handed to a background worker.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/screens/calendar/controllers/calendar_controller.h"

namespace pexaro {

struct CalendarPdfRow {
  std::string dayLabel;   // "5 mar"
  std::string whenLabel;  // "até 12 mar", "seg", "qua · 14h30"
  std::string typeLabel;
  uint32_t typeArgb = 0;
  std::string olympiad;
  std::string title;
  std::vector<std::string> tags;
  bool isPast = false;
  std::optional<std::string> url;  // http and https addresses only
  bool operator==(const CalendarPdfRow&) const = default;
};

struct CalendarPdfMonth {
  std::string label;  // "Março 2026"
  std::vector<CalendarPdfRow> rows;
  bool operator==(const CalendarPdfMonth&) const = default;
};

struct CalendarPdfLegend {
  std::string label;
  uint32_t argb = 0;
  std::string description;
  bool operator==(const CalendarPdfLegend&) const = default;
};

struct CalendarPdfData {
  bool upcomingOnly = false;
  std::string yearLabel;
  std::string generatedOn;
  std::vector<std::string> olympiads;
  int totalCount = 0, examCount = 0, inscriptionCount = 0;
  std::vector<CalendarPdfRow> exams;
  std::vector<CalendarPdfMonth> months;
  std::vector<CalendarPdfLegend> legend;

  static CalendarPdfData fromEvents(const std::vector<CalendarEvent>& events,
                                    CalendarPdfScope scope);
  static CalendarPdfRow toRow(const CalendarEvent& event, const DateTime& today);
  // "9h", "14h05".
  static std::string timeOf(const DateTime& moment);
  // The text without its full stops ("mar." → "mar").
  static std::string clean(const std::string& text);
  bool operator==(const CalendarPdfData&) const = default;
};

// Events a scope covers: all of them, or those not ended yet.
int calendarPdfCountFor(const std::vector<CalendarEvent>& events, CalendarPdfScope scope);
// "12 eventos, o que já passou sai em cinza".
std::string calendarPdfCountText(int n, const std::string& tail);

}  // namespace pexaro
