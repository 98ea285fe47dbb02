#pragma once
// The widget of a category chart (cartesian_chart.h): draws its columns, step lines, legend,
// grid, tracking line and tooltip with Cairo and Pango, and turns pointer input into the chart's
// taps, legend toggles, wheel or pinch zoom and drag pans (those two only when zoomable).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturezoom.h>

#include "core/widgets/charts/cartesian_chart.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace pexaro {
class AnimationController;
class FirstSight;
class TickerProvider;
class WidgetTickerProvider;
}  // namespace pexaro

namespace pexaro::charts {

class CartesianChartView : public Gtk::EventBox {
 public:
  using OnColumnTap = std::function<void(std::size_t series, std::size_t category)>;

  CartesianChartView(CartesianModel model, double height);
  ~CartesianChartView() override;

  void setModel(CartesianModel model);
  void setOnColumnTap(OnColumnTap onTap) { onColumnTap_ = std::move(onTap); }
  CartesianChart& chart() { return chart_; }
  const CartesianChart& chart() const { return chart_; }

  // The layout for the current allocation (or w × h).
  CartesianLayout layoutNow() const;
  CartesianLayout layoutFor(double w, double h) const { return chart_.layout(w, h); }

  // Pointer input as the event handlers feed it (also the tests' and benchmarks' way in).
  void tapAt(double x, double y);
  void wheelAt(double x, double steps);  // steps below 0 zoom in
  void dragBy(double dx);

  // Drives the intro from the given clock instead of the frame clock.
  void useTicker(TickerProvider& ticks);
  bool animating() const;
  void paint(cairo_t* cr, double w, double h);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_scroll_event(GdkEventScroll* event) override;

 private:
  PangoLayout* text(const std::string& s, const ChartTextStyle& style) const;
  double textWidth(const std::string& s, const ChartTextStyle& style) const;
  void startIntro();
  void paintTooltip(cairo_t* cr, const CartesianLayout& l);

  CartesianChart chart_;
  OnColumnTap onColumnTap_;
  std::unique_ptr<WidgetTickerProvider> ownTicks_;
  TickerProvider* ticks_ = nullptr;
  std::unique_ptr<AnimationController> intro_;
  bool introStarted_ = false;
  // The intro starts when the chart is first seen, not when it is built below the fold.
  std::unique_ptr<FirstSight> entry_;
  PangoContext* pango_ = nullptr;
  mutable std::map<std::string, PangoLayout*> layouts_;
  Glib::RefPtr<Gtk::GestureZoom> pinch_;
  double pinchScale_ = 1;
  bool pressed_ = false, dragging_ = false;
  double pressX_ = 0, pressY_ = 0, lastX_ = 0;
};

}  // namespace pexaro::charts
