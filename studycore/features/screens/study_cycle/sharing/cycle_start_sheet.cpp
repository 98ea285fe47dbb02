/*
 * Draws the chooser for starting a cycle from one static table of cards. The table is filtered by
 * two flags, the cards that pass are built and stacked, and the window width decides whether they
 * sit in a dialog or a bottom sheet. A tap closes the overlay with the card's choice as an untyped
 * value, which reaches the caller through the returned push result. Nothing is kept between
 * openings.
 */
#include "features/screens/study_cycle/sharing/cycle_start_sheet.h"

#include <gtkmm.h>

#include <algorithm>

#include "core/theme/palette.h"
#include "core/user/ai_access.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

using namespace cycle;

constexpr char32_t kStartLibraryIcon = 0xE100;  // library
constexpr char32_t kStartBlankIcon = 0xE130;    // pen-line
constexpr char32_t kStartAiIcon = 0xE412;       // sparkles
constexpr char32_t kStartImportIcon = 0xE32A;   // file-up
constexpr char32_t kStartChevron = 0xE06F;      // chevron-right
const Color kStartNeutralBorder{palette::kTileBorder};
const Color kStartNeutralIcon{palette::kGrey9A};

struct StartCard {
  CycleStartChoice choice;
  const char* name;
  char32_t icon;
  const char* title;
  const char* subtitle;
};

// The order here is the order on screen and in the result of `choices`. Moving a row moves its
// card; a new choice needs a row here to be offered at all.
const StartCard kStartCards[] = {
    {CycleStartChoice::library, "cycle-start-library", kStartLibraryIcon, "Escolher na biblioteca",
     "Ciclos prontos para ENEM, olimpíadas e mais, ajustados ao seu nível"},
    {CycleStartChoice::blank, "cycle-start-blank", kStartBlankIcon, "Começar do zero",
     "Monto minhas matérias e conteúdos na mão"},
    {CycleStartChoice::ai, "cycle-start-ai", kStartAiIcon, "Montar com a Pexaro AI",
     "Diga seu objetivo e quanto tempo tem; você revisa a proposta antes de aplicar"},
    {CycleStartChoice::import, "cycle-start-import", kStartImportIcon, "Importar arquivo .pxa",
     "Traz a estrutura de um ciclo exportado por você ou por outro aluno"},
};

// Two flags drive the look. The library card gets the accent fill, the larger tile and the heavier
// title; the AI card shares only the accent icon and a fainter accent border; the other cards stay
// neutral.
Gtk::Widget* startCard(const StartCard& card, const Responsive& r) {
  const bool suggested = card.choice == CycleStartChoice::library;
  const bool ai = card.choice == CycleStartChoice::ai;
  const Color iconColour = suggested || ai ? kCycleAccent : kStartNeutralIcon;
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 14);
  s->set_name(card.name);
  s->setPadding({16, 14, 14, 14});
  s->setHoverable(true);
  s->setCursorName("pointer");
  // Captures the surface itself because the hover state has to be read at each paint; the two
  // flags are fixed for the card's life and are copied.
  s->setPainter([s, suggested, ai](cairo_t* cr, double w, double h) {
    const Color fill = suggested      ? kCycleAccent.withOpacity(s->hovered() ? 0.18 : 0.12)
                       : s->hovered() ? palette::kGrey26
                                      : palette::kGrey20;
    const Color border =
        suggested || ai ? kCycleAccent.withOpacity(suggested ? 0.6 : 0.45) : kStartNeutralBorder;
    canvas::borderedRect(cr, w, h, 16, fill, border);
  });
  const double tile = r.space(suggested ? 44 : 40);
  auto* iconBox = Gtk::make_managed<Surface>();
  iconBox->set_size_request(static_cast<int>(tile), static_cast<int>(tile));
  iconBox->set_valign(Gtk::ALIGN_CENTER);
  if (suggested)
    iconBox->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, kCycleAccent.withOpacity(0.22));
      cairo_fill(cr);
    });
  auto* glyph = Gtk::make_managed<GlyphIcon>(card.icon, r.icon(suggested ? 22 : 20), iconColour);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  iconBox->box().pack_start(*glyph, true, true);
  s->box().pack_start(*iconBox, false, false);

  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* title = sheetLabel(card.title, r.text(suggested ? 16 : 14.5), suggested ? 800 : 600,
                           kSheetWhite, true);
  title->set_xalign(0);
  texts->pack_start(*title, false, false);
  auto* sub = sheetLabel(card.subtitle, r.text(12), 400, kSheetGrey, true);
  sub->set_xalign(0);
  texts->pack_start(*sub, false, false);
  s->box().pack_start(*texts, true, true);
  auto* chevron = Gtk::make_managed<GlyphIcon>(kStartChevron, r.icon(18),
                                               suggested ? kCycleAccent : kSheetMuted);
  chevron->set_valign(Gtk::ALIGN_CENTER);
  s->box().pack_end(*chevron, false, false);
  // Copied out so that the tap handler holds the value and not a reference to the card.
  const CycleStartChoice choice = card.choice;
  // The result is a `std::any` holding exactly a `CycleStartChoice`; a reader has to cast to that
  // type.
  s->setOnTap([s, choice] { OverlayHost::closeModalOf(*s, std::any(choice)); });
  return s;
}

}  // namespace

