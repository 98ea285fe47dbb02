#include "core/widgets/overlay_host.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/interaction.h"
#include "core/widgets/keyboard_scroll.h"
#include "core/widgets/sheet_snap.h"

namespace pexaro {

namespace {

// The top layer that is not closing (null when none).
template <typename Layers>
auto openTopOf(const Layers& layers) -> decltype(layers.front().get()) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (!(*it)->closing) return it->get();
  return nullptr;
}

constexpr const char* kLayerKey = "pexaro-overlay-layer";

// A full-window box painted in the barrier colour, scaled by the layer's appearance.
class Barrier : public Gtk::EventBox {
 public:
  explicit Barrier(Color colour) : colour_(colour) {
    set_visible_window(false);
    set_above_child(false);
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  }
  void setAppearance(double a) {
    appearance_ = a;
    queue_draw();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cr->set_source_rgba(colour_.redF(), colour_.greenF(), colour_.blueF(),
                        colour_.opacity() * appearance_);
    cr->paint();
    return Gtk::EventBox::on_draw(cr);
  }

 private:
  Color colour_;
  double appearance_ = 0;
};

void weakRef(GtkWidget** slot) {
  if (*slot) g_object_add_weak_pointer(G_OBJECT(*slot), reinterpret_cast<gpointer*>(slot));
}
void weakUnref(GtkWidget** slot) {
  if (*slot) g_object_remove_weak_pointer(G_OBJECT(*slot), reinterpret_cast<gpointer*>(slot));
  *slot = nullptr;
}

void passThroughAll(GdkWindow* window) {
  gdk_window_set_pass_through(window, TRUE);
  for (GList* l = gdk_window_peek_children(window); l; l = l->next)
    passThroughAll(GDK_WINDOW(l->data));
}

// A layer the pointer must go through: a pass-through window still hands presses to the windows
// of its children (a field, a scrolled list, a button's own, the barrier's), so those are made
// pass-through too, and its window takes an empty input shape, which also hides the windows
// realized inside it later. The overlay's own window is never touched.
void takeNoPointer(Gtk::Overlay& overlay, Gtk::Widget& child) {
  overlay.set_overlay_pass_through(child, true);
  GdkWindow* own = gtk_widget_get_parent_window(child.gobj());
  if (!own || own == gtk_widget_get_window(GTK_WIDGET(overlay.gobj()))) return;
  passThroughAll(own);
  cairo_region_t* none = cairo_region_create();
  gdk_window_input_shape_combine_region(own, none, 0, 0);
  cairo_region_destroy(none);
}

// A layer, toast or tooltip taken out of the overlay is deleted on the next turn of the loop:
// the handler that closed it (a button inside it) may still be running. One destroyed meanwhile
// by whoever held it, or placed in another parent, is left alone.
void deleteLater(Gtk::Widget& widget) {
  auto slot = std::make_shared<GtkWidget*>(widget.gobj());
  weakRef(slot.get());
  beforeNextFrame([slot] {
    GtkWidget* w = *slot;
    if (!w) return;
    weakUnref(slot.get());
    if (gtk_widget_get_parent(w)) return;
    delete Glib::wrap(w);
  });
}

// A control a student acts on: one that takes the keys, or a tappable card (which takes them
// only once asked for them).
bool isControl(GtkWidget* w) {
  if (!gtk_widget_get_visible(w) || !gtk_widget_is_sensitive(w)) return false;
  if (GTK_IS_SCROLLED_WINDOW(w) || GTK_IS_WINDOW(w) || GTK_IS_VIEWPORT(w)) return false;
  if (auto* card = dynamic_cast<CardSurface*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(w))))
    return card->tappable() || gtk_widget_get_can_focus(w);
  return gtk_widget_get_can_focus(w);
}

// The deepest shown widget under (x, y) of `top`'s coordinates, inside `from`; the last drawn
// wins where children overlap (an overlay's layers).
GtkWidget* deepestAt(GtkWidget* from, GtkWidget* top, int x, int y) {
  struct Look {
    GtkWidget* top;
    int x, y;
    GtkWidget* hit = nullptr;
  } look{top, x, y};
  if (GTK_IS_CONTAINER(from))
    gtk_container_forall(
        GTK_CONTAINER(from),
        [](GtkWidget* child, gpointer data) {
          auto* l = static_cast<Look*>(data);
          if (!gtk_widget_get_mapped(child) || !gtk_widget_get_child_visible(child)) return;
          int cx = 0, cy = 0;
          if (!gtk_widget_translate_coordinates(l->top, child, l->x, l->y, &cx, &cy)) return;
          if (cx < 0 || cy < 0 || cx >= gtk_widget_get_allocated_width(child) ||
              cy >= gtk_widget_get_allocated_height(child))
            return;
          l->hit = child;
        },
        &look);
  return look.hit ? deepestAt(look.hit, top, x, y) : from;
}

// The control that owns `w` (itself or the nearest around it below `stop`), null when none.
GtkWidget* controlOf(GtkWidget* w, GtkWidget* stop) {
  for (; w && w != stop; w = gtk_widget_get_parent(w))
    if (isControl(w)) return w;
  return nullptr;
}

// A control's tooltips, GTK's and the host's own, are held back while what it opened (a menu, a
// dialog, a sheet) is open: GTK asks the widget under the pointer again after a press and would
// draw the tooltip over the first item of the menu it just opened. Holds nest.
constexpr const char* kTooltipHolds = "pexaro-tooltip-holds";
constexpr const char* kTooltipTaken = "pexaro-tooltip-taken";
constexpr const char* kNativeHolds = "pexaro-tooltip-native-holds";

class TooltipHold {
 public:
  explicit TooltipHold(GtkWidget* control) {
    if (!control) return;
    control_ = control;
    weakRef(&control_);
    count(control_, kTooltipHolds, +1);
    // GTK asks the widget and then the ones around it: the nearest with a tooltip is held.
    for (GtkWidget* w = control; w && !GTK_IS_WINDOW(w); w = gtk_widget_get_parent(w))
      if (gtk_widget_get_has_tooltip(w) || g_object_get_data(G_OBJECT(w), kTooltipTaken)) {
        native_ = w;
        weakRef(&native_);
        if (count(native_, kNativeHolds, +1) == 1 && gtk_widget_get_has_tooltip(native_)) {
          g_object_set_data(G_OBJECT(native_), kTooltipTaken, GINT_TO_POINTER(1));
          gtk_widget_set_has_tooltip(native_, FALSE);
        }
        break;
      }
  }
  ~TooltipHold() { release(); }
  TooltipHold(const TooltipHold&) = delete;
  TooltipHold& operator=(const TooltipHold&) = delete;
  void release() {
    if (control_) count(control_, kTooltipHolds, -1);
    weakUnref(&control_);
    if (native_ && count(native_, kNativeHolds, -1) == 0 &&
        g_object_get_data(G_OBJECT(native_), kTooltipTaken)) {
      g_object_set_data(G_OBJECT(native_), kTooltipTaken, nullptr);
      gtk_widget_set_has_tooltip(native_, TRUE);
    }
    weakUnref(&native_);
  }
  static bool held(GtkWidget* w) {
    for (; w; w = gtk_widget_get_parent(w))
      if (g_object_get_data(G_OBJECT(w), kTooltipHolds)) return true;
    return false;
  }

 private:
  static int count(GtkWidget* w, const char* key, int by) {
    const int n = std::max(0, GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), key)) + by);
    g_object_set_data(G_OBJECT(w), key, GINT_TO_POINTER(n));
    return n;
  }
  GtkWidget* control_ = nullptr;
  GtkWidget* native_ = nullptr;
};

