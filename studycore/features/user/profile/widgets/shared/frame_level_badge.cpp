#include "features/user/profile/widgets/shared/frame_level_badge.h"

#include <algorithm>
#include <string>

#include <gtkmm.h>

#include "core/widgets/canvas.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

double FrameLevelBadge::heightFor(double avatarSize) {
  return std::clamp(avatarSize * 0.17, 18.0, 28.0);
}

FrameLevelBadge::FrameLevelBadge(int64_t level, Color accent, double avatarSize)
    : Surface(Gtk::ORIENTATION_HORIZONTAL) {
  set_name("frame-level-badge");
  const double h = heightFor(avatarSize);
  const double text = std::max(10.0, h * 0.46);
  setPadding(EdgeInsets::symmetric(h * 0.45, 0));
  set_size_request(-1, static_cast<int>(h));
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_END);
  setPainter([accent](cairo_t* cr, double w, double hh) {
    canvas::borderedRect(cr, w, hh, hh / 2, accent, Color(0xFF1A1A1A));
  });
  LabelStyle s;
  s.size = text;
  s.weight = 700;
  s.colour = Color(0xFFFFFFFF);
  auto* label = styledLabel("Nv. " + std::to_string(level), s);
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
    canvas::borderedRect(cr, w, h, h / 2, Color(0xFF2E2E2E), Color(0xFF3D3D3D));
  });
  box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE0BB, 11, Color(0xFFB0B0B0)), Gtk::PACK_SHRINK);
  LabelStyle s;
  s.size = 10.5;
  s.weight = 600;
  s.colour = Color(0xFFB0B0B0);
  box().pack_start(*styledLabel("Só você vê", s), Gtk::PACK_SHRINK);
  setHoverable(true);
  OverlayHost::attachTooltip(*this, "Escondido de quem visita o seu perfil");
  show_all_children();
}

}  // namespace pexaro
