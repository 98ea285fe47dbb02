#pragma once
// Page Up, Page Down, Home and End for whatever scrolls, wherever the keys are: a click on a page
// leaves them on no control (cards take them only from Tab), and GTK's own scrolled windows hear
// Page Up and Page Down only from a control inside them, Home and End only with Ctrl.

#include <gdk/gdk.h>

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace pexaro {

// Where a key sends a scroller at `value` (page `page` tall, content `upper` tall); negative when
// the key is not one of these.
double keyScrollTarget(guint keyval, double value, double page, double upper);

// Scrolls the list the key is meant for inside `scope`: the one around the focused control, else
// the one under the pointer, else the largest on screen. False when the key is none of these or
// nothing there scrolls.
bool scrollByKey(Gtk::Widget& scope, const GdkEventKey& event);

}  // namespace pexaro
