#pragma once
// The app's gold focus ring on a stock GTK control that draws none of its own we can see (a
// switch, a slider): GTK's is a faint dashed box on the dark pages, or nothing.

#include <gtkmm/widget.h>

#include <algorithm>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"

namespace pexaro {

// While `widget` holds the keys and the window shows focus, a 2 px gold ring is drawn just
// inside its bounds (so no parent clips it), rounded by `radius` (a pill's when negative). A
// multi-line text field takes `colour` purple, the border a one-line field shows with the keys.
inline void showFocusRing(Gtk::Widget& widget, double radius = -1,
                          Color colour = palette::kAccentGold) {
  Gtk::Widget* w = &widget;
  widget.signal_draw().connect(
      [w, radius, colour](const Cairo::RefPtr<Cairo::Context>& cr) {
        if (!w->has_visible_focus()) return false;
        const double width = w->get_allocated_width(), height = w->get_allocated_height();
        const double r = radius < 0 ? (height - 2) / 2 : radius;
        cairo_t* c = cr->cobj();
        cairo_save(c);
        canvas::roundedRect(c, 1, 1, width - 2, height - 2, std::max(0.0, r));
        canvas::setColour(c, colour);
        cairo_set_line_width(c, 2);
        cairo_stroke(c);
        cairo_restore(c);
        return false;
      },
      true);
  // The ring follows the keys: drawn again as they come and go.
  widget.signal_focus_in_event().connect(
      [w](GdkEventFocus*) {
        w->queue_draw();
        return false;
      },
      true);
  widget.signal_focus_out_event().connect(
      [w](GdkEventFocus*) {
        w->queue_draw();
        return false;
      },
      true);
}

}  // namespace pexaro
