#pragma once
// Makes the calendar PDF and shows it in the print-and-preview dialog: the content on the main
// loop, the document on a background worker, the dialog through the printing plugin (or the
// stand-in a test installs).

#include <memory>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/screens/calendar/controllers/calendar_controller.h"

namespace pexaro {

// Where a finished PDF goes: the printing plugin's print dialog with preview.
class CalendarPdfPreview {
 public:
  virtual ~CalendarPdfPreview() = default;
  // Completes when the dialog has finished; fails when it cannot be shown.
  virtual Task<void> show(std::string bytes, std::string documentName) = 0;
};
// None: the printing plugin.
void setCalendarPdfPreview(std::shared_ptr<CalendarPdfPreview> preview);

struct CalendarPdfService {
  static int countFor(const std::vector<CalendarEvent>& events, CalendarPdfScope scope);
  static Task<std::string> generateBytes(std::vector<CalendarEvent> events, CalendarPdfScope scope);
  // "pexaro_calendario_olimpico" or "pexaro_calendario_olimpico_proximos".
  static std::string documentName(CalendarPdfScope scope);
  // Every failure reaches the caller.
  static Task<void> generateAndShow(std::vector<CalendarEvent> events, CalendarPdfScope scope);
};

}  // namespace pexaro
