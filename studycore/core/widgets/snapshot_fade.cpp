#include "core/widgets/snapshot_fade.h"

#include <gtk/gtk.h>

#include <gtkmm/box.h>

#include <algorithm>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/widgets/canvas.h"

namespace pexaro {

// Windowless (a drawing area has an input window of its own, which would take the clicks the
// overlay lets through).
class SnapshotFade::Cover : public Gtk::Box {
 public:
  explicit Cover(SnapshotFade& owner) : owner_(owner) {
    set_app_paintable(true);
    set_can_focus(false);
    set_no_show_all(true);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double alpha = owner_.coverNow();
    if (!owner_.picture_ || alpha <= 0) return true;
    cr->set_source(owner_.picture_, 0, 0);
    cr->paint_with_alpha(alpha);
    return true;
  }

 private:
  SnapshotFade& owner_;
};

SnapshotFade::SnapshotFade(std::chrono::milliseconds duration, std::optional<Color> backdrop)
    : backdrop_(backdrop),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      fade_(std::make_unique<AnimationController>(*ticks_, duration)) {
  cover_ = Gtk::make_managed<Cover>(*this);
  add_overlay(*cover_);
  set_overlay_pass_through(*cover_, true);
  fade_->setValue(1);
  fade_->signalValue().connect([this] { cover_->queue_draw(); });
}

SnapshotFade::~SnapshotFade() = default;

bool SnapshotFade::fading() const {
  return fade_->isAnimating();
}

double SnapshotFade::coverNow() const {
  return picture_ ? std::clamp(1 - fade_->value(), 0.0, 1.0) : 0.0;
}

std::chrono::milliseconds SnapshotFade::duration() const {
  return fade_->duration();
}

bool SnapshotFade::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // While the picture still hides the child whole (the frame that took it), drawing the child
  // under it would only double that frame's work.
  if (picture_ && backdrop_ && backdrop_->alpha() == 0xFF && coverNow() >= 1) {
    propagate_draw(*cover_, cr);
    return true;
  }
  return Gtk::Overlay::on_draw(cr);
}

void SnapshotFade::fadeFromNow() {
  Gtk::Widget* child = get_child();
  const int w = get_allocated_width(), h = get_allocated_height();
  if (!child || !get_mapped() || w <= 1 || h <= 1 || AppMotion::isReduced(ticks_->motionContext()))
    return;
  const int scale = get_scale_factor();
  auto picture = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, w * scale, h * scale);
  cairo_surface_set_device_scale(picture->cobj(), scale, scale);
  {
    auto cr = Cairo::Context::create(picture);
    if (backdrop_) {
      canvas::setColour(cr->cobj(), *backdrop_);
      cr->paint();
    }
    // Drawn whole, windows included, as the child shows it now; a resize still queued (a label
    // changed in this same turn) would make the draw refuse to paint, so it is laid out again
    // where it stands first.
    Gtk::Allocation shown = child->get_allocation();
    child->size_allocate(shown);
    gtk_widget_draw(child->gobj(), cr->cobj());
  }
  picture_ = picture;
  cover_->show();
  fade_->forward(0.0, [this] {
    cover_->hide();
    picture_.clear();
  });
}

}  // namespace pexaro
