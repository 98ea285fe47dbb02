#pragma once
// Pieces the export and import sheets share: their two hosts (a desktop dialog or a bottom
// sheet around one content), the bottom sheet's header (icon tile, title, subtitle, close
// button), the checklist row and the red error box.

#include <functional>
#include <optional>
#include <string>

#include "core/theme/color.h"
#include "core/widgets/kit_widgets.h"

namespace Gtk {
class Box;
class Label;
class ScrolledWindow;
class Widget;
}  // namespace Gtk

namespace pexaro {
class PushResult;
}  // namespace pexaro

namespace pexaro::cycle {
class SheetButton;
}  // namespace pexaro::cycle

namespace pexaro::sharing {

// One sharing sheet's content and how it is framed. Parts are named after `name`: "-dialog" (the
// content in the dialog), "-cancel", "-sheet", "-header" and "-panel".
struct SharingSheet {
  std::string name;
  char32_t icon = 0;
  Color accent;
  std::string title;
  std::optional<std::string> subtitle;
  int dialogMaxWidth = 620;
  Gtk::Widget* content = nullptr;      // managed; the scrolled rows of either host
  cycle::SheetButton* main = nullptr;  // the main action: the dialog's last, under the sheet's rows
  // Filled in as the host is built: the dialog's cancel button, or the sheet's close button.
  cycle::SheetButton** cancel = nullptr;
  Surface** close = nullptr;
  // The sheet's scroller, before the sheet is shown (its height rules).
  std::function<void(Gtk::ScrolledWindow&)> onSheetScroll;
  // Runs once the host's parts exist, before it is shown (the content's first fill).
  std::function<void()> fill;
};

// A desktop dialog from the dialog width with a cancel button beside the main one; below it a
// bottom sheet (its grabber on phone widths) with the header, the scrolled content and the main
// button under them.
PushResult showSharingSheet(Gtk::Widget& context, SharingSheet sheet);

struct SheetHeader {
  Gtk::Widget* widget = nullptr;
  Surface* close = nullptr;  // disabled while the sheet works
};
SheetHeader sheetHeader(const std::string& name, char32_t icon, Color accent,
                        const std::string& title, std::optional<std::string> subtitle,
                        std::function<void()> onClose);

// A row of what a file holds: an accent icon, a title, a secondary line of at most two lines,
// and at its end `trailing` (a switch, or the fixed mark of a row always included).
Gtk::Widget* checklistTile(const std::string& name, char32_t icon, Color accent,
                           const std::string& title, const std::string& subtitle,
                           Gtk::Widget& trailing);

// A rounded box tinted red with an alert icon and the text in red; plain text, never markup.
Gtk::Widget* errorBox(const std::string& name, const std::string& text);

// A rounded box with a small icon and the text.
Gtk::Widget* noticeBox(const std::string& name, char32_t icon, Color accent,
                       const std::string& text);

}  // namespace pexaro::sharing
