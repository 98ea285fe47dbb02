/*
 * Builds the rivals tab from the controller's rival list: a summary strip, then one card per rival
 * with face, average comparison, verdict, past matches and duel button. The load state picks the
 * view first, and cards are built only once rivals are loaded and the list is not empty. Totals,
 * captions, colours and verdicts come from the rule functions, so the code here handles only
 * layout, painting and taps. Navigation leaves through two callbacks, one taking a location and
 * one a username, and either may be unset. Painters and tap handlers run long after building, so
 * they capture copies of the values they need.
 */
#include "features/screens/simulations/widgets/history/dashboard/dash_rivals_tab.h"

#include <fmt/format.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/flowboxchild.h>

#include "core/theme/palette.h"
#include "core/user/user_avatar_widget.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rules.h"
#include "features/screens/simulations/widgets/history/ui/history_states.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

using namespace stats_colours;

constexpr char32_t kRvIconRivals = 0xE1A4, kRvIconWins = 0xE373, kRvIconLosses = 0xE190,
                   kRvIconRate = 0xE132, kRvIconSwords = 0xE2B4;

// The four tiles all read one totals value, so they cannot disagree. Ties count as matches: 3
// wins, 1 loss and 1 tie show "de 5 confrontos" and a rate of 60%, not 75%.
Gtk::Widget* rvSummary(const Responsive& r, const std::vector<SimRival>& rivals) {
  const RivalsTotals t = rivalsTotals(rivals);
  std::vector<StatsMetric> m;
  m.push_back(statsMetric(kRvIconRivals, "Adversários", std::to_string(t.rivals), "já enfrentados",
                          kPurple));
  m.push_back(statsMetric(kRvIconWins, "Vitórias", std::to_string(t.wins),
                          fmt::format("de {} confrontos", t.matches), kGreen));
  m.push_back(statsMetric(kRvIconLosses, "Derrotas", std::to_string(t.losses),
                          rivalsLossCaption(t.ties), kRed));
  m.push_back(statsMetric(kRvIconRate, "Aproveitamento", fmt::format("{}%", t.winRate),
                          "nos confrontos", statsScoreColor(t.winRate)));
  auto* strip = Gtk::make_managed<StatsMetricStrip>(r, m, 148);
  strip->set_name("rivals-summary");
  return strip;
}

// One side of the average comparison: label, time and percentage over a bar. A highlighted line is
// coloured by its score and ignores `colour`; the other line uses `colour` as given. A time below
// one second gives an empty label, so the row keeps its shape without showing "0s".
Gtk::Widget* rvLine(const Responsive& r, const std::string& label, int64_t pct, int64_t seconds,
                    Color colour, bool highlighted) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 5);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(
      *statsLabel(label, r.text(13), highlighted ? 700 : 500, highlighted ? kWhite : kLightGrey),
      Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*statsLabel(rivalFmtMinutes(seconds), r.text(11.5), 500, kGrey),
                  Gtk::PACK_SHRINK);
  const Color tone = highlighted ? statsScoreColor(pct) : colour;
  row->pack_start(*statsLabel(fmt::format("{}%", pct), r.text(14), 800, tone), Gtk::PACK_SHRINK);
  col->pack_start(*row, Gtk::PACK_SHRINK);
  // The bar takes a fraction, so 72 is passed as 0.72.
  col->pack_start(
      *Gtk::make_managed<SimStatBar>(static_cast<double>(pct) / 100.0, tone, highlighted ? 8 : 5),
      Gtk::PACK_SHRINK);
  return col;
}

// Wins and losses are seen from the user's side: 3 × 1 means the user won three. Ties appear only
// in the caption below, never in the two large numbers.
Gtk::Widget* rvRecord(const Responsive& r, const SimRival& rival, Color card) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 2);
  box->setPadding(EdgeInsets::symmetric(12, 8));
  box->set_valign(Gtk::ALIGN_CENTER);
  box->setPainter([card](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, card.withOpacity(0.12));
    cairo_fill(c);
  });
  auto* score = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  score->set_halign(Gtk::ALIGN_CENTER);
  score->pack_start(*SimCountUp::integer(rival.wins, {r.text(20), 800, kGreen}), Gtk::PACK_SHRINK);
  score->pack_start(*statsLabel("×", r.text(16), 600, kGrey), Gtk::PACK_SHRINK);
  score->pack_start(*SimCountUp::integer(rival.losses, {r.text(20), 800, kRed}), Gtk::PACK_SHRINK);
  box->box().pack_start(*score, Gtk::PACK_SHRINK);
  box->box().pack_start(
      *statsLabel(rivalRecordCaption(rival.ties), r.text(10.5), 500, kGrey, false, 0.5),
      Gtk::PACK_SHRINK);
  return box;
}

