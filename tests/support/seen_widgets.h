#pragma once

// Widgets a view has shown, watched weakly: those still alive that are in none of the places
// they belong any more are what the view let go of without destroying (gtkmm keeps a managed
// widget alive once it is taken out of its container, for good unless someone deletes it).

#include <gtkmm/widget.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace pexaro::test {

class SeenWidgets {
 public:
  SeenWidgets() = default;
  SeenWidgets(const SeenWidgets&) = delete;
  SeenWidgets& operator=(const SeenWidgets&) = delete;
  ~SeenWidgets() {
    for (const auto& [w, gone] : seen_)
      if (!gone) g_object_weak_unref(G_OBJECT(w), &SeenWidgets::onGone, this);
  }

  // `root` and everything under it (internal children included).
  void collect(Gtk::Widget& root) { collect(root.gobj()); }

  // Seen, alive, and under none of `places` now: the type (and name, when it has one) of each.
  std::vector<std::string> keptOutside(std::initializer_list<Gtk::Widget*> places) const {
    std::vector<std::string> kept;
    for (const auto& [w, gone] : seen_) {
      if (gone) continue;
      bool placed = false;
      for (Gtk::Widget* p : places)
        placed = placed || w == p->gobj() || gtk_widget_is_ancestor(w, p->gobj());
      if (placed) continue;
      std::string what = G_OBJECT_TYPE_NAME(w);
      if (const char* name = gtk_widget_get_name(w); name && what != name)
        what += "#" + std::string(name);
      kept.push_back(what);
    }
    return kept;
  }

 private:
  static void onGone(gpointer self, GObject* w) {
    static_cast<SeenWidgets*>(self)->seen_[GTK_WIDGET(w)] = true;
  }
  void collect(GtkWidget* w) {
    // A new widget may take the place of one that went.
    auto [at, fresh] = seen_.emplace(w, false);
    if (fresh || at->second) {
      at->second = false;
      g_object_weak_ref(G_OBJECT(w), &SeenWidgets::onGone, this);
    }
    if (GTK_IS_CONTAINER(w))
      gtk_container_forall(
          GTK_CONTAINER(w),
          +[](GtkWidget* c, gpointer self) { static_cast<SeenWidgets*>(self)->collect(c); }, this);
  }

  std::map<GtkWidget*, bool> seen_;  // every widget seen, and whether it is gone
};

}  // namespace pexaro::test
