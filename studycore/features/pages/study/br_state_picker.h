#pragma once
// The wide-window choice of a Brazilian state: a searchable grid of the 27 units in a desktop
// dialog. It changes nothing itself; the chosen code is the dialog's result (a std::string),
// none when dismissed. Narrow windows use their caller's own sheet.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include "core/router/router.h"

namespace Gtk {
class Grid;
}

namespace pexaro {

class BrStatePickerBody : public Gtk::Box {
 public:
  BrStatePickerBody(std::optional<std::string> current, std::optional<std::string> own,
                    std::function<void(const std::string&)> choose);

  Gtk::Entry& search() { return search_; }
  // The codes shown, in order.
  const std::vector<std::string>& shownCodes() const { return shown_; }
  bool showsEmpty() const { return empty_ != nullptr; }
  // What Enter does: the first match's code, none without a match.
  std::optional<std::string> submit();

 private:
  void rebuild();

  std::optional<std::string> current_, own_;
  std::function<void(const std::string&)> choose_;
  Gtk::Entry search_;
  Gtk::Box results_;
  Gtk::Widget* empty_ = nullptr;
  std::vector<std::string> shown_;
};

// Completes with the chosen code (std::string) or with nothing.
PushResult showBrStatePickerDialog(Gtk::Widget& context,
                                   const std::optional<std::string>& currentCode,
                                   const std::optional<std::string>& ownCode);

}  // namespace pexaro
