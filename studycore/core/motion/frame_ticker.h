#pragma once

#include <memory>

#include "core/motion/ticker.h"

namespace Gtk {
class Widget;
}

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
