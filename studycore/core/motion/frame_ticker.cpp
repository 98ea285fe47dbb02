#include "core/motion/frame_ticker.h"

#include <gtkmm.h>

#include "core/log/callback_guard.h"

namespace pexaro {

namespace {

bool gAppReduced = false;
constexpr const char* kModeKey = "pexaro-ticker-mode";

bool mutedByAncestor(GtkWidget* w) {
  for (; w; w = gtk_widget_get_parent(w)) {
    if (auto* mode = static_cast<TickerMode*>(g_object_get_data(G_OBJECT(w), kModeKey)))
      if (mode->muted()) return true;
  }
  return false;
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
    if (!widget_) return;
    tickId_ = gtk_widget_add_tick_callback(widget_, &FrameTicker::onTick, this, nullptr);
    // Unrealised widgets get no frames: fall back to a timer until they do.
    timeoutId_ = g_timeout_add(16, &FrameTicker::onTimeout, this);
  }
  void stop() override {
    active_ = false;
    if (tickId_ && widget_) gtk_widget_remove_tick_callback(widget_, tickId_);
    tickId_ = 0;
    if (timeoutId_) g_source_remove(timeoutId_);
    timeoutId_ = 0;
    callback_ = nullptr;
  }
  bool isActive() const override { return active_; }

 private:
  // False when the callback destroyed this ticker (an animation whose end removes its owner).
  bool deliver(gint64 nowUs) {
    if (startUs_ < 0) startUs_ = nowUs;
    if (mode_ ? mode_->muted() : mutedByAncestor(widget_)) return true;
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
    if (!t->deliver(gdk_frame_clock_get_frame_time(clock))) return G_SOURCE_REMOVE;
    return t->active_ ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }
  // An unmapped widget gets no more frames: a running animation goes on by the timer, or it
  // would never end (a toast leaving a window that closes would hold the message queue).
  static void onUnmap(GtkWidget*, gpointer self) {
    auto* t = static_cast<FrameTicker*>(self);
    if (t->active_ && !t->timeoutId_) t->timeoutId_ = g_timeout_add(16, &FrameTicker::onTimeout, t);
  }
  static gboolean onTimeout(gpointer self) {
    auto* t = static_cast<FrameTicker*>(self);
    if (t->widget_ && gtk_widget_get_mapped(t->widget_)) return G_SOURCE_CONTINUE;
    if (!t->deliver(g_get_monotonic_time())) return G_SOURCE_REMOVE;
    if (!t->active_) {
      t->timeoutId_ = 0;
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }

  GtkWidget* widget_;
  std::shared_ptr<TickerMode> mode_;
  Callback callback_;
  bool active_ = false;
  guint tickId_ = 0;
  guint timeoutId_ = 0;
  gulong unmapHandler_ = 0;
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
