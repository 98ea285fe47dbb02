#include "core/widgets/card_surface.h"

#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/widgets/canvas.h"
#include "core/widgets/invalidate_handlers.h"
#include "core/widgets/paint_cache.h"
#include "core/widgets/rich_paragraph.h"

namespace pexaro {

namespace {

constexpr auto kRoutedEvents = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                               GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK |
                               GDK_LEAVE_NOTIFY_MASK;

// Set while the router hands an event to a card: crossings that bubble up from a child's own
// window say nothing about the card's area, and routed events come in the card's coordinates.
const CardSurface* gRoutedTo = nullptr;

// The window shows focus rings (GTK turns them on with the keyboard and off with the mouse).
bool focusVisibleIn(Gtk::Widget& widget) {
  auto* window = dynamic_cast<Gtk::Window*>(widget.get_toplevel());
  return window && window->get_focus_visible();
}

// A control inside the card that takes the keys. Text is none, even text that takes them for
// copying: inside a tappable card it is the card's label, and Space or Enter on it would press
// nothing.
bool focusableInside(Gtk::Widget& widget) {
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  if (!container) return false;
  bool found = false;
  container->forall([&found](Gtk::Widget& child) {
    if (found || !child.get_visible() || !child.get_sensitive()) return;
    if (dynamic_cast<RichParagraph*>(&child)) return;
    found = child.get_can_focus() || focusableInside(child);
  });
  return found;
}

// (x, y) in `from`'s coordinates moved into `to`'s, when `to` is `from` or one of its ancestors.
bool windowToAncestor(GdkWindow* from, GdkWindow* to, double& x, double& y) {
  for (GdkWindow* w = from; w; w = gdk_window_get_parent(w)) {
    if (w == to) return true;
    gdk_window_coords_to_parent(w, x, y, &x, &y);
  }
  return false;
}

int depthOf(GtkWidget* w) {
  int d = 0;
  for (; w; w = gtk_widget_get_parent(w)) ++d;
  return d;
}

}  // namespace

// Routes the pointer events of one window-owning widget to the windowless cards drawn on its
// windows. Lives as long as its owner.
struct CardRouter {
  GtkWidget* owner = nullptr;
  std::vector<CardSurface*> cards;
  CardSurface* pressTarget = nullptr;
  GdkWindow* cursorWindow = nullptr;
  std::string cursorName;
  bool dead = false;

  ~CardRouter() {
    if (cursorWindow) g_object_unref(cursorWindow);
  }

  static std::unordered_map<GtkWidget*, std::shared_ptr<CardRouter>>& all() {
    static std::unordered_map<GtkWidget*, std::shared_ptr<CardRouter>> routers;
    return routers;
  }

  static void attach(CardSurface& card) {
    auto window = card.get_window();
    if (!window) return;
    gpointer data = nullptr;
    gdk_window_get_user_data(window->gobj(), &data);
    auto* owner = static_cast<GtkWidget*>(data);
    if (!owner || owner == card.Gtk::Widget::gobj()) return;
    auto& routers = all();
    auto it = routers.find(owner);
    if (it == routers.end()) {
      auto router = std::make_shared<CardRouter>();
      router->owner = owner;
      g_signal_connect(owner, "event", G_CALLBACK(&CardRouter::onEvent), router.get());
      g_object_weak_ref(G_OBJECT(owner), &CardRouter::ownerGone, router.get());
      gtk_widget_add_events(owner, kRoutedEvents);
      it = routers.emplace(owner, std::move(router)).first;
    }
    it->second->cards.push_back(&card);
    card.owner_ = owner;
  }

  static void detach(CardSurface& card) {
    if (!card.owner_) return;
    auto it = all().find(card.owner_);
    card.owner_ = nullptr;
    if (it == all().end()) return;
    auto& r = *it->second;
    r.cards.erase(std::remove(r.cards.begin(), r.cards.end(), &card), r.cards.end());
    if (r.pressTarget == &card) r.pressTarget = nullptr;
    if (r.cards.empty()) r.setCursor("", nullptr);
  }

  static void ownerGone(gpointer data, GObject* owner) {
    auto& routers = all();
    auto it = routers.find(reinterpret_cast<GtkWidget*>(owner));
    if (it == routers.end() || it->second.get() != data) return;
    for (auto* c : it->second->cards) c->owner_ = nullptr;
    it->second->dead = true;
    routers.erase(it);
  }

