/*
 * Builds the tiles of an export choice, as rows or as a two-column grid of cards, and the bottom
 * sheet that can hold them. Rows and cards share the icon box and get their tap handler from
 * `pickTap`, which either runs the option's own callback or closes the surrounding modal with its
 * result. That result is what the code awaiting the modal receives. Painters and handlers run long
 * after the builders return, so they capture copies of what they need from an option, never a
 * reference to it.
 */
#include "features/exports/export_pickers.h"

#include <gtkmm/box.h>
#include <gtkmm/grid.h>
#include <gtkmm/scrolledwindow.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

namespace {

constexpr Color kPickPanel{palette::kPanel}, kPickTile{palette::kGrey26},
    kPickMuted{palette::kGrey9E};
// The dialog's cards take and leave their hover look over this time.
constexpr std::chrono::milliseconds kPickCardHover{140};

// The gradient runs from the top left corner to the bottom right one, so its angle follows the
// box's proportions. The pattern stays alive until the fill is done.
void pickGradient(cairo_t* c, double w, double h, double r, Color a, Color b) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgba(g, 0, a.redF(), a.greenF(), a.blueF(), a.opacity());
  cairo_pattern_add_color_stop_rgba(g, 1, b.redF(), b.greenF(), b.blueF(), b.opacity());
  canvas::roundedRect(c, 0, 0, w, h, r);
  cairo_set_source(c, g);
  cairo_fill(c);
  cairo_pattern_destroy(g);
}

// An option with `onTap` handles the tap alone: its `result` is ignored and the modal is not
// closed from here. Otherwise `w`, the tile itself, serves to find the modal to close, so it must
// sit inside one when tapped.
std::function<void()> pickTap(Gtk::Widget* w, const ExportPickOption& o) {
  if (o.onTap) return o.onTap;
  std::any result = o.result;
  return [w, result] { OverlayHost::closeModalOf(*w, result); };
}

}  // namespace

Gtk::Widget* exportPickIconBox(const ExportPickOption& o, double size) {
  auto* box = Gtk::make_managed<Surface>();
  // The painter keeps this copy because the option may be gone by the time of drawing, as with the
  // local one that `exportPickSheet` makes for its header.
  const ExportPickOption copy = o;
  box->setPainter([copy](cairo_t* c, double w, double h) {
    // `whiteIcon` also picks the background: a gradient under a white glyph, or a faint tint of
    // the accent under a glyph in the accent colour.
    if (copy.whiteIcon)
      pickGradient(c, w, h, 12, copy.gradientFrom, copy.gradientTo);
    else
      canvas::borderedRect(c, w, h, 12, copy.accent.withOpacity(0.16),
                           copy.accent.withOpacity(0.3));
  });
  box->set_size_request(static_cast<int>(size), static_cast<int>(size));
  auto* icon =
      Gtk::make_managed<GlyphIcon>(o.icon, size * 0.5, o.whiteIcon ? palette::kWhite : o.accent);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  box->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  box->set_halign(Gtk::ALIGN_START);
  box->set_valign(Gtk::ALIGN_CENTER);
  return box;
}

Gtk::Box* exportPickRows(const std::vector<ExportPickOption>& options) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  for (const auto& o : options) {
    auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 14);
    row->set_name(o.name);
    row->setPadding(EdgeInsets::symmetric(14, 12));
    const Color accent = o.accent;
    // The hover state is read at each draw, so the look switches at once, without the fade the
    // cards have.
    row->setPainter([row, accent](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 14, row->hovered() ? accent.withOpacity(0.1) : kPickTile,
                           accent.withOpacity(row->hovered() ? 0.7 : 0.25));
    });
    row->setHoverable(true);
    // The painter sees a hover change only when it runs again, so each change asks for a redraw.
    row->signalHover().connect([row](bool) { row->queue_draw(); });
    row->box().pack_start(*exportPickIconBox(o, 44), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*styledLabel(o.title, {15, 600, palette::kWhite}), Gtk::PACK_SHRINK);
    texts->pack_start(*styledLabel(o.description, {12, 400, kPickMuted, 0, 0, true}),
                      Gtk::PACK_SHRINK);
    row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    auto* chevron = Gtk::make_managed<GlyphIcon>(0xE06F, 18, accent.withOpacity(0.7));
    chevron->set_valign(Gtk::ALIGN_CENTER);
    row->box().pack_end(*chevron, Gtk::PACK_SHRINK);
    row->setOnTap(pickTap(row, o));
    row->setCursorName("pointer");
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return column;
}

