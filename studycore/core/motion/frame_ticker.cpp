#include "core/motion/frame_ticker.h"

#include <gtkmm.h>

#include <utility>
#include <vector>

#include "core/log/callback_guard.h"

namespace pexaro {

namespace {

bool gAppReduced = false;
constexpr const char* kModeKey = "pexaro-ticker-mode";
constexpr const char* kCoveredKey = "pexaro-window-covered";

// The nearest mode that mutes `w`, from `w` up.
TickerMode* mutingAncestor(GtkWidget* w) {
  for (; w; w = gtk_widget_get_parent(w)) {
    if (auto* mode = static_cast<TickerMode*>(g_object_get_data(G_OBJECT(w), kModeKey)))
      if (mode->muted()) return mode;
  }
  return nullptr;
}

TickerMode* mutingMode(GtkWidget* w, TickerMode* own) {
  if (own) return own->muted() ? own : nullptr;
  return mutingAncestor(w);
}

gboolean onVisibility(GtkWidget* top, GdkEventVisibility* event, gpointer) {
  g_object_set_data(G_OBJECT(top), kCoveredKey,
                    GINT_TO_POINTER(event->state == GDK_VISIBILITY_FULLY_OBSCURED ? 1 : 2));
  return FALSE;
}

// The X server tells a window when another covers it whole, once it asks to hear it.
void followCover(GtkWidget* top) {
  if (g_object_get_data(G_OBJECT(top), kCoveredKey)) return;
  g_object_set_data(G_OBJECT(top), kCoveredKey, GINT_TO_POINTER(2));
  gtk_widget_add_events(top, GDK_VISIBILITY_NOTIFY_MASK);
  g_signal_connect(top, "visibility-notify-event", G_CALLBACK(&onVisibility), nullptr);
}

// The toplevel whose window shows `w`, when it is shown at all (not minimised or withdrawn).
GtkWidget* showingToplevel(GtkWidget* w) {
  GtkWidget* top = gtk_widget_get_toplevel(w);
  if (!top || !gtk_widget_is_toplevel(top)) return nullptr;
  GdkWindow* window = gtk_widget_get_window(top);
  if (!window || !gdk_window_is_viewable(window)) return nullptr;
  if (gdk_window_get_state(window) & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN))
    return nullptr;
  return top;
}

bool seenNow(GtkWidget* w, TickerMode* own) {
  if (!w || !gtk_widget_get_mapped(w) || mutingMode(w, own)) return false;
  GtkWidget* top = showingToplevel(w);
  if (!top) return false;
  followCover(top);
  if (GPOINTER_TO_INT(g_object_get_data(G_OBJECT(top), kCoveredKey)) == 1) return false;
  const int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
  for (GtkWidget* p = gtk_widget_get_parent(w); p; p = gtk_widget_get_parent(p)) {
    if (!GTK_IS_SCROLLED_WINDOW(p)) continue;
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(w, p, 0, 0, &x, &y)) continue;
    if (x + width <= 0 || y + height <= 0 || x >= gtk_widget_get_allocated_width(p) ||
        y >= gtk_widget_get_allocated_height(p))
      return false;
  }
  return true;
}

class FrameTicker : public Ticker {
 public:
  FrameTicker(Gtk::Widget& widget, std::shared_ptr<TickerMode> mode)
      : widget_(widget.gobj()), mode_(std::move(mode)) {
    g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
    unmapHandler_ = g_signal_connect(widget_, "unmap", G_CALLBACK(&FrameTicker::onUnmap), this);
  }
  ~FrameTicker() override {
    *alive_ = false;
    stop();
    if (widget_) {
      g_signal_handler_disconnect(widget_, unmapHandler_);
      g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
    }
  }
  void start(Callback cb) override {
    stop();
    callback_ = std::move(cb);
    active_ = true;
    startUs_ = -1;
    listen();
  }
  void stop() override {
    active_ = false;
    rest();
    callback_ = nullptr;
  }
  bool isActive() const override { return active_; }
  void setEndless(bool endless) override { endless_ = endless; }
  void setPace(std::chrono::milliseconds seen, std::chrono::milliseconds unfocused) override {
    pace_ = seen;
    unfocusedPace_ = unfocused;
  }

