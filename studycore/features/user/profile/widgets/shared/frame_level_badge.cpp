/*
 * Paints the two pills and derives the level pill's measures from the avatar it belongs to. One
 * font size, computed from the avatar, drives the padding, the height and the label, so they scale
 * together. heightFor is static so that a parent can reserve room before any badge exists, and the
 * constructor uses the same formula.
 */
#include "features/user/profile/widgets/shared/frame_level_badge.h"

#include <algorithm>
#include <string>

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/overlay_host.h"
#include "features/user/profile/widgets/showcase/frame_ring_painters.h"

namespace pexaro {

namespace {
// The font is 9.5% of the avatar, held between 10 and 14: an avatar of 120 gives 11.4, and one of
// 80 stops at 10.
double badgeFont(double avatarSize) {
  return std::clamp(0.095 * avatarSize, 10.0, 14.0);
}
}  // namespace

double FrameLevelBadge::heightFor(double avatarSize) {
  // Text at line height 1.2, 0.22 of the font above and below, and the 2.5 border each side.
  const double s = badgeFont(avatarSize);
  // For an avatar of 120 this is 13.68 + 5.016 + 5, about 23.7, which the constructor rounds up to
  // 24.
  return 1.2 * s + 0.44 * s + 5;
}

FrameLevelBadge::FrameLevelBadge(int64_t level, Color accent, double avatarSize)
    : Surface(Gtk::ORIENTATION_HORIZONTAL) {
  set_name("frame-level-badge");
  const double s = badgeFont(avatarSize);
  const double h = heightFor(avatarSize);
  // Vertical padding stays at zero because the height request below already includes it.
  setPadding(EdgeInsets::symmetric(0.8 * s + 2.5, 0));
  set_size_request(-1, static_cast<int>(std::ceil(h)));
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_END);
  setShadowClip(12);
  // The order matters: the shadow first, then a full pill in the page colour, then the gradient
  // pill inset by 2.5. What stays visible of the second layer is the border that separates the
  // badge from the ring.
  setPainter([accent](cairo_t* cr, double w, double hh) {
    canvas::boxShadow(cr, 0, 0, w, hh, canvas::Radii::all(hh / 2),
                      BoxShadow{accent.withOpacity(0.45), 10});
    canvas::roundedRect(cr, 0, 0, w, hh, hh / 2);
    canvas::setColour(cr, palette::kPageBackground);
    cairo_fill(cr);
    const Color top = Color::lerp(accent, palette::kWhite, 0.18);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, hh);
    cairo_pattern_add_color_stop_rgb(g, 0, top.red() / 255.0, top.green() / 255.0,
                                     top.blue() / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, accent.red() / 255.0, accent.green() / 255.0,
                                     accent.blue() / 255.0);
    canvas::roundedRect(cr, 2.5, 2.5, w - 5, hh - 5, (hh - 5) / 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to its source, so this releases just the one from the
    // creation.
    cairo_pattern_destroy(g);
  });
  LabelStyle style;
  style.size = s;
  style.weight = 800;
  style.lineHeight = 1.2;
  // The text colour follows the accent, so a light accent can take dark text.
  style.colour = frame_ring::badgeTextDark(accent) ? palette::kPageBackground : palette::kWhite;
  auto* label = styledLabel("Nv. " + std::to_string(level), style);
  label->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*label, Gtk::PACK_SHRINK);
  show_all_children();
}

OnlyYouBadge::OnlyYouBadge() : Surface(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_name("only-you-badge");
  setPadding(EdgeInsets::symmetric(8, 3));
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_START);
  setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, palette::kRaisedSurface, palette::kOutline);
  });
  box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE0BB, 11, palette::kSecondaryText),
                   Gtk::PACK_SHRINK);
  LabelStyle s;
  s.size = 10.5;
  s.weight = 600;
  s.colour = palette::kSecondaryText;
  box().pack_start(*styledLabel("Só você vê", s), Gtk::PACK_SHRINK);
  setHoverable(true);
  OverlayHost::attachTooltip(*this, "Escondido de quem visita o seu perfil");
  show_all_children();
}

}  // namespace pexaro