// The controls inside `from` in the order they are built, each with the keys' place in it.
void controlsIn(GtkWidget* from, std::vector<GtkWidget*>& out) {
  if (!gtk_widget_get_visible(from)) return;
  if (isControl(from)) out.push_back(from);
  if (GTK_IS_CONTAINER(from))
    gtk_container_forall(
        GTK_CONTAINER(from),
        [](GtkWidget* child, gpointer data) {
          controlsIn(child, *static_cast<std::vector<GtkWidget*>*>(data));
        },
        &out);
}

int controlIndex(GtkWidget* from, GtkWidget* control) {
  std::vector<GtkWidget*> all;
  controlsIn(from, all);
  auto it = std::find(all.begin(), all.end(), control);
  return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

// Whether the keys can go back to `w`: still in this window, shown, enabled, outside `leaving`.
bool canTakeKeysBack(GtkWidget* w, GtkWidget* leaving, GtkWidget* top) {
  if (!w || w == leaving || gtk_widget_is_ancestor(w, leaving)) return false;
  if (!gtk_widget_get_realized(w) || !gtk_widget_get_mapped(w) || !gtk_widget_is_sensitive(w))
    return false;
  return gtk_widget_get_toplevel(w) == top;
}

// Gives the keys to `w`; a tappable card takes them once asked for them.
bool giveKeys(GtkWidget* w) {
  if (!gtk_widget_get_can_focus(w)) {
    if (!dynamic_cast<CardSurface*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(w))))
      return false;
    gtk_widget_set_can_focus(w, TRUE);
  }
  gtk_widget_grab_focus(w);
  return gtk_widget_is_focus(w);
}

}  // namespace

struct OverlayHost::Layer {
  enum class Kind { dialog, sheet, anchored } kind = Kind::dialog;
  Barrier* barrier = nullptr;
  Gtk::EventBox* frame = nullptr;
  std::unique_ptr<AnimationController> appear;
  Gtk::Widget* content = nullptr;  // inside the frame, in a scroller for dialogs and sheets
  std::unique_ptr<CurvedAnimation> curved;
  DialogOptions dialog;
  SheetOptions sheet;
  AnchoredOptions anchored;
  std::shared_ptr<PushResult::Slot> result;
  GtkWidget* previousFocus = nullptr;
  // The control that opened it (what was pressed, or what had the keys), given the keys back as
  // it closes; the names around it find its like when the page was made again meanwhile.
  GtkWidget* opener = nullptr;
  std::vector<std::string> openerPath;
  std::unique_ptr<TooltipHold> tooltipHold;
  GtkWidget* lastFocus = nullptr;  // the last control inside it that had the keys
  // Where that control stands: its names and its place among the layer's controls, for the
  // control of a build made anew (a chooser that rebuilds as a choice is made).
  std::vector<std::string> lastFocusPath;
  int lastFocusIndex = -1;
  bool closing = false;
  std::any pendingResult;
  // The event that opened the layer (time 0: none): a click already on its way then (the second
  // half of a double click on what opened it) must not choose something in it nor close it.
  guint32 openedAt = 0;
  double openedX = 0, openedY = 0;  // where it happened, in root coordinates
  // Sheets.
  int snap = 0;
  std::unique_ptr<ImplicitValue> fraction;  // of the height cap, between snap points
  Glib::RefPtr<Gtk::GestureDrag> drag;
  bool dragging = false;
  double dragDy = 0, lastDy = 0, velocity = 0;
  gint64 lastTime = 0;
  int lastCap = 0;

  ~Layer() {
    weakUnref(&previousFocus);
    weakUnref(&opener);
    weakUnref(&lastFocus);
  }
};

struct ToastGeometry {
  int height = 0;
};

OverlayHost::OverlayHost() : ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  signal_get_child_position().connect(sigc::mem_fun(*this, &OverlayHost::onChildPosition), false);
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { hookWindow(); });
  // A resize moves the control a tooltip names from under the pointer without a crossing: the
  // tooltip goes rather than float over whatever came there.
  signal_size_allocate().connect([this](Gtk::Allocation& a) {
    const bool resized = a.get_width() != shownWidth_ || a.get_height() != shownHeight_;
    shownWidth_ = a.get_width();
    shownHeight_ = a.get_height();
    // Out of the allocation first: taking a child away queues a new one.
    if (resized && tooltip_)
      beforeNextFrame([this, alive = widgetLifetime(*this)] {
        if (alive) hideTooltip();
      });
  });
  // Sees every press before the widget under it: a claimed one (and its release) reaches nothing.
  pressGuard_ = Gtk::GestureMultiPress::create(*this);
  pressGuard_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  pressGuard_->set_button(0);
  pressGuard_->signal_pressed().connect([this](int, double, double) {
    const GdkEvent* e = pressGuard_->get_last_event(pressGuard_->get_current_sequence());
    notePress(e);
    if (!takesPress(e)) pressGuard_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
  });
  get_style_context()->add_class("overlay-host");
}

OverlayHost::~OverlayHost() {
  weakUnref(&pressed_);
  weakUnref(&focusAtPress_);
  keyConnection_.disconnect();
  scrollKeyConnection_.disconnect();
  setFocusConnection_.disconnect();
  tooltipTimer_.disconnect();
  tooltipUnmap_.disconnect();
  for (auto& t : toasts_) {
    t->timer_.disconnect();
    t->host_ = nullptr;
    // A toast that goes with its host is gone too: whoever waits for it (the message queue
    // shows one toast at a time) hears so, on the next turn of the loop.
    if (t->onDismissed_ && !t->dismissed_) {
      t->dismissed_ = true;
      beforeNextFrame([cb = std::move(t->onDismissed_)] { cb(); });
    }
  }
  for (auto& l : layers_)
    if (l->result) l->result->complete({});
}

OverlayHost* OverlayHost::of(Gtk::Widget& widget) {
  for (Gtk::Widget* w = &widget; w; w = w->get_parent())
    if (auto* host = dynamic_cast<OverlayHost*>(w)) return host;
  return nullptr;
}

void OverlayHost::setContent(Gtk::Widget& content) {
  if (auto* old = get_child()) Gtk::Container::remove(*old);
  add(content);
  content.show();
}

