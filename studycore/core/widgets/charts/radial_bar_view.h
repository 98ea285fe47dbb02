#pragma once
// The widget of a radial bar chart (radial_bar.h): tracks and rings drawn with Cairo, the rings
// growing in when first shown (at once with reduced motion), a tap on a ring reported by index.

#include <functional>
#include <memory>

#include <gtkmm/eventbox.h>

#include "core/widgets/charts/radial_bar.h"

namespace pexaro {
class AnimationController;
class FirstSight;
class TickerProvider;
class WidgetTickerProvider;
}  // namespace pexaro

namespace pexaro::charts {

class RadialBarView : public Gtk::EventBox {
 public:
  RadialBarView(RadialBarModel model, double height);
  ~RadialBarView() override;

  void setOnRingTap(std::function<void(std::size_t)> onTap) { onTap_ = std::move(onTap); }
  const RadialBarModel& model() const { return model_; }
  std::vector<RingGeometry> ringsNow() const;
  double progress() const;
  void tapAt(double x, double y);
  void useTicker(TickerProvider& ticks);
  void paint(cairo_t* cr, double w, double h);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void startIntro();
  RadialBarModel model_;
  std::function<void(std::size_t)> onTap_;
  std::unique_ptr<WidgetTickerProvider> ownTicks_;
  TickerProvider* ticks_ = nullptr;
  std::unique_ptr<AnimationController> intro_;
  // The intro starts when the chart is first seen, not when it is built below the fold.
  std::unique_ptr<FirstSight> entry_;
};

}  // namespace pexaro::charts