// The rival's face and names on the left, the record on the right. Only the left part, `who`, can
// open the profile; the record is packed outside it, so a tap there does nothing.
Gtk::Widget* rvFace(const Responsive& r, const SimRival& rival, Color card,
                    const HistoryOpen& openProfile) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, statsPx(12));
  auto* who = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, statsPx(12));
  who->set_name("rival-face");
  const double size = 46 * r.scaleFactor();
  auto* ring = Gtk::make_managed<Surface>();
  ring->setPadding(EdgeInsets::all(3));
  ring->setPainter([card](cairo_t* c, double w, double h) {
    // The radius is pulled in by 1, half of the line width of 2, so the stroke's outer edge ends
    // at the widget's border instead of being clipped.
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2 - 1, 0, 2 * M_PI);
    canvas::setColour(c, card);
    cairo_set_line_width(c, 2);
    cairo_stroke(c);
  });
  auto* avatar = Gtk::make_managed<UserAvatarWidget>(rival.userId, rival.name, size);
  // The configuration is JSON that may be absent or of another type. Only an object with content
  // is applied; otherwise the avatar keeps what it derives from the id and name.
  if (rival.avatarConfig.is_object() && !rival.avatarConfig.empty())
    avatar->setAvatarConfig(rival.avatarConfig);
  ring->box().pack_start(*avatar, Gtk::PACK_SHRINK);
  ring->set_valign(Gtk::ALIGN_CENTER);
  who->box().pack_start(*ring, Gtk::PACK_SHRINK);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  names->set_valign(Gtk::ALIGN_CENTER);
  names->pack_start(*statsLabel(rival.name, r.text(15), 800, kWhite), Gtk::PACK_SHRINK);
  names->pack_start(*statsLabel(roomsTogetherText(rival.roomsTogether), r.text(11.5), 400, kGrey),
                    Gtk::PACK_SHRINK);
  who->box().pack_start(*names, Gtk::PACK_EXPAND_WIDGET);
  // The username is optional and may hold only blanks. Trimming turns " ana " into "ana" (first is
  // 1, last is 3, so the length is 3). The npos test must come before substr, which would throw on
  // that start position.
  std::string username = rival.username.value_or("");
  const auto first = username.find_first_not_of(" \t\n");
  username = first == std::string::npos
                 ? ""
                 : username.substr(first, username.find_last_not_of(" \t\n") - first + 1);
  // No handler is attached without a username or a callback, which covers a tab built with the
  // default empty `openProfile`. The handler keeps its own copy of the name because `rival` is
  // only a reference.
  if (!username.empty() && openProfile)
    who->setOnTap([openProfile, username] { openProfile(username); });
  row->pack_start(*who, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*rvRecord(r, rival, card), Gtk::PACK_SHRINK);
  return row;
}

// One past match as a chip: a letter badge, both scores and a tooltip with the details. Letter and
// tone come from the same look, so the badge, the fill and the border match.
Gtk::Widget* rvMatchChip(const Responsive& r, const HeadToHeadMatch& m, const HistoryOpen& open) {
  const MatchChipLook look = matchChipLook(m);
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chip->set_name("rival-match-chip");
  chip->setPadding(EdgeInsets::symmetric(6, 4));
  chip->set_tooltip_text(matchTooltip(m));
  const Color tone = look.colour;
  chip->setPainter([tone](cairo_t* c, double w, double h) {
    // The half-pixel inset centres the 1-wide border on whole pixels, which keeps it sharp. The
    // fill must preserve the path, since a plain cairo_fill would clear it and leave nothing to
    // stroke.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 8);
    canvas::setColour(c, tone.withOpacity(0.14));
    cairo_fill_preserve(c);
    canvas::setColour(c, tone.withOpacity(0.4));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(statsPx(18), statsPx(18));
  badge->setPainter([tone](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 4);
    canvas::setColour(c, tone);
    cairo_fill(c);
  });
  badge->box().pack_start(
      *statsLabel(look.letter, r.text(10.5), 800, palette::kPageBackground, false, 0.5),
      Gtk::PACK_EXPAND_WIDGET);
  chip->box().pack_start(*badge, Gtk::PACK_SHRINK);
  chip->box().pack_start(
      *statsLabel(fmt::format("{} × {}", m.myScore, m.theirScore), r.text(11.5), 600, kWhite),
      Gtk::PACK_SHRINK);
  // Every chip shows the hand; only one with a room opens it.
  const auto location = historyRoomLocation(m.roomId);
  // The location is worked out once, at build time, and captured by value as an optional. A
  // missing room or an unset callback makes the tap do nothing.
  chip->setOnTap([open, location] {
    if (location && open) open(*location);
  });
  return chip;
}

}  // namespace

