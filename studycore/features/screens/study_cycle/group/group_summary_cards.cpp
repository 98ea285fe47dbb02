/*
 * Builds the group detail's summary: a hero panel with ring, pills and stats, a coverage card with
 * plan and pace bars, and an exam card with the date and the mock exam. Each constructor reads the
 * group once and packs finished widgets from top to bottom, so a later change to the group does
 * not reach a card already built. Wording, figures and most choices of what to show come from
 * helpers such as `heroStats` and `coverageTexts`; the code here turns them into colours, layout
 * and taps. Taps leave through the callbacks handed in, and the group itself is never written. The
 * file-local builders return managed widgets, which the caller has to pack into a container that
 * then owns them.
 */
#include "features/screens/study_cycle/group/group_summary_cards.h"

#include <gtkmm.h>

#include <algorithm>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/group/group_detail_rules.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/home/cycle_round_visuals.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

constexpr char32_t kSmFlag = 0xE0D1, kSmTrending = 0xE191, kSmClock = 0xE087, kSmCheck = 0xE06C,
                   kSmRound = 0xE149, kSmAlert = 0xE193, kSmCalendar = 0xE2B9, kSmPlay = 0xE13C;
// `kSmDivider` has two uses: the separator lines and the unfilled track of the coverage bars, so
// changing it alters both.
const Color kSmOrange{palette::kWarning}, kSmGreen{palette::kSuccess}, kSmBlue{palette::kInfo},
    kSmGrey{palette::kTertiaryText}, kSmDivider{palette::kRaisedSurface};

// Sets xalign to 0 because a GTK label centres its text by default, which would show as soon as
// the label is given more width than its text needs.
Gtk::Label* smLabel(const std::string& text, double size, int weight, Color colour,
                    bool wrap = false) {
  auto* l = cycle::sheetLabel(text, size, weight, colour, wrap);
  l->set_xalign(0);
  return l;
}

// Only the thickness is fixed at 1 px; the -1 leaves the length to the container. The painter
// fills whatever area it is given, so the same code draws both directions.
Gtk::Widget* smDivider(bool vertical) {
  auto* d = Gtk::make_managed<Surface>();
  if (vertical)
    d->set_size_request(1, -1);
  else
    d->set_size_request(-1, 1);
  d->setPainter([](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    canvas::setColour(cr, kSmDivider);
    cairo_fill(cr);
  });
  return d;
}

// `enabled` drives the text colour, the hover and the tap state together, so a caller passes one
// flag. It is read once here: a button whose state changes has to be built again or updated by its
// owner.
Surface* smTextButton(const std::string& name, const std::string& text, Color colour, bool enabled,
                      std::function<void()> onTap, bool outlined = false) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->set_name(name);
  b->setPadding({10, 6, 10, 6});
  const Color shown = enabled ? colour : colour.withOpacity(0.4);
  b->box().pack_start(*cycle::sheetLabel(text, 13, 600, shown), false, false);
  b->setHoverable(enabled);
  b->setEnabled(enabled);
  b->setOnTap(std::move(onTap));
  b->set_valign(Gtk::ALIGN_CENTER);
  // Hover is asked of the button at each paint, while the outline flag and the colour are copied
  // in, since the painter runs long after this function has returned. An outlined button keeps its
  // border at rest and gains a fill on hover; a plain one paints nothing until hovered.
  b->setPainter([b, outlined, shown](cairo_t* cr, double w, double h) {
    if (outlined)
      canvas::borderedRect(cr, w, h, 10, b->hovered() ? palette::kWhiteA14 : Color(0),
                           shown.withOpacity(0.6));
    else if (b->hovered()) {
      canvas::roundedRect(cr, 0, 0, w, h, 8);
      canvas::setColour(cr, palette::kWhiteA14);
      cairo_fill(cr);
    }
  });
  return b;
}

char32_t statIcon(HeroStatKind k) {
  switch (k) {
    case HeroStatKind::exam:
      return kSmFlag;
    case HeroStatKind::progress:
      return kSmCheck;
    case HeroStatKind::week:
      return kSmClock;
  }
  // Reached only by a value outside the enumerators. Leaving out a `default` lets a compiler with
  // switch warnings point at a kind added later without an icon.
  return kSmFlag;
}