  bool holds(CardSurface* card) const {
    return !dead && std::find(cards.begin(), cards.end(), card) != cards.end();
  }

  struct Hit {
    CardSurface* card;
    double x, y;  // in the card's own coordinates
    int depth;
  };

  // The cards under (x, y) of `window`, deepest first. `viaChild`: also the cards that hold the
  // widget whose window took the event (for hover; presses reached those cards on their way up).
  std::vector<Hit> hits(GdkWindow* window, GtkWidget* eventWidget, double x, double y,
                        bool viaChild) const {
    std::vector<Hit> out;
    const bool inputOnly = window && gdk_window_is_input_only(window);
    for (auto* card : cards) {
      GtkWidget* w = card->Gtk::Widget::gobj();
      if (!gtk_widget_is_drawable(w) || !gtk_widget_is_sensitive(w)) continue;
      GdkWindow* own = gtk_widget_get_window(w);
      const bool inside = eventWidget && gtk_widget_is_ancestor(eventWidget, w);
      bool candidate =
          window == own || (inputOnly && eventWidget && gtk_widget_is_ancestor(w, eventWidget));
      if (inside) candidate = viaChild;
      if (!candidate) continue;
      double px = x, py = y;
      if (!windowToAncestor(window, own, px, py)) continue;
      GtkAllocation a;
      gtk_widget_get_allocation(w, &a);
      px -= a.x;
      py -= a.y;
      if (px < 0 || py < 0 || px >= a.width || py >= a.height) continue;
      out.push_back({card, px, py, depthOf(w)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
    return out;
  }

  void setCursor(const std::string& name, GdkWindow* window) {
    if (name == cursorName && window == cursorWindow) return;
    if (cursorWindow) {
      gdk_window_set_cursor(cursorWindow, nullptr);
      g_object_unref(cursorWindow);
      cursorWindow = nullptr;
    }
    cursorName = name;
    if (name.empty() || !window) return;
    cursorWindow = GDK_WINDOW(g_object_ref(window));
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(window), name.c_str());
    gdk_window_set_cursor(window, cursor);
    if (cursor) g_object_unref(cursor);
  }

  static GdkEvent* crossing(GdkEventType type, const GdkEvent* from, const Hit& hit) {
    GdkEvent* e = gdk_event_new(type);
    e->crossing.window = GDK_WINDOW(g_object_ref(from->any.window));
    e->crossing.send_event = TRUE;
    e->crossing.time = gdk_event_get_time(from);
    e->crossing.x = hit.x;
    e->crossing.y = hit.y;
    double rx = 0, ry = 0;
    if (gdk_event_get_root_coords(from, &rx, &ry)) {
      e->crossing.x_root = rx;
      e->crossing.y_root = ry;
    }
    e->crossing.mode = GDK_CROSSING_NORMAL;
    e->crossing.detail = GDK_NOTIFY_ANCESTOR;
    if (auto* device = gdk_event_get_device(from)) gdk_event_set_device(e, device);
    return e;
  }

  void sendCrossing(CardSurface* card, GdkEventType type, const GdkEvent* from, const Hit& hit) {
    card->inside_ = type == GDK_ENTER_NOTIFY;
    GdkEvent* e = crossing(type, from, hit);
    gRoutedTo = card;
    gtk_widget_event(card->Gtk::Widget::gobj(), e);
    gRoutedTo = nullptr;
    gdk_event_free(e);
  }

  void updateHover(const GdkEvent* event, GtkWidget* eventWidget) {
    std::vector<Hit> now;
    double x = 0, y = 0;
    if (gdk_event_get_coords(event, &x, &y)) now = hits(event->any.window, eventWidget, x, y, true);
    auto isIn = [&now](CardSurface* c) {
      return std::any_of(now.begin(), now.end(), [c](const Hit& h) { return h.card == c; });
    };
    // A crossing sent to one card may rebuild the view and destroy others of the snapshot: a
    // card is touched only while this router still holds it.
    const std::vector<CardSurface*> snapshot = cards;
    for (auto* c : snapshot)
      if (holds(c) && c->inside_ && !isIn(c))
        sendCrossing(c, GDK_LEAVE_NOTIFY, event, {c, -1, -1, 0});
    // Outer cards first, as the pointer crosses into them first.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
      if (holds(it->card) && !it->card->inside_)
        sendCrossing(it->card, GDK_ENTER_NOTIFY, event, *it);
    if (dead) return;
    std::string name;
    GdkWindow* window = nullptr;
    for (const auto& h : now) {
      if (!holds(h.card)) continue;
      name = h.card->cursorName();
      if (!name.empty()) {
        window = h.card->get_window() ? h.card->get_window()->gobj() : nullptr;
        break;
      }
    }
    setCursor(name, window);
  }

  // The pointer left the owner's window: only the cards holding `into` (a child's window the
  // pointer went into) stay under it.
  void keepHoverOver(const GdkEvent* event, GtkWidget* into) {
    const std::vector<CardSurface*> snapshot = cards;
    CardSurface* deepest = nullptr;
    int depth = -1;
    for (auto* c : snapshot) {
      if (!holds(c) || !c->inside_) continue;
      GtkWidget* w = c->Gtk::Widget::gobj();
      if (into && gtk_widget_is_ancestor(into, w)) {
        if (const int d = depthOf(w); d > depth && !c->cursorName().empty()) {
          depth = d;
          deepest = c;
        }
        continue;
      }
      sendCrossing(c, GDK_LEAVE_NOTIFY, event, {c, -1, -1, 0});
    }
    if (dead) return;
    if (deepest && holds(deepest) && deepest->get_window())
      setCursor(deepest->cursorName(), deepest->get_window()->gobj());
    else
      setCursor("", nullptr);
  }

  // Hands a button event to `hit`'s card in the card's own coordinates.
  static bool deliver(const GdkEvent* event, const Hit& hit) {
    GdkEvent* e = gdk_event_copy(event);
    e->button.x = hit.x;
    e->button.y = hit.y;
    const CardSurface* before = gRoutedTo;
    gRoutedTo = hit.card;
    const bool handled = gtk_widget_event(hit.card->Gtk::Widget::gobj(), e);
    gRoutedTo = before;
    gdk_event_free(e);
    return handled;
  }

  bool route(GdkEvent* event) {
    GtkWidget* eventWidget = gtk_get_event_widget(event);
    switch (event->type) {
      case GDK_BUTTON_PRESS:
      case GDK_2BUTTON_PRESS:
      case GDK_3BUTTON_PRESS: {
        for (const auto& h :
             hits(event->any.window, eventWidget, event->button.x, event->button.y, false)) {
          if (!holds(h.card)) continue;
          CardSurface* card = h.card;
          if (!deliver(event, h)) continue;
          if (holds(card) && card->pressed()) pressTarget = card;
          return true;
        }
        return false;
      }
      case GDK_BUTTON_RELEASE: {
        if (CardSurface* card = pressTarget; card && holds(card)) {
          pressTarget = nullptr;
          Hit h{card, -1, -1, 0};
          double x = event->button.x, y = event->button.y;
          GtkWidget* w = card->Gtk::Widget::gobj();
          if (windowToAncestor(event->any.window, gtk_widget_get_window(w), x, y)) {
            GtkAllocation a;
            gtk_widget_get_allocation(w, &a);
            h.x = x - a.x;
            h.y = y - a.y;
          }
          deliver(event, h);
          return true;
        }
        for (const auto& h :
             hits(event->any.window, eventWidget, event->button.x, event->button.y, false))
          if (holds(h.card) && deliver(event, h)) return true;
        return false;
      }
      case GDK_MOTION_NOTIFY:
      case GDK_ENTER_NOTIFY:
        updateHover(event, eventWidget);
        return false;
      case GDK_LEAVE_NOTIFY: {
        if (eventWidget != owner) return false;
        // Into a child's window: the pointer is still over the cards holding that child.
        GtkWidget* into = nullptr;
        if (event->crossing.detail == GDK_NOTIFY_INFERIOR && event->crossing.subwindow) {
          gpointer data = nullptr;
          gdk_window_get_user_data(event->crossing.subwindow, &data);
          into = static_cast<GtkWidget*>(data);
        }
        keepHoverOver(event, into);
        return false;
      }
      case GDK_GRAB_BROKEN:
        if (pressTarget && holds(pressTarget)) pressTarget->releasePress();
        pressTarget = nullptr;
        return false;
      default:
        return false;
    }
  }

  static gboolean onEvent(GtkWidget*, GdkEvent* event, gpointer data) {
    auto& routers = all();
    auto* raw = static_cast<CardRouter*>(data);
    std::shared_ptr<CardRouter> keep;
    for (auto& [owner, r] : routers)
      if (r.get() == raw) keep = r;
    if (!keep || keep->cards.empty()) return false;
    return keep->route(event);
  }
};

// Redraws queued on one window, handed to the raster-cached cards drawn on it: a redraw that
// touches a card's area (its own hover, a child's new text or animation) makes its image stale.
// GDK calls the handler for redraws queued on this very window, not for its moves (a scroll).
struct DamageWatch {
  using On = invalidate::Watchers<CardSurface>;

  static bool add(GdkWindow* window, CardSurface* card) {
    return On::add(window, card, &DamageWatch::onInvalidate, &DamageWatch::gone);
  }

  static void remove(GdkWindow* window, CardSurface* card) { On::remove(window, card); }

  static void gone(CardSurface* card) { card->damageWindow_ = nullptr; }

  static void onInvalidate(GdkWindow* window, cairo_region_t* region) {
    for (auto* card : On::on(window)) {
      if (!card->raster_ || card->raster_->empty()) continue;
      // The card's own bounds, not its shadow's: a redraw from inside the card always touches
      // them, while a neighbouring row shown, hidden or moved may only reach into the shadow,
      // which changes nothing the image holds.
      GtkAllocation a;
      gtk_widget_get_allocation(card->Gtk::Widget::gobj(), &a);
      const cairo_rectangle_int_t r{a.x, a.y, a.width, a.height};
      if (cairo_region_contains_rectangle(region, &r) != CAIRO_REGION_OVERLAP_OUT &&
          card->damagedOutsidePieces(region, r))
        card->damaged();
    }
  }
};

CardSurface::CardSurface() {
  set_has_window(false);
  // Tappable cards are the app's buttons: Tab reaches them and Enter or Space presses them.
  // A card that wraps fields or buttons of its own leaves the focus to them.
  signal_focus().connect(
      [this](Gtk::DirectionType direction) {
        if (focusFirst_ && tappable() && takesKeys_ && focusableInside(*this))
          return focusSelfThenChildren(direction);
        const bool own = tappable() && takesKeys_ && !focusableInside(*this);
        set_can_focus(own);
        if (!own) return false;  // the container's own handling walks the children
        if (is_focus()) {
          // Leaving: the container's handler would grab it again in a window that holds no
          // keyboard (it asks has_focus), so end the emission here and let the parent move on.
          g_signal_stop_emission_by_name(Gtk::Widget::gobj(), "focus");
          return false;
        }
        grab_focus();
        return true;
      },
      false);
  signal_focus_in_event().connect([this](GdkEventFocus*) {
    queue_draw();
    return false;
  });
  signal_grab_broken_event().connect([this](GdkEventGrabBroken*) {
    releasePress();
    return false;
  });
  signal_focus_out_event().connect([this](GdkEventFocus*) {
    queue_draw();
    return false;
  });
}

bool CardSurface::focusSelfThenChildren(Gtk::DirectionType direction) {
  // GTK's container handler never passes the keys on from a container that takes them itself.
  auto leave = [this] {
    g_signal_stop_emission_by_name(Gtk::Widget::gobj(), "focus");
    return false;
  };
  set_can_focus(true);
  Gtk::Widget* child = get_child();
  const bool forward = direction == Gtk::DIR_TAB_FORWARD || direction == Gtk::DIR_DOWN ||
                       direction == Gtk::DIR_RIGHT;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  if (is_focus()) {
    if (forward && child && child->child_focus(direction)) return true;
    return leave();
  }
  if (focus && child && focus->is_ancestor(*child)) {
    if (child->child_focus(direction)) return true;
    if (forward) return leave();
    grab_focus();
    return true;
  }
  // Coming in: the card first going forward, its last control first coming back.
  if (!forward && child && child->child_focus(direction)) return true;
  grab_focus();
  return true;
}

CardSurface::~CardSurface() {
  CardRouter::detach(*this);
  unwatchDamage();
}

void CardSurface::setRasterCached(bool on) {
  if (on == rasterOn_) return;
  rasterOn_ = on;
  recordsInWindow_ = 0;
  if (on) {
    if (!raster_) raster_ = std::make_unique<CardRaster>();
    if (get_mapped()) watchDamage();
  } else {
    unwatchDamage();
    raster_.reset();
  }
  queue_draw();
}

void CardSurface::invalidatePaint() {
  if (raster_) raster_->drop();
  queue_draw();
}

bool CardSurface::rasterKept() const {
  return raster_ && !raster_->empty();
}

void CardSurface::watchDamage() {
  unwatchDamage();
  auto window = get_window();
  if (!window) return;
  if (DamageWatch::add(window->gobj(), this)) damageWindow_ = window->gobj();
}

void CardSurface::unwatchDamage() {
  if (!damageWindow_) return;
  DamageWatch::remove(damageWindow_, this);
  damageWindow_ = nullptr;
}

void CardSurface::damaged() {
  if (keepImage_) return;
  if (recording_) {
    damagedWhileRecording_ = true;
    return;
  }
  raster_->drop();
}

void CardSurface::on_style_updated() {
  Gtk::Bin::on_style_updated();
  if (raster_) raster_->drop();
}

void CardSurface::setPainter(Painter painter) {
  painter_ = std::move(painter);
  queue_draw();
}

void CardSurface::setOnTap(std::function<void()> onTap) {
  onTap_ = std::move(onTap);
  updateFocusable();
}

void CardSurface::setHoverable(bool hoverable) {
  hoverable_ = hoverable;
  if (!hoverable) setHover(false);
}

void CardSurface::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) setHover(false);
  updateFocusable();
}

void CardSurface::setCursorName(std::string name) {
  cursorName_ = std::move(name);
}

std::string CardSurface::cursorName() const {
  if (!cursorName_.empty()) return cursorName_;
  return tappable() ? "pointer" : "";
}

void CardSurface::setTakesKeys(bool on) {
  if (on == takesKeys_) return;
  takesKeys_ = on;
  if (!on && is_focus())
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
  updateFocusable();
}

void CardSurface::updateFocusable() {
  set_can_focus(tappable() && takesKeys_);
}

void CardSurface::setHover(bool on) {
  if (on == hovered_) return;
  hovered_ = on;
  hoverChanged_.emit(on);
  queue_draw();
}

void CardSurface::releasePress() {
  if (!pressed_) return;
  pressed_ = false;
  pressChanged_.emit(false);
}

void CardSurface::tap() {
  if (!tappable()) return;
  auto cb = onTap_;
  cb();
}

void CardSurface::setDrawTransform(double scale, double lift) {
  if (scale == scale_ && lift == lift_) return;
  scale_ = scale;
  lift_ = lift;
  redrawKeepingImage();
}

void CardSurface::redrawKeepingImage() {
  // The image is drawn transformed or blended: it stays good.
  keepImage_ = true;
  queue_draw();
  keepImage_ = false;
}

void CardSurface::setDrawFade(double opacity, double dx, double dy) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == opacity_ && dx == shiftX_ && dy == shiftY_) return;
  opacity_ = opacity;
  shiftX_ = dx;
  shiftY_ = dy;
  redrawKeepingImage();
}

