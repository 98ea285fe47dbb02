/*
 * Builds a fixed-size tappable surface with a centred glyph, a hover fill and a tooltip, and
 * returns it as a managed widget for the caller to place in a container.
 */
#include "features/pages/home/home_icon_button.h"

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

Surface* makeHomeIconButton(char32_t glyph, int glyphSize, const std::string& tooltip,
                            std::function<void()> onTap) {
  using namespace palette;
  auto* b = Gtk::make_managed<Surface>();
  b->set_size_request(32, 32);
  auto* g = Gtk::make_managed<GlyphIcon>(glyph, glyphSize, kTertiaryText);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  b->setHoverable(true);
  // Hover is read at paint time; when not hovered, nothing is drawn behind the glyph.
  b->setPainter([b](cairo_t* cr, double w, double h) {
    if (!b->hovered()) return;
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, kWhite.withOpacity(0.06));
    cairo_fill(cr);
  });
  b->setOnTap(std::move(onTap));
  // Keeps a taller row from stretching the square.
  b->set_valign(Gtk::ALIGN_CENTER);
  OverlayHost::attachTooltip(*b, tooltip);
  return b;
}

}  // namespace pexaro
