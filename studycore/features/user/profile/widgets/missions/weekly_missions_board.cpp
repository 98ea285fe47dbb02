/*
 * Builds the weekly missions board: a wrapping row of tiles on wide layouts, a sideways scrolling
 * strip on narrow ones, and a summary label made separately. weeklyMissionsBoard turns each
 * mission into a tile through missionTileView, which picks its look from the completed and claimed
 * flags. A tap on the claim button passes the mission's code to the caller; while the caller names
 * that code as being claimed, the tile shows a spinner. The look memory, keyed by mission code,
 * lets a rebuilt tile ease from its former look instead of jumping.
 */
#include <cmath>

#include <gtkmm.h>

#include "core/motion/curves.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/layout_blocks.h"
#include "features/user/profile/models/weekly_missions.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro {

using namespace profile_tokens;

namespace {

constexpr Color kMissionGreen{palette::kSuccess};

LabelStyle missionStyle(double size, int weight, Color colour) {
  LabelStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = colour;
  return s;
}

// Text and background share one colour, the background at 12% opacity, so a claimed reward greys
// out as a whole.
Gtk::Widget* missionXpTag(int64_t reward, bool claimed) {
  const Color c = claimed ? kMuted : kGold;
  auto* tag = Gtk::make_managed<Surface>();
  tag->setPadding(EdgeInsets::symmetric(7, 3));
  tag->set_valign(Gtk::ALIGN_CENTER);
  tag->setPainter([c](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, c.withOpacity(0.12));
    cairo_fill(cr);
  });
  tag->box().pack_start(*styledLabel("+" + std::to_string(reward), missionStyle(10, 700, c)),
                        Gtk::PACK_SHRINK);
  return tag;
}

// While a claim runs, the button shows a spinner and gets no tap handler, so a second tap can't
// start the same claim again.
Gtk::Widget* missionClaimButton(bool claiming, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name("mission-claim");
  b->set_size_request(-1, 32);
  b->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    // The gradient spans the button's current width, so it is created on each draw. The context
    // holds its own reference, and the destroy below releases ours; without it every draw would
    // leak a pattern.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, kGold.redF(), kGold.greenF(), kGold.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, 0xB8 / 255.0, 0x86 / 255.0, 0x0B / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  if (claiming) {
    auto* spin = Gtk::make_managed<ArcSpinner>(14, 2, kPage);
    spin->set_halign(Gtk::ALIGN_CENTER);
    spin->set_valign(Gtk::ALIGN_CENTER);
    b->box().pack_start(*spin, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* l = styledLabel("Resgatar", missionStyle(14, 700, kPage));
    l->set_halign(Gtk::ALIGN_CENTER);
    l->set_valign(Gtk::ALIGN_CENTER);
    b->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
    b->setOnTap(std::move(onTap));
  }
  return b;
}

// The narrowest tile whose title, progress and percentage still read whole.
constexpr int kMissionTileMinWidth = 176;
constexpr int kMissionTextChars = 12;

