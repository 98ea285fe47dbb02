#pragma once
// The pieces the export pickers share: option rows for the bottom sheet, option cards two to a
// row for the dialog, and the sheet's frame with its handle and header.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/router/router.h"
#include "core/theme/color.h"

namespace Gtk {
class Widget;
class Box;
}  // namespace Gtk

namespace pexaro {

struct ExportPickOption {
  char32_t icon = 0;
  std::string title;
  std::string description;
  Color accent;
  Color gradientFrom, gradientTo;  // the icon box
  bool whiteIcon = false;          // else the icon takes the accent on a tinted box
  std::string name;                // widget name, for walks
  std::any result;                 // what a tap closes the modal with
  std::function<void()> onTap;     // instead of closing
};

Gtk::Widget* exportPickIconBox(const ExportPickOption& o, double size);
Gtk::Box* exportPickRows(const std::vector<ExportPickOption>& options);
Gtk::Widget* exportPickCards(const std::vector<ExportPickOption>& options, int cardHeight);
// A dark bottom sheet: handle, the icon in a violet box, title and subtitle, then `body`.
PushResult exportPickSheet(Gtk::Widget& context, char32_t icon, const std::string& title,
                           const std::string& subtitle, Gtk::Widget* body);

}  // namespace pexaro
