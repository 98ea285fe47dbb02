/*
 * Creates and tears down an input-only GDK window for a widget; the two calls pair up, and the
 * caller holds the returned reference between them.
 */
#include "core/widgets/input_window.h"

#include <gtk/gtk.h>

namespace pexaro {

Glib::RefPtr<Gdk::Window> realizeInputWindow(Gtk::Widget& widget) {
  GdkWindowAttr attr{};
  const Gtk::Allocation a = widget.get_allocation();
  attr.x = a.get_x();
  attr.y = a.get_y();
  attr.width = a.get_width();
  attr.height = a.get_height();
  attr.window_type = GDK_WINDOW_CHILD;
  attr.wclass = GDK_INPUT_ONLY;
  attr.event_mask = gtk_widget_get_events(widget.gobj()) | GDK_BUTTON_PRESS_MASK |
                    GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK |
                    GDK_ENTER_NOTIFY_MASK;
  // Without the two flags GDK would ignore attr.x and attr.y. The window comes back unmapped, with
  // the allocation of this moment.
  auto window = Gdk::Window::create(widget.get_parent_window(), &attr, GDK_WA_X | GDK_WA_Y);
  // Our own reference; gdk_window_destroy() in unrealize drops the window system's one.
  window->reference();
  gtk_widget_register_window(widget.gobj(), window->gobj());
  return window;
}

void unrealizeInputWindow(Gtk::Widget& widget, Glib::RefPtr<Gdk::Window>& window) {
  if (!window) return;
  // Unregistered while the window still exists; the empty check above makes a second call do
  // nothing.
  gtk_widget_unregister_window(widget.gobj(), window->gobj());
  gdk_window_destroy(window->gobj());
  window.reset();
}

}  // namespace pexaro