int CardSurface::routedCount(Gtk::Widget& owner) {
  auto it = CardRouter::all().find(owner.gobj());
  return it == CardRouter::all().end() ? 0 : static_cast<int>(it->second->cards.size());
}

void CardSurface::on_map() {
  Gtk::Bin::on_map();
  CardRouter::attach(*this);
  if (rasterOn_) watchDamage();
}

void CardSurface::on_unmap() {
  CardRouter::detach(*this);
  unwatchDamage();
  // A card off screen (a row back in the pool) holds no image.
  if (raster_) raster_->drop();
  inside_ = false;
  setHover(false);
  releasePress();
  Gtk::Bin::on_unmap();
}

bool CardSurface::on_button_press_event(GdkEventButton* e) {
  const bool handled = Gtk::Bin::on_button_press_event(e);
  if (e->button != 1 || !tappable()) return handled;
  // A double or triple click's extra event follows a plain press the card has already seen (or
  // that something over it kept): on its own it starts no tap.
  if (e->type != GDK_BUTTON_PRESS) return pressed_ || handled;
  pressed_ = true;
  pressChanged_.emit(true);
  return true;
}

bool CardSurface::on_button_release_event(GdkEventButton* e) {
  const bool handled = Gtk::Bin::on_button_release_event(e);
  if (e->button != 1 || !pressed_) return handled;
  pressed_ = false;
  pressChanged_.emit(false);
  // A press that bubbled up from a child's window arrives in that window's coordinates; the
  // router hands over the card's own.
  double x = e->x, y = e->y;
  if (gRoutedTo != this) {
    double px = x, py = y;
    if (windowToAncestor(e->window, get_window()->gobj(), px, py)) {
      auto a = get_allocation();
      x = px - a.get_x();
      y = py - a.get_y();
    }
  }
  const bool inside = x >= 0 && y >= 0 && x < get_allocated_width() && y < get_allocated_height();
  if (inside) tap();  // may delete this card
  return true;
}

