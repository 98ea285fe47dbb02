/*
 * Assembles the GTK widgets that frame a sharing sheet, its rows and its message boxes.
 * showSharingSheet takes one content widget and one main button and places them either in a
 * desktop dialog or in a bottom sheet headed by sheetHeader; the caller's fill hook runs late in
 * that, just before the result is shown. Widgets made here are managed, so the container they are
 * packed into owns them, and painters capture colours by value because they run after the building
 * function has returned.
 */
#include "features/screens/study_cycle/sharing/sharing_parts.h"

#include <gtkmm.h>

#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro::sharing {

namespace {
constexpr char32_t kShareClose = 0xE1B2;  // x
constexpr char32_t kShareAlert = 0xE077;  // circle-alert
const Color kShareRed{palette::kErrorRed};
}  // namespace

// Returns both the row and its close button, so that a host can pack the one and hand the other to
// its caller. An absent subtitle adds no label, which leaves the title centred alone beside the
// icon tile.
SheetHeader sheetHeader(const std::string& name, char32_t icon, Color accent,
                        const std::string& title, std::optional<std::string> subtitle,
                        std::function<void()> onClose) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name(name);
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(44, 44);
  tile->set_valign(Gtk::ALIGN_CENTER);
  tile->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    canvas::setColour(cr, accent.withOpacity(0.16));
    cairo_fill(cr);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 22, accent);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*glyph, true, true);
  row->pack_start(*tile, false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* t = cycle::sheetLabel(title, 17, 800, cycle::kSheetWhite, true);
  t->set_xalign(0);
  texts->pack_start(*t, false, false);
  if (subtitle) {
    auto* st = cycle::screenLabel(*subtitle, 12.5, 400, cycle::kSheetGrey);
    st->set_xalign(0);
    texts->pack_start(*st, false, false);
  }
  row->pack_start(*texts, true, true);
  auto* close = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  close->set_name(name + "-close");
  close->set_tooltip_text("Fechar");
  close->setPadding({8, 8, 8, 8});
  close->set_valign(Gtk::ALIGN_CENTER);
  close->box().pack_start(*Gtk::make_managed<GlyphIcon>(kShareClose, 18, cycle::kSheetGrey), false,
                          false);
  close->setHoverable(true);
  close->setOnTap(std::move(onClose));
  row->pack_end(*close, false, false);
  return {row, close};
}

// The tile becomes the parent of trailing, which must not already sit in another container. Only a
// Gtk::Switch makes the row itself tappable; with another widget the row gets no tap handler.
Gtk::Widget* checklistTile(const std::string& name, char32_t icon, Color accent,
                           const std::string& title, const std::string& subtitle,
                           Gtk::Widget& trailing) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  tile->set_name(name);
  tile->setPadding({14, 12, 14, 12});
  tile->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, palette::kGrey23, palette::kGrey2F);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 20, accent);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*glyph, false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* t = cycle::sheetLabel(title, 14, 600, cycle::kSheetWhite, true);
  t->set_xalign(0);
  texts->pack_start(*t, false, false);
  auto* st = cycle::sheetLabel(subtitle, 12, 400, cycle::kSheetMuted, true);
  st->set_xalign(0);
  // The line limit needs ellipsizing to work, so keep both calls: a long subtitle then ends in an
  // ellipsis on its second line.
  st->set_lines(2);
  st->set_ellipsize(Pango::ELLIPSIZE_END);
  texts->pack_start(*st, false, false);
  tile->box().pack_start(*texts, true, true);
  trailing.set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_end(trailing, false, false);
  // The whole row flips its switch, as a tap on the switch itself does.
  if (auto* sw = dynamic_cast<Gtk::Switch*>(&trailing)) {
    tile->setHoverable(true);
    tile->setCursorName("pointer");
    tile->setOnTap([sw] {
      // Insensitivity stops a user's clicks on the switch but not set_active from code, so the row
      // has to check it or a tap would flip a locked switch. The raw pointer relies on the switch
      // staying packed in this tile.
      if (sw->get_sensitive()) sw->set_active(!sw->get_active());
    });
  }
  return tile;
}