Gtk::Widget* exportPickCards(const std::vector<ExportPickOption>& options, int cardHeight) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(12);
  grid->set_row_spacing(12);
  int i = 0;
  for (const auto& o : options) {
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
    card->set_name(o.name);
    card->setPadding(EdgeInsets::all(16));
    // A height of zero or less leaves the card at its natural height. A positive one is a minimum,
    // so taller content can still stretch the card.
    if (cardHeight > 0) card->set_size_request(-1, cardHeight);
    const Color accent = o.accent;
    LookMotion& hover = LookMotion::attach(*card, "hover", kPickCardHover, curves::linear, 0);
    card->setPainter([&hover, accent](cairo_t* c, double w, double h) {
      // `t` runs from 0 at rest to 1 under the pointer, and the two ends match the looks of a row.
      // Halfway, at 0.5, the border's opacity is 0.25 + 0.45 * 0.5 = 0.475.
      const double t = hover.value();
      canvas::borderedRect(c, w, h, 16, Color::lerp(kPickTile, accent.withOpacity(0.1), t),
                           accent.withOpacity(0.25 + (0.7 - 0.25) * t));
    });
    card->setHoverable(true);
    card->signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });
    card->box().pack_start(*exportPickIconBox(o, 44), Gtk::PACK_SHRINK);
    // The empty box takes the spare height, which keeps the icon at the top and the texts at the
    // bottom of cards of equal height.
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    card->box().pack_start(*spacer, Gtk::PACK_EXPAND_WIDGET);
    card->box().pack_start(*styledLabel(o.title, {15, 600, palette::kWhite}), Gtk::PACK_SHRINK);
    auto* desc = styledLabel(o.description, {12, 400, kPickMuted, 0, 0, true});
    // GTK applies the line limit only to a label that also ellipsizes, so the two settings belong
    // together.
    desc->set_lines(2);
    desc->set_ellipsize(Pango::ELLIPSIZE_END);
    card->box().pack_start(*desc, Gtk::PACK_SHRINK);
    card->setOnTap(pickTap(card, o));
    card->setCursorName("pointer");
    // Fills two columns from left to right: the option at index 3 lands in column 1, row 1, and an
    // odd last one leaves the cell beside it empty.
    grid->attach(*card, i % 2, i / 2);
    ++i;
  }
  return grid;
}

PushResult exportPickSheet(Gtk::Widget& context, char32_t icon, const std::string& title,
                           const std::string& subtitle, Gtk::Widget* body) {
  auto* host = OverlayHost::of(context);
  if (!host) return PushResult();
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 16);
  panel->set_name("export-pick-sheet");
  panel->setPainter([](cairo_t* c, double w, double h) {
    // The background is drawn 24 taller than the panel, so its lower edge falls outside the
    // panel's own height.
    canvas::roundedRect(c, 0, 0, w, h + 24, canvas::Radii{24, 24, 0, 0});
    canvas::setColour(c, kPickPanel);
    cairo_fill(c);
    // The drag handle, 40 x 4 and centred: on a panel 400 wide it spans 180 to 220.
    canvas::roundedRect(c, w / 2 - 20, 8, 40, 4, 2);
    canvas::setColour(c, palette::kHandle);
    cairo_fill(c);
  });
  panel->setPadding(EdgeInsets{18, 28, 18, 22});
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  // Only the fields that `exportPickIconBox` reads are set; this option is never offered as a
  // choice.
  ExportPickOption o;
  o.icon = icon;
  o.whiteIcon = true;
  o.gradientFrom = palette::kBrandPurple;
  o.gradientTo = palette::kLightPurple;
  header->pack_start(*exportPickIconBox(o, 44), Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*styledLabel(title, {18, 700, palette::kWhite}), Gtk::PACK_SHRINK);
  texts->pack_start(*styledLabel(subtitle, {13, 400, kPickMuted, 0, 0, true}), Gtk::PACK_SHRINK);
  header->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  panel->box().pack_start(*header, Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Passes the body's natural height on, so a short list gets a sheet of its own size and a scroll
  // bar appears only when the body does not fit.
  scroller->set_propagate_natural_height(true);
  scroller->add(*body);
  panel->box().pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  panel->show_all();
  SheetOptions so;
  so.barrier = palette::kBlackA8C;
  return host->showSheet(*panel, so);
}

}  // namespace pexaro
