#pragma once

#include <memory>

#include <cairo.h>
#include <gtkmm/drawingarea.h>

#include "core/notify/change_notifier.h"
#include "core/router/route_state.h"

namespace pexaro {

class SplashController;
class Ticker;
class WidgetTickerProvider;
struct SplashDeps;

// The page at "/": the gold wordmark and a bouncing loader on the dark background while the
// start-up checks run; an empty dark page when a deep link is being resumed.
class SplashScreen : public Gtk::DrawingArea {
 public:
  explicit SplashScreen(std::unique_ptr<SplashController> controller);
  ~SplashScreen() override;

  SplashController& controller() { return *controller_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;

 private:
  void onControllerChanged();
  void navigate(std::string location);
  void paintColumn(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h);
  // Where the wordmark and the loader sit, and how far they move (logical pixels).
  struct ColumnGeometry {
    double markW, markH, gap, loaderH, restTop;
  };
  ColumnGeometry columnGeometry(double height);
  // Each tick redraws only the box the column can move in: the page around it stays put.
  void queueColumnDraw();
  // The wordmark drawn once per size and device scale; each frame blits it.
  cairo_surface_t* wordmarkImage(double markW, double markH, int scale);

  std::unique_ptr<SplashController> controller_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<Ticker> ticker_;
  std::chrono::milliseconds shown_{0};
  std::chrono::milliseconds exitStart_{-1};
  void* wordmark_ = nullptr;  // RsvgHandle
  cairo_surface_t* wordmarkImage_ = nullptr;
  Subscription sub_;
};

// The route builder of "/": a splash wired to the shared guard and services. It navigates
// through the router of the navigator it is shown in.
PageBuilder splashPageBuilder();
// For tests: a splash over the given start-up checks.
PageBuilder splashPageBuilder(const SplashDeps& deps);

}  // namespace pexaro