bool CardSurface::crossingIsOwn(GdkEventCrossing* e) const {
  if (gRoutedTo == this) return true;
  // A crossing of a child's own window bubbling up says nothing about the card's area; one
  // given straight to the card (from the window it is drawn on) does.
  GtkWidget* from = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(e));
  auto* self = const_cast<GtkWidget*>(Gtk::Widget::gobj());
  return e->detail != GDK_NOTIFY_INFERIOR && !(from && gtk_widget_is_ancestor(from, self));
}

bool CardSurface::on_enter_notify_event(GdkEventCrossing* e) {
  Gtk::Bin::on_enter_notify_event(e);
  if (!crossingIsOwn(e)) return false;
  if (hoverable_ && enabled_) setHover(true);
  return false;
}

bool CardSurface::on_leave_notify_event(GdkEventCrossing* e) {
  Gtk::Bin::on_leave_notify_event(e);
  if (!crossingIsOwn(e)) return false;
  setHover(false);
  return false;
}

bool CardSurface::on_key_press_event(GdkEventKey* e) {
  // Only when it holds the focus itself: keys a focused child left unhandled bubble up here.
  if (tappable() && is_focus()) {
    switch (e->keyval) {
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter:
      case GDK_KEY_ISO_Enter:
      case GDK_KEY_space:
      case GDK_KEY_KP_Space:
        tap();
        return true;
      default:
        break;
    }
  }
  return Gtk::Bin::on_key_press_event(e);
}