// Builds the whole card for one rival. The card colour follows the win and loss record and is
// shared by the avatar ring, the record box, the duel button and the card's edge. Nothing built
// here keeps a reference to `rival`, so the card does not depend on the list staying in place
// after a reload.
Gtk::Widget* dashRivalCard(const Responsive& r, const SimRival& rival, const HistoryOpen& open,
                           const HistoryOpen& openProfile) {
  const Color card = rivalCardColour(rival);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(12 * r.scaleFactor()));
  col->set_name("rival-card");
  col->pack_start(*rvFace(r, rival, card, openProfile), Gtk::PACK_SHRINK);
  auto* compare = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  compare->pack_start(*rvLine(r, "Você", rival.myAvgScore, rival.myAvgSeconds, kPurple, true),
                      Gtk::PACK_SHRINK);
  compare->pack_start(
      *rvLine(r, rival.name, rival.theirAvgScore, rival.theirAvgSeconds, kGrey, false),
      Gtk::PACK_SHRINK);
  col->pack_start(*compare, Gtk::PACK_SHRINK);
  const RivalVerdict v = rivalVerdict(rival);
  col->pack_start(*Gtk::make_managed<StatsTakeaway>(r, v.text, v.icon, v.colour, v.detail),
                  Gtk::PACK_SHRINK);
  // Without recorded matches, both the heading and the chips are left out, so the card never shows
  // an empty section.
  if (!rival.headToHead.empty()) {
    col->pack_start(*styledLabel("CONFRONTOS", {r.text(10.5), 700, kGrey, 1.2}), Gtk::PACK_SHRINK);
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    flow->set_column_spacing(6);
    flow->set_row_spacing(6);
    flow->set_max_children_per_line(30);
    flow->set_min_children_per_line(2);
    for (const auto& m : rival.headToHead) flow->add(*rvMatchChip(r, m, open));
    // FlowBox wraps each added chip in a FlowBoxChild of its own, which is why the cast holds. The
    // wrappers are not meant to be focus stops, and aligning them to the start keeps chips at
    // their natural width instead of stretching them across the column.
    for (auto* child : flow->get_children()) {
      auto* fc = static_cast<Gtk::FlowBoxChild*>(child);
      fc->set_can_focus(false);
      fc->set_halign(Gtk::ALIGN_START);
    }
    col->pack_start(*flow, Gtk::PACK_SHRINK);
  }
  auto* duel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  duel->set_name("rival-duel");
  duel->setPadding(EdgeInsets::symmetric(16, 10));
  // The painter below reads hovered() to draw the tinted background.
  duel->setHoverable(true);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->pack_start(*statsIcon(kRvIconSwords, 16, card), Gtk::PACK_SHRINK);
  inner->pack_start(*statsLabel("Desafiar para um duelo", r.text(13), 700, card), Gtk::PACK_SHRINK);
  duel->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  // The painter captures its own widget to read the hover state at each draw. The inset of 0.75 is
  // half of the 1.5 line, so the border stays inside the bounds, and the fill keeps the path for
  // the stroke that follows.
  duel->setPainter([duel, card](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 12);
    if (duel->hovered()) {
      canvas::setColour(c, card.withOpacity(0.1));
      cairo_fill_preserve(c);
    }
    canvas::setColour(c, card);
    cairo_set_line_width(c, 1.5);
    cairo_stroke(c);
  });
  // The duel address is built now from the rival's id and name, so the handler carries a finished
  // string and needs no rival later.
  duel->setOnTap([open, loc = duelLocation(rival.userId, rival.name)] {
    if (open) open(loc);
  });
  col->pack_start(*duel, Gtk::PACK_SHRINK);
  return Gtk::make_managed<StatsLipCard>(*col, kCardFace, card, card, EdgeInsets::all(18), 20, 5);
}