// Keeps table order and drops only the AI and library cards; starting blank and importing are
// offered whatever the flags. With `aiAllowed` false and `libraryOffered` true the result is
// library, blank, import.
std::vector<CycleStartChoice> CycleStartSheet::choices(bool aiAllowed, bool libraryOffered) {
  std::vector<CycleStartChoice> out;
  for (const auto& c : kStartCards) {
    if (c.choice == CycleStartChoice::ai && !aiAllowed) continue;
    if (c.choice == CycleStartChoice::library && !libraryOffered) continue;
    out.push_back(c.choice);
  }
  return out;
}

PushResult CycleStartSheet::show(Gtk::Widget& context, bool libraryOffered) {
  const Responsive r = responsiveFor(context);
  // One width reading serves both the choice of dialog or sheet and the grabber, so the two cannot
  // disagree.
  const double width = windowMetricsOf(context).width;
  const bool dialog = DesktopDialog::appliesToWidth(width);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->set_name(dialog ? "cycle-start-dialog" : "cycle-start-sheet");
  // The grabber has its own, narrower limit: a window 650 wide still gets the bottom sheet, but
  // without the grabber.
  if (width < 600) {
    auto* grab = sheetGrabber(palette::kGrey55);
    grab->set_halign(Gtk::ALIGN_CENTER);
    grab->set_margin_bottom(14);
    body->pack_start(*grab, false, false);
  }
  auto* title = sheetLabel("Como você quer montar?", r.text(19), 800, kSheetWhite, true);
  title->set_xalign(0);
  body->pack_start(*title, false, false);
  auto* lead = sheetLabel(
      "Pela biblioteca o ciclo já nasce montado e você só diz onde tem mais dificuldade. Do zero "
      "você escolhe cada matéria.",
      r.text(13), 400, kSheetGrey, true);
  lead->set_xalign(0);
  lead->set_margin_top(6);
  lead->set_margin_bottom(16);
  body->pack_start(*lead, false, false);
  auto* cards = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  // Read once, as the sheet is drawn.
  const auto shown = choices(AiAccess::allowed(), libraryOffered);
  // Walks the table again because `shown` holds only the choices, while building a card needs its
  // texts and icon. `shown` acts purely as a filter, so the order still comes from the table.
  for (const auto& c : kStartCards)
    if (std::find(shown.begin(), shown.end(), c.choice) != shown.end())
      cards->pack_start(*startCard(c, r), false, false);
  body->pack_start(*cards, false, false);

  // Four short cards: the panel is as tall as they are, in the sheet as in the dialog.
  if (dialog) body->set_size_request(512, -1);
  Gtk::Widget* content = body;
  auto* panel = dialog ? dialogPanel("cycle-start-panel-dialog", *content, 24, 24)
                       : sheetPanel("cycle-start-panel", *content, 24, 20);
  // GTK widgets start hidden, so the whole tree is shown here, before either branch hands the
  // panel to the overlay.
  panel->show_all();
  if (dialog) {
    DialogOptions options;
    // The body asks for a width of 512, which is this 560 less 24 on each side; change the two
    // together.
    options.maxWidth = 560;
    options.insetH = 24;
    options.insetV = 24;
    options.barrier = palette::kBlackAB3;
    return OverlayHost::of(context)->showDialog(*panel, options);
  }
  SheetOptions options;
  options.maxHeightFraction = 1.0;
  return OverlayHost::of(context)->showSheet(*panel, options);
}

}  // namespace pexaro