void CardSurface::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (auto* c = get_child(); c && c->get_visible()) c->get_preferred_width(minimum, natural);
}

void CardSurface::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (auto* c = get_child(); c && c->get_visible()) c->get_preferred_height(minimum, natural);
}

void CardSurface::get_preferred_width_for_height_vfunc(int height, int& minimum,
                                                       int& natural) const {
  minimum = natural = 0;
  if (auto* c = get_child(); c && c->get_visible())
    c->get_preferred_width_for_height(height, minimum, natural);
}

void CardSurface::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                       int& natural) const {
  minimum = natural = 0;
  if (auto* c = get_child(); c && c->get_visible())
    c->get_preferred_height_for_width(width, minimum, natural);
}

Gtk::SizeRequestMode CardSurface::get_request_mode_vfunc() const {
  if (heightForWidth_) return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  if (auto* c = get_child()) return c->get_request_mode();
  return Gtk::SIZE_REQUEST_CONSTANT_SIZE;
}
void CardSurface::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  if (auto* c = get_child(); c && c->get_visible()) c->size_allocate(allocation);
  if (shadowClip_ > 0) {
    Gdk::Rectangle clip(allocation.get_x() - shadowClip_, allocation.get_y() - shadowClip_,
                        allocation.get_width() + 2 * shadowClip_,
                        allocation.get_height() + 2 * shadowClip_);
    set_clip(clip);
  }
}