 private:
  // Asks for frames again.
  void listen() {
    rest();
    if (!widget_ || !active_) return;
    if (waitWhereUnseen()) return;
    tickId_ = gtk_widget_add_tick_callback(widget_, &FrameTicker::onTick, this, nullptr);
    slowTimeout_ = false;
    // A minimised window's frame clock is frozen: the first step comes at once, in the wakeup
    // that started the run (a tick of the focus timer), and the next ones once a second, rather
    // than a wakeup of its own 16 ms later.
    if (gtk_widget_get_mapped(widget_) && !showingToplevel(widget_)) {
      timeoutId_ = g_idle_add(&FrameTicker::onTimeout, this);
      return;
    }
    // Unrealised widgets get no frames: fall back to a timer until they do.
    timeoutId_ = g_timeout_add(16, &FrameTicker::onTimeout, this);
  }
  // Asks for no frames (the run, if any, goes on when woken).
  void rest() {
    if (tickId_ && widget_) gtk_widget_remove_tick_callback(widget_, tickId_);
    tickId_ = 0;
    if (timeoutId_) g_source_remove(timeoutId_);
    timeoutId_ = 0;
    if (paceId_) g_source_remove(paceId_);
    paceId_ = 0;
    sight_.reset();
    focus_.reset();
    wake_.reset();
  }
  // A covered page's ticker, or a loop nobody sees, must not keep the frame clock running (it
  // would repaint the window sixty times a second for as long as the app is open). A run with an
  // end only waits while muted: unseen it goes on, so it still ends.
  bool waitWhereUnseen() {
    if (!widget_) return false;
    TickerMode* muting = mutingMode(widget_, mode_.get());
    if (!muting && !(endless_ && !seenNow(widget_, mode_.get()))) return false;
    rest();
    if (!endless_) {
      wake_ = muting->onUnmute([this] {
        if (active_) listen();
      });
      return true;
    }
    // listen() drops the wait: leave its signal first.
    sight_ = std::make_unique<SightWait>(
        widget_, [this] { post([this] { listen(); }); }, mode_.get());
    return true;
  }
  // Runs `fn` from the main loop unless this ticker is gone or stopped by then.
  void post(std::function<void()> fn) {
    struct Posted {
      std::shared_ptr<bool> alive;
      std::function<void()> fn;
    };
    auto* posted = new Posted{alive_, std::move(fn)};
    g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        +[](gpointer data) -> gboolean {
          auto* p = static_cast<Posted*>(data);
          if (*p->alive) p->fn();
          return G_SOURCE_REMOVE;
        },
        posted, +[](gpointer data) { delete static_cast<Posted*>(data); });
  }
  std::chrono::milliseconds currentPace() const {
    if (unfocusedPace_.count() > 0 && widget_) {
      GtkWidget* top = gtk_widget_get_toplevel(widget_);
      if (GTK_IS_WINDOW(top) && !gtk_window_is_active(GTK_WINDOW(top))) return unfocusedPace_;
    }
    return pace_;
  }
  // A loop that needs fewer frames than the display gives stops asking until its next one is due.
  bool restUntilDue() {
    if (!endless_) return false;
    const auto pace = currentPace();
    if (pace.count() <= 20) return false;
    rest();
    // Due on a grid shared by every loop of this pace (three gold names on one board), so they
    // wake together and share one frame instead of one frame each.
    const gint64 nowMs = g_get_monotonic_time() / 1000, step = pace.count();
    gint64 wait = step - nowMs % step;
    if (wait < 8) wait += step;
    paceId_ = g_timeout_add(static_cast<guint>(wait), &FrameTicker::onPaced, this);
    if (pace == unfocusedPace_ && unfocusedPace_ != pace_) watchFocus();
    return true;
  }
  // The window taking the keys back shortens the wait at once.
  void watchFocus() {
    GtkWidget* top = gtk_widget_get_toplevel(widget_);
    if (!GTK_IS_WINDOW(top)) return;
    focus_ = std::make_unique<Focus>(top, this);
  }
  // False when the callback destroyed this ticker (an animation whose end removes its owner).
  bool deliver(gint64 nowUs) {
    if (startUs_ < 0) startUs_ = nowUs;
    if (waitWhereUnseen()) return true;
    auto cb = callback_;
    auto alive = alive_;
    if (cb)
      guardCallback("frame ticker",
                    [&] { cb(std::chrono::milliseconds((nowUs - startUs_) / 1000)); });
    return *alive;
  }
  static gboolean onTick(GtkWidget*, GdkFrameClock* clock, gpointer self) {
    auto* t = static_cast<FrameTicker*>(self);
    // Frames are flowing: the timer is no longer needed.
    if (t->timeoutId_) {
      g_source_remove(t->timeoutId_);
      t->timeoutId_ = 0;
    }
    const guint id = t->tickId_;
    if (!t->deliver(gdk_frame_clock_get_frame_time(clock))) return G_SOURCE_REMOVE;
    // Stopped, waiting, or started anew under another id: this callback is done.
    if (!t->active_ || t->tickId_ != id) return G_SOURCE_REMOVE;
    if (t->restUntilDue()) {
      // rest() removed the callback already, which GTK allows from inside it.
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }
  static gboolean onPaced(gpointer self) {
    auto* t = static_cast<FrameTicker*>(self);
    t->paceId_ = 0;
    t->listen();
    return G_SOURCE_REMOVE;
  }
  // An unmapped widget gets no more frames: a running animation goes on by the timer, or it
  // would never end (a toast leaving a window that closes would hold the message queue). A loop
  // has no end to reach: it waits for the widget to be shown again.
  static void onUnmap(GtkWidget*, gpointer self) {
    auto* t = static_cast<FrameTicker*>(self);
    if (!t->active_ || t->sight_ || t->wake_) return;
    if (t->endless_) {
      t->listen();  // finds it unseen and waits
    } else if (!t->timeoutId_) {
      t->timeoutId_ = g_timeout_add(16, &FrameTicker::onTimeout, t);
      t->slowTimeout_ = false;
    }
  }
  static gboolean onTimeout(gpointer self) {
    auto* t = static_cast<FrameTicker*>(self);
    // Frames will come to a widget whose window is shown; a minimised window's frame clock
    // is frozen, so there a run with an end goes on by the timer.
    if (t->widget_ && gtk_widget_get_mapped(t->widget_) && showingToplevel(t->widget_) &&
        !(t->endless_ && !seenNow(t->widget_, t->mode_.get())))
      return G_SOURCE_CONTINUE;
    // Nobody sees a run in a minimised window: it steps once a second, enough to end.
    const bool hidden = t->widget_ && gtk_widget_get_mapped(t->widget_);
    const guint id = t->timeoutId_;
    if (!t->deliver(g_get_monotonic_time())) return G_SOURCE_REMOVE;
    if (t->active_ && t->timeoutId_ == id) {
      if (hidden == t->slowTimeout_) return G_SOURCE_CONTINUE;
      t->slowTimeout_ = hidden;
      // Whole-second timers of the process wake together (the running pill's, this one's).
      t->timeoutId_ = hidden ? g_timeout_add_seconds(1, &FrameTicker::onTimeout, t)
                             : g_timeout_add(16, &FrameTicker::onTimeout, t);
      return G_SOURCE_REMOVE;
    }
    // rest() or stop() inside the delivery removed this source already.
    if (t->timeoutId_ == id) t->timeoutId_ = 0;
    return G_SOURCE_REMOVE;
  }

  struct Focus {
    GtkWidget* top;
    gulong id;
    Focus(GtkWidget* window, FrameTicker* t) : top(window) {
      g_object_ref(top);
      id = g_signal_connect_swapped(top, "notify::is-active", G_CALLBACK(&Focus::changed), t);
    }
    ~Focus() {
      g_signal_handler_disconnect(top, id);
      g_object_unref(top);
    }
    static void changed(FrameTicker* t) {
      if (t->paceId_ && t->currentPace() != t->unfocusedPace_) t->post([t] { t->listen(); });
    }
  };

  GtkWidget* widget_;
  std::shared_ptr<TickerMode> mode_;
  Callback callback_;
  bool active_ = false;
  bool endless_ = false;
  bool slowTimeout_ = false;
  std::chrono::milliseconds pace_{0}, unfocusedPace_{0};
  std::unique_ptr<SightWait> sight_;
  std::unique_ptr<Focus> focus_;
  std::shared_ptr<TickerMode::Wake> wake_;
  guint tickId_ = 0;
  guint timeoutId_ = 0;
  guint paceId_ = 0;
  gulong unmapHandler_ = 0;
  gint64 startUs_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

// What can bring a widget back into sight: its page unmuted, its window restored, mapped or
// uncovered, a scroller around it moved or resized, the widget mapped or moved.
struct SightWait::Hooks {
  struct Hook {
    GObject* object;
    gulong id;
  };
  GtkWidget* widget;  // null once the widget is gone
  TickerMode* mode;
  std::function<void()> seen;
  std::vector<Hook> hooks;
  std::shared_ptr<TickerMode::Wake> wake;
  bool done = false;

  // Everything watched is held weakly: a reference of ours on a scroller around the widget
  // would keep it, and so (through whatever only its destructor frees) the widget and this
  // wait, alive for good. One that goes first takes our handlers with it.
  void hook(gpointer object, const char* signal, GCallback callback) {
    g_object_weak_ref(G_OBJECT(object), &Hooks::gone, this);
    hooks.push_back({G_OBJECT(object), g_signal_connect_swapped(object, signal, callback, this)});
  }
  static void gone(gpointer data, GObject* object) {
    for (auto& h : static_cast<Hooks*>(data)->hooks)
      if (h.object == object) h.object = nullptr;
  }
  static void poke(Hooks* h) { h->check(); }
  static void remap(Hooks* h) {
    if (!h->done) h->rewatch();
  }
  static gboolean pokeEvent(Hooks* h) {
    h->check();
    return FALSE;
  }
  void check() {
    if (done || !widget || !seenNow(widget, mode)) return;
    done = true;
    auto call = seen;  // the owner may drop this wait from inside
    call();
  }
  void watch() {
    if (!widget) return;  // gone: it cannot come into sight
    // Mapped again, maybe in another window: watch what it is in now.
    hook(widget, "map", G_CALLBACK(&remap));
    hook(widget, "size-allocate", G_CALLBACK(&poke));
    if (TickerMode* muting = mutingMode(widget, mode))
      wake = muting->onUnmute([this] { rewatch(); });
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if (top && gtk_widget_is_toplevel(top)) {
      followCover(top);
      for (const char* signal :
           {"window-state-event", "visibility-notify-event", "map-event", "configure-event"})
        hook(top, signal, G_CALLBACK(&pokeEvent));
    }
    for (GtkWidget* p = gtk_widget_get_parent(widget); p; p = gtk_widget_get_parent(p)) {
      if (!GTK_IS_SCROLLED_WINDOW(p)) continue;
      auto* sw = GTK_SCROLLED_WINDOW(p);
      hook(gtk_scrolled_window_get_vadjustment(sw), "value-changed", G_CALLBACK(&poke));
      hook(gtk_scrolled_window_get_hadjustment(sw), "value-changed", G_CALLBACK(&poke));
      hook(p, "size-allocate", G_CALLBACK(&poke));
    }
  }
  void unwatch() {
    wake.reset();
    for (const auto& h : std::exchange(hooks, {})) {
      if (!h.object) continue;
      g_signal_handler_disconnect(h.object, h.id);
      g_object_weak_unref(h.object, &Hooks::gone, this);
    }
  }
  // Unmuted, another mode above may still mute it, or the rest of the rule may hide it.
  void rewatch() {
    unwatch();
    watch();
    check();
  }
};

SightWait::SightWait(Gtk::Widget& widget, std::function<void()> seen, TickerMode* mode)
    : SightWait(widget.gobj(), std::move(seen), mode) {}

SightWait::SightWait(GtkWidget* widget, std::function<void()> seen, TickerMode* mode)
    : hooks_(new Hooks{widget, mode, std::move(seen), {}, {}}) {
  g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&hooks_->widget));
  hooks_->watch();
}

