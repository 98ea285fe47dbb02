/*
 * Builds a modal dialog from a config and measures, places and opens it. The constructor hangs a
 * copy of the palette on the dialog widget, and the header, section and option widgets find it by
 * walking up their parents. Since those widgets are created before they have a parent, they style
 * themselves once at once and again when they reach a window. A transparent margin of kShadowRoom
 * surrounds the painted panel, so measuring, allocation and the limits passed to the overlay host
 * must all count it in the same way.
 */
#include "core/widgets/desktop_dialog.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

using namespace palette;

namespace {
// Whatever is stored under this key must be a DesktopDialogPalette, because the lookup casts the
// pointer without a check.
constexpr const char* kPaletteKey = "pexaro-dialog-palette";

// The colour is looked up at each draw rather than stored. The line keeps a bare pointer to its
// owner, so the owner must outlive it; here the owner is the dialog that contains it.
Gtk::Widget* divider(Gtk::Widget& owner) {
  auto* line = Gtk::make_managed<Gtk::DrawingArea>();
  line->set_size_request(-1, 1);
  Gtk::Widget* o = &owner;
  line->signal_draw().connect([o](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::setColour(cr->cobj(), DesktopDialogPalette::of(*o).divider);
    cr->paint();
    return true;
  });
  return line;
}

// Re-applies colours once the widget knows which dialog it is in.
void onAnchored(Gtk::Widget& w, std::function<void()> restyle) {
  // GTK emits this signal when the widget gains or loses its toplevel window. The direct call
  // below gives a first style, which is the dark one while no parent exists; the signal then
  // corrects it inside a light dialog.
  w.signal_hierarchy_changed().connect([restyle](Gtk::Widget*) { restyle(); });
  restyle();
}
}  // namespace

// The values are positional and follow the field order of the struct. All fields are colours, so
// two swapped entries would still compile.
DesktopDialogPalette DesktopDialogPalette::dark() {
  return {kSurface,       Color(0xFF3D3D3D), kRaisedSurface,  kWhite,
          kSecondaryText, kTertiaryText,     kPageBackground, kRaisedSurface};
}

DesktopDialogPalette DesktopDialogPalette::light() {
  return {kWhite,
          Color(0xFFE2E2E6),
          Color(0xFFEDEDF0),
          Color(0xFF1A1A1A),
          Color(0xFF5A5A60),
          Color(0xFF85858C),
          Color(0xFFF6F6F8),
          Color(0xFFECECF0)};
}

// The walk starts at the widget itself, so it also works when called on the dialog, and the
// nearest palette wins. The result is a copy that the caller may keep.
DesktopDialogPalette DesktopDialogPalette::of(Gtk::Widget& widget) {
  for (Gtk::Widget* w = &widget; w; w = w->get_parent())
    if (void* p = w->get_data(kPaletteKey)) return *static_cast<DesktopDialogPalette*>(p);
  return dark();
}

// ---- Header --------------------------------------------------------------------------------

void DesktopDialogHeader::setLook(char32_t icon, Color accent) {
  // A header built without an icon has neither widget, and then even accent_ stays as it was.
  if (!tile_ || !glyph_) return;
  accent_ = accent;
  glyph_->setCodePoint(icon);
  glyph_->setColour(accent);
  // The tile's painter reads accent_ when it runs, so a redraw is enough to show the new colour.
  tile_->queue_draw();
}

// The config is updated along with the header, so config() keeps reporting the look that is on
// screen.
void DesktopDialog::setHeaderLook(char32_t icon, Color accent) {
  config_.icon = icon;
  config_.accent = accent;
  if (header_) header_->setLook(icon, accent);
}

