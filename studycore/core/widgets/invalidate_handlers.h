#pragma once
// GDK keeps one invalidate handler per window, and the kit's image caches (raster-cached cards,
// kept layers) may watch the same window. Each adds its handler here: one dispatcher set on the
// window calls them all, in the order they were added, until the window goes.

#include <glib-object.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

typedef struct _GdkWindow GdkWindow;
typedef struct _cairo_region cairo_region_t;

namespace pexaro::invalidate {

using Handler = void (*)(GdkWindow* window, cairo_region_t* region);

// Adding the same handler to a window again changes nothing.
void add(GdkWindow* window, Handler handler);

// Whether GTK keeps a handler of its own on this window (its pixel caches): such a window is
// not watched.
bool takenByGtk(GdkWindow* window);

// The watchers of type T drawn on each window. The first on a window adds `onInvalidate` to it;
// when the window goes, each of its watchers is handed to `gone`.
template <typename T>
class Watchers {
 public:
  static bool add(GdkWindow* window, T* watcher, Handler onInvalidate, void (*gone)(T*)) {
    auto& watches = all();
    auto it = watches.find(window);
    if (it == watches.end()) {
      if (takenByGtk(window)) return false;
      it = watches.emplace(window, std::vector<T*>{}).first;
      invalidate::add(window, onInvalidate);
      g_object_weak_ref(G_OBJECT(window), &Watchers::windowGone, nullptr);
    }
    gone_ = gone;
    it->second.push_back(watcher);
    return true;
  }

  static void remove(GdkWindow* window, T* watcher) {
    auto it = all().find(window);
    if (it == all().end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), watcher), list.end());
  }

  // A copy: a watcher told of a redraw may queue more, or stop watching.
  static std::vector<T*> on(GdkWindow* window) {
    auto it = all().find(window);
    return it == all().end() ? std::vector<T*>{} : it->second;
  }

 private:
  static std::unordered_map<GdkWindow*, std::vector<T*>>& all() {
    static std::unordered_map<GdkWindow*, std::vector<T*>> watches;
    return watches;
  }

  static void windowGone(gpointer, GObject* window) {
    auto it = all().find(reinterpret_cast<GdkWindow*>(window));
    if (it == all().end()) return;
    const std::vector<T*> left = std::move(it->second);
    all().erase(it);
    for (T* w : left) gone_(w);
  }

  static inline void (*gone_)(T*) = nullptr;
};

}  // namespace pexaro::invalidate
