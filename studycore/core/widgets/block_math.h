#pragma once
// A display formula, broken into lines when it is long. Until the math view typesets formulas,
// every line shows through the caller's fallback view.

#include <functional>
#include <string>

#include <gtkmm/flowbox.h>

#include "core/theme/color.h"

namespace pexaro {

class BlockMath : public Gtk::FlowBox {
 public:
  using Fallback = std::function<Gtk::Widget*(const std::string& piece)>;
  BlockMath(const std::string& tex, double fontSize, Color color, Fallback onErrorFallback);
  int lineCount() const { return lines_; }

 private:
  int lines_ = 0;
};

// The gesture that unlocks the debug tab: taps anywhere on the child count (DebugUnlock).
Gtk::Widget* debugUnlockTap(Gtk::Widget& child);

}  // namespace pexaro