void OverlayHost::hookWindow() {
  keyConnection_.disconnect();
  scrollKeyConnection_.disconnect();
  setFocusConnection_.disconnect();
  if (auto* win = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    // The keys stay in the open modal: a page under it that grabs them as it lays itself out
    // again (a resize across a breakpoint) gives them back to the modal's last control.
    setFocusConnection_ = win->signal_set_focus().connect([this](Gtk::Widget* now) {
      Layer* top = openTopOf(layers_);
      if (!top) return;
      if (!now) {
        // The control with the keys went with a build made anew (a chip chosen in a chooser
        // that rebuilds): the keys go to the new control in its place. Once the frame is laid
        // out, so a content that puts them back itself (a region's own rule) has done so first.
        afterLayout([this, frame = top->frame, alive = widgetLifetime(*top->frame)] {
          if (!alive) return;
          Layer* layer = openTopOf(layers_);
          auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
          if (!layer || layer->frame != frame || !window || window->get_focus()) return;
          GtkWidget* last = layer->lastFocus;
          GtkWidget* box = GTK_WIDGET(frame->gobj());
          // Keys taken away on purpose from a control still shown stay nowhere.
          if (last && gtk_widget_is_ancestor(last, box) && gtk_widget_get_mapped(last)) return;
          if (!layer->lastFocusPath.empty()) restoreFocus(*frame, layer->lastFocusPath);
          if (window->get_focus() || layer->lastFocusIndex < 0) return;
          std::vector<GtkWidget*> all;
          controlsIn(box, all);
          if (layer->lastFocusIndex < static_cast<int>(all.size()))
            giveKeys(all[static_cast<size_t>(layer->lastFocusIndex)]);
        });
        return;
      }
      if (now == top->frame || now->is_ancestor(*top->frame)) {
        weakUnref(&top->lastFocus);
        top->lastFocus = now->gobj();
        weakRef(&top->lastFocus);
        top->lastFocusPath = namePathIn(*top->frame, *now);
        top->lastFocusIndex = controlIndex(GTK_WIDGET(top->frame->gobj()), now->gobj());
        return;
      }
      // Only keys taken by the page underneath are brought back.
      if (!get_child() || !now->is_ancestor(*get_child())) return;
      beforeNextFrame([this, frame = top->frame, alive = widgetLifetime(*top->frame)] {
        if (!alive) return;
        // Still the modal on top (one opened meanwhile has put the keys in itself).
        Layer* layer = openTopOf(layers_);
        auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
        if (!layer || layer->frame != frame || !window) return;
        Gtk::Widget* f = window->get_focus();
        if (!f || !get_child() || !f->is_ancestor(*get_child())) return;
        if (layer->lastFocus && gtk_widget_is_ancestor(layer->lastFocus, GTK_WIDGET(frame->gobj())))
          gtk_widget_grab_focus(layer->lastFocus);
        else
          frame->child_focus(Gtk::DIR_TAB_FORWARD);
      });
    });
    keyConnection_ =
        win->signal_key_press_event().connect(sigc::mem_fun(*this, &OverlayHost::onKey), false);
    // After the control with the keys and its parents have passed on the key: the page's keys
    // for scrolling, inside the open modal when there is one.
    scrollKeyConnection_ = win->signal_key_press_event().connect(
        [this](GdkEventKey* e) {
          if (!get_mapped() || !e) return false;
          // Alt+Left with the keys on no control of the page (a click on a card leaves them
          // nowhere) is still a back request.
          if (e->keyval == GDK_KEY_Left && (e->state & GDK_MOD1_MASK) && modalCount() == 0) {
            std::function<Navigator*(Gtk::Widget&)> find = [&find](Gtk::Widget& w) -> Navigator* {
              if (auto* n = dynamic_cast<Navigator*>(&w)) return n;
              auto* c = dynamic_cast<Gtk::Container*>(&w);
              if (!c || dynamic_cast<Gtk::ScrolledWindow*>(&w)) return nullptr;
              for (Gtk::Widget* child : c->get_children())
                if (Navigator* n = find(*child)) return n;
              return nullptr;
            };
            Navigator* navigator = get_child() ? find(*get_child()) : nullptr;
            return navigator && navigator->router().back();
          }
          Gtk::Widget* scope = get_child();
          for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
            if (!(*it)->closing) {
              scope = (*it)->frame;
              break;
            }
          return scope && scrollByKey(*scope, *e);
        },
        true);
  }
}

int OverlayHost::modalCount() const {
  return static_cast<int>(
      std::count_if(layers_.begin(), layers_.end(), [](const auto& l) { return !l->closing; }));
}

OverlayHost::Layer* OverlayHost::layerFor(Gtk::Widget& inside) {
  for (Gtk::Widget* w = &inside; w; w = w->get_parent()) {
    if (void* data = w->get_data(kLayerKey)) {
      auto* layer = static_cast<Layer*>(data);
      for (auto& l : layers_)
        if (l.get() == layer) return layer;
    }
  }
  return nullptr;
}

bool OverlayHost::closeModalOf(Gtk::Widget& inside, std::any result) {
  OverlayHost* host = of(inside);
  if (!host) return false;
  Layer* layer = host->layerFor(inside);
  if (!layer || layer->closing) return false;
  host->closeLayer(*layer, std::move(result));
  return true;
}

bool OverlayHost::fadingOut(Gtk::Widget& inside) {
  OverlayHost* host = of(inside);
  Layer* layer = host ? host->layerFor(inside) : nullptr;
  return layer && layer->closing;
}

bool OverlayHost::closeTopModal(std::any result) {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    if (!(*it)->closing) {
      closeLayer(**it, std::move(result));
      return true;
    }
  }
  return false;
}

std::unique_ptr<OverlayHost::Layer> OverlayHost::makeLayer(
    Gtk::Widget& content, Color barrier, const char* frameClass, std::chrono::milliseconds duration,
    std::optional<std::chrono::milliseconds> reverseDuration, bool scrolls) {
  auto layer = std::make_unique<Layer>();
  layer->result = std::make_shared<PushResult::Slot>();
  layer->barrier = Gtk::make_managed<Barrier>(barrier);
  layer->frame = Gtk::make_managed<Gtk::EventBox>();
  layer->frame->set_visible_window(false);
  layer->frame->get_style_context()->add_class(frameClass);
  layer->content = &content;
  if (scrolls) {
    // A dialog or sheet keeps to the window whatever its content: a body that does not fit
    // scrolls under the wheel and the keys, so the actions at its end stay within reach. Content
    // with a scrolling body of its own shrinks to the cap and scrolls that body; this one then
    // has nothing to scroll.
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_name("modal-scroll");
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->set_propagate_natural_width(true);
    scroll->set_propagate_natural_height(true);
    scroll->set_shadow_type(Gtk::SHADOW_NONE);
    auto* viewport =
        Gtk::make_managed<Gtk::Viewport>(scroll->get_hadjustment(), scroll->get_vadjustment());
    viewport->set_shadow_type(Gtk::SHADOW_NONE);
    viewport->add(content);
    scroll->add(*viewport);
    viewport->show();
    scroll->show();
    layer->frame->add(*scroll);
  } else {
    layer->frame->add(content);
  }
  layer->frame->set_data(kLayerKey, layer.get());
  layer->barrier->set_data(kLayerKey, layer.get());
  layer->appear = std::make_unique<AnimationController>(*ticks_, duration, reverseDuration);
  layer->curved = std::make_unique<CurvedAnimation>(*layer->appear, curves::easeOutCubic);
  return layer;
}

namespace {

int doubleClickSetting(Gtk::Widget& widget, const char* name, int fallback) {
  int value = fallback;
  if (GtkSettings* s = gtk_widget_get_settings(widget.gobj()))
    g_object_get(s, name, &value, nullptr);
  return std::max(value, 0);
}

}  // namespace

bool OverlayHost::takesPress(const GdkEvent* event) {
  // Gestures see plain presses only; a double click's extra event starts nothing by itself.
  if (modalCount() == 0 || !event || event->type != GDK_BUTTON_PRESS) return true;
  GtkWidget* target = gtk_get_event_widget(const_cast<GdkEvent*>(event));
  Gtk::Widget* over = target ? Glib::wrap(target) : nullptr;
  if (Layer* layer = over ? layerFor(*over) : nullptr) return layerTakesPress(*layer, event);
  for (Gtk::Widget* w = over; w && w != this; w = w->get_parent())
    if (w->get_parent() == this && w != get_child()) return true;  // a toast, a tooltip
  // The page under an open layer takes nothing. A layer just opened has no place on screen
  // until the next frame, so the rest of the click that opened it lands on the page, on the
  // control that opened it, which would open it once more.
  return false;
}

bool OverlayHost::layerTakesPress(Layer& layer, const GdkEvent* event) {
  // Not taken: a press while the layer still comes in, soon after and where the click that
  // opened it was, as GDK tells a double click. One elsewhere is a fresh, aimed click.
  const guint32 t = event->button.time;
  const int distance = doubleClickSetting(*this, "gtk-double-click-distance", 5);
  const int interval = doubleClickSetting(*this, "gtk-double-click-time", 400);
  const bool onItsWay = layer.appear->value() < 1.0 && layer.openedAt != 0 && t >= layer.openedAt &&
                        t - layer.openedAt < static_cast<guint32>(interval) &&
                        std::abs(event->button.x_root - layer.openedX) <= distance &&
                        std::abs(event->button.y_root - layer.openedY) <= distance;
  return !onItsWay;
}

