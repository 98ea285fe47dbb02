#pragma once
// A display formula, cut into pieces when it is long. Each piece goes to the formula view when
// one is installed (setFormulaView), else, or when it cannot typeset the piece, to the caller's
// fallback view. The pieces share a row as long as they fit the width given, and each row is
// centred; a formula that fits stays on one row.

#include <functional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/widgets/child_list_container.h"

namespace pexaro {

class BlockMath : public ChildListContainer {
 public:
  using Fallback = std::function<Gtk::Widget*(const std::string& piece)>;
  BlockMath(const std::string& tex, double fontSize, Color color, Fallback onErrorFallback);
  // Pieces the formula was cut into.
  int lineCount() const { return lines_; }
  // Rows the pieces take at a width.
  int rowCountFor(int width) const;

  // Null from the view means "show the fallback".
  using FormulaView = std::function<Gtk::Widget*(const std::string& piece, double fontSize, Color)>;
  static void setFormulaView(FormulaView view);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  // Pieces in rows, greedily by natural width; index ranges [begin, end).
  std::vector<std::pair<size_t, size_t>> rowsFor(int width) const;
  int lines_ = 0;
  int spacing_ = 0;
};

// The typeset formula (a zeph_latex MathView), or null when the source has errors.
Gtk::Widget* typesetFormula(const std::string& tex, double fontSize, Color color);

// The gesture that unlocks the debug tab: taps anywhere on the child count (DebugUnlock).
Gtk::Widget* debugUnlockTap(Gtk::Widget& child);

}  // namespace pexaro