Gtk::Widget* statTile(const HeroStat& s, std::function<void()> onTap) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 2);
  // Part of the widget's name depends on the kind; whatever is neither exam nor progress is named
  // "week", so a new kind needs its own branch here as well as in `statIcon`.
  tile->set_name(std::string("group-stat-") + (s.kind == HeroStatKind::exam       ? "exam"
                                               : s.kind == HeroStatKind::progress ? "progress"
                                                                                  : "week"));
  tile->setPadding({8, 6, 8, 6});
  auto* value = smLabel(s.value, 24, 800, s.colour);
  value->set_ellipsize(Pango::ELLIPSIZE_END);
  tile->box().pack_start(*value, false, false);
  auto* under = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  under->pack_start(*Gtk::make_managed<GlyphIcon>(statIcon(s.kind), 12, cycle::kSheetGrey), false,
                    false);
  auto* label = smLabel(s.label, 12, 500, cycle::kSheetGrey, true);
  // The line limit works together with the wrapping and the ellipsis: a long label takes a second
  // line and is then cut, which keeps the tiles at a similar height.
  label->set_lines(2);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  under->pack_start(*label, true, true);
  tile->box().pack_start(*under, false, false);
  // Both conditions count: a stat marked tappable but given an empty callback stays inert, with no
  // hover to suggest otherwise.
  if (s.tappable && onTap) {
    tile->setHoverable(true);
    tile->setOnTap(std::move(onTap));
  }
  return tile;
}

}  // namespace

GroupHero::GroupHero(const StudyCycleGroup& g, int64_t poolMinutesWeek, int64_t roundTopics,
                     GroupHeroCallbacks cb)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("group-hero");
  const Color colour = parseHexColor(g.colorHex);
  // The raw group colour goes to the panel and the ring, while the icon and the rotation text use
  // this variant meant for dark backgrounds.
  const Color readable = AppTheme::readableOnDark(colour);
  auto* panel = Gtk::make_managed<CyclePanel>(CyclePanelStyle{std::nullopt, colour, {}, true});
  pack_start(*panel, false, false);
  auto& box = panel->box();
  box.set_spacing(12);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  auto* icon = Gtk::make_managed<GlyphIcon>(cycle::groupIconGlyph(g.iconName), 26, readable);
  // The icon is handed to the ring as its content, so it is not packed separately.
  auto* ring = Gtk::make_managed<CycleProgressRing>(groupRingValue(g), 72, 6, colour, icon);
  ring->set_valign(Gtk::ALIGN_START);
  top->pack_start(*ring, false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  if (!g.isActive) {
    auto* pill = cyclePill(kSmAlert, "Arquivado", kSmOrange);
    pill->set_halign(Gtk::ALIGN_START);
    col->pack_start(*pill, false, false);
  }
  auto* title = smLabel(g.label, 19, 800, cycle::kSheetWhite, true);
  title->set_lines(2);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  col->pack_start(*title, false, false);
  col->pack_start(*smLabel(std::string(groupModeLine(g.mode)), 12, 500, cycle::kSheetGrey, true),
                  false, false);
  if (auto pill = phasePill(g)) {
    auto* p = cyclePill(pill->urgent ? kSmAlert : kSmTrending, pill->text,
                        pill->urgent ? kSmOrange : kSmBlue);
    p->set_halign(Gtk::ALIGN_START);
    col->pack_start(*p, false, false);
  }
  top->pack_start(*col, true, true);
  box.pack_start(*top, false, false);

  auto* stats = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Tiles and dividers share this box. Equal widths for all children would stretch the 1 px
  // dividers to the size of a tile.
  stats->set_homogeneous(false);
  bool firstStat = true;
  for (const HeroStat& s : heroStats(g)) {
    // The divider goes before every tile but the first, so three stats get two dividers and a
    // single stat gets none.
    if (!firstStat) stats->pack_start(*smDivider(true), false, false);
    firstStat = false;
    // Only the exam stat receives a callback; the others get an empty one and stay inert in
    // `statTile` even if marked tappable. `cb.editGroup` is copied, not moved, because this runs
    // inside a loop.
    Gtk::Widget* tile = statTile(s, s.kind == HeroStatKind::exam ? cb.editGroup : nullptr);
    tile->set_hexpand(true);
    stats->pack_start(*tile, true, true);
  }
  box.pack_start(*stats, false, false);

  if (auto line = rotationLine(g, roundTopics)) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->set_name("group-rotation-line");
    row->pack_start(*Gtk::make_managed<GlyphIcon>(kSmRound, 14, readable), false, false);
    row->pack_start(*smLabel(*line, 12, 600, readable, true), true, true);
    box.pack_start(*row, false, false);
  }
  if (heroAsksForWindows(g, poolMinutesWeek))
    box.pack_start(*cycleStudyButton("Dizer quanto tempo eu tenho", kSmClock, cb.openWindows),
                   false, false);
}

