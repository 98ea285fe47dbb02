/*
 * Builds the calendar PDF from a list of events and opens it in the shared preview. The events
 * become document data first, then the fonts and the brand are awaited in turn, and the finished
 * input moves into the sliced layout. Nothing is kept between calls.
 */
#include "features/screens/calendar/services/calendar_pdf_service.h"

#include "features/exports/pdf_preview.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"
#include "features/screens/calendar/services/calendar_pdf_document.h"

namespace pexaro {

int CalendarPdfService::countFor(const std::vector<CalendarEvent>& events, CalendarPdfScope scope) {
  return calendarPdfCountFor(events, scope);
}

std::string CalendarPdfService::documentName(CalendarPdfScope scope) {
  return scope == CalendarPdfScope::all ? "pexaro_calendario_olimpico"
                                        : "pexaro_calendario_olimpico_proximos";
}

Task<std::string> CalendarPdfService::generateBytes(std::vector<CalendarEvent> events,
                                                    CalendarPdfScope scope) {
  CalendarPdfInput input;
  input.data = CalendarPdfData::fromEvents(events, scope);
  input.fontBytes = co_await loadPdfFontBytes();
  input.brand = co_await loadPdfBrand();
  // Laid out on the main loop in slices: Pango's fonts are shared with the window's text.
  co_return co_await buildCalendarPdfOnLoop(std::move(input));
}

Task<void> CalendarPdfService::generateAndShow(std::vector<CalendarEvent> events,
                                               CalendarPdfScope scope) {
  // The preview opens once the whole PDF exists. An exception from the fonts, the brand or the
  // layout leaves through this co_await, so no dialog appears for a failed document.
  std::string bytes = co_await generateBytes(std::move(events), scope);
  co_await pdfPreview()->show(std::move(bytes), documentName(scope));
}

}  // namespace pexaro
