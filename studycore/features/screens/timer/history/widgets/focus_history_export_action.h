#pragma once
// "Exportar" of the focus dashboard: format, then period, then the data, then the workbook in
// Downloads, the report preview or the image card. One export at a time; a cancelled picker
// ends silently, a failure in a toast.

#include <sigc++/signal.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "features/screens/timer/history/services/history_excel_export_service.h"
#include "features/screens/timer/history/services/history_export_service.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class HistoryController;

class FocusHistoryExportAction {
 public:
  static constexpr const char* kSaved = "Planilha salva";
  static constexpr const char* kFailed = "Não deu para exportar. Tente de novo.";

  // `screen` shows the pickers and toasts; both outlive the action.
  FocusHistoryExportAction(HistoryController& controller, Gtk::Widget& screen);

  Task<void> run();
  bool exporting() const { return exporting_; }
  // Fires when `exporting` changes (the app bar's busy form).
  sigc::signal<void()>& signalChanged() { return changed_; }

  // Tests: replace the services.
  void setServices(HistoryExportService data, HistoryExcelExportService workbook) {
    exportService_ = std::move(data);
    workbookService_ = std::move(workbook);
  }

 private:
  void setExporting(bool on);

  HistoryController& controller_;
  Gtk::Widget& screen_;
  HistoryExportService exportService_;
  HistoryExcelExportService workbookService_;
  bool exporting_ = false;
  sigc::signal<void()> changed_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
