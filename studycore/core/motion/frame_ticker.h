#pragma once

#include <functional>
#include <memory>

#include "core/motion/ticker.h"

namespace Gtk {
class Widget;
}
struct _GtkWidget;

namespace pexaro {

// The app's own reduced-motion switch, on top of GTK's "gtk-enable-animations".
class MotionPreferences {
 public:
  static void setAppReduced(bool reduced);
  static bool appReduced();
  // What a view reports: reduced when GTK's animations are off or the app's switch is on.
  static MotionContext contextFor(Gtk::Widget* widget);
};

// Tickers on the frame clock of a widget (a timer at 60 Hz while the widget is not realised).
// A ticker delivers nothing while its mode is muted. Without an explicit mode it follows the mode
// of the nearest ancestor that carries one (the routed page it is on, muted while covered).
// Marks a widget as the owner of a ticker mode for everything inside it.
void setTickerModeOf(Gtk::Widget& widget, TickerMode* mode);

// The rule every endless motion follows: it runs only while it can be seen. A widget is out of
// sight when it is unmapped, its page muted (covered, not in front), its window minimised,
// unmapped or wholly covered by another, or when it lies outside what scrolls it.
bool motionSeen(Gtk::Widget& widget, TickerMode* mode = nullptr);

// Calls `seen` once, when `widget` comes into sight again (from a signal of what hid it: its
// page unmuted, its window restored or uncovered, its scroller moved, the widget mapped or
// moved). Dropping the wait cancels it.
class SightWait {
 public:
  SightWait(Gtk::Widget& widget, std::function<void()> seen, TickerMode* mode = nullptr);
  SightWait(_GtkWidget* widget, std::function<void()> seen, TickerMode* mode = nullptr);
  ~SightWait();
  SightWait(const SightWait&) = delete;
  SightWait& operator=(const SightWait&) = delete;

 private:
  struct Hooks;
  std::unique_ptr<Hooks> hooks_;
};

// Calls `seen` once, the first time `widget` is in sight: mapped, given its place, and in view
// of what scrolls it (on a page in front, in a window shown and not covered). An entrance starts
// there rather than when it was built, so one below the fold still plays when scrolled to.
class FirstSight {
 public:
  FirstSight(Gtk::Widget& widget, std::function<void()> seen);
  ~FirstSight();
  FirstSight(const FirstSight&) = delete;
  FirstSight& operator=(const FirstSight&) = delete;
  bool done() const { return done_; }

 private:
  void check();
  static void onAllocate(FirstSight* self);
  _GtkWidget* widget_;  // null once the widget is gone
  std::function<void()> seen_;
  std::unique_ptr<SightWait> wait_;
  unsigned long allocateId_ = 0;
  bool done_ = false;
};

class WidgetTickerProvider : public TickerProvider {
 public:
  explicit WidgetTickerProvider(Gtk::Widget& widget, std::shared_ptr<TickerMode> mode = nullptr);
  std::unique_ptr<Ticker> createTicker() override;
  MotionContext motionContext() const override;
  const std::shared_ptr<TickerMode>& mode() const { return mode_; }

 private:
  Gtk::Widget& widget_;
  std::shared_ptr<TickerMode> mode_;
};

}  // namespace pexaro
