/*
 * Builds the result hero, the XP pill and the skill tile as trees of GTK widgets, entirely in
 * their constructors. Tier, headline, face, colours and difficulty words come from the rule
 * functions, so this code decides layout and little else. The painters given to the surfaces run
 * at each draw, long after the constructor has returned, and therefore capture colours by value.
 * Optional arguments decide which parts exist at all: an absent value leaves its row, pill or chip
 * out rather than showing it empty. Nothing updates afterwards, so new data calls for a new
 * widget.
 */
#include "features/screens/simulations/widgets/history/ui/stats_hero.h"

#include <fmt/format.h>
#include <gtkmm/flowbox.h>

#include "core/utils/app_assets.h"
#include "core/utils/tag_label.h"
#include "core/widgets/canvas.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/svg_image.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

using namespace stats_colours;

// Fills the whole surface with a capsule and puts the icon before the text. The corner radius is
// half of the current height, so the ends stay round when the text scale makes the pill taller.
Gtk::Widget* heroPill(const Responsive& r, char32_t icon, Color iconColour, const std::string& text,
                      Color fill, Color textColour) {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  pill->set_name("stats-hero-pill");
  pill->setPadding(EdgeInsets::symmetric(11 * r.scaleFactor(), 5 * r.scaleFactor()));
  pill->setPainter([fill](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, h / 2);
    canvas::setColour(c, fill);
    cairo_fill(c);
  });
  auto* glyph = statsIcon(icon, r.icon(13), iconColour);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* l = statsLabel(text, r.text(11.5), 600, textColour);
  // Without this the label could shrink to an ellipsis; now it asks for its full width and the
  // surrounding flow moves the pill to the next row instead.
  l->set_ellipsize(Pango::ELLIPSIZE_NONE);
  l->set_name("stats-hero-pill-text");
  pill->box().pack_start(*l, Gtk::PACK_SHRINK);
  return pill;
}

// Draws a tinted disc with the face of the tier inside and returns it wrapped in an entrance.
// `size` is already scaled by the caller, so the scale must not be applied here again.
Gtk::Widget* heroEmblem(const Responsive& r, StatsTier tier, Color accent, double size) {
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_name("stats-hero-emblem");
  circle->set_size_request(statsPx(size), statsPx(size));
  circle->set_valign(Gtk::ALIGN_CENTER);
  circle->setPainter([accent](cairo_t* c, double w, double h) {
    const double rr = std::min(w, h) / 2;
    // The radius is one less than half the size because the 2 wide outline lies half outside its
    // path. For a size of 68 the path runs at 33 and the outline ends at 34, just inside the
    // surface.
    cairo_arc(c, w / 2, h / 2, rr - 1, 0, 2 * M_PI);
    canvas::setColour(c, accent.withOpacity(0.14));
    // Keeps the path after filling, since the outline below strokes the same circle. A plain fill
    // would clear it and the stroke would draw nothing.
    cairo_fill_preserve(c);
    canvas::setColour(c, accent.withOpacity(0.6));
    cairo_set_line_width(c, 2);
    cairo_stroke(c);
  });
  // If the asset can't be read, empty text is passed on instead of opening an empty optional. The
  // face takes 56% of the circle, about 38 of 68.
  auto* face = Gtk::make_managed<SvgImage>(readAsset(statsTierFace(tier)).value_or(""),
                                           statsPx(size * 0.56), statsPx(size * 0.56));
  face->setTint(accent);
  face->set_halign(Gtk::ALIGN_CENTER);
  face->set_valign(Gtk::ALIGN_CENTER);
  circle->box().pack_start(*face, Gtk::PACK_EXPAND_WIDGET);
  (void)r;
  return Gtk::make_managed<SimEntrance>(*circle, 0, 0, 0);
}