namespace {

Gtk::Widget* coverageBar(const std::string& label, double ratio, Color colour) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* l = smLabel(label, 12, 500, cycle::kSheetGrey);
  l->set_size_request(90, -1);
  row->pack_start(*l, false, false);
  auto* bar = Gtk::make_managed<Surface>();
  bar->set_size_request(-1, 6);
  bar->set_valign(Gtk::ALIGN_CENTER);
  // The bar is clamped but the percentage below gets the raw ratio. A ratio of 1.3 fills the whole
  // track while `pct` still receives 1.3; 0.25 on a 200 px track fills 50 px.
  const double fill = std::clamp(ratio, 0.0, 1.0);
  bar->setPainter([fill, colour](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, kSmDivider);
    cairo_fill(cr);
    // At zero the track alone is drawn, without building a rounded shape of no width.
    if (fill <= 0) return;
    canvas::roundedRect(cr, 0, 0, w * fill, h, h / 2);
    canvas::setColour(cr, colour);
    cairo_fill(cr);
  });
  row->pack_start(*bar, true, true);
  auto* p = cycle::sheetLabel(pct(ratio), 12, 700, colour);
  // The fixed width and right alignment keep the bars of both rows ending at the same place,
  // whether the figure is short or long.
  p->set_size_request(36, -1);
  p->set_xalign(1);
  row->pack_start(*p, false, false);
  return row;
}

}  // namespace

CoverageCard::CoverageCard(const StudyCycleGroup& g, std::function<void()> onShowLeftOut)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("group-coverage");
  const Color colour = parseHexColor(g.colorHex);
  const CoverageTexts c = coverageTexts(g);
  // Being behind turns the card's accent and the pace bar orange. The plan bar keeps the group's
  // colour, so the two bars remain distinguishable.
  const Color accent = c.behind ? kSmOrange : colour;
  auto* panel = Gtk::make_managed<CyclePanel>(CyclePanelStyle{std::nullopt, {}, accent, false});
  pack_start(*panel, false, false);
  auto& box = panel->box();
  box.set_spacing(10);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(kSmCalendar, 16, AppTheme::readableOnDark(accent)),
                   false, false);
  head->pack_start(*smLabel(c.header, 14, 700, cycle::kSheetWhite), true, true);
  box.pack_start(*head, false, false);
  if (c.phase)
    box.pack_start(
        *smLabel(*c.phase, 12, 700, c.phaseUrgent ? kSmOrange : AppTheme::readableOnDark(colour)),
        false, false);
  box.pack_start(*coverageBar("No seu plano", c.plan, AppTheme::readableOnDark(colour)), false,
                 false);
  // Without a pace value the row is left out, which differs from a pace of 0.0: that one shows an
  // empty bar.
  if (c.real)
    box.pack_start(*coverageBar("No seu ritmo", *c.real, c.behind ? kSmOrange : kSmGreen), false,
                   false);
  box.pack_start(*smLabel(c.summary, 13, 500, cycle::kSheetGrey, true), false, false);
  if (c.leftOut) {
    auto* b = smTextButton("group-coverage-left-out", *c.leftOut, kSmOrange, true,
                           std::move(onShowLeftOut));
    b->set_halign(Gtk::ALIGN_START);
    box.pack_start(*b, false, false);
  }
}

