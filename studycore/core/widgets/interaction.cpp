#include "core/widgets/interaction.h"
#include "core/widgets/keys_across_remakes.h"

#include <gtkmm.h>

#include <algorithm>

#include "core/widgets/card_surface.h"

namespace pexaro {

void passFocusInside(Gtk::Container& screen) {
  GtkWidget* w = GTK_WIDGET(screen.gobj());
  screen.signal_focus().connect(
      [w](Gtk::DirectionType direction) -> bool {
        // The container's own walk through its children, which it runs only for a container
        // that does not take the focus itself.
        const bool own = gtk_widget_get_can_focus(w);
        if (own) gtk_widget_set_can_focus(w, FALSE);
        auto* walk = GTK_WIDGET_CLASS(g_type_class_peek(GTK_TYPE_CONTAINER));
        const gboolean moved = walk->focus(w, static_cast<GtkDirectionType>(direction));
        if (own) gtk_widget_set_can_focus(w, TRUE);
        if (moved) return true;
        // Nothing further inside: the default handler would only take the keys back onto the
        // screen itself, so it does not run.
        g_signal_stop_emission_by_name(w, "focus");
        if (!own || gtk_widget_is_focus(w)) return false;
        GtkWidget* top = gtk_widget_get_toplevel(w);
        GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
        if (focus && gtk_widget_is_ancestor(focus, w)) return false;
        gtk_widget_grab_focus(w);
        return true;
      },
      false);
}

void tabInPackingOrder(Gtk::Container& row) {
  GtkContainer* c = row.gobj();
  row.signal_focus().connect(
      [c](Gtk::DirectionType direction) -> bool {
        if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) return false;
        // The chain is taken afresh at each Tab: the row's children may have changed.
        GList* children = gtk_container_get_children(c);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_container_set_focus_chain(c, children);
        G_GNUC_END_IGNORE_DEPRECATIONS
        g_list_free(children);
        return false;  // the container's own walk, now along that chain
      },
      false);
}

void tabThroughFlow(Gtk::FlowBox& flow) {
  auto unfocusChildren = [&flow] {
    for (Gtk::Widget* child : flow.get_children()) child->set_can_focus(false);
  };
  unfocusChildren();
  flow.signal_add().connect([unfocusChildren](Gtk::Widget*) { unfocusChildren(); });
  GtkWidget* self = GTK_WIDGET(flow.gobj());
  flow.signal_focus().connect(
      [self](Gtk::DirectionType direction) -> bool {
        if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) return false;
        std::vector<GtkWidget*> inner;
        GList* children = gtk_container_get_children(GTK_CONTAINER(self));
        for (GList* l = children; l; l = l->next)
          if (GtkWidget* c = gtk_bin_get_child(GTK_BIN(l->data)); c && gtk_widget_get_visible(c))
            inner.push_back(c);
        g_list_free(children);
        const bool forward = direction == Gtk::DIR_TAB_FORWARD;
        if (!forward) std::reverse(inner.begin(), inner.end());
        // From the chip holding the keys, or from the first one on the way in.
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(self)));
        auto it = inner.begin();
        for (auto at = inner.begin(); at != inner.end(); ++at)
          if (focus && (focus == *at || gtk_widget_is_ancestor(focus, *at))) {
            // Inside a chip that has more to visit (a chip of several controls) it stays there.
            if (gtk_widget_child_focus(*at, static_cast<GtkDirectionType>(direction))) return true;
            it = at + 1;
            break;
          }
        for (; it != inner.end(); ++it)
          if (gtk_widget_child_focus(*it, static_cast<GtkDirectionType>(direction))) return true;
        // Past the last chip: the keys go on beyond the row, not round it again.
        g_signal_stop_emission_by_name(self, "focus");
        return false;
      },
      false);
}

void tabLayersFirst(Gtk::Overlay& overlay) {
  GtkContainer* c = GTK_CONTAINER(overlay.gobj());
  overlay.signal_focus().connect(
      [c](Gtk::DirectionType direction) -> bool {
        if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) return false;
        GtkWidget* content = gtk_bin_get_child(GTK_BIN(c));
        GList* children = gtk_container_get_children(c);
        if (content) {
          children = g_list_remove(children, content);
          children = g_list_append(children, content);
        }
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_container_set_focus_chain(c, children);
        G_GNUC_END_IGNORE_DEPRECATIONS
        g_list_free(children);
        return false;
      },
      false);
}

namespace {

bool ownName(const Glib::ustring& name) {
  return !name.empty() && !g_str_has_prefix(name.c_str(), "gtkmm__");
}

Gtk::Widget* namedBelow(Gtk::Widget& from, const std::string& name) {
  auto* c = dynamic_cast<Gtk::Container*>(&from);
  if (!c) return nullptr;
  Gtk::Widget* found = nullptr;
  c->forall([&](Gtk::Widget& child) {
    if (found || !child.get_visible()) return;
    if (child.get_name() == name)
      found = &child;
    else
      found = namedBelow(child, name);
  });
  return found;
}

}  // namespace

