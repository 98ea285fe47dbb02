#pragma once
// A dialog that GTK sizes from what it remembers (a file chooser, the print dialog) may be larger
// than the screen it opens on: cut to the work area and centred on it, so that every field and
// button stays in view, on a 1280 x 720 screen too.

#include <gtk/gtk.h>

#include <algorithm>

namespace engine {

inline void fitWindowToScreen(GtkWindow* window, int margin = 24) {
  GtkWidget* widget = GTK_WIDGET(window);
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkWindow* near = nullptr;
  if (GtkWindow* owner = gtk_window_get_transient_for(window))
    near = gtk_widget_get_window(GTK_WIDGET(owner));
  if (!near) near = gtk_widget_get_window(widget);
  GdkMonitor* monitor = near ? gdk_display_get_monitor_at_window(display, near)
                             : gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  width = std::max(1, std::min(width, area.width - 2 * margin));
  height = std::max(1, std::min(height, area.height - 2 * margin));
  gtk_window_resize(window, width, height);
  gtk_window_move(window, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
}

}  // namespace engine