void OverlayHost::notePress(const GdkEvent* event) {
  if (!event || event->type != GDK_BUTTON_PRESS) return;
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(gobj()));
  GdkWindow* topWindow = gtk_widget_get_window(top);
  if (!GTK_IS_WINDOW(top) || !topWindow) return;
  int ox = 0, oy = 0;
  gdk_window_get_origin(topWindow, &ox, &oy);
  const int x = static_cast<int>(event->button.x_root) - ox;
  const int y = static_cast<int>(event->button.y_root) - oy;
  GtkWidget* host = GTK_WIDGET(gobj());
  weakUnref(&pressed_);
  weakUnref(&focusAtPress_);
  pressed_ = controlOf(deepestAt(host, top, x, y), host);
  weakRef(&pressed_);
  focusAtPress_ = gtk_window_get_focus(GTK_WINDOW(top));
  weakRef(&focusAtPress_);
  pressedOn_ = true;
  pressedAt_ = g_get_monotonic_time();
}

GtkWidget* OverlayHost::opener() const {
  GtkWidget* top = gtk_widget_get_toplevel(const_cast<GtkWidget*>(GTK_WIDGET(gobj())));
  GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
  // A choice in a pop-up menu: the menu's button opened what follows.
  for (GtkWidget* w = focus; w; w = gtk_widget_get_parent(w))
    if (GTK_IS_POPOVER(w)) {
      GtkWidget* anchor = gtk_popover_get_relative_to(GTK_POPOVER(w));
      return anchor ? controlOf(anchor, nullptr) : nullptr;
    }
  // A press that left the keys where they were (a card, a row) names its control; a press that
  // moved them (a button takes them) or a key names the control with the keys.
  const bool recent = g_get_monotonic_time() - pressedAt_ < 30 * G_USEC_PER_SEC;
  if (pressedOn_ && pressed_ && recent &&
      (!focus || focus == focusAtPress_ || focus == pressed_ ||
       gtk_widget_is_ancestor(focus, pressed_)))
    return pressed_;
  return focus;
}

namespace {

// The first text field a person could type in, in the order the content holds them.
Gtk::Widget* firstField(Gtk::Widget& from) {
  if (!from.get_visible() || !from.get_child_visible() || !from.is_sensitive()) return nullptr;
  if (auto* entry = dynamic_cast<Gtk::Entry*>(&from))
    return entry->get_can_focus() && entry->get_editable() ? entry : nullptr;
  if (auto* text = dynamic_cast<Gtk::TextView*>(&from))
    return text->get_can_focus() && text->get_editable() ? text : nullptr;
  auto* c = dynamic_cast<Gtk::Container*>(&from);
  if (!c) return nullptr;
  for (Gtk::Widget* child : c->get_children())
    if (Gtk::Widget* found = firstField(*child)) return found;
  return nullptr;
}

}  // namespace

void OverlayHost::dismissTooltips(Gtk::Widget& from) {
  if (auto* host = OverlayHost::of(from)) host->hideTooltip();
  // GTK's own tooltip is a pop-up window of its own above the whole window: it would stay drawn
  // over the menu or dialog its control just opened.
  GList* windows = gtk_window_list_toplevels();
  for (GList* l = windows; l; l = l->next) {
    GtkWidget* w = GTK_WIDGET(l->data);
    if (gtk_widget_get_visible(w) &&
        gtk_window_get_type_hint(GTK_WINDOW(w)) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
        gtk_widget_get_screen(w) == gtk_widget_get_screen(from.gobj()))
      gtk_widget_hide(w);
  }
  g_list_free(windows);
}

PushResult OverlayHost::presentLayer(std::unique_ptr<Layer> layer, Gtk::Widget& content) {
  Layer* raw = layer.get();
  // Whatever opened the layer, its tooltip goes as it opens.
  dismissTooltips(*this);
  if (GdkEvent* opening = gtk_get_current_event()) {
    raw->openedAt = gdk_event_get_time(opening);
    gdk_event_get_root_coords(opening, &raw->openedX, &raw->openedY);
    gdk_event_free(opening);
  }
  if (auto* win = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    if (auto* focus = win->get_focus()) {
      raw->previousFocus = focus->gobj();
      weakRef(&raw->previousFocus);
    }
  }
  if (GtkWidget* o = opener()) {
    raw->opener = o;
    weakRef(&raw->opener);
    raw->openerPath = namePathIn(*this, *Glib::wrap(o));
  }
  raw->tooltipHold = std::make_unique<TooltipHold>(raw->opener);
  add_overlay(*raw->barrier);
  add_overlay(*raw->frame);
  raw->barrier->show();
  content.show();
  raw->frame->show();
  layers_.push_back(std::move(layer));
  raw->appear->forward();
  // Content that put the keys somewhere of its own as it came (a form's field, a dialog's safe
  // choice) keeps them there; otherwise they go to its first control.
  // A form opens with the keys in its first field, ready for typing.
  auto* win = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* taken = win ? win->get_focus() : nullptr;
  bool kept = taken && taken->is_ancestor(*raw->frame);
  if (!kept)
    if (Gtk::Widget* field = firstField(*raw->frame)) {
      field->grab_focus();
      kept = field->has_focus();
    }
  if (!kept && !raw->frame->child_focus(Gtk::DIR_TAB_FORWARD)) {
    // Nothing in the modal takes the focus: drop it, so Enter cannot press what is behind.
    if (win)
      if (auto* focus = win->get_focus(); focus && !focus->is_ancestor(*raw->frame))
        win->unset_focus();
  }
  return PushResult(raw->result);
}

PushResult OverlayHost::showDialog(Gtk::Widget& content, DialogOptions options) {
  auto layer =
      makeLayer(content, options.barrier, "modal-dialog", options.duration, std::nullopt, true);
  layer->kind = Layer::Kind::dialog;
  layer->dialog = options;
  Layer* raw = layer.get();
  if (!options.barrierLabel.empty())
    if (AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(layer->barrier->gobj())))
      atk_object_set_name(atk, options.barrierLabel.c_str());
  layer->barrier->signal_button_release_event().connect([this, raw](GdkEventButton*) {
    if (raw->closing) return true;
    if (raw->dialog.dismissible && !raw->dialog.barrierCloses) return true;
    if (raw->dialog.dismissible)
      closeLayer(*raw, {});
    else if (raw->dialog.onBlockedDismiss)
      raw->dialog.onBlockedDismiss();
    return true;
  });
  layer->appear->signalValue().connect([raw] {
    raw->barrier->setAppearance(raw->curved->value());
    raw->frame->set_opacity(raw->curved->value());
  });
  layer->frame->set_opacity(0);
  return presentLayer(std::move(layer), content);
}

