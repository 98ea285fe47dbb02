#pragma once
// The focus history's report preview and image card: build the content from the export data
// and open the shared text preview or image export screen.

#include "core/router/router.h"
#include "features/exports/export_format.h"
#include "features/screens/timer/history/models/export_data.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class ExportTextPreviewScreen {
 public:
  // JSON for `json`, the text report otherwise; file base "pexaro_timer_" + the suffix.
  static PushResult push(Gtk::Widget& context, const ExportData& data, ExportFormat format);
};

class ExportPreviewScreen {
 public:
  // The focus story card in the image export screen; file base "foco_" + the suffix.
  static PushResult push(Gtk::Widget& context, ExportData data);
};

}  // namespace pexaro
