#include "core/motion/frame_ticker.h"

#include <gtkmm.h>

#include "core/log/callback_guard.h"

namespace pexaro {

namespace {

bool gAppReduced = false;
constexpr const char* kModeKey = "pexaro-ticker-mode";

// The nearest mode that mutes `w`, from `w` up.
TickerMode* mutingAncestor(GtkWidget* w) {
  for (; w; w = gtk_widget_get_parent(w)) {
    if (auto* mode = static_cast<TickerMode*>(g_object_get_data(G_OBJECT(w), kModeKey)))
      if (mode->muted()) return mode;
  }
  return nullptr;
}

class FrameTicker : public Ticker {
 public:
  FrameTicker(Gtk::Widget& widget, std::shared_ptr<TickerMode> mode)
      : widget_(widget.gobj()), mode_(std::move(mode)) {
    g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
    unmapHandler_ = g_signal_connect(widget_, "unmap", G_CALLBACK(&FrameTicker::onUnmap), this);
    mapHandler_ = g_signal_connect(widget_, "map", G_CALLBACK(&FrameTicker::onMap), this);
  }
  ~FrameTicker() override {
    *alive_ = false;
    stop();
    if (widget_) {
      g_signal_handler_disconnect(widget_, unmapHandler_);
      g_signal_handler_disconnect(widget_, mapHandler_);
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

 private:
  // Asks for frames again.
  void listen() {
    waiting_ = Waiting::no;
    wake_.reset();
    if (!widget_) return;
    if (!tickId_)
      tickId_ = gtk_widget_add_tick_callback(widget_, &FrameTicker::onTick, this, nullptr);
    // Unrealised widgets get no frames: fall back to a timer until they do.
    if (!timeoutId_) timeoutId_ = g_timeout_add(16, &FrameTicker::onTimeout, this);
  }
  // Asks for no frames (the run, if any, goes on when woken).
  void rest() {
    if (tickId_ && widget_) gtk_widget_remove_tick_callback(widget_, tickId_);
    tickId_ = 0;
    if (timeoutId_) g_source_remove(timeoutId_);
    timeoutId_ = 0;
    waiting_ = Waiting::no;
    wake_.reset();
  }
  // A covered page's ticker, or a loop nobody sees, must not keep the frame clock running (it
  // would repaint the window sixty times a second for as long as the app is open).
  bool waitWhereUnseen() {
    TickerMode* muting = mode_ && mode_->muted() ? mode_.get()
                         : mode_                 ? nullptr
                                                 : mutingAncestor(widget_);
    if (muting) {
      rest();
      waiting_ = Waiting::unmute;
      wake_ = muting->onUnmute([this] {
        if (active_) listen();
      });
      return true;
    }
    if (endless_ && widget_ && !gtk_widget_get_mapped(widget_)) {
      rest();
      waiting_ = Waiting::map;
      return true;
    }
    return false;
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
    return t->active_ && t->tickId_ == id ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }
  // An unmapped widget gets no more frames: a running animation goes on by the timer, or it
  // would never end (a toast leaving a window that closes would hold the message queue). A loop
  // has no end to reach: it waits for the widget to be shown again.
  static void onUnmap(GtkWidget*, gpointer self) {
    auto* t = static_cast<FrameTicker*>(self);
    if (!t->active_ || t->waiting_ != Waiting::no) return;
    if (t->endless_) {
      t->rest();
      t->waiting_ = Waiting::map;
    } else if (!t->timeoutId_) {
      t->timeoutId_ = g_timeout_add(16, &FrameTicker::onTimeout, t);
    }
  }
  static void onMap(GtkWidget*, gpointer self) {
    auto* t = static_cast<FrameTicker*>(self);
    if (t->active_ && t->waiting_ == Waiting::map) t->listen();
  }
  static gboolean onTimeout(gpointer self) {
    auto* t = static_cast<FrameTicker*>(self);
    if (t->widget_ && gtk_widget_get_mapped(t->widget_)) return G_SOURCE_CONTINUE;
    const guint id = t->timeoutId_;
    if (!t->deliver(g_get_monotonic_time())) return G_SOURCE_REMOVE;
    if (t->active_ && t->timeoutId_ == id) return G_SOURCE_CONTINUE;
    // rest() or stop() inside the delivery removed this source already.
    if (t->timeoutId_ == id) t->timeoutId_ = 0;
    return G_SOURCE_REMOVE;
  }

  enum class Waiting { no, unmute, map };

  GtkWidget* widget_;
  std::shared_ptr<TickerMode> mode_;
  Callback callback_;
  bool active_ = false;
  bool endless_ = false;
  Waiting waiting_ = Waiting::no;
  std::shared_ptr<TickerMode::Wake> wake_;
  guint tickId_ = 0;
  guint timeoutId_ = 0;
  gulong unmapHandler_ = 0;
  gulong mapHandler_ = 0;
  gint64 startUs_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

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
