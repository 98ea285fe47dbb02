/*
 * Builds the brand block from two SVG assets in one of two layouts, fixed at construction. Both
 * layouts share the same helpers: one stacks the icon over a tinted copy of itself, the other
 * derives the word mark's width from its height. The large layout uses fixed sizes, while the
 * compact one sizes its word mark again when the widget is realized. Children are created as
 * managed widgets, so the containers they are packed into own them.
 */
#include "features/user/auth/widgets/auth_logo_section.h"

#include <gtkmm/overlay.h>

#include "core/theme/app_theme.h"
#include "core/utils/app_assets.h"
#include "core/utils/responsive.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/svg_image.h"

namespace pexaro {

namespace {

constexpr const char* kIcon = "assets/app_icons/icon_svg/icon.svg";
constexpr const char* kWordmark = "assets/app_icons/icon_svg/text_gold.svg";
// Width over height of the word mark, 2.5: a height of 52 gives a width of 130.
constexpr double kWordmarkAspect = 225.0 / 90.0;

// The icon over a faint black silhouette of itself, a little lower, as its shadow.
Gtk::Widget* iconWithSilhouette(int size) {
  const std::string svg = readAsset(kIcon).value_or("");
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* shadow = Gtk::make_managed<SvgImage>(svg, size, size);
  shadow->setTint(palette::kBlack.withOpacity(0.15));
  // The silhouette's top margin and the icon's equal bottom margin make the offset. With size 180
  // each is 180 / 30 + 2 = 8 px, so the overlay is 188 high, the icon fills the top 180 and the
  // silhouette sits 8 px lower. Size 65 gives 4 px by integer division.
  shadow->set_margin_top(size / 30 + 2);
  auto* icon = Gtk::make_managed<SvgImage>(svg, size, size);
  icon->set_margin_bottom(size / 30 + 2);
  overlay->add(*shadow);
  overlay->add_overlay(*icon);
  overlay->set_halign(Gtk::ALIGN_CENTER);
  overlay->set_valign(Gtk::ALIGN_CENTER);
  return overlay;
}

Gtk::Widget* wordmark(double height) {
  auto* w = Gtk::make_managed<SvgImage>(readAsset(kWordmark).value_or(""),
                                        static_cast<int>(height * kWordmarkAspect),
                                        static_cast<int>(height));
  return w;
}

}  // namespace

AuthLogoSection::AuthLogoSection(Variant variant)
    : Gtk::Box(variant == Variant::large ? Gtk::ORIENTATION_VERTICAL
                                         : Gtk::ORIENTATION_HORIZONTAL) {
  set_name("auth-logo");
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  if (variant == Variant::large) {
    pack_start(*iconWithSilhouette(180), Gtk::PACK_SHRINK);
    auto* mark = wordmark(52);
    mark->set_margin_top(24);
    mark->set_halign(Gtk::ALIGN_CENTER);
    pack_start(*mark, Gtk::PACK_SHRINK);
    auto* tagline = styledLabel("Prepare-se para as Olimpíadas",
                                {18, 400, palette::kSecondaryText, 0.5, 0, false, false, 0.5f});
    tagline->set_justify(Gtk::JUSTIFY_CENTER);
    tagline->set_margin_top(12);
    pack_start(*tagline, Gtk::PACK_SHRINK);
    return;
  }
  set_spacing(14);
  pack_start(*iconWithSilhouette(65), Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->set_valign(Gtk::ALIGN_CENTER);
  // The word mark follows the responsive text scale once the window is known.
  auto* mark = wordmark(26);
  mark->set_halign(Gtk::ALIGN_START);
  // Until realization the mark keeps its unscaled height of 26. The handler starts from 26 again
  // and not from the current size, so realizing the widget twice does not scale it twice. A scaled
  // height of 30 would request 75 by 30.
  signal_realize().connect([this, mark] {
    const double h = responsiveFor(*this).text(26);
    mark->set_size_request(static_cast<int>(h * kWordmarkAspect), static_cast<int>(h));
  });
  column->pack_start(*mark, Gtk::PACK_SHRINK);
  column->pack_start(
      *styledLabel("Prepare-se pra Olimpíadas", {12.5, 400, palette::kSecondaryText, 0.3}),
      Gtk::PACK_SHRINK);
  pack_start(*column, Gtk::PACK_SHRINK);
}

}  // namespace pexaro