bool takesEnter(Gtk::Widget* focus) {
  if (!focus) return false;
  if (auto* card = dynamic_cast<CardSurface*>(focus)) return card->tappable();
  return dynamic_cast<Gtk::Button*>(focus) || dynamic_cast<Gtk::Editable*>(focus) ||
         dynamic_cast<Gtk::TextView*>(focus) || dynamic_cast<Gtk::Switch*>(focus) ||
         dynamic_cast<Gtk::ComboBox*>(focus);
}

std::vector<std::string> focusPathIn(Gtk::Container& root) {
  auto* window = dynamic_cast<Gtk::Window*>(root.get_toplevel());
  Gtk::Widget* f = window ? window->get_focus() : nullptr;
  return f ? namePathIn(root, *f) : std::vector<std::string>{};
}

std::vector<std::string> namePathIn(Gtk::Container& root, Gtk::Widget& widget) {
  std::vector<std::string> path;
  if (!widget.is_ancestor(root)) return path;
  for (Gtk::Widget* w = &widget; w && w != &root; w = w->get_parent())
    if (ownName(w->get_name())) path.insert(path.begin(), w->get_name());
  return path;
}

namespace {

// Every visible widget named `name` below `from`, in the order they are drawn.
void namedAllBelow(Gtk::Widget& from, const std::string& name, std::vector<Gtk::Widget*>& out) {
  auto* c = dynamic_cast<Gtk::Container*>(&from);
  if (!c) return;
  c->forall([&](Gtk::Widget& child) {
    if (!child.get_visible()) return;
    if (child.get_name() == name) out.push_back(&child);
    namedAllBelow(child, name, out);
  });
}

// The first widget that the whole path leads to: a name shared by several cards ("one card of
// the group") must not stop the search at the first card when the field is in the second.
Gtk::Widget* followPath(Gtk::Widget& at, const std::vector<std::string>& path, std::size_t i) {
  if (i == path.size()) return &at;
  std::vector<Gtk::Widget*> next;
  namedAllBelow(at, path[i], next);
  for (Gtk::Widget* w : next)
    if (Gtk::Widget* found = followPath(*w, path, i + 1)) return found;
  return nullptr;
}

}  // namespace

void KeysAcrossRemakes::remake(const std::function<void()>& build) {
  retry_.disconnect();
  auto* window = dynamic_cast<Gtk::Window*>(root_.get_toplevel());
  std::vector<std::string> path = focusPathIn(root_);
  if (path.empty() && window && !window->get_focus()) path = waiting_;
  waiting_ = std::move(path);
  build();
  if (waiting_.empty()) return;
  putBack();
  if (!waiting_.empty()) retry_ = beforeNextFrame([this] { putBack(); });
}

void KeysAcrossRemakes::putBack() {
  auto* window = dynamic_cast<Gtk::Window*>(root_.get_toplevel());
  if (!window || window->get_focus()) {
    // Elsewhere now (a press, a Tab): nothing to put back.
    if (window) waiting_.clear();
    return;
  }
  restoreFocus(root_, waiting_);
  if (window->get_focus()) waiting_.clear();
}

void restoreFocus(Gtk::Container& root, const std::vector<std::string>& path) {
  // Only keys the rebuild took away come back: a control that took them meanwhile keeps them.
  if (auto* window = dynamic_cast<Gtk::Window*>(root.get_toplevel()); window && window->get_focus())
    return;
  Gtk::Widget* at = path.empty() ? nullptr : followPath(root, path, 0);
  if (!at) {
    // The nearest the new children come to the old place.
    at = &root;
    for (const auto& name : path) {
      Gtk::Widget* next = namedBelow(*at, name);
      if (!next) break;
      at = next;
    }
  }
  if (at == &root || !at->get_visible()) return;
  if (at->has_focus()) return;
  // A card takes the keys only once asked for them: the one that had them may take them again.
  if (auto* card = dynamic_cast<CardSurface*>(at); card && card->takesKeys())
    at->set_can_focus(true);
  if (!at->get_can_focus()) return;
  // An entry that comes back keeps its caret and selection: grabbing the keys selects its whole
  // text, and the next key typed would replace it.
  auto* entry = dynamic_cast<Gtk::Entry*>(at);
  int start = 0, end = 0;
  const bool kept = entry && entry->get_selection_bounds(start, end);
  const int caret = entry ? entry->get_position() : 0;
  at->grab_focus();
  // The parts made anew may have left the scrolled views around it elsewhere (a form that
  // shrank for a moment went back to its top): once laid out, the control shows again.
  // A reference on the GTK object, not the C++ one: gtkmm deletes a managed widget's wrapper
  // when it is destroyed, before the object itself goes.
  GtkWidget* raw = GTK_WIDGET(g_object_ref(at->gobj()));
  afterLayout([raw] {
    if (!gtk_widget_in_destruction(raw) && gtk_widget_get_parent(raw) && gtk_widget_is_focus(raw))
      revealInScrolls(*Glib::wrap(raw));
    g_object_unref(raw);
  });
  if (!entry) return;
  if (kept)
    entry->select_region(start, end);
  else
    entry->set_position(caret);
}

