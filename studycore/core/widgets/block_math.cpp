#include "core/widgets/block_math.h"

#include <gtkmm.h>

#include <cmath>

#include "core/utils/debug_unlock.h"
#include "core/utils/math_line_breaker.h"

namespace pexaro {

BlockMath::BlockMath(const std::string& tex, double fontSize, Color, Fallback onErrorFallback) {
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
    Gtk::Widget* view = onErrorFallback ? onErrorFallback(piece) : nullptr;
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