PushResult OverlayHost::showSheet(Gtk::Widget& content, SheetOptions options) {
  auto layer =
      makeLayer(content, options.barrier, "modal-sheet", options.duration, std::nullopt, true);
  layer->kind = Layer::Kind::sheet;
  layer->sheet = options;
  Layer* raw = layer.get();
  if (!options.snapPoints.empty()) {
    std::sort(layer->sheet.snapPoints.begin(), layer->sheet.snapPoints.end());
    const int n = static_cast<int>(layer->sheet.snapPoints.size());
    layer->snap = std::clamp(options.initialSnap < 0 ? 0 : options.initialSnap, 0, n - 1);
  }
  const double startFraction =
      layer->sheet.snapPoints.empty() ? 1.0 : layer->sheet.snapPoints[layer->snap];
  layer->fraction = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(250),
                                                    startFraction, curves::easeOutCubic);

  layer->barrier->signal_button_release_event().connect([this, raw](GdkEventButton*) {
    if (raw->sheet.dismissible && !raw->closing)
      closeLayer(*raw, {});
    else if (!raw->sheet.dismissible && raw->sheet.onBlockedDismiss && !raw->closing)
      raw->sheet.onBlockedDismiss();
    return true;
  });

  layer->appear->signalValue().connect([this, raw] {
    raw->barrier->setAppearance(raw->curved->value());
    queue_allocate();
  });
  layer->fraction->signalValue().connect([this] { queue_allocate(); });

  if (options.draggable) {
    layer->frame->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
                             Gdk::POINTER_MOTION_MASK);
    layer->drag = Gtk::GestureDrag::create(*layer->frame);
    layer->drag->set_propagation_phase(Gtk::PHASE_BUBBLE);
    layer->drag->signal_drag_begin().connect([raw](double, double) {
      raw->dragging = true;
      raw->dragDy = raw->lastDy = raw->velocity = 0;
      raw->lastTime = g_get_monotonic_time();
    });
    layer->drag->signal_drag_update().connect([this, raw](double, double dy) {
      const gint64 now = g_get_monotonic_time();
      if (now > raw->lastTime)
        raw->velocity = (dy - raw->lastDy) * 1e6 / static_cast<double>(now - raw->lastTime);
      raw->lastDy = dy;
      raw->lastTime = now;
      raw->dragDy = dy;
      queue_allocate();
    });
    layer->drag->signal_drag_end().connect([this, raw](double, double) {
      if (!raw->dragging) return;
      raw->dragging = false;
      const double cap = std::max(1, raw->lastCap);
      const double current = raw->fraction->value() * cap - raw->dragDy;
      raw->dragDy = 0;
      std::vector<double> heights;
      if (raw->sheet.snapPoints.empty()) {
        heights.push_back(raw->fraction->value() * cap);
      } else {
        for (double f : raw->sheet.snapPoints) heights.push_back(f * cap);
      }
      auto settled = SheetSnapRule::settle(heights, current, raw->velocity, raw->sheet.dismissible);
      if (!settled) {
        closeLayer(*raw, {});
        return;
      }
      raw->snap = static_cast<int>(*settled);
      // Continue from where the finger left it, easing to the snap point.
      const double target = raw->sheet.snapPoints.empty() ? 1.0 : raw->sheet.snapPoints[raw->snap];
      raw->fraction->jumpTo(current / cap);
      raw->fraction->setTarget(target);
      queue_resize();
    });
  }

  return presentLayer(std::move(layer), content);
}

PushResult OverlayHost::showAnchored(Gtk::Widget& content, AnchoredOptions options) {
  auto layer = makeLayer(content, options.barrier, "anchored-layer", options.duration,
                         options.reverseDuration);
  layer->kind = Layer::Kind::anchored;
  layer->curved =
      std::make_unique<CurvedAnimation>(*layer->appear, curves::easeOutCubic, curves::easeIn);
  layer->anchored = std::move(options);
  Layer* raw = layer.get();
  if (!raw->anchored.barrierLabel.empty())
    if (AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(layer->barrier->gobj())))
      atk_object_set_name(atk, raw->anchored.barrierLabel.c_str());
  layer->barrier->signal_button_release_event().connect([this, raw](GdkEventButton*) {
    if (!raw->closing) closeLayer(*raw, {});
    return true;
  });
  layer->appear->signalValue().connect([raw] {
    const double v = raw->curved->value();
    raw->barrier->setAppearance(v);
    if (raw->anchored.onAppearance) raw->anchored.onAppearance(v);
  });
  if (raw->anchored.onAppearance) raw->anchored.onAppearance(0);
  return presentLayer(std::move(layer), content);
}

int OverlayHost::topSheetSnap() const {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
    if ((*it)->kind == Layer::Kind::sheet && !(*it)->closing) return (*it)->snap;
  return -1;
}

void OverlayHost::snapTopSheet(int index) {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    Layer& l = **it;
    if (l.kind != Layer::Kind::sheet || l.closing || l.sheet.snapPoints.empty()) continue;
    l.snap = std::clamp(index, 0, static_cast<int>(l.sheet.snapPoints.size()) - 1);
    l.fraction->setTarget(l.sheet.snapPoints[l.snap]);
    queue_resize();
    return;
  }
}

void OverlayHost::closeLayer(Layer& layer, std::any result, bool animate) {
  if (layer.closing) return;
  const bool top =
      std::none_of(std::find_if(layers_.begin(), layers_.end(),
                                [&](const auto& l) { return l.get() == &layer; }),
                   layers_.end(), [&](const auto& l) { return l.get() != &layer && !l->closing; });
  layer.closing = true;
  layer.pendingResult = std::move(result);
  // Closed, it is only a picture fading out: a press goes through it to the page, even where a
  // control of its own with a window (a field, a list) still shows.
  takeNoPointer(*this, *layer.barrier);
  takeNoPointer(*this, *layer.frame);
  // The keys leave with the decision, not after the fade: the page underneath hears its
  // shortcuts and fields at once, and a key meant for it never presses the fading buttons.
  if (top) {
    GtkWidget* frame = GTK_WIDGET(layer.frame->gobj());
    auto* win = dynamic_cast<Gtk::Window*>(get_toplevel());
    Gtk::Widget* now = win ? win->get_focus() : nullptr;
    if (win && (!now || now->gobj() == frame || gtk_widget_is_ancestor(now->gobj(), frame)))
      if (!giveBackKeys(layer) && win->get_focus()) win->unset_focus();
  }
  // Its control's tooltip may show again, and none stays drawn over the page from under it.
  layer.tooltipHold.reset();
  dismissTooltips(*this);
  Layer* raw = &layer;
  if (!animate) {
    removeLayer(raw);
    return;
  }
  layer.appear->reverse([this, raw] { removeLayer(raw); });
}

bool OverlayHost::giveBackKeys(Layer& layer) {
  GtkWidget* frame = GTK_WIDGET(layer.frame->gobj());
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(gobj()));
  auto* win = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!win) return false;
  auto inFrame = [frame](GtkWidget* w) {
    return w && (w == frame || gtk_widget_is_ancestor(w, frame));
  };
  if (canTakeKeysBack(layer.opener, frame, top) && giveKeys(layer.opener)) return true;
  // The page made its controls again while the layer was open: the one of the same names.
  if (!layer.opener && !layer.openerPath.empty()) {
    Gtk::Widget* before = win->get_focus();
    win->unset_focus();
    restoreFocus(*this, layer.openerPath);
    Gtk::Widget* now = win->get_focus();
    if (now && !inFrame(now->gobj())) return true;
    if (before) before->grab_focus();
  }
  return canTakeKeysBack(layer.previousFocus, frame, top) && giveKeys(layer.previousFocus);
}

void OverlayHost::removeLayer(Layer* layer) {
  auto it = std::find_if(layers_.begin(), layers_.end(),
                         [layer](const auto& l) { return l.get() == layer; });
  if (it == layers_.end()) return;
  const bool wasTop = std::next(it) == layers_.end();
  std::unique_ptr<Layer> owned = std::move(*it);
  layers_.erase(it);
  GtkWidget* focus = owned->previousFocus;
  GtkWidget* frame = GTK_WIDGET(owned->frame->gobj());
  auto inFrame = [frame](GtkWidget* w) {
    return w && (w == frame || gtk_widget_is_ancestor(w, frame));
  };
  // A layer that came over this one while it was still open would give the focus back into
  // it: it gives it where this one would have.
  for (auto& above : layers_) {
    if (inFrame(above->previousFocus)) {
      weakUnref(&above->previousFocus);
      above->previousFocus = focus;
      weakRef(&above->previousFocus);
    }
    if (inFrame(above->opener)) {
      weakUnref(&above->opener);
      above->opener = owned->opener;
      weakRef(&above->opener);
      above->openerPath = owned->openerPath;
    }
  }
  // The focus goes back only when it was still this layer's: a layer over it (a form opened
  // while this one faded out) keeps the field it put the focus in.
  GtkWidget* now = nullptr;
  if (auto* win = dynamic_cast<Gtk::Window*>(get_toplevel()))
    if (auto* f = win->get_focus()) now = f->gobj();
  const bool giveBack = wasTop && (!now || inFrame(now));
  Gtk::Container::remove(*owned->frame);
  Gtk::Container::remove(*owned->barrier);
  if (giveBack) giveBackKeys(*owned);
  deleteLater(*owned->frame);
  deleteLater(*owned->barrier);
  auto slot = owned->result;
  std::any value = std::move(owned->pendingResult);
  owned.reset();
  if (slot) slot->complete(std::move(value));
}