DesktopDialogHeader::DesktopDialogHeader(std::optional<char32_t> icon, Color accent,
                                         const std::string& title,
                                         std::optional<std::string> subtitle, Gtk::Widget* trailing,
                                         std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), accent_(accent) {
  set_name("desktop-dialog-header");
  set_margin_start(24);
  set_margin_top(18);
  set_margin_end(14);
  set_margin_bottom(18);
  if (icon) {
    auto* tile = Gtk::make_managed<Surface>();
    tile->set_size_request(40, 40);
    tile->set_valign(Gtk::ALIGN_CENTER);
    // Captures this and not the colour, which lets setLook change the tile without setting a new
    // painter.
    tile->setPainter([this](cairo_t* c, double w, double h) {
      // The half-pixel inset puts a 1 px stroke exactly on one row of pixels: centred on 0.5 it
      // covers 0 to 1. On whole coordinates it would smear over two rows.
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
      canvas::setColour(c, accent_.withOpacity(0.14));
      // Keeps the path alive for the stroke below; a plain fill would clear it.
      cairo_fill_preserve(c);
      canvas::setColour(c, accent_.withOpacity(0.28));
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    tile_ = tile;
    auto* glyph = Gtk::make_managed<GlyphIcon>(*icon, 19, accent);
    glyph_ = glyph;
    glyph->set_halign(Gtk::ALIGN_CENTER);
    glyph->set_valign(Gtk::ALIGN_CENTER);
    tile->box().set_center_widget(*glyph);
    tile->box().set_valign(Gtk::ALIGN_CENTER);
    tile->set_margin_end(14);
    pack_start(*tile, Gtk::PACK_SHRINK);
  }
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  column->set_valign(Gtk::ALIGN_CENTER);
  title_ = Gtk::make_managed<Gtk::Label>(title);
  title_->set_name("desktop-dialog-title");
  column->pack_start(*title_, Gtk::PACK_SHRINK);
  if (subtitle) {
    subtitle_ = Gtk::make_managed<Gtk::Label>(*subtitle);
    column->pack_start(*subtitle_, Gtk::PACK_SHRINK);
  }
  // The text column takes all spare width, which pushes the trailing widget and the close button
  // to the right edge.
  pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  if (trailing) {
    trailing->set_margin_start(12);
    trailing->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*trailing, Gtk::PACK_SHRINK);
  }
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("desktop-dialog-close");
  close->set_size_request(36, 36);
  close->set_margin_start(6);
  close->set_valign(Gtk::ALIGN_CENTER);
  close->setHoverable(true);
  close->setPainter([close](cairo_t* c, double w, double h) {
    if (!close->hovered()) return;
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(c, DesktopDialogPalette::of(*close).optionHover);
    cairo_fill(c);
  });
  close_ = Gtk::make_managed<GlyphIcon>(0xE1B2, 18, kSecondaryText);
  close->box().set_center_widget(*close_);
  // A given onClose replaces the closing entirely, so that callback has to close the dialog itself
  // when it wants that.
  close->setOnTap([close, onClose] {
    if (onClose)
      onClose();
    else
      OverlayHost::closeModalOf(*close);
  });
  OverlayHost::attachTooltip(*close, "Fechar (Esc)");
  pack_start(*close, Gtk::PACK_SHRINK);
  // Must come after the labels and close_ are created, because onAnchored calls restyle at once
  // and restyle dereferences them.
  onAnchored(*this, [this] { restyle(); });
}

void DesktopDialogHeader::restyle() {
  const auto p = DesktopDialogPalette::of(*this);
  applyLabelStyle(*title_, {17, 700, p.textPrimary, 0, 1.25, true});
  if (subtitle_) applyLabelStyle(*subtitle_, {13, 400, p.textSecondary, 0, 1.4, true});
  close_->setColour(p.textSecondary);
}

// ---- Section -------------------------------------------------------------------------------

DesktopDialogSection::DesktopDialogSection(const std::string& title)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  // Upper-cases by Unicode rules, so accented letters change too, as in "opções" to "OPÇÕES". The
  // returned string is freed at the end of the constructor, after the label has copied it.
  g_autofree char* upper = g_utf8_strup(title.c_str(), -1);
  auto* label = Gtk::make_managed<Gtk::Label>(upper);
  label->set_name("desktop-dialog-section");
  label->set_margin_bottom(10);
  pack_start(*label, Gtk::PACK_SHRINK);
  onAnchored(*this, [this, label] {
    applyLabelStyle(*label, {11, 700, DesktopDialogPalette::of(*this).textMuted, 0.8});
  });
}

// ---- Option --------------------------------------------------------------------------------