SightWait::~SightWait() {
  hooks_->unwatch();
  if (hooks_->widget)
    g_object_remove_weak_pointer(G_OBJECT(hooks_->widget),
                                 reinterpret_cast<gpointer*>(&hooks_->widget));
}

bool motionSeen(Gtk::Widget& widget, TickerMode* mode) {
  return seenNow(widget.gobj(), mode);
}

FirstSight::FirstSight(Gtk::Widget& widget, std::function<void()> seen)
    : widget_(widget.gobj()), seen_(std::move(seen)) {
  g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  allocateId_ = g_signal_connect_swapped(widget_, "size-allocate", G_CALLBACK(&onAllocate), this);
  check();
}

FirstSight::~FirstSight() {
  wait_.reset();
  if (!widget_) return;
  if (allocateId_) g_signal_handler_disconnect(widget_, allocateId_);
  g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
}

void FirstSight::onAllocate(FirstSight* self) {
  self->check();
}

void FirstSight::check() {
  if (done_ || !widget_) return;
  // Mapped before its first allocation (added to a page already shown), a widget still stands
  // at GTK's placeholder (-1, -1, 1 x 1), which says nothing of where it will be: its
  // allocation calls again.
  GtkAllocation a;
  gtk_widget_get_allocation(widget_, &a);
  if (a.x == -1 && a.y == -1 && a.width == 1 && a.height == 1) return;
  if (!seenNow(widget_, nullptr)) {
    // A wait calls once: each one that called is dropped (from inside its call) and checked.
    if (!wait_)
      wait_ = std::make_unique<SightWait>(widget_, [this] {
        wait_.reset();
        check();
      });
    return;
  }
  done_ = true;
  wait_.reset();
  g_signal_handler_disconnect(widget_, std::exchange(allocateId_, 0));
  auto call = std::move(seen_);
  call();
}