// The callbacks are stored before rebuild() runs. The rebuild belongs in this body because, while
// the base constructor runs, virtual calls do not yet reach this class's overrides. The controller
// is held by reference and must outlive the tab.
DashRivalsTab::DashRivalsTab(SimulationAnalyticsController& controller, HistoryOpen open,
                             HistoryOpen openProfile)
    : HistoryTabHost(controller),
      ctrl_(controller),
      open_(std::move(open)),
      openProfile_(std::move(openProfile)) {
  set_name("dash-rivals-tab");
  rebuild();
}

// Starts the load without waiting for it. This call does not pass the `true` that the retry button
// and the refresh below do.
void DashRivalsTab::firstLoad() {
  spawn(ctrl_.loadRivals());
}

// Returns a new widget tree for the controller's present state. The lambdas capture the
// controller's pointer rather than the tab, so they need the controller alive but not this object.
Gtk::Widget* DashRivalsTab::buildView(const Responsive& r) {
  SimulationAnalyticsController* ctrl = &ctrl_;
  // Every case except content returns at once, so the code after the switch can rely on a loaded
  // list with at least one rival.
  switch (historyTabView(ctrl_.rivalsState(), ctrl_.rivals().empty())) {
    case HistoryTabView::loading:
      return Gtk::make_managed<HistoryLoadingView>(r);
    case HistoryTabView::error:
      return Gtk::make_managed<HistoryErrorView>(r, historyErrorText(ctrl_.rivalsError()),
                                                 [ctrl] { spawn(ctrl->loadRivals(true)); });
    case HistoryTabView::empty:
      return Gtk::make_managed<HistoryEmptyView>(
          r, "Você ainda não enfrentou ninguém",
          "Crie uma sala e chame alguém, ou entre numa sala com código.\nCada simulado em grupo "
          "entra no seu retrospecto aqui.");
    case HistoryTabView::content:
      break;
  }
  const auto& rivals = ctrl_.rivals();
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  col->pack_start(*Gtk::make_managed<SimEntrance>(*rvSummary(r, rivals), 0, 16), Gtk::PACK_SHRINK);
  col->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Horizontal scrolling is off, so the content has to fit the given width; only the height may
  // grow past the view.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  if (r.isDesktop()) {
    col->set_name("rivals-desktop-layout");
    const double gap = 16 * r.scaleFactor();
    // Two columns when the grid gets 900 or more of width.
    auto* grid = Gtk::make_managed<StatsFlowGrid>(
        [gap](double width) {
          FlowLayout f;
          // The gaps are taken out before the width is divided. With a gap of 16, a width of 1000
          // gives two cards of 492, while 899 gives a single card of 899.
          f.perRow = width >= 900 ? 2 : 1;
          f.itemWidth = (width - (f.perRow - 1) * gap) / f.perRow;
          return f;
        },
        gap);
    // The summary took entrance position 0, so cards start at 1 and follow the list's order.
    for (std::size_t i = 0; i < rivals.size(); ++i)
      grid->append(*Gtk::make_managed<SimEntrance>(
          *dashRivalCard(r, rivals[i], open_, openProfile_), static_cast<int>(i) + 1, 16));
    col->pack_start(*grid, Gtk::PACK_SHRINK);
    col->set_margin_start(statsPx(24));
    col->set_margin_end(statsPx(24));
    col->set_margin_top(statsPx(22));
    col->set_margin_bottom(statsPx(22));
    // The width limit wraps the column inside the scroller, so on a wide window the content stops
    // at 1240 while the scroller still fills the tab.
    scroll->add(*Gtk::make_managed<MaxWidthBox>(*col, 1240));
  } else {
    col->set_name("rivals-mobile-layout");
    for (std::size_t i = 0; i < rivals.size(); ++i) {
      // The gap goes before each card but the first, since the summary has already added its own
      // gap below it.
      if (i > 0) col->pack_start(*statsGap(r), Gtk::PACK_SHRINK);
      col->pack_start(
          *Gtk::make_managed<SimEntrance>(*dashRivalCard(r, rivals[i], open_, openProfile_),
                                          static_cast<int>(i) + 1, 16),
          Gtk::PACK_SHRINK);
    }
    col->set_margin_start(statsPx(16));
    col->set_margin_end(statsPx(16));
    col->set_margin_top(statsPx(14));
    col->set_margin_bottom(statsPx(28));
    scroll->add(*col);
  }
  // A refresh passes `true`, as the retry button does, and hands back the load's task.
  return withRefresh(*scroll, [ctrl] { return ctrl->loadRivals(true); });
}

}  // namespace pexaro
