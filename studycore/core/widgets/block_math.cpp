#include "core/widgets/block_math.h"

#include <gtkmm.h>

#include <cmath>

#include "core/utils/debug_unlock.h"
#include "core/utils/math_line_breaker.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_view.h"

namespace pexaro {

namespace {
BlockMath::FormulaView& formulaView() {
  static BlockMath::FormulaView view;
  return view;
}
}  // namespace

void BlockMath::setFormulaView(FormulaView view) {
  formulaView() = std::move(view);
}

Gtk::Widget* typesetFormula(const std::string& tex, double fontSize, Color color) {
  zeph::latex::MathView::Style style;
  style.displayMode = true;
  style.fontSize = fontSize;
  style.color = color.argb();
  auto* view = Gtk::make_managed<zeph::latex::MathView>(tex, style);
  if (view->result()->hasErrors()) {
    delete view;
    return nullptr;
  }
  return view;
}

BlockMath::BlockMath(const std::string& tex, double fontSize, Color color,
                     Fallback onErrorFallback) {
  set_name("block-math");
  set_selection_mode(Gtk::SELECTION_NONE);
  set_halign(Gtk::ALIGN_CENTER);
  set_homogeneous(false);
  set_row_spacing(static_cast<guint>(std::lround(0.45 * fontSize)));
  set_column_spacing(static_cast<guint>(std::lround(0.45 * fontSize)));
  set_max_children_per_line(64);
  auto pieces = splitDisplayMath(tex);
  if (pieces.empty()) pieces.push_back(tex);
  for (const auto& piece : pieces) {
    Gtk::Widget* view = formulaView() ? formulaView()(piece, fontSize, color) : nullptr;
    if (!view && onErrorFallback) view = onErrorFallback(piece);
    if (!view) view = Gtk::make_managed<Gtk::Label>(piece);
    view->set_halign(Gtk::ALIGN_CENTER);
    add(*view);
    ++lines_;
  }
}

Gtk::Widget* debugUnlockTap(Gtk::Widget& child) {
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  box->set_name("debug-unlock-tap");
  box->set_visible_window(false);
  box->add_events(Gdk::BUTTON_PRESS_MASK);
  // Presses the child leaves alone (its empty parts, plain labels) come up to the box.
  box->signal_button_press_event().connect([](GdkEventButton* e) {
    if (e->button == 1 && e->type == GDK_BUTTON_PRESS) DebugUnlock::registerTap();
    return false;
  });
  box->add(child);
  return box;
}

}  // namespace pexaro