namespace {

// `trailing` may be null and `onTap` may be empty: the row then has no widget at its right edge,
// or does not react to hover and taps.
Gtk::Widget* examRow(const std::string& name, char32_t icon, Color colour, const std::string& title,
                     const std::string& value, const std::string& hint, Gtk::Widget* trailing,
                     std::function<void()> onTap) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name(name);
  row->setPadding({0, 10, 0, 10});
  auto* square = Gtk::make_managed<Surface>();
  square->set_size_request(36, 36);
  square->set_valign(Gtk::ALIGN_START);
  auto* g = Gtk::make_managed<GlyphIcon>(icon, 16, colour);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  square->box().pack_start(*g, true, true);
  square->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, colour.withOpacity(0.14));
    cairo_fill(cr);
  });
  row->box().pack_start(*square, false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // The two trailing spaces are the gap between title and value, as the box has a spacing of 0.
  line->pack_start(*smLabel(title + "  ", 14, 600, cycle::kSheetWhite), false, false);
  auto* v = smLabel(value, 14, 800, AppTheme::readableOnDark(colour));
  v->set_ellipsize(Pango::ELLIPSIZE_END);
  line->pack_start(*v, false, true);
  col->pack_start(*line, false, false);
  col->pack_start(*smLabel(hint, 12, 500, cycle::kSheetGrey, true), false, false);
  row->box().pack_start(*col, true, true);
  if (trailing) row->box().pack_end(*trailing, false, false);
  if (onTap) {
    row->setHoverable(true);
    row->setOnTap(std::move(onTap));
  }
  return row;
}

}  // namespace

GroupExamCard::GroupExamCard(const StudyCycleGroup& g, const StudyCommitment* event, bool busy,
                             GroupExamCallbacks cb)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("group-exam-card");
  pack_start(*cycleSectionTitle(kSmFlag, "RUMO À PROVA"), false, false);
  auto* panel = Gtk::make_managed<CyclePanel>();
  pack_start(*panel, false, false);
  auto& box = panel->box();
  const bool hasDate = g.effectiveTargetDate.has_value();
  // Three cases follow from these two flags. No date: "Definir" with the general hint. A date
  // ahead: "Mudar" with the hint about phases. A date already passed: still "Mudar", since there
  // is a date to change, but with the general hint again.
  const bool dated = hasDate && !g.deadlinePassed;
  box.pack_start(
      *examRow("group-exam-date", kSmCalendar, examDateColour(g), "Data da prova", examDateValue(g),
               dated
                   ? "Perto dela o ciclo muda de fase sozinho: consolidação, reta final e véspera."
                   : "Com a data, o ciclo conta os dias e ajusta o foco perto da prova.",
               smTextButton("group-exam-date-button", hasDate ? "Mudar" : "Definir",
                            AppTheme::readableOnDark(parseHexColor(g.colorHex)), true, cb.editDate),
               {}),
      false, false);
  box.pack_start(*smDivider(false), false, false);
  // A null `event` means the mock exam is off. `busy` disables only the switch-on button, and
  // "Ajustar" stays enabled. Once on, the whole row opens the same adjustment as its button,
  // whereas the off row and the date row respond only through their buttons. `event` is read only
  // while the card is being built.
  if (!event)
    box.pack_start(
        *examRow("group-exam-mock", kSmPlay, kSmGrey, "Simulado", "Desligado",
                 "A prova inteira, cronometrada. Você liga uma vez e ele entra sozinho na rodada.",
                 smTextButton("group-exam-switch-on", quickExamButton(g), cycle::kSheetWhite, !busy,
                              cb.switchOn, true),
                 {}),
        false, false);
  else
    box.pack_start(
        *examRow("group-exam-mock", kSmPlay, kSmGreen, "Simulado", examEventValue(*event),
                 "Entra sozinho na rodada. Você não precisa marcar de novo.",
                 smTextButton("group-exam-adjust", "Ajustar", kSmGreen, true, cb.adjust),
                 cb.adjust),
        false, false);
}

}  // namespace pexaro
