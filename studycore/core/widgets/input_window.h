#pragma once
// An input-only child window over a widget's allocation: the widget keeps drawing on its
// parent's window (no window of its own to paint, so a card around it can keep its image) and
// still receives presses, releases, motion, enter and leave there.

#include <gtkmm/widget.h>

namespace pexaro {

// Call from on_realize, after the base class's; the window is registered with `widget`.
Glib::RefPtr<Gdk::Window> realizeInputWindow(Gtk::Widget& widget);
// Call from on_unrealize, before the base class's; empties `window`.
void unrealizeInputWindow(Gtk::Widget& widget, Glib::RefPtr<Gdk::Window>& window);

}  // namespace pexaro