Gtk::Widget* missionTileView(const WeeklyMission& m, Color accent, bool claiming,
                             std::function<void()> onClaim, const LookMemory& memory) {
  // Three states that exclude each other: claimed, claimable, and still in progress. A claimed
  // mission stays claimed whether or not it is also completed.
  const bool claimed = m.isClaimed, claimable = m.isCompleted && !m.isClaimed;
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_name(claimable ? "mission-tile-claimable"
                           : (claimed ? "mission-tile-claimed" : "mission-tile"));
  tile->setPadding(EdgeInsets::all(16));
  // Background and border ease from the tile's last look (a claim dims it, a finished mission
  // turns its border gold).
  LookMotion& dim =
      LookMotion::remembered(*tile, "claimed", profile_motion::kMissionTile, curves::easeOut,
                             memory, "mission-claimed:" + m.code, claimed ? 1 : 0);
  // Kept under a key of its own, apart from the dimming, because a claim moves the two in opposite
  // directions: dim goes from 0 to 1 while gold goes from 1 back to 0.
  LookMotion& gold =
      LookMotion::remembered(*tile, "claimable", profile_motion::kMissionTile, curves::easeOut,
                             memory, "mission-claimable:" + m.code, claimable ? 1 : 0);
  // The painter holds references to both motions and reads their present values on every draw, so
  // they have to live as long as the tile paints.
  tile->setPainter([&dim, &gold](cairo_t* cr, double w, double h) {
    // The background goes from full opacity to half when claimed.
    const Color fill = kSurface.withOpacity(1 - 0.5 * dim.value());
    canvas::roundedRect(cr, 0, 0, w, h, 16);
    canvas::setColour(cr, fill);
    cairo_fill(cr);
    const double bw = 1 + 0.5 * gold.value();
    // Cairo centres a stroke on its path, so the path is inset by half the border to keep the line
    // inside the tile. At full gold the border is 1.5 px, the inset 0.75 and the radius 15.25.
    canvas::roundedRect(cr, bw / 2, bw / 2, w - bw, h - bw, 16 - bw / 2);
    canvas::setColour(cr, Color::lerp(kEdge, kGold, gold.value()));
    cairo_set_line_width(cr, bw);
    cairo_stroke(cr);
  });
  auto& col = tile->box();
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* iconBox = Gtk::make_managed<Surface>();
  iconBox->setPadding(EdgeInsets::all(7));
  // Copied out because the painter runs later, when `m` may no longer exist.
  const Color ic = m.iconColor;
  iconBox->setPainter([ic, claimed](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, ic.withOpacity(claimed ? 0.08 : 0.16));
    cairo_fill(cr);
  });
  // Once claimed, a fixed glyph in the muted colour replaces the mission's own icon.
  iconBox->box().pack_start(
      *Gtk::make_managed<GlyphIcon>(claimed ? 0xE06C : m.iconData(), 15, claimed ? kMuted : ic),
      Gtk::PACK_SHRINK);
  head->pack_start(*iconBox, Gtk::PACK_SHRINK);
  auto* title = styledLabel(m.title, missionStyle(14, 600, claimed ? kMuted : palette::kWhite));
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_xalign(0);
  // Texts ask for no more width than the narrowest tile: the row decides the tiles' width.
  title->set_max_width_chars(kMissionTextChars);
  head->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  head->pack_end(*missionXpTag(m.xpReward, claimed), Gtk::PACK_SHRINK);
  col.pack_start(*head, Gtk::PACK_SHRINK);
  LabelStyle ds = missionStyle(12, 400, kSoft);
  ds.lineHeight = 1.35;
  auto* desc = styledLabel(m.description, ds);
  desc->set_line_wrap(true);
  desc->set_lines(2);
  desc->set_ellipsize(Pango::ELLIPSIZE_END);
  desc->set_xalign(0);
  desc->set_max_width_chars(kMissionTextChars);
  desc->set_margin_top(8);
  col.pack_start(*desc, Gtk::PACK_SHRINK);
  // What follows sits at the tile's bottom.
  auto* bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  // Works together with the expanding pack at the end: the box receives the spare height and
  // settles at its bottom, so progress rows line up across tiles whose descriptions differ in
  // length.
  bottom->set_valign(Gtk::ALIGN_END);
  bottom->set_margin_top(12);
  const Color pc = claimed ? kMuted : accent;
  auto* prow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* pl = styledLabel(m.progressLabel(), missionStyle(10, 600, kSoft));
  pl->set_ellipsize(Pango::ELLIPSIZE_END);
  pl->set_xalign(0);
  pl->set_max_width_chars(kMissionTextChars);
  prow->pack_start(*pl, Gtk::PACK_EXPAND_WIDGET);
  // A fraction, not a percentage: 0.4 fills the bar to 0.4 and reads "40%". At 0 the number is
  // muted.
  const double pct = m.progressPercent();
  prow->pack_end(*styledLabel(std::to_string(profile_view::roundPct(pct * 100)) + "%",
                              missionStyle(10, 600, pct > 0 ? pc : kMuted)),
                 Gtk::PACK_SHRINK);
  bottom->pack_start(*prow, Gtk::PACK_SHRINK);
  bottom->pack_start(*Gtk::make_managed<AppProgressBar>(pct, pc, 10), Gtk::PACK_SHRINK);
  auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // The slot is at least as high as the claim button, 32 px, so a tile doesn't change height when
  // its button gives way to a text.
  slot->set_size_request(-1, 32);
  if (claimable) {
    slot->pack_start(*missionClaimButton(claiming, std::move(onClaim)), Gtk::PACK_EXPAND_WIDGET);
  } else {
    // The slot's text confirms a claimed reward in green, or tells what is left of a mission still
    // in progress.
    auto* l = styledLabel(claimed ? "Recompensa resgatada" : m.remainingLabel(),
                          missionStyle(12, 500, claimed ? kMissionGreen : kMuted));
    l->set_ellipsize(Pango::ELLIPSIZE_END);
    l->set_xalign(0);
    l->set_max_width_chars(kMissionTextChars);
    l->set_valign(Gtk::ALIGN_CENTER);
    slot->pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  }
  bottom->pack_start(*slot, Gtk::PACK_SHRINK);
  col.pack_start(*bottom, Gtk::PACK_EXPAND_WIDGET);
  tile->show_all();
  return tile;
}

}  // namespace

