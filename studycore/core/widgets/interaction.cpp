#include "core/widgets/interaction.h"

#include <gtkmm.h>

#include "core/widgets/card_surface.h"

namespace pexaro {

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
  static const char* kKey = "pexaro-lifetime-token";
  auto* token = static_cast<LifetimeToken*>(widget.get_data(kKey));
  if (!token) {
    token = new LifetimeToken();
    widget.set_data(kKey, token, [](gpointer p) { delete static_cast<LifetimeToken*>(p); });
  }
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
  Glib::signal_idle().connect_once([work = std::move(work)] { work(); }, Glib::PRIORITY_DEFAULT_IDLE);
}

}  // namespace pexaro
