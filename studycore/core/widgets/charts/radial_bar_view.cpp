/*
 * Draws the rings laid out by layoutRings, runs their growth and turns a click into a ring index.
 * The first sight of the widget starts the intro, whose value passes through progress() into each
 * layout, so painting and tap tests see the same moment.
 */
#include "core/widgets/charts/radial_bar_view.h"

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/widgets/canvas.h"

namespace pexaro::charts {

RadialBarView::RadialBarView(RadialBarModel model, double height) : model_(std::move(model)) {
  set_visible_window(false);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  set_size_request(-1, static_cast<int>(std::ceil(height)));
  ownTicks_ = std::make_unique<WidgetTickerProvider>(*this);
  ticks_ = ownTicks_.get();
  entry_ = std::make_unique<FirstSight>(*this, [this] { startIntro(); });
}

RadialBarView::~RadialBarView() = default;

void RadialBarView::useTicker(TickerProvider& ticks) {
  ticks_ = &ticks;
  // The old intro has to go first, because startIntro() does nothing while one exists and a
  // controller stays tied to the ticker it was built with.
  intro_.reset();
  startIntro();
}

void RadialBarView::startIntro() {
  if (intro_) return;
  intro_ = std::make_unique<AnimationController>(*ticks_, model_.duration);
  intro_->signalValue().connect([this] { queue_draw(); });
  intro_->forward(0.0);
}

double RadialBarView::progress() const {
  // Without an intro the rings count as fully grown.
  if (!intro_) return 1;
  const double v = intro_->value();
  return v >= 1 ? 1 : curves::easeOutQuart(v);
}

std::vector<RingGeometry> RadialBarView::ringsNow() const {
  return layoutRings(model_, get_allocated_width(), get_allocated_height(), progress());
}

bool RadialBarView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paint(cr->cobj(), get_allocated_width(), get_allocated_height());
  return false;
}

void RadialBarView::paint(cairo_t* cr, double w, double h) {
  const auto rings = layoutRings(model_, w, h, progress());
  cairo_save(cr);
  cairo_set_line_cap(cr, model_.roundedEnds ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const auto& g = rings[i];
    // The arc runs along the middle radius with the ring's thickness as line width, so the stroke
    // fills exactly inner to outer.
    cairo_set_line_width(cr, g.thickness());
    cairo_new_path(cr);
    cairo_arc(cr, g.centre.x, g.centre.y, g.mid(), g.from, g.trackTo);
    canvas::setColour(cr, model_.track);
    cairo_stroke(cr);
    // An empty bar is skipped because round caps could still leave a dot at the start angle.
    if (g.to > g.from + 1e-6) {
      cairo_new_path(cr);
      cairo_arc(cr, g.centre.x, g.centre.y, g.mid(), g.from, g.to);
      canvas::setColour(cr, model_.rings[i].colour);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

void RadialBarView::tapAt(double x, double y) {
  // Only the distance from the centre is compared, so a tap on the bare track counts for its ring
  // too.
  const auto hit = hitRing(ringsNow(), {x, y});
  if (hit && *hit < model_.rings.size() && onTap_) onTap_(*hit);
}

bool RadialBarView::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  tapAt(event->x, event->y);
  return true;
}

}  // namespace pexaro::charts
