/*
 * Builds the card that bottom sheets are shown in as a vertical stack: drag handle, optional
 * header row, divider, then the caller's body in a scroller. Colours are read from the notifier
 * once and copied into the painters, so a later theme change shows only after the card is built
 * again. The card knows nothing of its host: the close button finds the surrounding modal through
 * its own widget. Children are managed, so they go when the card does.
 */
#include "features/screens/questions/widgets/shared/question_sheet_frame.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"

namespace pexaro {

using canvas::roundedRect;
using canvas::setColour;

// Wrapping and ellipsizing exclude each other here: a wrapping label grows downwards, while a
// non-wrapping one is cut with an ellipsis when space runs out.
Gtk::Label* sheetLabel(const std::string& text, double size, int weight, Color colour, bool wrap) {
  LabelStyle style;
  style.size = size;
  style.weight = weight;
  style.colour = colour;
  style.wrap = wrap;
  style.ellipsize = !wrap;
  return styledLabel(text, style);
}

Surface* questionSheetFrame(QuestionsDisplayNotifier& display,
                            std::optional<QuestionSheetHeader> header, Gtk::Widget& body,
                            const std::string& name) {
  auto* card = Gtk::make_managed<Surface>();
  card->set_name(name);
  Color bg = display.cardBackground(), edge = display.borderSubtle(),
        handle = display.borderDefault();
  // The half-pixel inset puts the 1-wide stroke on whole pixels instead of blurring it over two.
  // The fill must preserve the path, because the stroke reuses it.
  card->setPainter([bg, edge](cairo_t* cr, double w, double h) {
    // The bottom edge runs past the card so only the top and sides carry the border.
    roundedRect(cr, 0.5, 0.5, w - 1, h + 20, canvas::Radii{20, 20, 0, 0});
    setColour(cr, bg);
    cairo_fill_preserve(cr);
    setColour(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* handleArea = Gtk::make_managed<Surface>();
  handleArea->set_size_request(-1, 22);
  handleArea->setPainter([handle](cairo_t* cr, double w, double) {
    // Centres a 40 by 4 bar: at width 400 it spans 180 to 220, with 9 above and 9 below in the
    // 22-high area.
    roundedRect(cr, w / 2 - 20, 9, 40, 4, 2);
    setColour(cr, handle);
    cairo_fill(cr);
  });
  card->box().pack_start(*handleArea, Gtk::PACK_SHRINK);

  if (header) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_margin_start(20);
    // The close button is 36 wide around an 18-point glyph, so it brings about 9 of its own space;
    // 10 more lines the glyph up with the usual 20 margin.
    row->set_margin_end(header->closeButton ? 10 : 20);
    row->set_margin_bottom(12);
    auto* icon = Gtk::make_managed<GlyphIcon>(header->icon, 18, header->iconColor);
    icon->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* title =
        sheetLabel(header->title, header->titleSize, header->titleWeight, display.textPrimary());
    title->set_name("sheet-title");
    title->set_lines(1);
    row->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
    if (header->closeButton) {
      auto* close = Gtk::make_managed<Surface>();
      close->set_name("sheet-close");
      close->set_size_request(36, 36);
      close->set_valign(Gtk::ALIGN_CENTER);
      close->set_tooltip_text("Fechar");
      auto* x = Gtk::make_managed<GlyphIcon>(0xE1B2, 18, display.textTertiary());
      x->set_halign(Gtk::ALIGN_CENTER);
      x->set_valign(Gtk::ALIGN_CENTER);
      x->set_vexpand(true);
      close->box().pack_start(*x, Gtk::PACK_EXPAND_WIDGET);
      // The raw pointer is captured by the button's own handler, so it is not used after the
      // button is gone.
      close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
      row->pack_start(*close, Gtk::PACK_SHRINK);
    }
    card->box().pack_start(*row, Gtk::PACK_SHRINK);
  }
  auto* divider = Gtk::make_managed<Surface>();
  divider->set_size_request(-1, 1);
  divider->setPainter([edge](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, edge);
    cairo_fill(cr);
  });
  card->box().pack_start(*divider, Gtk::PACK_SHRINK);

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Lets the sheet be as tall as its body until the host's limit is reached; from there the body
  // scrolls. Without it the scroller would ask for little more than its minimum height.
  scroll->set_propagate_natural_height(true);
  scroll->add(body);
  card->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  // GTK 3 widgets start hidden, so the whole tree is shown here. This also reveals children of the
  // body that the caller had hidden, unless they are marked no-show-all.
  card->show_all();
  return card;
}

}  // namespace pexaro