void setTickerModeOf(Gtk::Widget& widget, TickerMode* mode) {
  g_object_set_data(G_OBJECT(widget.gobj()), kModeKey, mode);
}

void MotionPreferences::setAppReduced(bool reduced) {
  gAppReduced = reduced;
}
bool MotionPreferences::appReduced() {
  return gAppReduced;
}

MotionContext MotionPreferences::contextFor(Gtk::Widget* widget) {
  if (gAppReduced) return MotionContext{true};
  GtkSettings* settings =
      widget ? gtk_widget_get_settings(widget->gobj()) : gtk_settings_get_default();
  if (!settings) return MotionContext{};
  gboolean enabled = TRUE;
  g_object_get(settings, "gtk-enable-animations", &enabled, nullptr);
  return MotionContext{!enabled};
}

WidgetTickerProvider::WidgetTickerProvider(Gtk::Widget& widget, std::shared_ptr<TickerMode> mode)
    : widget_(widget), mode_(std::move(mode)) {}

std::unique_ptr<Ticker> WidgetTickerProvider::createTicker() {
  return std::make_unique<FrameTicker>(widget_, mode_);
}

MotionContext WidgetTickerProvider::motionContext() const {
  return MotionPreferences::contextFor(&widget_);
}

}  // namespace pexaro