DesktopDialogOption::DesktopDialogOption(char32_t icon, Color color, const std::string& title,
                                         std::optional<std::string> subtitle, bool selected,
                                         bool enabled, std::function<void()> onTap,
                                         Gtk::Widget* trailing)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 0),
      color_(color),
      selected_(selected),
      enabled_(enabled) {
  set_name("desktop-dialog-option");
  setPadding({14, 12, 14, 12});
  setHoverable(true);
  setEnabled(true);  // a disabled option still shows the hover fill
  // A disabled option gets no tap handler, is drawn at 45 % opacity and keeps the plain divider
  // colour as its border.
  if (enabled) setOnTap(std::move(onTap));
  if (!enabled) set_opacity(0.45);
  // Fill and border ease with the hover over 140 ms; the chosen option keeps its look.
  LookMotion& hover = LookMotion::hover(*this, std::chrono::milliseconds(140));
  // The painter holds the LookMotion by reference, so that object must live as long as the painter
  // does.
  setPainter([this, &hover](cairo_t* c, double w, double h) {
    const auto p = DesktopDialogPalette::of(*this);
    const double t = hover.value();
    // With t = 0 an unselected option shows optionFill, with t = 1 optionHover, and in between a
    // blend. A selected one ignores t.
    const Color fillColour =
        selected_ ? color_.withOpacity(0.12) : Color::lerp(p.optionFill, p.optionHover, t);
    const Color border = selected_  ? color_.withOpacity(0.6)
                         : enabled_ ? Color::lerp(p.divider, color_.withOpacity(0.6), t)
                                    : p.divider;
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(c, fillColour);
    cairo_fill_preserve(c);
    canvas::setColour(c, border);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 18, color);
  glyph->set_margin_end(12);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->set_valign(Gtk::ALIGN_CENTER);
  title_ = Gtk::make_managed<Gtk::Label>(title);
  column->pack_start(*title_, Gtk::PACK_SHRINK);
  if (subtitle) {
    subtitle_ = Gtk::make_managed<Gtk::Label>(*subtitle);
    column->pack_start(*subtitle_, Gtk::PACK_SHRINK);
  }
  box().pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  // A trailing widget takes the place of the check mark, so a selected option that has one is
  // marked by its fill and border alone.
  if (trailing) {
    trailing->set_margin_start(10);
    trailing->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*trailing, Gtk::PACK_SHRINK);
  } else if (selected) {
    auto* check = Gtk::make_managed<GlyphIcon>(0xE06C, 16, color);
    check->set_name("desktop-dialog-option-check");
    check->set_margin_start(10);
    box().pack_start(*check, Gtk::PACK_SHRINK);
  }
  // Stays last for the same reason as in the header: restyle runs immediately and needs title_.
  onAnchored(*this, [this] { restyle(); });
}

void DesktopDialogOption::restyle() {
  const auto p = DesktopDialogPalette::of(*this);
  applyLabelStyle(*title_, {14, 600, p.textPrimary, 0, 0, true});
  if (subtitle_) applyLabelStyle(*subtitle_, {12, 400, p.textMuted, 0, 1.35, true});
}

// ---- Dialog --------------------------------------------------------------------------------

DesktopDialog::DesktopDialog(DesktopDialogConfig config) : config_(std::move(config)) {
  set_name("desktop-dialog");
  // The palette is copied to the heap and GLib calls the deleter when the widget goes away or the
  // key is overwritten, so nothing else may delete it.
  set_data(kPaletteKey, new DesktopDialogPalette(config_.palette),
           [](gpointer p) { delete static_cast<DesktopDialogPalette*>(p); });
  add(panel_);
  // An own background colour changes only the painted panel; widgets that ask for the palette
  // still get its original background.
  const Color background = config_.backgroundColor.value_or(config_.palette.background);
  const Color border = config_.palette.border;
  panel_.setPainter([background](cairo_t* c, double w, double h) {
    // The shadow extends past the panel's own rectangle, into the margin left free by
    // on_size_allocate.
    canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(16),
                      BoxShadow{kBlack.withOpacity(0.6), 18, 0, 6, 0});
    canvas::roundedRect(c, 0, 0, w, h, 16);
    canvas::setColour(c, background);
    cairo_fill(c);
  });
  // The border is drawn over the content, inside the edge.
  panel_.signal_draw().connect(
      [this, border](const Cairo::RefPtr<Cairo::Context>& cr) {
        // Connected with after = true, so it runs once the children are drawn. The size is read at
        // each draw, and returning false leaves the signal open to other handlers.
        const double w = panel_.get_allocated_width(), h = panel_.get_allocated_height();
        // A radius of 15.5 at an inset of 0.5 makes the outer side of the stroke follow the 16 px
        // corner of the background.
        canvas::roundedRect(cr->cobj(), 0.5, 0.5, w - 1, h - 1, 15.5);
        canvas::setColour(cr->cobj(), border);
        cairo_set_line_width(cr->cobj(), 1);
        cairo_stroke(cr->cobj());
        return false;
      },
      true);

  Gtk::Box& column = panel_.box();
  header_ = Gtk::make_managed<DesktopDialogHeader>(config_.icon, config_.accent, config_.title,
                                                   config_.subtitle, config_.headerTrailing,
                                                   config_.onClose);
  column.pack_start(*header_, Gtk::PACK_SHRINK);
  column.pack_start(*divider(*this), Gtk::PACK_SHRINK);
  if (config_.child) {
    auto* padded = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    padded->set_name("desktop-dialog-body");
    const EdgeInsets p = config_.bodyPadding;
    // The padding is set as margins on the child itself, replacing margins the caller gave it.
    // Fractions are cut off, so 12.7 becomes 12.
    config_.child->set_margin_start(static_cast<int>(p.left));
    config_.child->set_margin_end(static_cast<int>(p.right));
    config_.child->set_margin_top(static_cast<int>(p.top));
    config_.child->set_margin_bottom(static_cast<int>(p.bottom));
    padded->pack_start(*config_.child, Gtk::PACK_EXPAND_WIDGET);
    if (config_.scrollable) {
      // Asks its content's height at the width it gets: a wrapping help text keeps all its lines.
      auto* scroll = Gtk::make_managed<FittingScroller>();
      scroll->set_name("desktop-dialog-scroll");
      // Lets the body shrink to 40 px and scroll when the height limit is tight, so the header and
      // footer keep their place.
      scroll->set_min_content_height(40);
      scroll->add(*padded);
      column.pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
    } else {
      column.pack_start(*padded, Gtk::PACK_EXPAND_WIDGET);
    }
  }
  // Without actions and a leading widget there is no second divider and footer_ stays null, which
  // is what hasFooter reports.
  if (!config_.actions.empty() || config_.footerLeading) {
    column.pack_start(*divider(*this), Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_name("desktop-dialog-footer");
    row->set_margin_start(24);
    row->set_margin_end(24);
    row->set_margin_top(14);
    row->set_margin_bottom(14);
    if (config_.footerLeading)
      row->pack_start(*config_.footerLeading, Gtk::PACK_EXPAND_WIDGET);
    else
      row->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
    // The actions keep their vector order, with the last one at the right edge. Each pointer is
    // dereferenced, so none may be null.
    for (Gtk::Widget* a : config_.actions) row->pack_start(*a, Gtk::PACK_SHRINK);
    column.pack_start(*row, Gtk::PACK_SHRINK);
    footer_ = row;
  }
  // Also shows everything the caller passed in; a child that should start hidden needs
  // set_no_show_all(true).
  show_all();
}

