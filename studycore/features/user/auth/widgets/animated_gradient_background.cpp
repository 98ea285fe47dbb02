#include "features/user/auth/widgets/animated_gradient_background.h"

#include <glibmm/main.h>
#include <gtkmm/settings.h>

#include <bit>
#include <cstdint>

#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/paint_cache.h"
#include "features/user/auth/widgets/backdrop_motion.h"

namespace pexaro {

namespace {

const Color* orbColours() {
  static const Color colours[3] = {palette::kBrandPurple.withOpacity(0.12),
                                   palette::kDeepPurple.withOpacity(0.09),
                                   palette::kAccentGold.withOpacity(0.04)};
  return colours;
}

void addBackdropStop(cairo_pattern_t* p, double offset, Color c, double alphaScale = 1) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0,
                                    c.alpha() / 255.0 * alphaScale);
}

}  // namespace

AnimatedGradientBackground::AnimatedGradientBackground(Gtk::Widget& child,
                                                       std::chrono::milliseconds duration,
                                                       std::vector<Color> colors)
    : colors_(colors.size() >= 2 ? std::move(colors) : defaultColors()),
      motion_(std::make_unique<BackdropMotion>(duration, [this] { onFrame(); })) {
  canvas_.signal_draw().connect(sigc::mem_fun(*this, &AnimatedGradientBackground::paint));
  add(canvas_);
  // The child sits on the overlay's window of its own, apart from the canvas's: the drift's
  // redraws never reach what the layer watches.
  layer_.add(child);
  add_overlay(layer_);
  canvas_.show();
  layer_.show();
  settingsChanged_ =
      Gtk::Settings::get_default()->property_gtk_enable_animations().signal_changed().connect(
          [this] { updateMotion(); });
}

AnimatedGradientBackground::~AnimatedGradientBackground() {
  settingsChanged_.disconnect();
  sight_.reset();
  motion_->stop();
  if (drift_) cairo_surface_destroy(drift_);
}

bool AnimatedGradientBackground::animating() const {
  return motion_->running();
}

double AnimatedGradientBackground::progress() const {
  return motion_->progress();
}

void AnimatedGradientBackground::updateMotion() {
  sight_.reset();
  // Reduced motion leaves the last frame standing; so does a backdrop nobody can see (its
  // route covered, the window minimised or under another), until it is seen again.
  const bool allowed = get_mapped() && !AppMotion::isReduced(MotionPreferences::contextFor(this));
  if (allowed && motionSeen(*this)) {
    motion_->start();
    return;
  }
  motion_->stop();
  if (allowed)
    sight_ = std::make_unique<SightWait>(*this, [this] {
      // Left from the wait's own signal: the wait is dropped by updateMotion.
      Glib::signal_idle().connect_once(
          sigc::mem_fun(*this, &AnimatedGradientBackground::updateMotion));
    });
}

void AnimatedGradientBackground::onFrame() {
  if (!motionSeen(*this)) {
    updateMotion();
    return;
  }
  canvas_.queue_draw();
}

void AnimatedGradientBackground::on_map() {
  Gtk::Overlay::on_map();
  updateMotion();
}

void AnimatedGradientBackground::on_unmap() {
  motion_->stop();
  sight_.reset();
  still_.drop();
  if (drift_) cairo_surface_destroy(drift_);
  drift_ = nullptr;
  Gtk::Overlay::on_unmap();
}

bool AnimatedGradientBackground::paint(const Cairo::RefPtr<Cairo::Context>& context) {
  cairo_t* cr = context->cobj();
  const int w = canvas_.get_allocated_width(), h = canvas_.get_allocated_height();
  if (w <= 0 || h <= 0) return true;
  const double progress = motion_->progress();
  // A drifting frame changes each tick: paint it as it is.
  if (motion_->running()) {
    paintDrift(cr, progress, w, h);
    return true;
  }
  // A standing one only under what redraws over it (a caret, a countdown): keep it.
  const auto bits = std::bit_cast<std::uint64_t>(progress);
  still_.paint(
      cr, w, h, static_cast<unsigned>(bits ^ (bits >> 32)),
      [this, progress](cairo_t* c, double fw, double fh) { paintFrame(c, progress, fw, fh); });
  return true;
}

void AnimatedGradientBackground::paintDrift(cairo_t* cr, double progress, int w, int h) {
  // Device pixels per pixel of the reduced frame.
  constexpr int kReduce = 8;
  const int scale = paintcache::deviceScaleOf(cr);
  const int dw = (w * scale + kReduce - 1) / kReduce + 1,
            dh = (h * scale + kReduce - 1) / kReduce + 1;
  // Made beside the target (on X a pixmap of the server's): the reduced frame is drawn where
  // it is shown, and no image crosses to the server each tick.
  cairo_surface_t* target = cairo_get_target(cr);
  if (drift_ && (drift_w_ != dw || drift_h_ != dh ||
                 cairo_surface_get_type(drift_) != cairo_surface_get_type(target))) {
    cairo_surface_destroy(drift_);
    drift_ = nullptr;
  }
  if (!drift_) {
    drift_ = cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR, dw, dh);
    cairo_surface_set_device_scale(drift_, 1, 1);
    drift_w_ = dw;
    drift_h_ = dh;
  }
  cairo_t* small = cairo_create(drift_);
  const double shrink = double(scale) / kReduce;
  cairo_scale(small, shrink, shrink);
  paintFrame(small, progress, w, h);
  cairo_destroy(small);
  cairo_save(cr);
  cairo_scale(cr, 1 / shrink, 1 / shrink);
  cairo_set_source_surface(cr, drift_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
}

void AnimatedGradientBackground::paintFrame(cairo_t* cr, double progress, double w,
                                            double h) const {
  const BackdropFrame f = backdropFrame(progress, w, h);
  cairo_pattern_t* base = cairo_pattern_create_linear(f.from.x, f.from.y, f.to.x, f.to.y);
  for (size_t i = 0; i < colors_.size(); ++i)
    addBackdropStop(base, double(i) / double(colors_.size() - 1), colors_[i]);
  cairo_set_source(cr, base);
  cairo_paint(cr);
  cairo_pattern_destroy(base);
  for (int i = 0; i < 3; ++i) {
    const auto& orb = f.orbs[i];
    const Color c = orbColours()[i];
    cairo_pattern_t* fill = cairo_pattern_create_radial(orb.centre.x, orb.centre.y, 0, orb.centre.x,
                                                        orb.centre.y, orb.radius);
    addBackdropStop(fill, 0, c);
    addBackdropStop(fill, 1, c, 0);
    cairo_set_source(cr, fill);
    cairo_arc(cr, orb.centre.x, orb.centre.y, orb.radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
  }
}

}  // namespace pexaro
