/*
 * Shows the given formats as tiles in a modal and awaits the one tapped. `buildBody` turns each
 * format into a picker option whose `result` is the format itself. `show` puts that body in a
 * dialog or a sheet and reads the format back once the modal closes.
 */
#include "features/exports/export_format_sheet.h"

#include <gtkmm/grid.h>

#include <any>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/exports/export_pickers.h"

namespace pexaro {

Gtk::Widget* ExportFormatSheet::buildBody(const std::vector<ExportFormat>& formats, bool dialog) {
  std::vector<ExportPickOption> options;
  for (ExportFormat f : formats) {
    const ExportFormatInfo& i = exportFormatInfo(f);
    ExportPickOption o;
    o.icon = i.icon;
    o.title = i.title;
    o.description = i.description;
    // The table's colours have no alpha, so it is added here: 0x8B45A3 becomes 0xFF8B45A3, fully
    // opaque.
    o.accent = Color(0xFF000000 | i.accent);
    o.gradientFrom = Color(0xFF000000 | i.gradientFrom);
    o.gradientTo = Color(0xFF000000 | i.gradientTo);
    o.whiteIcon = true;
    o.name = std::string("export-format-") + std::to_string(static_cast<int>(f));
    o.result = f;
    options.push_back(std::move(o));
  }
  return dialog ? exportPickCards(options, 148) : exportPickRows(options);
}

Task<std::optional<ExportFormat>> ExportFormatSheet::show(Gtk::Widget& context,
                                                          std::vector<ExportFormat> formats,
                                                          std::string subtitle) {
  PushResult result;
  if (DesktopDialog::applies(context)) {
    DesktopDialogConfig c;
    c.icon = 0xE0B2;
    c.accent = palette::kBrandPurple;
    c.title = "Exportar";
    c.subtitle = subtitle;
    c.child = buildBody(formats, true);
    c.maxWidth = 620;
    result = DesktopDialog::show(context, *Gtk::make_managed<DesktopDialog>(c));
  } else {
    result = exportPickSheet(context, 0xE0B2, "Exportar", subtitle, buildBody(formats, false));
  }
  std::any value = co_await result;
  // The cast matches only the exact type stored in `o.result`, so that must stay an ExportFormat.
  // An empty value fails the cast and gives nothing.
  if (const auto* f = std::any_cast<ExportFormat>(&value)) co_return *f;
  co_return std::nullopt;
}

}  // namespace pexaro