bool OverlayHost::onKey(GdkEventKey* event) {
  // A key is the student's last act: what opens now was opened from the control with the keys.
  pressedOn_ = false;
  Layer* top = openTopOf(layers_);
  if (!top) return false;
  // Alt+Left and the Back key are back requests too: they close the modal like Esc instead of
  // reaching the navigator, which would pop the page underneath it.
  const bool back = event->keyval == GDK_KEY_Escape || event->keyval == GDK_KEY_Back ||
                    (event->keyval == GDK_KEY_Left && (event->state & GDK_MOD1_MASK));
  if (back) {
    const bool dismissible = top->kind == Layer::Kind::dialog  ? top->dialog.dismissible
                             : top->kind == Layer::Kind::sheet ? top->sheet.dismissible
                                                               : true;
    if (dismissible)
      closeLayer(*top, {});
    else if (top->kind == Layer::Kind::dialog && top->dialog.onBlockedDismiss && !top->closing)
      top->dialog.onBlockedDismiss();
    else if (top->kind == Layer::Kind::sheet && top->sheet.onBlockedDismiss && !top->closing)
      top->sheet.onBlockedDismiss();
    return true;
  }
  if (event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab) {
    // Keep keyboard focus inside the modal: wrap around at its ends.
    const auto dir = (event->state & GDK_SHIFT_MASK) || event->keyval == GDK_KEY_ISO_Left_Tab
                         ? Gtk::DIR_TAB_BACKWARD
                         : Gtk::DIR_TAB_FORWARD;
    if (!top->frame->child_focus(dir)) {
      if (auto* win = dynamic_cast<Gtk::Window*>(get_toplevel())) win->unset_focus();
      top->frame->child_focus(dir);
    }
    return true;
  }
  return false;
}

bool OverlayHost::onChildPosition(Gtk::Widget* widget, Gdk::Rectangle& rect) {
  Gtk::Allocation alloc = get_allocation();
  const int W = alloc.get_width(), H = alloc.get_height();
  // The heights the content of a dialog or sheet asks at a width: its scroller asks the content
  // at the content's own natural width, not at the width it will have.
  auto contentHeights = [](const Layer& l, int width, int& minH, int& natH) {
    if (l.content) l.content->get_preferred_height_for_width(width, minH, natH);
  };
  for (auto& lp : layers_) {
    Layer& l = *lp;
    if (widget == l.barrier) {
      rect = Gdk::Rectangle(0, 0, W, H);
      return true;
    }
    if (widget != l.frame) continue;
    if (l.kind == Layer::Kind::anchored) {
      rect = l.anchored.place ? l.anchored.place(W, H) : Gdk::Rectangle(0, 0, 1, 1);
      return true;
    }
    int minW = 0, natW = 0, minH = 0, natH = 0;
    if (l.kind == Layer::Kind::dialog) {
      widget->get_preferred_width(minW, natW);
      int w = std::min({std::max(natW, minW), l.dialog.maxWidth, W - 2 * l.dialog.insetH});
      w = std::max(w, std::min(minW, W));
      // What the content itself needs: a dialog grows past its cap for it, up to the window,
      // and scrolls beyond.
      contentHeights(l, w, minH, natH);
      double cap = std::min<double>(H * l.dialog.maxHeightFraction, H - 2 * l.dialog.insetV);
      if (l.dialog.maxHeight > 0) cap = std::min<double>(cap, l.dialog.maxHeight);
      int h = std::max(std::min(natH, static_cast<int>(cap)), std::min(minH, H));
      int y = (H - h) / 2;
      if (l.dialog.topBias > 0)
        y = std::max(std::min(l.dialog.insetV, y),
                     static_cast<int>(std::lround(y * (1 - std::min(l.dialog.topBias, 1.0)))));
      rect = Gdk::Rectangle((W - w) / 2, y, w, h);
      return true;
    }
    // Sheet: bottom-anchored, slides up as it appears.
    int w = l.sheet.maxWidth > 0 ? std::min(l.sheet.maxWidth, W) : W;
    const int cap = static_cast<int>(SheetSnapRule::heightCap(H, l.sheet.maxHeightFraction));
    l.lastCap = cap;
    int h;
    if (l.sheet.snapPoints.empty()) {
      contentHeights(l, w, minH, natH);
      h = std::min(natH, cap);
      // Fixed sheets follow the finger down only.
      h = std::max(0, h - static_cast<int>(std::max(0.0, l.dragDy)));
    } else {
      h = static_cast<int>(std::lround(l.fraction->value() * cap - l.dragDy));
      h = std::clamp(h, 0, cap);
      contentHeights(l, w, minH, natH);
      h = std::max(h, std::min(minH, cap));
    }
    const double shown = l.curved->value();
    const int y = H - static_cast<int>(std::lround(h * shown));
    rect = Gdk::Rectangle((W - w) / 2, y, w, h);
    return true;
  }
  for (auto& t : toasts_) {
    if (widget != t->frame_) continue;
    int laneX = 0, laneY = 0, laneW = W;
    if (Gtk::Widget* lane = toastLane(); lane && lane->get_mapped()) {
      lane->translate_coordinates(*this, 0, 0, laneX, laneY);
      laneW = lane->get_allocated_width();
    }
    const int w = std::max(1, laneW - 2 * t->options_.marginH);
    int minH = 0, natH = 0;
    widget->get_preferred_height_for_width(w, minH, natH);
    const double shown =
        t->anim_ ? CurvedAnimation(*t->anim_, curves::easeOutCubic, curves::easeInCubic).value()
                 : 1.0;
    const int y =
        laneY +
        static_cast<int>(std::lround(t->options_.top - (1 - shown) * (natH + t->options_.top)));
    rect = Gdk::Rectangle(laneX + t->options_.marginH + static_cast<int>(t->swipe_), y, w, natH);
    return true;
  }
  if (widget == tooltip_ && tooltipTarget_ && tooltipArea_) {
    int minW, natW, minH, natH;
    widget->get_preferred_width(minW, natW);
    widget->get_preferred_height(minH, natH);
    int x = 0, y = 0;
    tooltipTarget_->translate_coordinates(*this, tooltipArea_->get_x(), tooltipArea_->get_y(), x,
                                          y);
    const int aw = tooltipArea_->get_width(), ah = tooltipArea_->get_height();
    int tx = std::clamp(x + aw / 2 - natW / 2, 4, std::max(4, W - natW - 4));
    int ty = y - natH - 6;
    if (ty < 0) ty = std::min(std::max(0, H - natH), y + ah + 6);
    rect = Gdk::Rectangle(tx, ty, natW, natH);
    return true;
  }
  if (widget == tooltip_ && tooltipTarget_) {
    int minW, natW, minH, natH;
    widget->get_preferred_width(minW, natW);
    widget->get_preferred_height(minH, natH);
    int x = 0, y = 0;
    Gtk::Allocation ta = tooltipTarget_->get_allocation();
    tooltipTarget_->translate_coordinates(*this, 0, 0, x, y);
    int tx = std::clamp(x + ta.get_width() / 2 - natW / 2, 4, std::max(4, W - natW - 4));
    int ty = y + ta.get_height() + 6;
    if (tooltipSide_ == TooltipSide::above) {
      ty = y - natH - 6;
      if (ty < 0) ty = std::min(std::max(0, H - natH), y + ta.get_height() + 6);
    } else if (ty + natH > H) {
      ty = std::max(0, y - natH - 6);
    }
    rect = Gdk::Rectangle(tx, ty, natW, natH);
    return true;
  }
  return false;
}

