/*
 * Stacks a drawn ring, an avatar and a level badge in one overlay, and turns the ring once when it
 * first appears. The level style hands the whole job to ProfileLevelRing, while the others paint
 * through frame_ring into a cached surface. Mapping the drawing area calls play(), which checks a
 * process-wide record of user and frame to choose between spinning and resting. Each change of the
 * controller's value queues a redraw, and the draw handler reads turns() for the angle.
 */
#include "features/user/profile/widgets/showcase/avatar_frame_ring.h"

#include <cmath>
#include <map>

#include <gtkmm.h>

#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/level_utils.h"
#include "features/user/profile/widgets/shared/frame_level_badge.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/showcase/frame_ring_painters.h"

namespace pexaro {

namespace {
// The frame each user's ring last spun in with: a rebuild of the same page does not spin again,
// a new frame does.
std::map<std::string, AvatarFrame>& spun() {
  static std::map<std::string, AvatarFrame> map;
  return map;
}
int g_spinsStarted = 0;
}  // namespace

int AvatarFrameRing::spinsStartedForTesting() {
  return g_spinsStarted;
}

void AvatarFrameRing::resetSpinsForTesting() {
  spun().clear();
  g_spinsStarted = 0;
}

// userId is copied into the member because the parameter itself is moved into a child below. The
// members' declaration order matters: ticks_ is built on ring_ and spin_ on ticks_, and
// destruction runs the other way.
AvatarFrameRing::AvatarFrameRing(std::string userId, std::string name, Json avatarConfig,
                                 int64_t xp, int64_t level, double size, Color accent,
                                 AvatarFrame frame, std::function<void()> onTap)
    : userId_(userId),
      frame_(frame),
      ticks_(std::make_unique<WidgetTickerProvider>(ring_)),
      spin_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(2200))) {
  set_name("avatar-frame-ring");
  // Never stretched: the badge sits under the ring, not at the foot of a taller row.
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_START);
  if (frame == AvatarFrame::nivel) {
    add(*Gtk::make_managed<ProfileLevelRing>(std::move(userId), std::move(name),
                                             std::move(avatarConfig), xp, level, size, accent,
                                             std::move(onTap)));
    // Value 1 makes turns() report 0. Returning here skips the map handler, so this style never
    // reaches play() and leaves no entry in spun().
    spin_->setValue(1);
    show_all_children();
    return;
  }
  const frame_ring::Geometry g = frame_ring::geometry(size);
  const int px = static_cast<int>(std::ceil(size));
  const double badge = FrameLevelBadge::heightFor(size);
  set_size_request(px, px + static_cast<int>(badge / 2));
  ring_.set_size_request(px, px);
  ring_.set_halign(Gtk::ALIGN_CENTER);
  ring_.set_valign(Gtk::ALIGN_START);
  frame_ring::Input input;
  input.frame = frame;
  input.accent = accent;
  input.tier = leagueTierForLevel(level);
  input.progress = LevelUtils::progressInLevel(xp);
  // The ring is painted once into its own layer; the spin only turns that layer.
  auto layer = std::make_shared<Cairo::RefPtr<Cairo::ImageSurface>>();
  ring_.signal_draw().connect([this, size, input, layer](const Cairo::RefPtr<Cairo::Context>& cr) {
    const int scale = std::max(1, get_scale_factor());
    const int side = static_cast<int>(std::ceil(size)) * scale;
    // The side is in device pixels: size 96 at scale 2 needs a 192 pixel layer, and a change of
    // scale factor repaints it.
    if (!*layer || (*layer)->get_width() != side) {
      *layer = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, side, side);
      auto c = Cairo::Context::create(*layer);
      c->scale(scale, scale);
      frame_ring::paint(c->cobj(), size, input);
    }
    const double c = size / 2;
    cr->save();
    // Cut at the ring's own circle: a square cut showed its corners over the cover.
    cr->arc(c, c, c, 0, 2 * M_PI);
    cr->clip();
    cr->translate(c, c);
    cr->rotate(turns() * 2 * M_PI);
    cr->translate(-c, -c);
    cr->scale(1.0 / scale, 1.0 / scale);
    cr->set_source(*layer, 0, 0);
    cr->paint();
    cr->restore();
    return false;
  });
  spin_->signalValue().connect([this] { ring_.queue_draw(); });
  add(ring_);
  UserAvatarOptions options;
  options.avatarConfig = std::move(avatarConfig);
  // Must be read before onTap is moved away on the next line.
  options.showEditBadge = static_cast<bool>(onTap);
  options.onTap = std::move(onTap);
  auto* avatar = Gtk::make_managed<UserAvatarWidget>(std::move(userId), std::move(name), g.avatar,
                                                     std::move(options));
  avatar->set_halign(Gtk::ALIGN_CENTER);
  avatar->set_valign(Gtk::ALIGN_START);
  avatar->set_margin_top(static_cast<int>((size - g.avatar) / 2));
  add_overlay(*avatar);
  add_overlay(*Gtk::make_managed<FrameLevelBadge>(
      level, frame_ring::badgeColour(frame, accent, level), size));
  ring_.signal_map().connect([this] { play(); });
  show_all_children();
}

// Defined here because the header only forward-declares the types the unique_ptrs delete.
AvatarFrameRing::~AvatarFrameRing() = default;

double AvatarFrameRing::turns() const {
  // At value 0.5 the curve gives 1 - 0.5^3 = 0.875, so the ring stands at -0.125 turns, 45 degrees
  // short of rest.
  return -1.0 + curves::easeOutCubic(spin_->value());
}

bool AvatarFrameRing::spinning() const {
  return spin_->isAnimating();
}

void AvatarFrameRing::play() {
  // The ring can be mapped more than once, and only the first time counts.
  if (played_) return;
  played_ = true;
  auto it = spun().find(userId_);
  const bool fresh = it == spun().end() || it->second != frame_;
  // Recorded even when no spin follows, so a frame first shown under reduced motion does not spin
  // on a later rebuild. Only the latest frame is kept per user: after holo and then aurora, holo
  // counts as new again.
  spun()[userId_] = frame_;
  if (frame_ring::spins(frame_) && fresh &&
      !AppMotion::isReduced(MotionPreferences::contextFor(this))) {
    spinStarted_ = true;
    ++g_spinsStarted;
    spin_->forward(0.0);
    return;
  }
  spin_->setValue(1);
}

}  // namespace pexaro
