#pragma once
// A display formula, broken into lines when it is long. Each line goes to the formula view when
// one is installed (setFormulaView), else, or when it cannot typeset the line, to the caller's
// fallback view.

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

  // Null from the view means "show the fallback".
  using FormulaView = std::function<Gtk::Widget*(const std::string& piece, double fontSize, Color)>;
  static void setFormulaView(FormulaView view);

 private:
  int lines_ = 0;
};

// The typeset formula (a zeph_latex MathView), or null when the source has errors.
Gtk::Widget* typesetFormula(const std::string& tex, double fontSize, Color color);

// The gesture that unlocks the debug tab: taps anywhere on the child count (DebugUnlock).
Gtk::Widget* debugUnlockTap(Gtk::Widget& child);

}  // namespace pexaro