namespace {

// Whether a widget or one below it draws on a window of its own: such children are painted in
// their window's own pass, so a card holding one cannot keep them in its image.
bool drawsOnOwnWindow(GtkWidget* w, GtkWidget* top) {
  if (w != top && gtk_widget_get_has_window(w)) {
    GdkWindow* win = gtk_widget_get_window(w);
    if (win && !gdk_window_is_input_only(win)) return true;
  }
  if (!GTK_IS_CONTAINER(w)) return false;
  struct Walk {
    GtkWidget* top;
    bool found = false;
  } walk{top};
  gtk_container_forall(
      GTK_CONTAINER(w),
      [](GtkWidget* child, gpointer data) {
        auto* f = static_cast<Walk*>(data);
        if (!f->found && gtk_widget_get_visible(child)) f->found = drawsOnOwnWindow(child, f->top);
      },
      &walk);
  return walk.found;
}

}  // namespace

void CardSurface::drawBody(cairo_t* c, const Cairo::RefPtr<Cairo::Context>& cr, double w,
                           double h) {
  if (painter_) {
    cairo_save(c);
    painter_(c, w, h);
    cairo_restore(c);
  }
  Gtk::Bin::on_draw(cr);
}

namespace {
// The cards painting into their image now, innermost last.
std::vector<CardSurface*>& recordingCards() {
  static std::vector<CardSurface*> cards;
  return cards;
}
}  // namespace