std::shared_ptr<OverlayHost::Toast> OverlayHost::showToast(Gtk::Widget& content,
                                                           ToastOptions options,
                                                           std::function<void()> dismissed) {
  auto toast = std::make_shared<Toast>();
  toast->host_ = this;
  toast->options_ = options;
  toast->onDismissed_ = std::move(dismissed);
  auto* frame = Gtk::make_managed<Gtk::EventBox>();
  frame->set_visible_window(false);
  frame->get_style_context()->add_class("toast");
  frame->add(content);
  toast->frame_ = frame;
  toast->anim_ = std::make_shared<AnimationController>(*ticks_, options.animation);
  toast->anim_->signalValue().connect([this] { queue_allocate(); });

  // Swipe sideways to dismiss.
  frame->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  auto drag = Gtk::GestureDrag::create(*frame);
  std::weak_ptr<Toast> weak = toast;
  drag->signal_drag_update().connect([this, weak](double dx, double) {
    if (auto t = weak.lock()) {
      t->swipe_ = dx;
      queue_allocate();
    }
  });
  drag->signal_drag_end().connect([this, weak](double dx, double) {
    auto t = weak.lock();
    if (!t) return;
    if (std::fabs(dx) > get_allocated_width() * 0.25) {
      t->dismiss();
    } else {
      t->swipe_ = 0;
      queue_resize();
    }
  });
  frame->set_data("pexaro-toast-drag", new Glib::RefPtr<Gtk::GestureDrag>(drag),
                  [](gpointer p) { delete static_cast<Glib::RefPtr<Gtk::GestureDrag>*>(p); });

  add_overlay(*frame);
  set_overlay_pass_through(*frame, false);
  content.show();
  frame->show();
  toasts_.push_back(toast);
  toast->anim_->forward();
  toast->timer_ = Glib::signal_timeout().connect(
      [weak] {
        if (auto t = weak.lock()) t->dismiss();
        return false;
      },
      static_cast<unsigned>(options.duration.count()));
  return toast;
}

void OverlayHost::Toast::dismiss() {
  if (leaving_ || dismissed_ || !host_) return;
  leaving_ = true;
  timer_.disconnect();
  OverlayHost* host = host_;
  Toast* self = this;
  anim_->reverse([host, self] {
    auto it = std::find_if(host->toasts_.begin(), host->toasts_.end(),
                           [self](const auto& t) { return t.get() == self; });
    if (it == host->toasts_.end()) return;
    std::shared_ptr<Toast> keep = *it;
    host->toasts_.erase(it);
    host->Gtk::Container::remove(*keep->frame_);
    deleteLater(*keep->frame_);
    keep->frame_ = nullptr;
    keep->dismissed_ = true;
    if (keep->onDismissed_) {
      auto cb = std::move(keep->onDismissed_);
      cb();
    }
    // The controller that called us is released later, outside its own callback.
    beforeNextFrame([keep] {});
  });
}

namespace {

// The menu's look: the app's dark surface, rounded, the hovered or focused row raised and the
// chosen one gold, never the stock highlight.
void installMenuCss() {
  static bool done = false;
  auto screen = Gdk::Screen::get_default();
  if (done || !screen) return;
  done = true;
  auto css = Gtk::CssProvider::create();
  css->load_from_data(R"(
    popover.popup-menu { background-color: #242424; background-image: none;
      border: 1px solid #3A3A3A; border-radius: 12px; padding: 6px;
      box-shadow: 0 8px 24px rgba(0,0,0,0.55); }
    popover.popup-menu scrolledwindow, popover.popup-menu viewport { background: transparent;
      border: none; }
    popover.popup-menu scrollbar { background: transparent; border: none; }
    popover.popup-menu scrollbar slider { background: rgba(255,255,255,0.18); min-width: 6px; }
    popover.popup-menu button.menu-row { background: transparent; background-image: none;
      border: none; box-shadow: none; border-radius: 8px; padding: 8px 12px; min-height: 20px;
      outline: none; color: #E6E1EA; font-family: Poppins; font-size: 14px; font-weight: 500; }
    popover.popup-menu button.menu-row label { color: inherit; }
    popover.popup-menu button.menu-row:hover, popover.popup-menu button.menu-row:focus {
      background-color: #2E2E2E; }
    popover.popup-menu button.menu-row:focus { box-shadow: inset 0 0 0 1.5px rgba(236,200,85,0.9); }
    popover.popup-menu button.menu-row.selected { color: #ECC855; font-weight: 700;
      background-color: rgba(236,200,85,0.10); }
    popover.popup-menu button.menu-row label.menu-subtitle { color: #9A9A9A; font-size: 12px;
      font-weight: 400; }
    popover.popup-menu button.menu-row:disabled { color: #6E6E6E; }
    popover.popup-menu button.menu-row:disabled label.menu-subtitle { color: #6E6E6E; }
  )");
  Gtk::StyleContext::add_provider_for_screen(screen, css,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
}

}  // namespace

void OverlayHost::setToastLane(Gtk::Widget* lane) {
  toastLane_ = lane;
  toastLaneAlive_ = lane ? widgetLifetime(*lane) : LifetimeObserver();
  queue_allocate();
}

Gtk::Widget* OverlayHost::toastLane() const {
  return toastLane_ && toastLaneAlive_ ? toastLane_ : nullptr;
}

Gtk::Widget* OverlayHost::showMenu(Gtk::Widget& anchor, std::vector<MenuItem> items,
                                   MenuOptions options) {
  installMenuCss();
  auto* popover = new Gtk::Popover(anchor);
  popover->get_style_context()->add_class("popup-menu");
  popover->set_position(Gtk::POS_BOTTOM);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Button* chosen = nullptr;
  for (auto& item : items) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_relief(Gtk::RELIEF_NONE);
    button->get_style_context()->add_class("menu-row");
    if (item.selected) button->get_style_context()->add_class("selected");
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    if (item.icon) {
      auto* icon = Gtk::make_managed<Gtk::Label>();
      char buf[8] = {};
      g_unichar_to_utf8(static_cast<gunichar>(item.icon), buf);
      const std::string tint =
          item.color ? " foreground=\"" + item.color->hexRgb() + "\"" : std::string();
      icon->set_markup("<span font_family=\"lucide\"" + tint + ">" + buf + "</span>");
      row->pack_start(*icon, Gtk::PACK_SHRINK);
    }
    auto* label = Gtk::make_managed<Gtk::Label>(item.label);
    if (item.color)
      label->set_markup("<span foreground=\"" + item.color->hexRgb() + "\">" +
                        Glib::Markup::escape_text(item.label) + "</span>");
    label->set_xalign(0);
    if (item.subtitle.empty()) {
      row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    } else {
      auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      lines->pack_start(*label, Gtk::PACK_SHRINK);
      auto* sub = Gtk::make_managed<Gtk::Label>(item.subtitle);
      sub->set_xalign(0);
      sub->set_line_wrap(true);
      sub->set_max_width_chars(34);
      sub->get_style_context()->add_class("menu-subtitle");
      lines->pack_start(*sub, Gtk::PACK_SHRINK);
      row->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
    }
    if (!item.enabled) button->set_sensitive(false);
    if (item.selected) {
      auto* mark = Gtk::make_managed<Gtk::Label>();
      mark->set_markup("<span font_family=\"lucide\">\uE06C</span>");
      row->pack_end(*mark, Gtk::PACK_SHRINK);
      chosen = button;
    }
    if (options.rowHeight > 0) button->set_size_request(-1, options.rowHeight);
    button->add(*row);
    auto cb = item.onActivate;
    button->signal_clicked().connect([popover, cb] {
      popover->popdown();
      if (cb) cb();
    });
    box->pack_start(*button, Gtk::PACK_SHRINK);
  }
  if (options.maxHeight > 0) {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->set_propagate_natural_height(true);
    scroll->set_max_content_height(options.maxHeight);
    scroll->add(*box);
    popover->add(*scroll);
    if (chosen) {
      // Open at the chosen row, a row above it still in sight.
      chosen->signal_size_allocate().connect([scroll, chosen](Gtk::Allocation& a) {
        if (chosen->get_data("pexaro-menu-scrolled")) return;
        chosen->set_data("pexaro-menu-scrolled", GINT_TO_POINTER(1));
        auto adj = scroll->get_vadjustment();
        adj->set_value(std::max(0.0, a.get_y() - a.get_height() * 1.5));
      });
    }
  } else {
    popover->add(*box);
  }
  if (options.matchAnchorWidth) popover->set_size_request(anchor.get_allocated_width(), -1);
  popover->show_all_children();
  // An action that rebuilds the anchor destroys the popover with it: it is deleted only while
  // it still exists.
  auto alive = std::make_shared<bool>(true);
  g_signal_connect(popover->gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer flag) {
                     *static_cast<bool*>(flag) = false;
                   }),
                   alive.get());
  // The keys go back to the menu's button when the menu closes without sending them elsewhere
  // (a dialog its choice opened keeps them).
  auto* window = dynamic_cast<Gtk::Window*>(anchor.get_toplevel());
  GtkWidget* before = window && window->get_focus() ? window->get_focus()->gobj() : nullptr;
  auto hold = std::make_shared<TooltipHold>(controlOf(anchor.gobj(), nullptr));
  // The anchor may be made again (and destroyed) while its menu is open: its C++ side is then
  // gone though GTK still holds the object.
  auto anchorGone = std::make_shared<bool>(false);
  g_signal_connect_data(
      anchor.gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer flag) {
        **static_cast<std::shared_ptr<bool>*>(flag) = true;
      }),
      new std::shared_ptr<bool>(anchorGone),
      [](gpointer flag, GClosure*) { delete static_cast<std::shared_ptr<bool>*>(flag); },
      GConnectFlags(0));
  GtkWidget* anchorWidget = anchor.gobj();
  popover->signal_closed().connect([popover, alive, hold, before, anchorWidget, anchorGone] {
    hold->release();
    if (!*anchorGone) dismissTooltips(*Glib::wrap(anchorWidget));
    beforeNextFrame([popover, alive, anchorWidget, anchorGone, before] {
      GtkWidget* top = *anchorGone ? nullptr : gtk_widget_get_toplevel(anchorWidget);
      GtkWidget* now = top && GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
      const bool inMenu = now && *alive && gtk_widget_is_ancestor(now, GTK_WIDGET(popover->gobj()));
      if (*alive) delete popover;
      if (!top || !GTK_IS_WINDOW(top) || (now && now != before && !inMenu)) return;
      if (GtkWidget* control = controlOf(anchorWidget, nullptr);
          control && gtk_widget_get_mapped(control) && gtk_widget_is_sensitive(control))
        giveKeys(control);
    });
  });
  dismissTooltips(anchor);
  popover->popup();
  if (chosen)
    chosen->grab_focus();
  else if (!items.empty())
    static_cast<Gtk::Widget*>(box->get_children().front())->grab_focus();
  return popover;
}

