/*
 * Shows a profile cover in a GTK drawing area and runs its intro. Each new value of the controller
 * queues a redraw, and on_draw paints the cover live while that value is below 1. After that it
 * paints the picture once into an image and blits it until one of its inputs changes. Mapping the
 * widget starts an intro that has not played, and update() restarts it for a new key.
 */
#include "features/user/profile/cover/profile_cover_view.h"

#include <gtkmm.h>

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/widgets/canvas.h"
#include "features/user/profile/cover/profile_covers.h"

namespace pexaro {

// The controller works on *ticks_, so the class has to declare ticks_ before intro_: it is then
// built first and destroyed last.
ProfileCoverView::ProfileCoverView(std::string coverKey, Color accent, double height,
                                   double avatarX)
    : key_(std::move(coverKey)),
      accent_(accent),
      avatarX_(avatarX),
      height_(static_cast<int>(std::round(height))),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      intro_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(1400))) {
  set_name("profile-cover");
  set_hexpand(true);
  intro_->signalValue().connect([this] { queue_draw(); });
}

// Defined here because the header only forward-declares the two classes held by unique_ptr, and
// deleting them needs the full types.
ProfileCoverView::~ProfileCoverView() = default;

void ProfileCoverView::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = height_;
}

void ProfileCoverView::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  minimum = natural = height_;
}

double ProfileCoverView::progress() const {
  return intro_->value();
}

bool ProfileCoverView::introRunning() const {
  return intro_->isAnimating();
}

bool ProfileCoverView::reduced() {
  return AppMotion::isReduced(MotionPreferences::contextFor(this));
}

void ProfileCoverView::start() {
  if (reduced())
    intro_->setValue(1);
  else
    intro_->forward(0.0);
}

void ProfileCoverView::on_map() {
  Gtk::DrawingArea::on_map();
  // A value of 0 at rest means the intro is still to play, also after update() reset it while
  // unmapped. A finished one rests at 1 and is not replayed on mapping again.
  if (!intro_->isAnimating() && intro_->value() == 0) start();
}

void ProfileCoverView::update(const std::string& coverKey, Color accent, double avatarX) {
  const bool newKey = coverKey != key_;
  key_ = coverKey;
  accent_ = accent;
  avatarX_ = avatarX;
  if (newKey && !reduced()) {
    // A view moved between parents is unmapped here: it starts once it shows again.
    if (get_mapped())
      intro_->forward(0.0);
    else
      intro_->setValue(0);
  }
  queue_draw();
}

void ProfileCoverView::setAvatarX(double avatarX) {
  if (avatarX == avatarX_) return;
  avatarX_ = avatarX;
  queue_draw();
}

bool ProfileCoverView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int w = get_allocated_width(), h = get_allocated_height();
  if (w <= 0 || h <= 0) return true;
  if (topRadius_ > 0) {
    canvas::roundedRect(cr->cobj(), 0, 0, w, h, canvas::Radii{topRadius_, topRadius_, 0, 0});
    cr->clip();
  }
  const double t = intro_->value();
  // An unknown key resolves to a real entry, whose own key then goes into restKey below.
  const ProfileCover& cover = ProfileCovers::resolve(key_);
  const ProfileCoverPainter painter(cover, ProfileCoverSpec(accent_, t, avatarX_), avatarX_);
  if (t < 1) {
    painter.paint(cr->cobj(), w, h);
    return true;
  }
  // At rest the picture only changes with its inputs: paint it once at the screen's scale.
  const int scale = std::max(1, get_scale_factor());
  // Names what the resting picture depends on; an input left out would leave an old picture on
  // screen. The corner radius is not needed, as the clip acts on the widget's context and not on
  // the image.
  const std::string restKey = std::string(cover.key) + "|" + accent_.hexRgb() + "|" +
                              std::to_string(avatarX_) + "|" + std::to_string(w) + "x" +
                              std::to_string(h) + "@" + std::to_string(scale);
  if (!rest_ || restKey != restKey_) {
    rest_ = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, w * scale, h * scale);
    cairo_surface_set_device_scale(rest_->cobj(), scale, scale);
    auto rc = Cairo::Context::create(rest_);
    painter.paint(rc->cobj(), w, h);
    restKey_ = restKey;
  }
  cr->set_source(rest_, 0, 0);
  cr->paint();
  return true;
}

}  // namespace pexaro
