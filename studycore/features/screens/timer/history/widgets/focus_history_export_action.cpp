/*
 * Drives one focus-history export as a single coroutine: two pickers, then the data, then the
 * output for the chosen format. `exporting_` is raised once both pickers have answered and lowered
 * at the end, and each change is signalled to listeners. The action may be destroyed during a
 * wait, so members are used again only after `alive` has been checked.
 */
#include "features/screens/timer/history/widgets/focus_history_export_action.h"

#include <gtkmm/widget.h>

#include "core/log/log.h"
#include "core/platform/downloads_folder.h"
#include "core/utils/app_message.h"
#include "features/exports/export_format_sheet.h"
#include "features/screens/timer/history/controllers/history_controller.h"
#include "features/screens/timer/history/services/history_export_service.h"
#include "features/screens/timer/history/widgets/export_period_sheet.h"
#include "features/screens/timer/history/widgets/export_preview_screens.h"

namespace pexaro {

FocusHistoryExportAction::FocusHistoryExportAction(HistoryController& controller,
                                                   Gtk::Widget& screen)
    : controller_(controller), screen_(screen) {}

void FocusHistoryExportAction::setExporting(bool on) {
  if (exporting_ == on) return;
  exporting_ = on;
  changed_.emit();
}

Task<void> FocusHistoryExportAction::run() {
  if (exporting_) co_return;
  const auto alive = lifetime_.observer();
  std::optional<ExportFormat> format = co_await ExportFormatSheet::show(screen_);
  if (!format || !alive) co_return;
  // Stays empty while no dashboard is loaded or it has no first focus day; the period sheet
  // accepts that.
  std::optional<DateTime> first;
  if (controller_.dashboard && controller_.dashboard->records.firstDay)
    first = exportDayFromFocusDay(*controller_.dashboard->records.firstDay);
  std::optional<ExportSelection> selection =
      co_await ExportPeriodSheet::show(screen_, first, *format);
  if (!selection || !alive) co_return;
  // Raised only here, so a cancelled picker returns without any signal having fired.
  setExporting(true);
  bool failed = false;
  std::string failure = kFailed;
  try {
    ExportData data = co_await exportService_.buildExportData(*selection, *format);
    if (!alive) co_return;
    switch (*format) {
      case ExportFormat::text:
      case ExportFormat::json:
        co_await ExportTextPreviewScreen::push(screen_, data, *format);
        break;
      case ExportFormat::excel:
        co_await workbookService_.save(std::move(data));
        if (alive) AppMessage::success(screen_, kSaved);
        break;
      case ExportFormat::image:
        co_await ExportPreviewScreen::push(screen_, std::move(data));
        break;
    }
  } catch (const NoDownloadsFolder& e) {
    // Trying again cannot help: the student learns what is missing.
    failure = e.what();
    failed = true;
  } catch (const std::exception& e) {
    debugLog("⚠️ FocusHistoryExportAction: {}", e.what());
    failed = true;
  }
  // An exception can also arrive after the action is gone, so this check must come before
  // `screen_` and the flag are touched.
  if (!alive) co_return;
  if (failed) AppMessage::error(screen_, failure);
  setExporting(false);
}

}  // namespace pexaro