void CardSurface::paintOver(Gtk::Widget& piece) {
  if (std::find(pieces_.begin(), pieces_.end(), &piece) != pieces_.end()) return;
  pieces_.push_back(&piece);
  if (raster_) raster_->drop();  // the image holds the piece: paint it again without
}

void CardSurface::stopPaintingOver(Gtk::Widget& piece) {
  auto it = std::find(pieces_.begin(), pieces_.end(), &piece);
  if (it == pieces_.end()) return;
  pieces_.erase(it);
  if (raster_ && piecesLeftOut_) raster_->drop();
}

bool CardSurface::leftOutOfImage(const Gtk::Widget& piece) {
  for (CardSurface* card : recordingCards())
    if (card->piecesLeftOut_ &&
        std::find(card->pieces_.begin(), card->pieces_.end(), &piece) != card->pieces_.end())
      return true;
  return false;
}

void CardSurface::paintOverAround(Gtk::Widget& piece) {
  for (Gtk::Widget* p = piece.get_parent(); p; p = p->get_parent())
    if (auto* card = dynamic_cast<CardSurface*>(p); card && card->rasterOn_) card->paintOver(piece);
}

void CardSurface::stopPaintingOverAround(Gtk::Widget& piece) {
  for (Gtk::Widget* p = piece.get_parent(); p; p = p->get_parent())
    if (auto* card = dynamic_cast<CardSurface*>(p)) card->stopPaintingOver(piece);
}

bool CardSurface::piecesPaintable() const {
  for (Gtk::Widget* piece : pieces_) {
    if (piece->get_has_window()) return false;
    for (Gtk::Widget* p = piece->get_parent(); p && p != this; p = p->get_parent()) {
      auto* card = dynamic_cast<CardSurface*>(p);
      if (card && (card->scale_ != 1 || card->lift_ != 0 || card->opacity_ != 1 ||
                   card->shiftX_ != 0 || card->shiftY_ != 0))
        return false;
    }
  }
  return true;
}

void CardSurface::paintPieces(cairo_t* c, double alpha) {
  if (alpha < 1) cairo_push_group(c);
  for (Gtk::Widget* piece : pieces_) {
    if (!gtk_widget_is_drawable(piece->gobj())) continue;
    int x = 0, y = 0;
    if (!piece->translate_coordinates(*this, 0, 0, x, y)) continue;
    cairo_save(c);
    cairo_translate(c, x, y);
    gtk_widget_draw(piece->gobj(), c);
    cairo_restore(c);
  }
  if (alpha < 1) {
    cairo_pop_group_to_source(c);
    cairo_paint_with_alpha(c, alpha);
  }
}

