#pragma once
// The profile pages' visual kit: cards and surfaces, section headers, the page states that
// stand in while a profile loads or fails, the first-steps path and the level ring.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include "core/models/json_kinds.h"
#include "core/motion/curves.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "features/user/profile/widgets/profile_type.h"

namespace pexaro {

class AnimationController;
class ImplicitValue;
class WidgetTickerProvider;

namespace profile_tokens {
inline constexpr Color kPage{palette::kPageBackground};
inline constexpr Color kSurface{palette::kSurface};
inline constexpr Color kEdge{palette::kRaisedSurface};
inline constexpr Color kMuted{palette::kTertiaryText};
inline constexpr Color kSoft{palette::kSecondaryText};
inline constexpr Color kGold{palette::kAccentGold};
inline constexpr Color kBrand{palette::kBrandPurple};
}  // namespace profile_tokens

// How long each of the profile's looks takes to change (every one through the motion rule).
namespace profile_motion {
using std::chrono::milliseconds;
inline constexpr milliseconds kTappableCard{160};
inline constexpr milliseconds kNextStepPress{110};
inline constexpr milliseconds kNextStepHover{180};
inline constexpr milliseconds kSaveBarSlide{240};
inline constexpr milliseconds kSaveBarFade{200};
inline constexpr milliseconds kTabPill{180};
inline constexpr milliseconds kOptionChip{150};
inline constexpr milliseconds kMissionTile{220};
inline constexpr milliseconds kCoverThumb{160};
inline constexpr milliseconds kSwatch{180};
inline constexpr milliseconds kFrameOption{150};
}  // namespace profile_motion

// Surface fill, radius 16, a 1 px border (edge unless given); padding 16 unless given.
Surface* profileCard(Gtk::Widget& child, std::optional<EdgeInsets> padding = std::nullopt,
                     std::optional<Color> border = std::nullopt);
// A card that takes taps: edge fill and the accent's border while hovered.
Surface* profileTappableCard(Gtk::Widget& child, std::function<void()> onTap, Color accent);
// Radius 20; with an accent a tinted border and a corner gradient; with a tap a click cursor.
Surface* profileSurface(Gtk::Widget& child, EdgeInsets padding,
                        std::optional<Color> accent = std::nullopt,
                        std::function<void()> onTap = nullptr);
// The eyebrow (upper-cased here) over a title of 20, and a trailing view at the right.
Gtk::Widget* profileSectionTitle(const std::string& eyebrow, const std::string& title, Color accent,
                                 Gtk::Widget* trailing = nullptr);
// As above with a title of 19 and the only-you badge after the eyebrow.
Gtk::Widget* showcaseHeader(const std::string& eyebrow, const std::string& title, Color colour,
                            bool onlyYou, Gtk::Widget* trailing = nullptr);
Gtk::Widget* profileEmptyState(char32_t icon, const std::string& message, Color colour);
// "COMECE POR AQUI": the three first steps of a fresh account.
Gtk::Widget* profileEmptyPath(Color accent);
// Shimmering boxes in the page's shape; `wide` from 700 px of body.
Gtk::Widget* profileSkeleton(bool wide, double scale);
Gtk::Widget* profileErrorState(const std::string& message, std::function<void()> retry);

// The avatar inside a ring of the progress through the current level, with the level badge.
class ProfileLevelRing : public Gtk::Overlay {
 public:
  ProfileLevelRing(std::string userId, std::string name, Json avatarConfig, int64_t xp,
                   int64_t level, double size, Color accent, std::function<void()> onTap = {});
  ~ProfileLevelRing() override;
  double progress() const { return progress_; }
  double shownProgress() const;
  double stroke() const { return stroke_; }
  double avatarSize() const { return avatar_; }

  // The ring's picture for a progress (track, arc, knob), for views that draw it themselves.
  static void paintRing(cairo_t* cr, double size, double progress, Color colour, double stroke);

 private:
  Gtk::DrawingArea ring_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> tween_;
  double progress_ = 0, stroke_ = 0, avatar_ = 0;
  Color accent_;
};

}  // namespace pexaro