void OverlayHost::attachTooltip(Gtk::Widget& target, const std::string& text,
                                std::chrono::milliseconds delay, TooltipSide side) {
  target.add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK);
  auto timer = std::make_shared<sigc::connection>();
  Gtk::Widget* t = &target;
  target.signal_enter_notify_event().connect([t, text, delay, side, timer](GdkEventCrossing*) {
    timer->disconnect();
    *timer = Glib::signal_timeout().connect(
        [t, text, side] {
          if (auto* host = OverlayHost::of(*t)) host->showTooltip(*t, text, side);
          return false;
        },
        static_cast<unsigned>(delay.count()));
    return false;
  });
  auto hide = [t, timer] {
    timer->disconnect();
    if (auto* host = OverlayHost::of(*t)) host->hideTooltip();
  };
  target.signal_leave_notify_event().connect([hide](GdkEventCrossing*) {
    hide();
    return false;
  });
  target.signal_button_press_event().connect([hide](GdkEventButton*) {
    hide();
    return false;
  });
  // A target that leaves the screen (a rebuilt section) takes its tooltip along: the host must
  // not place the tooltip by a widget that may be gone next.
  target.signal_unmap().connect([t, timer] {
    timer->disconnect();
    if (auto* host = OverlayHost::of(*t); host && host->tooltipTarget_ == t) host->hideTooltip();
  });
}

void OverlayHost::showTooltip(Gtk::Widget& target, const std::string& text, TooltipSide side) {
  hideTooltip();
  // A hover that began before a layer opened shows nothing over it.
  if (!layers_.empty() && !target.is_ancestor(*layers_.back()->frame)) return;
  // Nor does a control whose menu or dialog is open.
  if (TooltipHold::held(target.gobj())) return;
  tooltipSide_ = side;
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->get_style_context()->add_class("app-tooltip");
  tooltip_ = label;
  tooltipTarget_ = &target;
  add_overlay(*label);
  takeNoPointer(*this, *label);
  label->show();
}

void OverlayHost::showTooltipOver(Gtk::Widget& target, Gdk::Rectangle area, Gtk::Widget& content,
                                  std::chrono::milliseconds duration) {
  hideTooltip();
  if (TooltipHold::held(target.gobj())) {
    delete &content;
    return;
  }
  // One look for every tooltip, the theme's.
  content.get_style_context()->add_class("app-tooltip");
  tooltip_ = &content;
  tooltipTarget_ = &target;
  tooltipArea_ = area;
  add_overlay(content);
  takeNoPointer(*this, content);
  content.show_all();
  tooltipTimer_ = Glib::signal_timeout().connect(
      [this, shown = &content] {
        if (tooltip_ == shown) hideTooltip();
        return false;
      },
      static_cast<unsigned>(std::max<long long>(1, duration.count())));
  tooltipUnmap_ = target.signal_unmap().connect([this, t = &target] {
    if (tooltipTarget_ == t) hideTooltip();
  });
}

void OverlayHost::hideTooltip() {
  tooltipTimer_.disconnect();
  tooltipUnmap_.disconnect();
  tooltipArea_.reset();
  if (Gtk::Widget* label = tooltip_) {
    // A target's unmap brings us here while GtkOverlay may be walking its child list to take
    // out the layer that holds the target; a second removal now would break that walk. The
    // label hides at once and leaves the overlay on the next turn of the loop.
    label->hide();
    Glib::signal_idle().connect_once(sigc::track_obj(
                                         [this, label] {
                                           if (label->get_parent() != this) return;
                                           Gtk::Container::remove(*label);
                                           delete label;
                                         },
                                         *this),
                                     Glib::PRIORITY_HIGH_IDLE);
  }
  tooltip_ = nullptr;
  tooltipTarget_ = nullptr;
}

void OverlayHost::settleAnimations() {
  std::vector<Layer*> closing;
  for (auto& l : layers_) {
    if (l->closing)
      closing.push_back(l.get());
    else
      l->appear->setValue(1);
  }
  for (Layer* l : closing) removeLayer(l);
  auto toasts = toasts_;
  for (auto& t : toasts) {
    if (!t->leaving_) t->anim_->setValue(1);
  }
  queue_resize();
}

}  // namespace pexaro
