#pragma once
// The first step of an export: which kind of file. A dialog of cards on wide windows, a bottom
// sheet of rows otherwise; closes with the chosen format, or with nothing when dismissed.

#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "features/exports/export_format.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class ExportFormatSheet {
 public:
  static constexpr const char* kDefaultSubtitle = "Escolha o formato de exportação";
  static std::vector<ExportFormat> allFormats() {
    return {ExportFormat::image, ExportFormat::excel, ExportFormat::text, ExportFormat::json};
  }
  static Task<std::optional<ExportFormat>> show(Gtk::Widget& context,
                                                std::vector<ExportFormat> formats = allFormats(),
                                                std::string subtitle = kDefaultSubtitle);
  // The body of either form (managed); a tap closes the modal that holds it with the format.
  static Gtk::Widget* buildBody(const std::vector<ExportFormat>& formats, bool dialog);
};

}  // namespace pexaro