Gtk::Widget* errorBox(const std::string& name, const std::string& text) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  box->set_name(name);
  box->setPadding({12, 10, 12, 10});
  box->setPainter([](cairo_t* cr, double w, double h) {
    cycle::ringedRect(cr, w, h, 12, kShareRed.withOpacity(0.1), kShareRed.withOpacity(0.5), 1);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(kShareAlert, 18, kShareRed);
  // Aligned to the top, so the icon stays beside the first line when the message runs to several.
  glyph->set_valign(Gtk::ALIGN_START);
  box->box().pack_start(*glyph, false, false);
  auto* l = cycle::screenLabel(text, 13, 500, kShareRed);
  l->set_xalign(0);
  box->box().pack_start(*l, true, true);
  return box;
}

Gtk::Widget* noticeBox(const std::string& name, char32_t icon, Color accent,
                       const std::string& text) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  box->set_name(name);
  box->setPadding({12, 10, 12, 10});
  box->setPainter([accent](cairo_t* cr, double w, double h) {
    cycle::ringedRect(cr, w, h, 12, accent.withOpacity(0.1), accent.withOpacity(0.35), 1);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 16, accent);
  glyph->set_valign(Gtk::ALIGN_START);
  box->box().pack_start(*glyph, false, false);
  auto* l = cycle::screenLabel(text, 12.5, 400, palette::kGreyE0);
  l->set_xalign(0);
  box->box().pack_start(*l, true, true);
  return box;
}

// sheet is taken by value and ends with this call, so the close callbacks capture the content or
// column pointer, never the struct. The two out pointers are exclusive: the dialog writes only
// cancel and the bottom sheet only close. The other keeps what the caller had put there, so
// callers need to start both at null and check before use.
PushResult showSharingSheet(Gtk::Widget& context, SharingSheet sheet) {
  using namespace cycle;
  Gtk::Widget* content = sheet.content;
  if (DesktopDialog::applies(context)) {
    content->set_name(sheet.name + "-dialog");
    DesktopDialogConfig config;
    config.icon = sheet.icon;
    config.accent = sheet.accent;
    config.title = sheet.title;
    config.subtitle = sheet.subtitle;
    config.child = content;
    config.maxWidth = sheet.dialogMaxWidth;
    auto* cancel =
        Gtk::make_managed<SheetButton>(sheet.name + "-cancel", "Cancelar", 0, kSheetGrey, false,
                                       [content] { OverlayHost::closeModalOf(*content); });
    // Handed out before fill runs, because fill may already want to switch the button on or off.
    if (sheet.cancel) *sheet.cancel = cancel;
    config.actions = {cancel, sheet.main};
    if (sheet.fill) sheet.fill();
    auto* dlg = Gtk::make_managed<DesktopDialog>(config);
    return DesktopDialog::show(context, *dlg, true);
  }

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name(sheet.name + "-sheet");
  // The grabber is for phone widths: at 599 it appears, at 600 it doesn't.
  if (windowMetricsOf(context).width < 600) {
    auto* grab = sheetGrabber(palette::kGrey55);
    grab->set_halign(Gtk::ALIGN_CENTER);
    grab->set_margin_bottom(12);
    column->pack_start(*grab, false, false);
  }
  auto header = sheetHeader(sheet.name + "-header", sheet.icon, sheet.accent, sheet.title,
                            sheet.subtitle, [column] { OverlayHost::closeModalOf(*column); });
  if (sheet.close) *sheet.close = header.close;
  header.widget->set_margin_bottom(16);
  column->pack_start(*header.widget, false, false);
  // Room for the scrollbar beside the rows.
  content->set_margin_end(10);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No sideways scrolling, so the content has to fit the sheet's width. In height the scroller
  // asks for the content's own size and starts to scroll only when it is given less.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_propagate_natural_height(true);
  if (sheet.onSheetScroll) sheet.onSheetScroll(*scroll);
  scroll->add(*content);
  column->pack_start(*scroll, true, true);
  // The main button is packed below the scroller rather than in it, so it stays in view while the
  // rows move.
  sheet.main->set_margin_top(18);
  column->pack_start(*sheet.main, false, false);
  // Comes before show_all, so that widgets the hook adds are shown along with the rest.
  if (sheet.fill) sheet.fill();
  auto* panel = sheetPanel(sheet.name + "-panel", *column);
  panel->set_hexpand(true);
  panel->show_all();
  SheetOptions options;
  options.maxHeightFraction = 1.0;
  options.maxWidth = 560;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

}  // namespace pexaro::sharing
