#pragma once
// The calendar PDF: an A4 cover page and, when there are events, content pages with a running
// header and footer ("Página N de M", the cover counted), the legend, the exams, every event
// month by month, the QR block and the notice. Pure: it runs on a background worker.

#include <string>

#include "core/async/task.h"
#include "features/exports/pdf_assets.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"

namespace pexaro {

struct CalendarPdfInput {
  PdfFontBytes fontBytes;
  PdfBrand brand;
  CalendarPdfData data;
};

inline constexpr const char* kCalendarPdfHomeUrl = "https://pexaro.com.br/";
inline constexpr const char* kCalendarPdfPageUrl = "https://app.pexaro.com.br/calendario-olimpico";

// The PDF's bytes. Throws std::runtime_error when a font face is unusable or Cairo fails.
std::string buildCalendarPdf(const CalendarPdfInput& input);
// The same on the main loop, a slice per turn: Pango and Cairo's fonts are not safe on a worker
// while the window draws its own text.
Task<std::string> buildCalendarPdfOnLoop(CalendarPdfInput input);

}  // namespace pexaro
