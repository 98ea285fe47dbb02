#pragma once
// Makes the calendar PDF and shows it in the print-and-preview dialog: the content on the main
// loop, the document laid out on the main loop a slice per turn, the dialog through the shared
// PDF preview.

#include <memory>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/screens/calendar/controllers/calendar_controller.h"

namespace pexaro {

struct CalendarPdfService {
  static int countFor(const std::vector<CalendarEvent>& events, CalendarPdfScope scope);
  static Task<std::string> generateBytes(std::vector<CalendarEvent> events, CalendarPdfScope scope);
  // "pexaro_calendario_olimpico" or "pexaro_calendario_olimpico_proximos".
  static std::string documentName(CalendarPdfScope scope);
  // Every failure reaches the caller.
  static Task<void> generateAndShow(std::vector<CalendarEvent> events, CalendarPdfScope scope);
};

}  // namespace pexaro
