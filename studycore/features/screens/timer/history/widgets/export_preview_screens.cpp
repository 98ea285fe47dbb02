/*
 * Turns focus export data into finished content and hands it to a shared screen, either as a
 * report string or as a chart card. Both entry points name the file from the selection's suffix,
 * title it with the selection's label and pass the shared screen's push result back to the caller.
 */
#include "features/screens/timer/history/widgets/export_preview_screens.h"

#include <memory>

#include "features/exports/image_export_screen.h"
#include "features/exports/text_preview_screen.h"
#include "features/screens/timer/history/services/history_text_export_service.h"
#include "features/screens/timer/history/widgets/export_chart_widget.h"

namespace pexaro {

PushResult ExportTextPreviewScreen::push(Gtk::Widget& context, const ExportData& data,
                                         ExportFormat format) {
  HistoryTextExportService service;
  std::string content =
      format == ExportFormat::json ? service.buildJson(data) : service.buildText(data);
  return TextPreviewScreen::push(context, std::move(content),
                                 "pexaro_timer_" + data.selection.filenameSuffix(), format,
                                 data.selection.label());
}

PushResult ExportPreviewScreen::push(Gtk::Widget& context, ExportData data) {
  // Suffix and label are read before `data` is moved into the card, since the selection can't be
  // relied on afterwards.
  const std::string suffix = data.selection.filenameSuffix();
  const std::string subtitle = data.selection.label() + ". Seu foco em uma imagem.";
  auto card = std::make_shared<ExportChartWidget>(std::move(data));
  return ImageExportScreen::push(context, std::move(card), "foco_" + suffix,
                                 "Meu Modo Foco no Pexaro 🔥", subtitle, "Seu Modo Foco");
}

}  // namespace pexaro
