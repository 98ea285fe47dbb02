#include "features/screens/calendar/services/calendar_pdf_service.h"

#include <glib.h>

#include "core/async/worker.h"
#include "core/utils/plugin_channel.h"
#include "engine/plugin_channels.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"
#include "features/screens/calendar/services/calendar_pdf_document.h"

namespace pexaro {

namespace {

class PluginCalendarPdfPreview : public CalendarPdfPreview {
 public:
  Task<void> show(std::string bytes, std::string documentName) override {
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    nlohmann::json args = nlohmann::json::object();
    args["data"] = std::string(b64);
    args["name"] = documentName;
    g_free(b64);
    co_await invokePlugin(PEXARO_CHANNEL_PRINTING, "printPdf", std::move(args));
  }
};

std::shared_ptr<CalendarPdfPreview>& calendarPdfPreviewSlot() {
  static std::shared_ptr<CalendarPdfPreview> preview;
  return preview;
}

}  // namespace

void setCalendarPdfPreview(std::shared_ptr<CalendarPdfPreview> preview) {
  calendarPdfPreviewSlot() = std::move(preview);
}

int CalendarPdfService::countFor(const std::vector<CalendarEvent>& events, CalendarPdfScope scope) {
  return calendarPdfCountFor(events, scope);
}

std::string CalendarPdfService::documentName(CalendarPdfScope scope) {
  return scope == CalendarPdfScope::all ? "pexaro_calendario_olimpico"
                                        : "pexaro_calendario_olimpico_proximos";
}

Task<std::string> CalendarPdfService::generateBytes(std::vector<CalendarEvent> events,
                                                    CalendarPdfScope scope) {
  // The worker gets its own copy of plain data: texts, numbers and the font and SVG bytes.
  auto input = std::make_shared<CalendarPdfInput>();
  input->data = CalendarPdfData::fromEvents(events, scope);
  input->fontBytes = co_await loadPdfFontBytes();
  input->brand = co_await loadPdfBrand();
  std::string bytes = co_await runOnWorker([input] { return buildCalendarPdf(*input); });
  co_return bytes;
}

Task<void> CalendarPdfService::generateAndShow(std::vector<CalendarEvent> events,
                                               CalendarPdfScope scope) {
  std::string bytes = co_await generateBytes(std::move(events), scope);
  std::shared_ptr<CalendarPdfPreview> preview = calendarPdfPreviewSlot();
  if (!preview) preview = std::make_shared<PluginCalendarPdfPreview>();
  co_await preview->show(std::move(bytes), documentName(scope));
}

}  // namespace pexaro