bool DesktopDialog::applies(Gtk::Widget& context) {
  return appliesToWidth(windowMetricsOf(context).width);
}

// The cap is 88 % of the window height, and a wish can only lower it. For a height of 900 it is
// 792: a maxHeight of 600 gives 600, while 850 gives 792.
double DesktopDialog::heightCap(std::optional<double> maxHeight, double windowHeight) {
  const double cap = 0.88 * windowHeight;
  return maxHeight ? std::min(*maxHeight, cap) : cap;
}

PushResult DesktopDialog::show(Gtk::Widget& context, DesktopDialog& dialog,
                               bool barrierDismissible) {
  OverlayHost* host = OverlayHost::of(context);
  // Without an overlay host nothing is opened, and the caller gets a default PushResult.
  if (!host) return PushResult();
  DialogOptions o;
  o.barrier = Color(0xB3000000);
  o.dismissible = barrierDismissible;
  // Limits are given for the outer widget, shadow margin included: a maxWidth of 560 becomes 560 +
  // 48 = 608.
  o.maxWidth = static_cast<int>(dialog.config().maxWidth) + 2 * kShadowRoom;
  const double h = host->get_allocated_height();
  o.maxHeight = static_cast<int>(heightCap(dialog.config().maxHeight, h)) + 2 * kShadowRoom;
  // The window share is already in maxHeight through heightCap, so no further reduction is asked
  // for here.
  o.maxHeightFraction = 1.0;
  // The transparent margin supplies part of the distance to the window edge: 8 px of inset plus 24
  // px of margin leave 32 px beside the visible panel.
  o.insetH = 32 - kShadowRoom;
  o.insetV = 24 - kShadowRoom;
  return host->showDialog(dialog, o);
}

Gtk::SizeRequestMode DesktopDialog::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// The natural width comes from the config and not from the content, so dialogs with the same
// maxWidth ask for the same width. The minimum is held to 328 at most, so a wide body cannot
// demand more.
void DesktopDialog::get_preferred_width_vfunc(int& minimum, int& natural) const {
  int m = 0, n = 0;
  panel_.get_preferred_width(m, n);
  minimum = std::min(m, 280 + 2 * kShadowRoom);
  natural = static_cast<int>(config_.maxWidth) + 2 * kShadowRoom;
}

void DesktopDialog::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                         int& natural) const {
  // The panel is measured at the width it will really get, 608 - 48 = 560, because wrapped text
  // would otherwise report a wrong height. The subtraction must match on_size_allocate, and the
  // floor of 1 keeps negative widths away from GTK.
  panel_.get_preferred_height_for_width(std::max(1, width - 2 * kShadowRoom), minimum, natural);
  minimum += 2 * kShadowRoom;
  natural += 2 * kShadowRoom;
}

void DesktopDialog::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  // An outer size of 608 x 840 gives the panel 560 x 792. Of the 48 px of spare height 12 lie
  // above the panel and 36 below it.
  Gtk::Allocation inner(allocation.get_x() + kShadowRoom, allocation.get_y() + kShadowRoom / 2,
                        std::max(1, allocation.get_width() - 2 * kShadowRoom),
                        std::max(1, allocation.get_height() - 2 * kShadowRoom));
  panel_.size_allocate(inner);
}

}  // namespace pexaro