Gtk::FlowBox* heroWrap() {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_homogeneous(false);
  flow->set_column_spacing(8);
  flow->set_row_spacing(8);
  // GTK breaks a flow box line after seven children by default; the higher limit leaves the breaks
  // to the available width.
  flow->set_max_children_per_line(20);
  return flow;
}

}  // namespace

// Anything above 0 counts as paid and gives a gold pill with a running count; 0 or less gives a
// grey pill with a fixed text. A caller that doesn't know the XP should leave the pill out, as the
// hero does.
StatsXpPill::StatsXpPill(const Responsive& r, int64_t xp) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  set_name("stats-xp-pill");
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  pill->setPadding(EdgeInsets::symmetric(11 * r.scaleFactor(), 5 * r.scaleFactor()));
  const bool paid = xp > 0;
  const Color tone = paid ? kGold : kGrey;
  pill->setPainter([tone](cairo_t* c, double w, double h) {
    // The half unit inset puts the 1 wide outline exactly between 0 and 1. A path at 0 would lose
    // half of its line outside the surface.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(c, tone.withOpacity(0.14));
    cairo_fill_preserve(c);
    canvas::setColour(c, tone.withOpacity(0.45));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* glyph = statsIcon(0xE1B4, r.icon(13), tone);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = r.text(11.5);
  st.weight = 700;
  st.colour = tone;
  if (paid) {
    // The formatter receives a double, so it rounds the value to show whole XP at any moment of
    // the count.
    auto* count = Gtk::make_managed<SimCountUp>(
        xp, st, [](double v) { return fmt::format("+{} XP", statsNearest(v)); });
    count->set_name("stats-xp-text");
    pill->box().pack_start(*count, Gtk::PACK_SHRINK);
    OverlayHost::attachTooltip(*pill, "XP ganho neste simulado");
  } else {
    auto* l = styledLabel("Sem XP novo", st);
    l->set_name("stats-xp-text");
    pill->box().pack_start(*l, Gtk::PACK_SHRINK);
    OverlayHost::attachTooltip(
        *pill, "Cada questão paga XP de simulado uma vez só, estas já tinham pago antes");
  }
  pack_start(*pill, Gtk::PACK_SHRINK);
}

// `accent_` is computed from `tier_`, and members are initialised in the order of their
// declaration. The header must keep `tier_` before `accent_`, or the accent would read an unset
// tier.
StatsResultHero::StatsResultHero(const Responsive& r, const StatsResultHeroArgs& a)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      tier_(statsTierFor(a.scorePct)),
      accent_(a.accent.value_or(statsTierAccent(tier_))),
      compact_(r.width() < 600) {
  set_name("stats-result-hero");
  const double s = r.scaleFactor();
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(14 * s));
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, statsPx(14 * s));
  // Compact means a window narrower than 600. It makes the emblem and the texts smaller and moves
  // the score from the right of the headline to a row of its own.
  top->pack_start(*heroEmblem(r, tier_, accent_, (compact_ ? 54 : 68) * s), Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* headline = statsLabel(a.headline.value_or(statsTierHeadline(tier_)),
                              r.text(compact_ ? 18 : 23), 900, kWhite, true);
  headline->set_name("stats-hero-headline");
  texts->pack_start(*headline, Gtk::PACK_SHRINK);
  auto* subtitle = statsLabel(a.subtitle, r.text(compact_ ? 12 : 13), 400, kLightGrey, true);
  subtitle->set_name("stats-hero-subtitle");
  texts->pack_start(*subtitle, Gtk::PACK_SHRINK);
  top->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);

  // Builds the percentage and the "right/total" fraction for either layout. It captures by
  // reference, which holds because it is called only inside this constructor, once for the layout
  // in use.
  auto scoreBlock = [&](bool large) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("stats-hero-score");
    LabelStyle st;
    st.size = r.text(large ? 44 : 32);
    st.weight = 900;
    st.colour = accent_;
    auto* pct = SimCountUp::percent(a.scorePct, st);
    pct->set_name("stats-hero-percent");
    row->pack_start(*pct, Gtk::PACK_SHRINK);
    auto* frac = statsLabel(fmt::format("{}/{}", a.correct, a.total), r.text(large ? 15 : 13), 600,
                            kLightGrey);
    frac->set_ellipsize(Pango::ELLIPSIZE_NONE);
    frac->set_valign(Gtk::ALIGN_END);
    // Both labels share the row's height but differ in font size; the margin lifts the small
    // fraction from the bottom edge towards the foot of the large digits.
    frac->set_margin_bottom(statsPx((large ? 9 : 6) * s));
    frac->set_name("stats-hero-fraction");
    row->pack_start(*frac, Gtk::PACK_SHRINK);
    return row;
  };
  if (!compact_) {
    auto* block = scoreBlock(true);
    block->set_valign(Gtk::ALIGN_CENTER);
    top->pack_end(*block, Gtk::PACK_SHRINK);
  }
  inner->pack_start(*top, Gtk::PACK_SHRINK);
  if (compact_) inner->pack_start(*scoreBlock(false), Gtk::PACK_SHRINK);

  // The bar is filled from the counts while the large number shows `scorePct`, so the caller has
  // to pass matching values: 18 of 24 fills 0.75 and belongs with a score of 75. An exam without
  // questions gives an empty bar instead of a division by zero.
  const double fraction =
      a.total < 1 ? 0.0 : static_cast<double>(a.correct) / static_cast<double>(a.total);
  std::optional<double> marker;
  // The bar works with fractions, so 65 becomes 0.65. Without a percentage the marker stays unset,
  // which differs from a marker at 0.
  if (a.markerPct) marker = *a.markerPct / 100.0;
  auto* bar = Gtk::make_managed<SimStatBar>(fraction, accent_, 10 * s, marker, kWhite);
  bar->set_name("stats-hero-bar");
  inner->pack_start(*bar, Gtk::PACK_SHRINK);
  // This legend explains the marker with a small tick in the same white. It depends on the label
  // alone, not on whether a percentage was given.
  if (a.markerLabel) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* tick = Gtk::make_managed<Surface>();
    tick->set_size_request(2, 10);
    tick->setPainter([](cairo_t* c, double w, double h) {
      canvas::setColour(c, kWhite);
      cairo_rectangle(c, 0, 0, w, h);
      cairo_fill(c);
    });
    tick->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*tick, Gtk::PACK_SHRINK);
    auto* l = statsLabel(*a.markerLabel, r.text(11), 400, kGrey);
    l->set_name("stats-hero-marker-label");
    line->pack_start(*l, Gtk::PACK_SHRINK);
    inner->pack_start(*line, Gtk::PACK_SHRINK);
  }
  // The row is made only when it has something to hold, so no gap remains for an empty one. The
  // test is whether XP is present, not whether it is above 0: a present 0 still shows the grey
  // pill.
  if (a.xp || !a.facts.empty()) {
    auto* pills = heroWrap();
    pills->set_name("stats-hero-pills");
    if (a.xp) pills->add(*Gtk::make_managed<StatsXpPill>(r, *a.xp));
    for (const auto& f : a.facts)
      pills->add(*heroPill(r, f.icon, f.color, f.text, kRaised, kWhite));
    inner->pack_start(*pills, Gtk::PACK_SHRINK);
  }
  pack_start(*Gtk::make_managed<StatsLipCard>(*inner, kCardFace, accent_.withOpacity(0.6),
                                              accent_.withOpacity(0.55), std::nullopt, 20, 5),
             Gtk::PACK_SHRINK);
}

