#pragma once
// A dialog that GTK sizes from what it remembers (a file chooser, the print dialog) may be larger
// than the screen it opens on: cut to the work area and centred on it, so that every field and
// button stays in view, on a 1280 x 720 screen too; one that cannot be cut so far scrolls.

#include <gtk/gtk.h>

#include <algorithm>

namespace engine {

// A dialog whose least size is more than the area (the print dialog's two columns on a screen
// 600 wide): its body scrolls inside the area, and its buttons stay in view below it.
inline void scrollDialogBody(GtkWindow* window) {
  if (!GTK_IS_DIALOG(window) || g_object_get_data(G_OBJECT(window), "engine-fit-scrolls")) return;
  g_object_set_data(G_OBJECT(window), "engine-fit-scrolls", GINT_TO_POINTER(1));
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(window));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* actions = gtk_dialog_get_action_area(GTK_DIALOG(window));
  G_GNUC_END_IGNORE_DEPRECATIONS
  GtkWidget* body = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GList* children = gtk_container_get_children(GTK_CONTAINER(content));
  for (GList* l = children; l; l = l->next) {
    GtkWidget* child = GTK_WIDGET(l->data);
    if (actions && (child == actions || gtk_widget_is_ancestor(actions, child))) continue;
    gboolean expand = FALSE, fill = FALSE;
    guint padding = 0;
    GtkPackType pack = GTK_PACK_START;
    gtk_box_query_child_packing(GTK_BOX(content), child, &expand, &fill, &padding, &pack);
    g_object_ref(child);
    gtk_container_remove(GTK_CONTAINER(content), child);
    gtk_box_pack_start(GTK_BOX(body), child, expand, fill, padding);
    g_object_unref(child);
  }
  g_list_free(children);
  GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_container_add(GTK_CONTAINER(scroll), body);
  gtk_widget_show(body);
  gtk_widget_show(scroll);
  gtk_box_pack_start(GTK_BOX(content), scroll, TRUE, TRUE, 0);
  gtk_box_reorder_child(GTK_BOX(content), scroll, 0);
}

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
  GtkRequisition least;
  gtk_widget_get_preferred_size(widget, &least, nullptr);
  if (least.width > area.width - 2 * margin || least.height > area.height - 2 * margin)
    scrollDialogBody(window);
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  width = std::max(1, std::min(width, area.width - 2 * margin));
  height = std::max(1, std::min(height, area.height - 2 * margin));
  gtk_window_resize(window, width, height);
  gtk_window_move(window, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
}

}  // namespace engine
