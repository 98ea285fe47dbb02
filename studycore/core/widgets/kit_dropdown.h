#pragma once
// The kit's dropdown: a field that shows the chosen item (or its hint) and opens the app's own
// menu of items under it.

#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "core/widgets/kit_widgets.h"

namespace pexaro {

class KitDropdown : public Surface {
 public:
  struct Item {
    int value = 0;
    std::string label;
  };
  KitDropdown(std::string hint, char32_t icon, std::vector<Item> items, int menuMaxHeight = 320);
  ~KitDropdown() override;

  // Shows `value` without reporting it (an answer that came from elsewhere).
  void setValue(std::optional<int> value);
  std::optional<int> value() const { return value_; }
  std::string shownText() const;
  // What picking an item in the menu does: shows it and reports it.
  void choose(int value);
  sigc::signal<void(int)>& signalChosen() { return chosen_; }
  void openMenu();
  // The open menu, or null.
  Gtk::Widget* menu() const { return menu_; }

 private:
  void refresh();

  std::string hint_;
  std::vector<Item> items_;
  int menuMaxHeight_;
  std::optional<int> value_;
  GlyphIcon* icon_ = nullptr;
  Gtk::Label* text_ = nullptr;
  Gtk::Widget* menu_ = nullptr;
  sigc::signal<void(int)> chosen_;
  sigc::connection menuClosed_;
};

}  // namespace pexaro