// Lays out a score ring, the name with its counts, and at the right end either a warning or a
// change chip. The counts stay visible under the name, so the reader can judge how much the
// percentage is worth.
StatsSkillTile::StatsSkillTile(const Responsive& r, const StatsSkillTileArgs& a)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("stats-skill-tile");
  // A small sample is grey whatever the score, so 1 of 1 doesn't shine green like a proven
  // strength. Ring, number and card edge all take this tone.
  const Color tone = a.lowSample ? kGrey : statsScoreColor(a.scorePct);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* centre = statsLabel(std::to_string(a.scorePct), r.text(12), 800, tone, false, 0.5);
  centre->set_ellipsize(Pango::ELLIPSIZE_NONE);
  auto* ring = Gtk::make_managed<SimScoreRing>(static_cast<int>(a.scorePct), tone,
                                               44 * r.scaleFactor(), 4.5, centre);
  ring->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*ring, Gtk::PACK_SHRINK);
  auto* mid = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  mid->set_valign(Gtk::ALIGN_CENTER);
  auto* name = statsLabel(tagLabel(a.tag), r.text(13), 600, kWhite);
  name->set_name("stats-skill-name");
  mid->pack_start(*name, Gtk::PACK_SHRINK);
  auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* counts = statsLabel(fmt::format("{} de {}", a.correct, a.total), r.text(11), 400, kGrey);
  counts->set_ellipsize(Pango::ELLIPSIZE_NONE);
  counts->set_name("stats-skill-counts");
  second->pack_start(*counts, Gtk::PACK_SHRINK);
  if (a.avgDifficulty) {
    const double d = *a.avgDifficulty;
    // Dots, colour and tooltip word come from the same average: 4.5 lights two dots in gold and
    // reads "Média".
    const int lit = difficultyDots(d);
    const Color c = difficultyColour(d);
    auto* dots = Gtk::make_managed<Surface>();
    dots->set_size_request(26, 10);
    dots->set_valign(Gtk::ALIGN_CENTER);
    dots->setHoverable(true);
    dots->setPainter([lit, c](cairo_t* cr, double, double h) {
      for (int k = 0; k < 3; ++k) {
        // Centres lie at 4, 13 and 22 with a radius of 3, so the last dot ends at 25 inside the 26
        // requested above. More dots or wider spacing need a larger request.
        cairo_arc(cr, 4 + k * 9, h / 2, 3, 0, 2 * M_PI);
        canvas::setColour(cr, k < lit ? c : Color(0x33FFFFFF));  // One-off: an unlit segment.
        cairo_fill(cr);
      }
    });
    OverlayHost::attachTooltip(
        *dots, fmt::format("{} · dificuldade média {} de 10", difficultyWord(d), statsDecimal(d)));
    second->pack_start(*dots, Gtk::PACK_SHRINK);
  }
  mid->pack_start(*second, Gtk::PACK_SHRINK);
  row->pack_start(*mid, Gtk::PACK_EXPAND_WIDGET);
  // The warning takes the place of the change chip: with too few questions a given `delta` isn't
  // shown, since it would suggest a trend the data can't carry.
  if (a.lowSample) {
    auto* warn = statsIcon(0xE082, r.icon(15), kGrey);
    warn->set_name("stats-skill-low-sample");
    warn->set_valign(Gtk::ALIGN_CENTER);
    OverlayHost::attachTooltip(*warn, "Poucas questões, ainda não dá para afirmar");
    row->pack_end(*warn, Gtk::PACK_SHRINK);
  } else if (a.delta) {
    auto* chip = Gtk::make_managed<StatsDeltaChip>(r, *a.delta, " pontos", false, true);
    row->pack_end(*chip, Gtk::PACK_SHRINK);
  }
  auto* card = Gtk::make_managed<StatsLipCard>(*row, kRaised, std::nullopt,
                                               tone.withOpacity(a.lowSample ? 0.3 : 0.55),
                                               EdgeInsets::all(12 * r.scaleFactor()), 16, 4);
  // `index` is the tile's place in its list and is passed to the entrance, so the caller must
  // number the tiles.
  pack_start(*Gtk::make_managed<SimEntrance>(*card, a.index, 10, 0), Gtk::PACK_SHRINK);
}

}  // namespace pexaro
