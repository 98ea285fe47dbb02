#include "core/widgets/rebuild_region.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "core/widgets/interaction.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

void RebuildRegion::Builder::add(Gtk::Widget* widget) {
  order_.push_back(widget);
}

Gtk::Widget* RebuildRegion::Builder::take(const std::string& key,
                                          const std::function<Gtk::Widget*()>& create) {
  Gtk::Widget* w;
  auto it = region_.keyed_.find(key);
  if (it != region_.keyed_.end()) {
    w = it->second;
  } else {
    w = create();
    region_.keyed_[key] = w;
  }
  usedKeys_.push_back(key);
  order_.push_back(w);
  return w;
}

RebuildRegion::RebuildRegion(BuildFn build, Gtk::Orientation orientation, int spacing)
    : Gtk::Box(orientation, spacing), build_(std::move(build)) {
  // A region inside a window or a layer being deleted is destroyed by GTK, which destroys its
  // children (and deletes the managed ones) before this object goes: the children the region
  // made are let go at the start of that destruction, while they are all still there.
  destroyHandler_ = g_signal_connect(gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                                       static_cast<RebuildRegion*>(self)->releaseChildren();
                                     }),
                                     this);
  rebuild();
}

RebuildRegion::~RebuildRegion() {
  pending_.disconnect();
  keysRetry_.disconnect();
  subscriptions_.clear();
  // Deleted directly: GTK destroys the box after this, and finds the children gone.
  if (destroyHandler_ && gobj()) g_signal_handler_disconnect(gobj(), destroyHandler_);
  releaseChildren();
}

void RebuildRegion::releaseChildren() {
  destroyHandler_ = 0;
  pending_.disconnect();
  keysRetry_.disconnect();
  auto owned = std::move(transient_);
  transient_.clear();
  for (auto& [key, w] : keyed_) owned.push_back(w);
  keyed_.clear();
  for (auto* w : owned) {
    if (w->get_parent() == this) Gtk::Container::remove(*w);
    delete w;
  }
}

void RebuildRegion::watch(ChangeNotifier& notifier) {
  subscriptions_.push_back(notifier.addListener([this] { markNeedsBuild(); }));
}

void RebuildRegion::watchWindowWidth() {
  windowWidth_ = std::make_unique<WindowWidthWatch>(*this, [this] { markNeedsBuild(); });
}

void RebuildRegion::markNeedsBuild() {
  if (pending_.connected()) return;
  pending_ = beforeNextFrame([this] { rebuild(); });
}

void RebuildRegion::rebuild() {
  pending_.disconnect();
  // A choice that makes its row anew (a chip, a switch, a tag removed) must not drop the keys:
  // they go back to the new control of the same names once the old one has gone.
  const std::vector<std::string> focus = focusPathIn(*this);
  Builder b(*this);
  build_(b);
  ++builds_;

  // Keyed children not used this time go away.
  for (auto it = keyed_.begin(); it != keyed_.end();) {
    if (std::find(b.usedKeys_.begin(), b.usedKeys_.end(), it->first) == b.usedKeys_.end()) {
      if (it->second->get_parent() == this) Gtk::Container::remove(*it->second);
      delete it->second;
      it = keyed_.erase(it);
    } else {
      ++it;
    }
  }
  // Last build's transient children go away.
  for (auto* w : transient_) {
    if (std::find(b.order_.begin(), b.order_.end(), w) != b.order_.end()) continue;
    if (w->get_parent() == this) Gtk::Container::remove(*w);
    delete w;
  }
  transient_.clear();
  int position = 0;
  for (auto* w : b.order_) {
    if (w->get_parent() != this) pack_start(*w, Gtk::PACK_SHRINK);
    reorder_child(*w, position++);
    w->show();
    const bool isKeyed =
        std::any_of(keyed_.begin(), keyed_.end(), [w](const auto& kv) { return kv.second == w; });
    if (!isKeyed) transient_.push_back(w);
  }
  if (!focus.empty()) keepKeys(focus);
}

namespace {

Gtk::Widget* shownNamed(Gtk::Widget& from, const std::string& name) {
  auto* c = dynamic_cast<Gtk::Container*>(&from);
  if (!c) return nullptr;
  Gtk::Widget* found = nullptr;
  c->forall([&](Gtk::Widget& child) {
    if (found || !child.get_visible()) return;
    found = child.get_name() == name ? &child : shownNamed(child, name);
  });
  return found;
}

}  // namespace

void RebuildRegion::keepKeys(const std::vector<std::string>& path, bool retry) {
  keysRetry_.disconnect();
  restoreFocus(*this, path);
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window || window->get_focus()) return;
  if (retry) {
    keysRetry_ = beforeNextFrame([this, path] {
      auto* w = dynamic_cast<Gtk::Window*>(get_toplevel());
      if (w && !w->get_focus()) keepKeys(path, false);
    });
  }
  // The control itself went (a tag removed, a link that became the linked topic): the keys go to
  // the first control of the nearest named place still there, not back to the top of the form.
  Gtk::Widget* place = nullptr;
  for (Gtk::Widget* at = this; const auto& name : path) {
    at = shownNamed(*at, name);
    if (!at) break;
    place = at;
  }
  if (place && place->is_sensitive()) place->child_focus(Gtk::DIR_TAB_FORWARD);
}

}  // namespace pexaro
