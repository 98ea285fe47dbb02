#include "features/user/auth/widgets/animated_gradient_background.h"

#include <gtkmm/settings.h>

#include <bit>
#include <cstdint>

#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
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
      motion_(std::make_unique<BackdropMotion>(duration, [this] { canvas_.queue_draw(); })) {
  canvas_.signal_draw().connect(sigc::mem_fun(*this, &AnimatedGradientBackground::paint));
  add(canvas_);
  add_overlay(child);
  canvas_.show();
  settingsChanged_ =
      Gtk::Settings::get_default()->property_gtk_enable_animations().signal_changed().connect(
          [this] { updateMotion(); });
}

AnimatedGradientBackground::~AnimatedGradientBackground() {
  settingsChanged_.disconnect();
  motion_->stop();
}

bool AnimatedGradientBackground::animating() const {
  return motion_->running();
}

double AnimatedGradientBackground::progress() const {
  return motion_->progress();
}

void AnimatedGradientBackground::updateMotion() {
  // A covered page is unmapped; reduced motion leaves the last frame standing.
  if (get_mapped() && !AppMotion::isReduced(MotionPreferences::contextFor(this)))
    motion_->start();
  else
    motion_->stop();
}

void AnimatedGradientBackground::on_map() {
  Gtk::Overlay::on_map();
  updateMotion();
}

void AnimatedGradientBackground::on_unmap() {
  motion_->stop();
  still_.drop();
  Gtk::Overlay::on_unmap();
}

bool AnimatedGradientBackground::paint(const Cairo::RefPtr<Cairo::Context>& context) {
  cairo_t* cr = context->cobj();
  const int w = canvas_.get_allocated_width(), h = canvas_.get_allocated_height();
  if (w <= 0 || h <= 0) return true;
  const double progress = motion_->progress();
  // A drifting frame changes each tick: paint it as it is.
  if (motion_->running()) {
    paintFrame(cr, progress, w, h);
    return true;
  }
  // A standing one only under what redraws over it (a caret, a countdown): keep it.
  const auto bits = std::bit_cast<std::uint64_t>(progress);
  still_.paint(
      cr, w, h, static_cast<unsigned>(bits ^ (bits >> 32)),
      [this, progress](cairo_t* c, double fw, double fh) { paintFrame(c, progress, fw, fh); });
  return true;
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
