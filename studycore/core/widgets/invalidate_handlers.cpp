/*
 * Shares a window's single GDK invalidate handler among many callers: a static map holds each
 * window's list, and a weak reference erases it when the window is finalized, so a reused address
 * starts with no stale entry.
 */
#include "core/widgets/invalidate_handlers.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace pexaro::invalidate {

namespace {

std::unordered_map<GdkWindow*, std::vector<Handler>>& all() {
  static std::unordered_map<GdkWindow*, std::vector<Handler>> handlers;
  return handlers;
}

void dispatch(GdkWindow* window, cairo_region_t* region) {
  auto it = all().find(window);
  if (it == all().end()) return;
  // A handler may add another (a card mapped while it is told): walk a copy.
  const std::vector<Handler> handlers = it->second;
  for (Handler h : handlers) h(window, region);
}

void gone(gpointer, GObject* window) {
  all().erase(reinterpret_cast<GdkWindow*>(window));
}

}  // namespace

void add(GdkWindow* window, Handler handler) {
  auto& handlers = all();
  auto it = handlers.find(window);
  if (it == handlers.end()) {
    // Only a window's first handler gets here, so the dispatcher and the weak reference are set
    // once per list.
    it = handlers.emplace(window, std::vector<Handler>{}).first;
    gdk_window_set_invalidate_handler(window, &dispatch);
    g_object_weak_ref(G_OBJECT(window), &gone, nullptr);
  }
  if (std::find(it->second.begin(), it->second.end(), handler) == it->second.end())
    it->second.push_back(handler);
}

bool takenByGtk(GdkWindow* window) {
  gpointer data = nullptr;
  gdk_window_get_user_data(window, &data);
  auto* owner = static_cast<GtkWidget*>(data);
  // The user data is the widget GTK registered as owner; with none set, the window counts as
  // taken.
  return !owner || GTK_IS_VIEWPORT(owner) || GTK_IS_TEXT_VIEW(owner);
}

}  // namespace pexaro::invalidate