// The wording comes from the function of the same name in profile_view; this one supplies the
// counts and the style.
Gtk::Widget* missionsSummary(const WeeklyMissionsData& data) {
  auto* l = styledLabel(
      profile_view::missionsSummary(data.completedCount(), static_cast<int>(data.missions.size()),
                                    data.daysRemaining()),
      missionStyle(12, 500, kMuted));
  l->set_name("missions-summary");
  return l;
}

Gtk::Widget* weeklyMissionsBoard(const WeeklyMissionsData& data,
                                 const std::optional<std::string>& claimingCode, Color accent,
                                 bool wide, std::function<void(std::string)> onClaim,
                                 const LookMemory* memory) {
  // Without a memory the tiles get an empty one, so missionTileView can take a reference in either
  // case.
  const LookMemory looks = memory ? *memory : LookMemory();
  // Leaving here also guarantees at least one mission below, which the row's children limit relies
  // on.
  if (data.missions.empty())
    return profileEmptyState(
        0xE180, "As missões desta semana aparecem assim que você começar a estudar.", accent);
  auto tileOf = [&](const WeeklyMission& m) {
    const std::string code = m.code;
    // Only the tile whose code matches shows the spinner. The tap handler owns copies of the
    // callback and the code, since it outlives this call and the mission data.
    return missionTileView(
        m, accent, claimingCode && *claimingCode == code, [onClaim, code] { onClaim(code); },
        looks);
  };
  if (wide) {
    // One row of equal tiles, as tall as the tallest; where the column cannot give every tile
    // room for its texts, the row wraps into as many equal tiles per line as fit.
    auto* row = Gtk::make_managed<Gtk::FlowBox>();
    row->set_name("missions-row");
    row->set_homogeneous(true);
    row->set_selection_mode(Gtk::SELECTION_NONE);
    row->set_column_spacing(12);
    row->set_row_spacing(12);
    row->set_min_children_per_line(1);
    // The upper limit allows all tiles on one line, the lower one lets a narrow column go down to
    // single tiles. Four missions need at least 4 × 176 + 3 × 12 = 740 px for one line.
    row->set_max_children_per_line(static_cast<guint>(data.missions.size()));
    row->set_valign(Gtk::ALIGN_START);
    for (const auto& m : data.missions) {
      auto* t = tileOf(m);
      t->set_size_request(kMissionTileMinWidth, -1);
      row->add(*t);
      // FlowBox wraps each tile in a child of its own that can take focus; turning that off spares
      // keyboard users an extra stop per tile.
      if (auto* cell = dynamic_cast<Gtk::FlowBoxChild*>(t->get_parent()))
        cell->set_can_focus(false);
    }
    row->show_all();
    return row;
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("missions-strip");
  // Scrolls sideways only. Without a vertical bar the strip has to show its tiles at full height.
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_size_request(-1, 186);
  auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  for (const auto& m : data.missions) {
    auto* t = tileOf(m);
    // Tiles ask for 260 px here and overflow instead of wrapping: three take 3 × 260 + 2 × 12 =
    // 804 px, and the scroller covers the rest.
    t->set_size_request(260, 186);
    strip->pack_start(*t, Gtk::PACK_SHRINK);
  }
  scroller->add(*strip);
  scroller->show_all();
  return scroller;
}

}  // namespace pexaro