bool CardSurface::damagedOutsidePieces(const cairo_region_t* region,
                                       const cairo_rectangle_int_t& card) const {
  if (!piecesLeftOut_ || pieces_.empty()) return true;
  cairo_region_t* rest = cairo_region_copy(region);
  cairo_region_intersect_rectangle(rest, &card);
  for (Gtk::Widget* piece : pieces_) {
    GtkAllocation a;
    gtk_widget_get_allocation(piece->gobj(), &a);
    const cairo_rectangle_int_t r{a.x, a.y, a.width, a.height};
    cairo_region_subtract_rectangle(rest, &r);
  }
  const bool outside = !cairo_region_is_empty(rest);
  cairo_region_destroy(rest);
  return outside;
}

bool CardSurface::holdsOwnWindows() {
  return drawsOnOwnWindow(Gtk::Widget::gobj(), Gtk::Widget::gobj());
}

bool CardSurface::drawCached(cairo_t* c, double w, double h, double alpha) {
  if (!raster_ || !damageWindow_) return false;
  const CardRaster::Key key{static_cast<int>(w),
                            static_cast<int>(h),
                            shadowClip_,
                            get_scale_factor(),
                            (hovered_ ? 1u : 0u) | (pressed_ ? 2u : 0u),
                            paintcache::generation()};
  if (!raster_->valid(key)) {
    // Painted again and again (an animation inside): past a few images in half a second it
    // paints directly until the half second is over, instead of recording every frame. On the
    // app's clock, so a test of it is not at the mercy of how fast a busy machine paints.
    const std::int64_t now = Clock::instance().steadyMs();
    if (now - recordWindowStart_ > 500) {
      recordWindowStart_ = now;
      recordsInWindow_ = 0;
    }
    if (recordsInWindow_ >= kRecordsPerWindow) return false;
    if (holdsOwnWindows()) return false;
    ++recordsInWindow_;
    recording_ = true;
    damagedWhileRecording_ = false;
    piecesLeftOut_ = !pieces_.empty() && piecesPaintable();
    recordingCards().push_back(this);
    raster_->record(key, [&](cairo_t* rc) {
      auto wrapped = Cairo::RefPtr<Cairo::Context>(new Cairo::Context(rc));
      drawBody(rc, wrapped, w, h);
    });
    recordingCards().pop_back();
    recording_ = false;
    ++records_;
    if (raster_->empty()) return false;
  }
  raster_->paint(c, alpha);
  if (piecesLeftOut_) paintPieces(c, alpha);
  if (damagedWhileRecording_) {
    // Something in the card changed while it was being painted: show this frame, paint anew
    // on the next.
    damagedWhileRecording_ = false;
    raster_->drop();
  }
  return true;
}

bool CardSurface::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  // Not shown yet (an entrance waiting for its turn): painting it whole into a group to blend
  // at no opacity would cost the frame and show nothing.
  if (opacity_ <= 0) return true;
  cairo_t* c = cr->cobj();
  cairo_save(c);
  if (shiftX_ != 0 || shiftY_ != 0) cairo_translate(c, shiftX_, shiftY_);
  if (scale_ != 1 || lift_ != 0) {
    cairo_translate(c, w / 2, h / 2 - lift_);
    cairo_scale(c, scale_, scale_);
    cairo_translate(c, -w / 2, -h / 2);
  }
  if (!drawCached(c, w, h, opacity_)) {
    if (opacity_ < 1) {
      cairo_push_group(c);
      drawBody(c, cr, w, h);
      cairo_pop_group_to_source(c);
      cairo_paint_with_alpha(c, opacity_);
    } else {
      drawBody(c, cr, w, h);
    }
  }
  if (tappable() && is_focus() && focusVisibleIn(*this)) {
    // The keyboard focus ring, drawn just inside the bounds so no parent clips it.
    const double r = std::min(12.0, std::min(w, h) / 2);
    canvas::roundedRect(c, 1, 1, w - 2, h - 2, r);
    canvas::setColour(c, palette::kAccentGold.withOpacity(0.9));
    cairo_set_line_width(c, 2);
    cairo_stroke(c);
    // A dark line just inside the gold: the ring still shows on a gold button.
    if (w > 12 && h > 12) {
      canvas::roundedRect(c, 2.75, 2.75, w - 5.5, h - 5.5, std::max(0.0, r - 1.75));
      canvas::setColour(c, palette::kBackground.withOpacity(0.85));
      cairo_set_line_width(c, 1.5);
      cairo_stroke(c);
    }
  }
  cairo_restore(c);
  return true;
}

}  // namespace pexaro