void revealInScrolls(Gtk::Widget& widget) {
  // Innermost first: moving an inner list changes where the widget stands in the outer one.
  for (Gtk::Widget* p = widget.get_parent(); p; p = p->get_parent()) {
    auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(p);
    if (!scroll) continue;
    int x = 0, y = 0;
    if (!widget.translate_coordinates(*scroll, 0, 0, x, y)) continue;
    const int h = widget.get_allocated_height(), room = scroll->get_allocated_height();
    double by = 0;
    if (y < 0)
      by = y;
    else if (y + h > room)
      by = std::min(y + h - room, y);  // a widget taller than the view shows its top
    if (by == 0) continue;
    auto adj = scroll->get_vadjustment();
    adj->set_value(std::clamp(adj->get_value() + by, adj->get_lower(),
                              std::max(adj->get_lower(), adj->get_upper() - adj->get_page_size())));
  }
}

void unfocusOnTapOutside(Gtk::Widget& page) {
  page.add_events(Gdk::BUTTON_PRESS_MASK);
  page.signal_button_press_event().connect([&page](GdkEventButton* e) {
    if (e->type != GDK_BUTTON_PRESS) return false;
    if (auto* window = dynamic_cast<Gtk::Window*>(page.get_toplevel())) window->unset_focus();
    return false;
  });
}

void onHover(Gtk::Widget& widget, std::function<void(bool)> onChange) {
  // A windowless card gets its crossings from the window that routes to it.
  widget.add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  widget.signal_enter_notify_event().connect([onChange](GdkEventCrossing* e) {
    // Crossings into a child of the widget are not a new hover.
    if (e->detail != GDK_NOTIFY_INFERIOR) onChange(true);
    return false;
  });
  widget.signal_leave_notify_event().connect([onChange](GdkEventCrossing* e) {
    if (e->detail != GDK_NOTIFY_INFERIOR) onChange(false);
    return false;
  });
}

void setPointerCursor(Gtk::Widget& widget, const std::string& cursorName) {
  // A windowless card shares its window with its neighbours: the router shows its cursor.
  if (auto* card = dynamic_cast<CardSurface*>(&widget)) {
    card->setCursorName(cursorName);
    return;
  }
  Gtk::Widget* w = &widget;
  onHover(widget, [w, cursorName](bool inside) {
    auto window = w->get_window();
    if (!window) return;
    if (inside && w->is_sensitive())
      window->set_cursor(Gdk::Cursor::create(w->get_display(), cursorName));
    else
      window->set_cursor();
  });
}

LifetimeObserver widgetLifetime(Gtk::Widget& widget) {
  // The GTK object may outlive its C++ wrapper (a rebuild deletes the wrapper while a reference
  // elsewhere keeps the object), and code resuming later touches the wrapper: the token ends with
  // whichever goes first. Each end holds its own share, so either order is safe.
  using Shared = std::shared_ptr<LifetimeToken>;
  static const char* kKey = "pexaro-lifetime-token";
  if (auto* held = static_cast<Shared*>(widget.get_data(kKey))) return (*held)->observer();
  auto token = std::make_shared<LifetimeToken>();
  widget.set_data(kKey, new Shared(token), [](gpointer p) {
    auto* share = static_cast<Shared*>(p);
    (*share)->invalidate();
    delete share;
  });
  widget.add_destroy_notify_callback(new Shared(token), [](void* p) -> void* {
    auto* share = static_cast<Shared*>(p);
    (*share)->invalidate();
    delete share;
    return nullptr;
  });
  return token->observer();
}

// GTK lays out at HIGH_IDLE + 10 and paints at HIGH_IDLE + 20: HIGH_IDLE runs ahead of both.
sigc::connection beforeNextFrame(std::function<void()> work) {
  return Glib::signal_idle().connect(
      [work = std::move(work)] {
        work();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void afterLayout(std::function<void()> work) {
  Glib::signal_idle().connect_once([work = std::move(work)] { work(); },
                                   Glib::PRIORITY_DEFAULT_IDLE);
}

}  // namespace pexaro
