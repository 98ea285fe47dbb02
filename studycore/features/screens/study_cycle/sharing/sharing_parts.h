#pragma once
// Pieces the export and import sheets share: the bottom sheet's header (icon tile, title,
// subtitle, close button), the checklist row and the red error box.

#include <functional>
#include <optional>
#include <string>

#include "core/theme/color.h"
#include "core/widgets/kit_widgets.h"

namespace Gtk {
class Box;
class Label;
class Widget;
}  // namespace Gtk

namespace pexaro::sharing {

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
