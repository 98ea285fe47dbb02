/*
 * Builds the boards of a student's profile showcase (records, rankings, emblem shelf, achievements
 * and olympics) as GTK widget trees. A board function takes plain data, asks the sc helpers which
 * parts to show and with what wording or colour, assembles tiles from the small builders in the
 * detail namespace, and wraps the column with profileSurface. User actions travel back through
 * std::function callbacks; goal cards, medal chips and empty shelf slots stay inert when theirs is
 * empty. Two custom containers, ShowcaseGrid and ShowcaseWrap, keep their children in items_ and
 * use one function each, rowHeights and lines, for both measuring and placing, so the requested
 * height and the final layout agree.
 */
#include "features/user/profile/widgets/showcase/showcase_boards.h"

#include <algorithm>
#include <cmath>

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/overlay_host.h"
#include "features/user/achievements/models/achievement_format.h"
#include "features/user/achievements/widgets/emblem_detail.h"
#include "features/user/achievements/widgets/emblem_medallion.h"
#include "features/user/profile/widgets/profile_type.h"
#include "features/user/profile/widgets/shared/frame_level_badge.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/showcase/showcase_rules.h"

namespace pexaro {

using namespace profile_tokens;
namespace sc = showcase;

namespace showcase_boards_detail {

// These code points lie in Unicode's Private Use Area, so what they look like depends on the font
// that draws them. Pass them to GlyphIcon and don't put them into label text.
constexpr char32_t kZap = 0xE1B4, kFlame = 0xE0D2, kTimer = 0xE1E0, kCalendar = 0xE2B9,
                   kListChecks = 0xE1D0, kCircleCheck = 0xE226, kClipboard = 0xE5BF,
                   kTarget = 0xE180, kMedal = 0xE36F, kTrophy = 0xE373, kPin = 0xE111,
                   kLink = 0xE04D, kPlus = 0xE13D, kPencil = 0xE1F9, kAward = 0xE176;
constexpr Color kWhite{palette::kWhite};

// Plain text only: names and texts of other students never go through markup.
Gtk::Label* text(const std::string& s, const LabelStyle& style, bool ellipsize = true) {
  auto* l = styledLabel(s, style);
  l->set_use_markup(false);
  l->set_xalign(0);
  // Ellipsizing lets a label shrink in a narrow row instead of forcing its parent wider. Callers
  // that switch on line wrapping pass false, so their text grows downwards rather than being cut
  // short.
  if (ellipsize) l->set_ellipsize(Pango::ELLIPSIZE_END);
  return l;
}

char32_t recordIcon(sc::RecordKind k) {
  switch (k) {
    case sc::RecordKind::bestDay:
    case sc::RecordKind::bestWeek:
      return kZap;
    case sc::RecordKind::streak:
      return kFlame;
    case sc::RecordKind::longestSession:
      return kTimer;
    case sc::RecordKind::focusDay:
    case sc::RecordKind::focusMonth:
      return kCalendar;
    case sc::RecordKind::questionsDay:
      return kListChecks;
    case sc::RecordKind::focusTotal:
      return kTimer;
    case sc::RecordKind::questions:
      return kCircleCheck;
    case sc::RecordKind::simulations:
      return kClipboard;
  }
  // The switch has no default, so a compiler can warn when a new kind is added without an icon.
  // This return covers a value that matches none of the cases.
  return kZap;
}

Gtk::Widget* recordTile(const sc::RecordItem& item) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  tile->set_name("showcase-record-tile");
  tile->setPadding(EdgeInsets::all(12));
  tile->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, kPage.withOpacity(0.5), kEdge);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(recordIcon(item.kind), 16, item.colour);
  icon->set_halign(Gtk::ALIGN_START);
  tile->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* value = text(item.value, ProfileType::display(22));
  value->set_margin_top(10);
  tile->box().pack_start(*value, Gtk::PACK_SHRINK);
  auto* label = text(item.label, ProfileType::caption(kSoft));
  label->set_margin_top(4);
  tile->box().pack_start(*label, Gtk::PACK_SHRINK);
  // A missing note and an empty one are treated alike, so the tile gets no blank line at its foot.
  if (item.note && !item.note->empty())
    tile->box().pack_start(*text(*item.note, ProfileType::caption(kMuted, 11)), Gtk::PACK_SHRINK);
  return tile;
}

// An eyebrow-coloured tile with its icon box, label, main row and notes.
Gtk::Widget* gloryTile(char32_t glyph, const std::string& label, Color accent, Gtk::Widget& main,
                       const std::vector<std::string>& notes) {
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  tile->set_name("showcase-glory-tile");
  tile->setPadding(EdgeInsets::all(14));
  // The accent is captured by value because the painter is kept by the surface and outlives this
  // call, when the parameter no longer exists. The other painters here copy their colours for the
  // same reason.
  tile->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 16, kPage.withOpacity(0.55), accent.withOpacity(0.22));
  });
  auto* box = Gtk::make_managed<Surface>();
  box->set_size_request(38, 38);
  box->set_valign(Gtk::ALIGN_START);
  box->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    canvas::setColour(cr, accent.withOpacity(0.12));
    cairo_fill(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(glyph, 18, accent);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  box->box().set_center_widget(*icon);
  box->box().set_size_request(38, 38);
  tile->box().pack_start(*box, Gtk::PACK_SHRINK);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Upper-casing is done on bytes and touches just a to z, so "Brasil" becomes "BRASIL". The bytes
  // of a multi-byte UTF-8 character lie outside that range, so an accented letter passes through
  // intact and keeps its case.
  std::string upper = label;
  for (auto& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  col->pack_start(*text(upper, ProfileType::eyebrow(accent)), Gtk::PACK_SHRINK);
  // main is packed into this tile, so it must arrive without a parent. The margin set here
  // replaces any top margin the caller gave it.
  main.set_margin_top(4);
  col->pack_start(main, Gtk::PACK_SHRINK);
  for (const auto& n : notes) {
    auto* l = text(n, ProfileType::caption(kMuted));
    l->set_margin_top(3);
    col->pack_start(*l, Gtk::PACK_SHRINK);
  }
  tile->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  return tile;
}

// sc::rankTile settles the wording, the colours and whether a total or a note exists; this
// function arranges the result as the main row of a glory tile.
Gtk::Widget* rankTile(const RankSpot& spot, char32_t glyph, const std::string& label, bool owner) {
  const sc::RankTile t = sc::rankTile(spot, owner);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* main = text(t.main, ProfileType::display(28, t.number));
  // The main text is much larger than the total beside it, so both align on the baseline; centring
  // would leave the small text floating above the line.
  main->set_valign(Gtk::ALIGN_BASELINE);
  row->pack_start(*main, Gtk::PACK_SHRINK);
  if (t.total) {
    auto* total = text(*t.total, ProfileType::caption());
    total->set_valign(Gtk::ALIGN_BASELINE);
    row->pack_start(*total, Gtk::PACK_SHRINK);
  }
  std::vector<std::string> notes;
  if (t.note) notes.push_back(*t.note);
  return gloryTile(glyph, label, t.accent, *row, notes);
}

// Two layouts share one tile. With a place, the place is set large and the line follows as a
// caption beside it; without one, the line becomes the main text and may wrap.
Gtk::Widget* focusTile(const ShowcaseFocus& f, bool owner) {
  const sc::FocusTile t = sc::focusTile(f, owner);
  Gtk::Widget* main = nullptr;
  if (t.place) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* place = text(*t.place, ProfileType::display(28, t.placeColour));
    place->set_valign(Gtk::ALIGN_BASELINE);
    row->pack_start(*place, Gtk::PACK_SHRINK);
    auto* line = text(t.line, ProfileType::caption());
    line->set_valign(Gtk::ALIGN_BASELINE);
    row->pack_start(*line, Gtk::PACK_SHRINK);
    main = row;
  } else {
    auto* l = text(t.line, ProfileType::title(15), false);
    l->set_line_wrap(true);
    main = l;
  }
  return gloryTile(kTimer, "Modo Foco", kBrand, *main, t.notes);
}

Gtk::Widget* seeAllLink(const std::string& label, Color accent, std::function<void()> onTap,
                        const std::string& name) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name(name);
  // The padding belongs to the tappable surface, so the link reacts a little beyond the edges of
  // its text.
  b->setPadding(EdgeInsets::symmetric(6, 4));
  b->box().pack_start(*text(label, LabelStyle{13, 600, accent}), Gtk::PACK_SHRINK);
  b->setCursorName("pointer");
  b->setOnTap(std::move(onTap));
  return b;
}

// ---- Emblems

Gtk::Widget* shelfItem(const Achievement& a, double size) {
  auto* item = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  item->set_name("showcase-shelf-item");
  item->setPadding(EdgeInsets::symmetric(4, 0));
  auto* medal = Gtk::make_managed<EmblemMedallion>(a, size, false);
  medal->set_halign(Gtk::ALIGN_CENTER);
  // The tooltip hangs on the medallion alone, while the tap handler below covers the whole item
  // including the name and the pill.
  OverlayHost::attachTooltip(*medal, rarityPhrase(a.rarity));
  item->box().pack_start(*medal, Gtk::PACK_SHRINK);
  LabelStyle ns{12.5, 600, kWhite};
  ns.lineHeight = 1.25;
  ns.xalign = 0.5f;
  auto* name = styledLabel(a.name, ns);
  name->set_name("showcase-shelf-name");
  // This label comes straight from styledLabel, not from text(), so markup has to be switched off
  // here as well; otherwise an "&" or "<" in the name would be parsed.
  name->set_use_markup(false);
  name->set_xalign(0.5f);
  name->set_justify(Gtk::JUSTIFY_CENTER);
  name->set_line_wrap(true);
  // The limit of two lines needs both wrapping and ellipsizing: a long name breaks once and is
  // then cut with an ellipsis, which keeps the shelf rows from growing with the name.
  name->set_lines(2);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_margin_top(8);
  item->box().pack_start(*name, Gtk::PACK_SHRINK);
  auto* pill = Gtk::make_managed<EmblemTierPill>(a.tier, true);
  pill->set_halign(Gtk::ALIGN_CENTER);
  pill->set_margin_top(4);
  item->box().pack_start(*pill, Gtk::PACK_SHRINK);
  item->setCursorName("pointer");
  // The achievement is copied into the handler because the reference belongs to the caller's data,
  // which may be gone by the time of the tap. The raw item pointer is the surface that holds the
  // handler.
  item->setOnTap([item, a] { showEmblemDetail(*item, a); });
  return item;
}

Gtk::Widget* emptySlot(Color accent, std::function<void()> onPick) {
  auto* slot = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
  slot->set_name("showcase-shelf-slot");
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_size_request(76, 76);
  circle->set_halign(Gtk::ALIGN_CENTER);
  circle->setPainter([accent](cairo_t* cr, double w, double h) {
    // The radius gives up 0.75, half of the 1.5 stroke, so that the ring isn't clipped at the
    // edge. In a 76 by 76 circle the radius is 37.25 and the stroke's outer edge falls at 38.
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.75, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    canvas::setColour(cr, accent.withOpacity(0.35));
    cairo_stroke(cr);
  });
  auto* plus = Gtk::make_managed<GlyphIcon>(kPlus, 22, accent);
  plus->set_halign(Gtk::ALIGN_CENTER);
  plus->set_valign(Gtk::ALIGN_CENTER);
  circle->box().set_center_widget(*plus);
  circle->box().set_size_request(76, 76);
  slot->box().pack_start(*circle, Gtk::PACK_SHRINK);
  auto* l = text("Fixar", ProfileType::caption(accent));
  l->set_xalign(0.5);
  slot->box().pack_start(*l, Gtk::PACK_SHRINK);
  // Without a callback the slot is still drawn, but it has no handler and no pointer cursor that
  // would promise one.
  if (onPick) {
    slot->setCursorName("pointer");
    slot->setOnTap(std::move(onPick));
  }
  return slot;
}

// ---- Olympics

void paintDisc(cairo_t* cr, double s, MedalResult r) {
  // The disc fills the square from the origin to (s, s), so the caller must pass the shorter side
  // of its area as s for the whole disc to fit.
  const Color c = sc::resultColour(r);
  const double cx = s / 2, cy = s / 2, rad = s / 2;
  // Results ranked 4 or higher get a glow in their own colour. It has to be painted before the
  // disc, which then covers the middle and leaves the halo.
  if (medalResultRank(r) >= 4) {
    canvas::boxShadow(cr, 0, 0, s, s, canvas::Radii::all(rad), BoxShadow{c.withOpacity(0.35), 8});
  }
  // Both gradient circles share one centre, up and to the left of the disc's, which makes the
  // light seem to fall from that side. For s = 34 the radius is 17 and the highlight sits at
  // (11.05, 10.2). Points farther than 17 from it, towards the lower right, take the last and
  // darkest stop.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 0.35 * rad, cy - 0.4 * rad, 0,
                                                   cx - 0.35 * rad, cy - 0.4 * rad, rad);
  // Cairo expects components from 0 to 1, hence the division by 255.
  auto stop = [g](double at, Color col) {
    cairo_pattern_add_color_stop_rgba(g, at, col.red() / 255.0, col.green() / 255.0,
                                      col.blue() / 255.0, col.alpha() / 255.0);
  };
  stop(0, Color::lerp(c, kWhite, 0.45));
  stop(0.55, c);
  stop(1, Color::lerp(c, palette::kBlack, 0.35));
  cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // cairo_set_source holds its own reference, so this releases the one from the create call.
  // Without it each repaint would leak a pattern.
  cairo_pattern_destroy(g);
}

// action may be null, which leaves the right end of the row empty. It is packed from the end, so
// it stays at the right edge whether or not the badge is shown.
Gtk::Widget* subHeader(const std::string& label, bool badge, Gtk::Widget* action) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*text(label, ProfileType::eyebrow(kSoft), false), Gtk::PACK_SHRINK);
  if (badge) {
    auto* b = Gtk::make_managed<OnlyYouBadge>();
    b->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*b, Gtk::PACK_SHRINK);
  }
  if (action) row->pack_end(*action, Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* actionButton(const std::string& name, char32_t glyph, const std::string& label,
                          Color accent, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  b->set_name(name);
  b->setPadding(EdgeInsets::symmetric(8, 4));
  auto* icon = Gtk::make_managed<GlyphIcon>(glyph, 14, accent);
  icon->set_valign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*icon, Gtk::PACK_SHRINK);
  b->box().pack_start(*text(label, LabelStyle{13, 600, accent}), Gtk::PACK_SHRINK);
  b->setCursorName("pointer");
  b->setOnTap(std::move(onTap));
  return b;
}

Gtk::Widget* hint(const std::string& s) {
  auto* l = text(s, ProfileType::body(13.5), false);
  l->set_line_wrap(true);
  l->set_margin_top(4);
  return l;
}

// The text comes in one or two parts. With a second part the first is set at size 24 with the
// other as a caption below; when it stands alone it drops to 16.
Gtk::Widget* countdown(int64_t days, Color colour) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_name("olympics-countdown");
  col->set_valign(Gtk::ALIGN_CENTER);
  const auto [big, small] = sc::countdownText(days);
  auto* n = text(big, ProfileType::display(small ? 24 : 16, colour));
  n->set_xalign(0.5);
  col->pack_start(*n, Gtk::PACK_SHRINK);
  if (small) {
    auto* s = text(*small, ProfileType::caption());
    s->set_xalign(0.5);
    col->pack_start(*s, Gtk::PACK_SHRINK);
  }
  return col;
}

Gtk::Widget* goalCard(const ProfileGoal& g, std::function<void()> onTap) {
  const sc::GoalCardState st = sc::goalCardState(g);
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  card->set_name("olympics-goal-card");
  card->setPadding(EdgeInsets::all(14));
  // Plain copies of the colour and the flag let the painters below capture two small values
  // instead of the whole state, which is local to this call.
  const Color c = st.colour;
  const bool done = st.done;
  card->setPainter([c, done](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 16, kPage.withOpacity(0.5), c.withOpacity(done ? 0.45 : 0.25));
  });
  auto* tileBox = Gtk::make_managed<Surface>();
  tileBox->set_size_request(42, 42);
  tileBox->set_valign(Gtk::ALIGN_START);
  tileBox->setPainter([c](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 13);
    canvas::setColour(cr, c.withOpacity(0.14));
    cairo_fill(cr);
  });
  // The target is the fallback, and a finished goal takes precedence over its metric: a completed
  // focusHours goal shows kCircleCheck, not kTimer. An olympiad goal, or one without a metric,
  // keeps the target, and a metric not named in the chain gets kAward.
  char32_t glyph = kTarget;
  if (done)
    glyph = kCircleCheck;
  else if (!g.isOlympiad && g.metric)
    glyph = *g.metric == GoalMetric::focusHours  ? kTimer
            : *g.metric == GoalMetric::xp        ? kZap
            : *g.metric == GoalMetric::questions ? kListChecks
            : *g.metric == GoalMetric::streak    ? kFlame
                                                 : kAward;
  auto* icon = Gtk::make_managed<GlyphIcon>(glyph, 20, c);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  tileBox->box().set_center_widget(*icon);
  tileBox->box().set_size_request(42, 42);
  card->box().pack_start(*tileBox, Gtk::PACK_SHRINK);
  auto* mid = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // An expired goal is dimmed in its headline as well as through the state's colour. The headline
  // wraps in full, while the progress line below is held to one line.
  auto* head = text(g.headline(), ProfileType::title(15, st.expired ? kMuted : kWhite), false);
  head->set_line_wrap(true);
  mid->pack_start(*head, Gtk::PACK_SHRINK);
  auto* line = text(g.progressLine(), ProfileType::caption(done ? palette::kSuccess : kSoft));
  line->set_margin_top(3);
  mid->pack_start(*line, Gtk::PACK_SHRINK);
  if (st.bar) {
    auto* bar = Gtk::make_managed<AppProgressBar>(g.fraction(), c, 6, kEdge);
    bar->set_margin_top(8);
    mid->pack_start(*bar, Gtk::PACK_SHRINK);
  }
  card->box().pack_start(*mid, Gtk::PACK_EXPAND_WIDGET);
  // The countdown becomes a third column, to the right of the expanding middle one, and exists
  // just when the state supplies a number of days.
  if (st.countdown) {
    auto* cd = countdown(*st.countdown, c);
    cd->set_margin_start(10);
    card->box().pack_start(*cd, Gtk::PACK_SHRINK);
  }
  // An empty callback marks a card that can't be edited. olympicsBoard passes one for visitors, so
  // they see the same card without the pointer or the handler.
  if (onTap) {
    card->setCursorName("pointer");
    card->setOnTap(std::move(onTap));
  }
  return card;
}

Gtk::Widget* medalChip(const OlympicMedal& m, std::function<void()> onTap) {
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  chip->set_name("olympics-medal-chip");
  chip->setPadding({8, 8, 14, 8});
  const Color c = sc::resultColour(m.result);
  chip->setPainter([c](cairo_t* cr, double w, double h) {
    // A corner radius of half the height turns the rectangle into a pill, whatever height the text
    // gives it.
    canvas::borderedRect(cr, w, h, h / 2, kPage.withOpacity(0.5), c.withOpacity(0.35));
  });
  chip->setShadowClip(10);
  chip->box().pack_start(*medalDisc(m.result, 34), Gtk::PACK_SHRINK);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->pack_start(
      *text(m.olympiad.shortName + " " + std::to_string(m.year), ProfileType::title(14)),
      Gtk::PACK_SHRINK);
  col->pack_start(*text(medalResultLabel(m.result), ProfileType::caption(c)), Gtk::PACK_SHRINK);
  chip->box().pack_start(*col, Gtk::PACK_SHRINK);
  // The chip shows the short name, so the full one is offered as a tooltip; an empty name would
  // give an empty bubble.
  if (!m.olympiad.name.empty()) OverlayHost::attachTooltip(*chip, m.olympiad.name);
  if (onTap) {
    chip->setCursorName("pointer");
    chip->setOnTap(std::move(onTap));
  }
  return chip;
}

// Makes a flow box that serves purely as a wrapping layout: selection and single-click activation
// are off, so clicks matter to the widgets inside it and not to the box.
Gtk::FlowBox* wrapBox(int gapX, int gapY) {
  auto* f = Gtk::make_managed<Gtk::FlowBox>();
  f->set_selection_mode(Gtk::SELECTION_NONE);
  f->set_column_spacing(gapX);
  f->set_row_spacing(gapY);
  f->set_homogeneous(false);
  // GTK's default limit is 7 children a line. Raising it lets the available width decide where
  // lines break, up to 30 children.
  f->set_max_children_per_line(30);
  f->set_activate_on_single_click(false);
  // Filling the width: a flow box aligned to the start asks for one child a line.
  f->set_halign(Gtk::ALIGN_FILL);
  f->set_hexpand(true);
  return f;
}

// A flow box puts a plain widget inside a FlowBoxChild of its own when it is added, so that
// wrapper can be reached through the parent only after add().
void addToWrap(Gtk::FlowBox& f, Gtk::Widget& w) {
  f.add(w);
  if (auto* child = dynamic_cast<Gtk::FlowBoxChild*>(w.get_parent())) {
    // The wrapper would otherwise be an extra stop for the Tab key, and by default it would
    // stretch its content to the width of the column. Aligning it to the start keeps chips at
    // their natural width.
    child->set_can_focus(false);
    child->set_halign(Gtk::ALIGN_START);
  }
}

}  // namespace showcase_boards_detail

using namespace showcase_boards_detail;

// ---- ShowcaseGrid

ShowcaseGrid::ShowcaseGrid(std::function<int(double)> columns, double columnGap, double rowGap,
                           bool centreLastRow)
    : columns_(std::move(columns)), columnGap_(columnGap), rowGap_(rowGap), centre_(centreLastRow) {
  // Without a window of its own the container shares its parent's coordinates, which is why
  // on_size_allocate offsets the children by a.get_x() and a.get_y() instead of starting from
  // zero.
  set_has_window(false);
  set_name("showcase-grid");
}

// append attached each child with set_parent, so the children must be detached by hand before the
// container goes. The loop runs over a copy, so a change to items_ during unparent can't upset it.
ShowcaseGrid::~ShowcaseGrid() {
  for (auto* t : std::vector<Gtk::Widget*>(items_)) t->unparent();
}

// Both steps are needed: set_parent ties the widget to GTK's tree, and items_ is the list that
// measuring, placing and forall read. The child must not have a parent yet. Order of insertion is
// order of display, row by row.
void ShowcaseGrid::append(Gtk::Widget& child) {
  items_.push_back(&child);
  child.set_parent(*this);
  queue_resize();
}

// A widget that isn't in items_ is ignored. unparent may drop the child's last reference, so
// nothing after it looks inside the child; the erase uses just the stored position.
void ShowcaseGrid::on_remove(Gtk::Widget* child) {
  auto it = std::find(items_.begin(), items_.end(), child);
  if (it == items_.end()) return;
  child->unparent();
  items_.erase(it);
  queue_resize();
}

// The callback may remove the child it is given, as happens when a container is being destroyed,
// and on_remove then erases from items_. Walking a copy keeps the iteration valid. There are no
// internal children, so the first argument has no effect.
void ShowcaseGrid::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  for (auto* t : std::vector<Gtk::Widget*>(items_)) callback(t->gobj(), data);
}

// The number of columns and the wrapping inside the tiles both depend on the width, so GTK has to
// settle the width before it asks for a height.
Gtk::SizeRequestMode ShowcaseGrid::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// The request is fixed and ignores the children, so a wide tile can't push the board wider than
// its column. The natural 480 is the same width that get_preferred_height_vfunc assumes.
void ShowcaseGrid::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 120;
  natural = 480;
}

// Shares what is left after the n - 1 gaps: a width of 480 with three columns and gaps of 10 gives
// (480 - 20) / 3 = 153.33. n is a divisor and must be at least 1. The floor of 1 keeps the result
// positive when the gaps use up the width.
double ShowcaseGrid::cellWidth(double width, int n) const {
  return std::max(1.0, (width - (n - 1) * columnGap_) / n);
}

// Returns one entry per row, the natural height of its tallest child. The result is empty for no
// children or a width of zero or less.
std::vector<int> ShowcaseGrid::rowHeights(int width) const {
  std::vector<int> rows;
  if (items_.empty() || width <= 0) return rows;
  const int n = columnsFor(width);
  // Truncated just as in on_size_allocate, so a child is measured at the width it will really get,
  // 153 in the case of 153.33. Otherwise wrapped text could need a line more than was reserved.
  const int cw = static_cast<int>(cellWidth(width, n));
  for (std::size_t i = 0; i < items_.size(); ++i) {
    int m = 0, nat = 0;
    // A hidden child adds no height but keeps its cell, because rows and columns are derived from
    // the index in items_. on_size_allocate counts in the same way.
    if (items_[i]->get_visible())
      items_[i]->get_preferred_height_for_width(std::max(1, cw), m, nat);
    // The first child of a row opens its entry, so rows.back() exists from index 0 on. Five
    // children in three columns open rows at indexes 0 and 3.
    if (i % n == 0) rows.push_back(0);
    rows.back() = std::max(rows.back(), nat);
  }
  return rows;
}

void ShowcaseGrid::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                        int& natural) const {
  const auto rows = rowHeights(width);
  double h = 0;
  for (int r : rows) h += r;
  // Rows of 80 and 96 with a gap of 10 add up to 186. The empty check matters because size() - 1
  // is unsigned and would wrap round to a huge number.
  if (!rows.empty()) h += rowGap_ * static_cast<double>(rows.size() - 1);
  // Minimum and natural are equal, so the parent can't squeeze the rows below the height their
  // content needs. Rounding up avoids losing a fraction of a gap.
  minimum = natural = static_cast<int>(std::ceil(h));
}

void ShowcaseGrid::get_preferred_height_vfunc(int& minimum, int& natural) const {
  get_preferred_height_for_width_vfunc(480, minimum, natural);
}

void ShowcaseGrid::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  if (items_.empty()) return;
  const int n = columnsFor(a.get_width());
  const double cw = cellWidth(a.get_width(), n);
  const auto rows = rowHeights(a.get_width());
  const std::size_t count = items_.size();
  double y = a.get_y();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t row = i / n, col = i % n;
    // y moves on at the first child of each row after the first, by the height of the row just
    // finished plus the gap.
    if (col == 0 && row > 0) y += rows[row - 1] + rowGap_;
    double x0 = a.get_x();
    // The number of children in this row, which falls below n only in the last one: with seven
    // children in three columns, row 2 holds min(3, 7 - 6) = 1.
    const std::size_t inRow = std::min<std::size_t>(n, count - row * n);
    // A short last row is shifted by half of its free space. With a width of 480, three columns
    // and no gap a cell is 160 wide, so a single leftover child moves right by (480 - 160) / 2 =
    // 160.
    if (centre_ && inRow < static_cast<std::size_t>(n))
      x0 += (a.get_width() - (inRow * cw + (inRow - 1) * columnGap_)) / 2;
    // Positions come from the unrounded cell width, so rounding errors don't add up across a row.
    // With 480, three columns and gaps of 10 the cells start at 0, 163 and 327, each 153 wide, and
    // the last one ends at the right edge.
    Gtk::Allocation t(static_cast<int>(std::lround(x0 + col * (cw + columnGap_))),
                      static_cast<int>(std::lround(y)), static_cast<int>(cw), rows[row]);
    items_[i]->size_allocate(t);
  }
}

// ---- ShowcaseWrap

ShowcaseWrap::ShowcaseWrap(int gap, bool centred) : gap_(gap), centred_(centred) {
  // As in ShowcaseGrid, children are placed in the parent's coordinates.
  set_has_window(false);
  set_name("showcase-wrap");
}

ShowcaseWrap::~ShowcaseWrap() {
  for (auto* c : std::vector<Gtk::Widget*>(items_)) c->unparent();
}

// The same contract as ShowcaseGrid::append: the child comes without a parent and is shown in the
// order of insertion.
void ShowcaseWrap::append(Gtk::Widget& child) {
  items_.push_back(&child);
  child.set_parent(*this);
  queue_resize();
}

void ShowcaseWrap::on_remove(Gtk::Widget* child) {
  auto it = std::find(items_.begin(), items_.end(), child);
  if (it == items_.end()) return;
  child->unparent();
  items_.erase(it);
  queue_resize();
}

// Iterates over a copy because a callback may end in on_remove, which erases from items_.
void ShowcaseWrap::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  for (auto* t : std::vector<Gtk::Widget*>(items_)) callback(t->gobj(), data);
}

Gtk::SizeRequestMode ShowcaseWrap::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// Children are laid out at their natural width and never narrower, so the minimum is the widest
// child. The natural width puts everything on one line: children of 50 and 70 with a gap of 10
// give a minimum of 70 and a natural width of 130.
void ShowcaseWrap::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  int sum = 0;
  for (auto* c : items_) {
    if (!c->get_visible()) continue;
    int m = 0, n = 0;
    c->get_preferred_width(m, n);
    minimum = std::max(minimum, n);
    sum += n + (sum > 0 ? gap_ : 0);
  }
  natural = std::max(minimum, sum);
}

// Fills lines greedily in order and leaves hidden children out, so they take up neither space nor
// a gap. Measuring and allocation both call this, and would disagree on the height if either broke
// lines in its own way.
std::vector<ShowcaseWrap::Line> ShowcaseWrap::lines(int width) const {
  std::vector<Line> out;
  for (auto* c : items_) {
    if (!c->get_visible()) continue;
    int m = 0, n = 0, hm = 0, hn = 0;
    c->get_preferred_width(m, n);
    c->get_preferred_height_for_width(n, hm, hn);
    // A child opens a new line when the gap and its width no longer fit. At a width of 200 with a
    // gap of 10, two children of 90 reach 190, and a third would need 290, so it moves down. A
    // child wider than the whole width gets a line to itself.
    if (out.empty() || (out.back().width + gap_ + n > width && !out.back().items.empty()))
      out.push_back({});
    Line& l = out.back();
    l.width += (l.items.empty() ? 0 : gap_) + n;
    l.height = std::max(l.height, hn);
    l.items.push_back(c);
  }
  return out;
}

void ShowcaseWrap::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                        int& natural) const {
  int h = 0;
  // The gap is added from the second line on, since h is still 0 at the first.
  for (const auto& l : lines(width)) h += l.height + (h > 0 ? gap_ : 0);
  minimum = natural = h;
}

// With no width given, the height is that of the natural width.
void ShowcaseWrap::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int m = 0, n = 0;
  get_preferred_width_vfunc(m, n);
  get_preferred_height_for_width_vfunc(n, minimum, natural);
}

void ShowcaseWrap::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  int y = a.get_y();
  for (const auto& l : lines(a.get_width())) {
    // The free space is halved for centring. The lower limit of 0 makes a line that is too wide
    // start at the left edge instead of sliding out beyond it.
    int x = a.get_x() + (centred_ ? std::max(0, (a.get_width() - l.width) / 2) : 0);
    for (auto* c : l.items) {
      int m = 0, n = 0;
      c->get_preferred_width(m, n);
      // Each child gets the full height of its line, so its own vertical alignment decides where
      // it sits beside taller neighbours.
      Gtk::Allocation t(x, y, n, l.height);
      c->size_allocate(t);
      x += n + gap_;
    }
    y += l.height + gap_;
  }
}

// ---- Boards

Gtk::Widget* recordsBoard(const ProfileShowcase& d, bool ownerOnly, Color accent) {
  // The three sections are optional, and an absent one is handed over as a null pointer. The
  // pointers refer into d, which outlives the call.
  const auto items = sc::recordItems(d.records ? &*d.records : nullptr,
                                     d.focus ? &*d.focus : nullptr, d.stats ? &*d.stats : nullptr);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  col->pack_start(
      *showcaseHeader("Recordes", d.isOwner ? "Suas melhores marcas" : "Melhores marcas", accent,
                      ownerOnly),
      Gtk::PACK_SHRINK);
  auto* grid =
      Gtk::make_managed<ShowcaseGrid>([](double w) { return sc::recordColumns(w); }, 10, 10);
  for (const auto& item : items) grid->append(*recordTile(item));
  col->pack_start(*grid, Gtk::PACK_SHRINK);
  auto* s = profileSurface(*col, EdgeInsets::all(20));
  s->set_name("showcase-records");
  return s;
}

// The tiles are gathered before the grid is made because the column rule needs their final number
// as well as the width.
Gtk::Widget* gloryBoard(const ProfileShowcase& d, bool ownerOnly, std::function<void()> onTap) {
  const bool owner = d.isOwner;
  std::vector<Gtk::Widget*> tiles;
  // spotShown receives the optional itself and has to come first: the dereference in the branch
  // relies on it having found a value.
  if (d.rank && sc::spotShown(d.rank->national))
    tiles.push_back(rankTile(*d.rank->national, kTrophy, "Brasil", owner));
  if (d.rank && sc::spotShown(d.rank->state))
    tiles.push_back(rankTile(*d.rank->state, kPin, sc::stateTileLabel(*d.rank->state), owner));
  if (sc::focusTileShown(d.focus)) tiles.push_back(focusTile(*d.focus, owner));
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* link = Gtk::make_managed<GlyphIcon>(kLink, 18, kMuted);
  col->pack_start(*showcaseHeader("Glória", owner ? "Onde você já chegou" : "Onde já chegou", kGold,
                                  ownerOnly, link),
                  Gtk::PACK_SHRINK);
  const int n = static_cast<int>(tiles.size());
  auto* grid =
      Gtk::make_managed<ShowcaseGrid>([n](double w) { return sc::gloryColumns(w, n); }, 12, 12);
  for (auto* t : tiles) grid->append(*t);
  col->pack_start(*grid, Gtk::PACK_SHRINK);
  // The handler covers the whole board. The link glyph in the header only hints at that and has
  // none of its own.
  auto* s = profileSurface(*col, EdgeInsets::all(20), std::nullopt, std::move(onTap));
  s->set_name("showcase-glory");
  return s;
}

// onPick is shared by the empty slots and the footer button, so it is copied into each of them and
// must not be moved from along the way.
Gtk::Widget* emblemShelf(const ShowcaseAchievements& b, bool owner, bool ownerOnly, Color accent,
                         double width, std::function<void()> onPick,
                         std::function<void()> onSeeAll) {
  const int empty = sc::shelfEmptySlots(b, owner);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* counter = seeAllLink(std::to_string(b.unlocked) + " de " + std::to_string(b.total), accent,
                             onSeeAll, "showcase-shelf-see-all");
  // The badge needs both flags, so a visitor doesn't see it even if ownerOnly is passed as true.
  col->pack_start(*showcaseHeader("Vitrine", owner ? "Seus emblemas" : "Emblemas", accent,
                                  owner && ownerOnly, counter),
                  Gtk::PACK_SHRINK);
  // The grid appears if there is an emblem or a free slot to show; otherwise the shelf falls back
  // to a centred sentence worded for the owner or for a visitor.
  if (!b.showcase.empty() || empty > 0) {
    auto* grid = Gtk::make_managed<ShowcaseGrid>([](double w) { return sc::shelfGrid(w).columns; },
                                                 0, 14, true);
    grid->set_margin_top(16);
    grid->set_name("showcase-shelf-grid");
    // The medallion size is fixed here from the width the caller passes, whereas the grid works
    // out its columns again from its real width at each layout. After a change of width the
    // medallions keep their size until the shelf is built again.
    const double size = sc::shelfGrid(width).medallion;
    for (const auto& a : b.showcase) grid->append(*shelfItem(a, size));
    for (int i = 0; i < empty; ++i) grid->append(*emptySlot(accent, onPick));
    col->pack_start(*grid, Gtk::PACK_SHRINK);
  } else {
    auto* l = text(owner ? "Seu primeiro emblema sai com a primeira questão certa. Depois é só "
                           "escolher quais ficam aqui."
                         : "Nenhum emblema por enquanto.",
                   ProfileType::body(13.5), false);
    l->set_line_wrap(true);
    l->set_justify(Gtk::JUSTIFY_CENTER);
    l->set_xalign(0.5);
    l->set_margin_top(24);
    l->set_margin_bottom(8);
    col->pack_start(*l, Gtk::PACK_SHRINK);
  }
  if (owner) {
    auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    footer->set_margin_top(14);
    auto* cap = text(sc::shelfFooterCaption(b.pinned), ProfileType::caption(), false);
    cap->set_line_wrap(true);
    cap->set_valign(Gtk::ALIGN_CENTER);
    footer->pack_start(*cap, Gtk::PACK_EXPAND_WIDGET);
    auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
    button->set_name("showcase-shelf-pick");
    button->setPadding(EdgeInsets::symmetric(14, 7));
    button->set_valign(Gtk::ALIGN_CENTER);
    button->setPainter([accent](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, h / 2, palette::kTransparent, accent.withOpacity(0.45));
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(kPencil, 14, kWhite);
    icon->set_valign(Gtk::ALIGN_CENTER);
    button->box().pack_start(*icon, Gtk::PACK_SHRINK);
    button->box().pack_start(*text(sc::shelfFooterButton(b.pinned), LabelStyle{13, 600, kWhite}),
                             Gtk::PACK_SHRINK);
    // The button is drawn for the owner in either case, but reacts only when there is something to
    // call.
    if (onPick) {
      button->setCursorName("pointer");
      button->setOnTap(onPick);
    }
    footer->pack_end(*button, Gtk::PACK_SHRINK);
    col->pack_start(*footer, Gtk::PACK_SHRINK);
  }
  auto* s = profileSurface(*col, EdgeInsets::all(20),
                           sc::shelfHighlighted(b) ? std::optional<Color>(kGold) : std::nullopt);
  s->set_name("showcase-shelf");
  return s;
}

// The header's "Ver todas" is a plain label; the tap that opens the full list belongs to the whole
// surface, set at the end. Recent emblems and near ones carry handlers of their own that open the
// detail view.
Gtk::Widget* achievementsBoard(const ShowcaseAchievements& b, bool owner, bool ownerOnly,
                               Color accent, std::function<void()> onSeeAll) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* all = text("Ver todas", ProfileType::caption(accent));
  col->pack_start(
      *showcaseHeader("Conquistas", std::to_string(b.unlocked) + " de " + std::to_string(b.total),
                      accent, ownerOnly, all),
      Gtk::PACK_SHRINK);
  auto* bar = Gtk::make_managed<AppProgressBar>(sc::collectionFraction(b.unlocked, b.total), accent,
                                                6, kEdge);
  bar->set_name("showcase-achievements-bar");
  bar->set_margin_top(12);
  col->pack_start(*bar, Gtk::PACK_SHRINK);
  auto* tiers = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  tiers->set_homogeneous(true);
  tiers->set_margin_top(14);
  // Going through the tier list rather than the student's emblems gives a cell to tiers with a
  // count of 0 too, shown in the muted colour. The homogeneous row keeps the cells equally wide
  // whatever the length of the numbers.
  for (const auto& info : emblemTiers()) {
    const int64_t n = sc::tierCount(b, info.value);
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    LabelStyle ns{20, 700, n >= 1 ? Color(info.color) : kMuted, -0.7, 1.0};
    cell->pack_start(*text(std::to_string(n), ns), Gtk::PACK_SHRINK);
    cell->pack_start(*text(info.label, LabelStyle{11, 500, kMuted, 0, 1.3}), Gtk::PACK_SHRINK);
    tiers->pack_start(*cell, Gtk::PACK_EXPAND_WIDGET);
  }
  col->pack_start(*tiers, Gtk::PACK_SHRINK);
  if (!b.recent.empty()) {
    auto* e = text("AS ÚLTIMAS", ProfileType::eyebrow(kSoft));
    e->set_margin_top(18);
    col->pack_start(*e, Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->set_homogeneous(true);
    row->set_margin_top(10);
    // At most four recent emblems are shown, in the order given. The row is homogeneous, so fewer
    // of them spread out: two take half of the width each.
    for (std::size_t i = 0; i < b.recent.size() && i < 4; ++i) {
      const Achievement& a = b.recent[i];
      auto* mini = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
      mini->set_name("showcase-recent");
      auto* m = Gtk::make_managed<EmblemMedallion>(a, 48, false);
      m->set_halign(Gtk::ALIGN_CENTER);
      mini->box().pack_start(*m, Gtk::PACK_SHRINK);
      auto* name = text(a.name, ProfileType::caption(kMuted, 11));
      name->set_xalign(0.5);
      name->set_margin_start(2);
      name->set_margin_end(2);
      mini->box().pack_start(*name, Gtk::PACK_SHRINK);
      mini->setCursorName("pointer");
      mini->setOnTap([mini, a] { showEmblemDetail(*mini, a); });
      row->pack_start(*mini, Gtk::PACK_EXPAND_WIDGET);
    }
    col->pack_start(*row, Gtk::PACK_SHRINK);
  }
  // What is still in progress is shown to the owner alone; a visitor gets no such section even
  // when the data contains entries.
  if (owner && !b.near.empty()) {
    auto* e = text("QUASE LÁ", ProfileType::eyebrow(kGold));
    e->set_margin_top(18);
    e->set_margin_bottom(10);
    col->pack_start(*e, Gtk::PACK_SHRINK);
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    for (const Achievement& a : b.near) {
      auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
      row->set_name("showcase-near");
      row->box().pack_start(*Gtk::make_managed<EmblemMedallion>(a, 44, true), Gtk::PACK_SHRINK);
      auto* c = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      c->set_valign(Gtk::ALIGN_CENTER);
      auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      top->pack_start(*text(a.name, ProfileType::title(14)), Gtk::PACK_EXPAND_WIDGET);
      top->pack_end(
          *text(achievementProgressText(a.progressValue, a.requirementValue, a.triggerType, "/"),
                ProfileType::caption()),
          Gtk::PACK_SHRINK);
      c->pack_start(*top, Gtk::PACK_SHRINK);
      c->pack_start(*Gtk::make_managed<AppProgressBar>(
                        a.progressPercent(), Color(emblemTierInfo(a.tier).color), 5, kEdge),
                    Gtk::PACK_SHRINK);
      row->box().pack_start(*c, Gtk::PACK_EXPAND_WIDGET);
      row->setCursorName("pointer");
      row->setOnTap([row, a] { showEmblemDetail(*row, a, true); });
      list->pack_start(*row, Gtk::PACK_SHRINK);
    }
    col->pack_start(*list, Gtk::PACK_SHRINK);
  }
  auto* s = profileSurface(*col, EdgeInsets::all(20), std::nullopt, std::move(onSeeAll));
  s->set_name("showcase-achievements");
  return s;
}

// The icon takes half of the disc, so a disc of 34 carries one of 17. The size may have a
// fraction, which the requests drop.
Gtk::Widget* medalDisc(MedalResult result, double size) {
  auto* disc = Gtk::make_managed<Surface>();
  disc->set_size_request(static_cast<int>(size), static_cast<int>(size));
  disc->set_valign(Gtk::ALIGN_CENTER);
  disc->setShadowClip(10);
  // Taking the shorter side keeps the disc round if the surface is allocated a larger or uneven
  // area.
  disc->setPainter(
      [result](cairo_t* cr, double w, double h) { paintDisc(cr, std::min(w, h), result); });
  auto* icon = Gtk::make_managed<GlyphIcon>(medalResultIcon(result), size / 2,
                                            palette::kPageBackground.withOpacity(0.75));
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  disc->box().set_center_widget(*icon);
  disc->box().set_size_request(static_cast<int>(size), static_cast<int>(size));
  return disc;
}

// Draws the goals and then the medals, each section with its own header, optional add button and
// hint for an empty list. The hidden flags don't remove a section; they show the owner's badge in
// its header.
Gtk::Widget* olympicsBoard(const ShowcaseOlympics& b, bool owner, bool medalsHidden,
                           bool goalsHidden, Color accent, OlympicsBoardActions actions) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->pack_start(*showcaseHeader("Olimpíadas", owner ? "Sua jornada olímpica" : "Jornada olímpica",
                                  kGold, false),
                  Gtk::PACK_SHRINK);
  // The loop below dereferences b.goals, so it relies on this check having ruled out an absent
  // list. An empty list is allowed and leads to the hint.
  if (sc::goalsSectionShown(b, owner)) {
    Gtk::Widget* add = nullptr;
    // The button needs both the rule's consent and a callback; add stays null otherwise and the
    // header is drawn without it.
    if (sc::offersNewGoal(b, owner) && actions.addGoal)
      add = actionButton("olympics-new-goal", kPlus, "Novo objetivo", accent, actions.addGoal);
    auto* head = subHeader("MIRANDO", owner && goalsHidden, add);
    head->set_margin_top(18);
    col->pack_start(*head, Gtk::PACK_SHRINK);
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    list->set_margin_top(10);
    for (const ProfileGoal& g : *b.goals) {
      std::function<void()> tap;
      // The closure copies both the callback and the goal, because actions and b belong to this
      // call while the card is tapped later. For a visitor tap stays empty, which makes goalCard
      // leave the card inert.
      if (owner && actions.editGoal) tap = [f = actions.editGoal, g] { f(g); };
      list->pack_start(*goalCard(g, tap), Gtk::PACK_SHRINK);
    }
    if (b.goals->empty())
      list->pack_start(*hint("Diga aonde quer chegar: ouro numa olimpíada, horas de foco no ano, "
                             "uma ofensiva. O perfil acompanha sozinho."),
                       Gtk::PACK_SHRINK);
    col->pack_start(*list, Gtk::PACK_SHRINK);
  }
  // As with the goals, this check comes before b.medals is dereferenced.
  if (sc::medalsSectionShown(b, owner)) {
    Gtk::Widget* add = nullptr;
    if (owner && actions.addMedal)
      add = actionButton("olympics-add-medal", kPlus, "Adicionar", accent, actions.addMedal);
    auto* head = subHeader("MEDALHAS", owner && medalsHidden, add);
    head->set_margin_top(18);
    col->pack_start(*head, Gtk::PACK_SHRINK);
    if (!b.medals->empty()) {
      const auto summary = sc::medalSummary(b);
      // The summary can be empty although medals exist, depending on what sc::medalSummary counts;
      // the row is then left out and the chips still follow.
      if (!summary.empty()) {
        auto* sum = wrapBox(14, 6);
        sum->set_name("olympics-medal-summary");
        sum->set_margin_top(10);
        for (const auto& [r, n] : summary) {
          auto* item = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
          item->pack_start(*medalDisc(r, 20), Gtk::PACK_SHRINK);
          auto* l = text(sc::medalSummaryText(r, n), LabelStyle{12, 500, kWhite, 0, 1.3});
          l->set_valign(Gtk::ALIGN_CENTER);
          item->pack_start(*l, Gtk::PACK_SHRINK);
          addToWrap(*sum, *item);
        }
        col->pack_start(*sum, Gtk::PACK_SHRINK);
      }
      auto* chips = wrapBox(10, 10);
      chips->set_margin_top(12);
      for (const OlympicMedal& m : *b.medals) {
        std::function<void()> tap;
        // Works like the goal cards: the medal is copied into the handler, and a visitor's chip
        // gets an empty one.
        if (owner && actions.editMedal) tap = [f = actions.editMedal, m] { f(m); };
        addToWrap(*chips, *medalChip(m, tap));
      }
      col->pack_start(*chips, Gtk::PACK_SHRINK);
      // The results are declared by the student and not checked here, so the caption tells both
      // the owner and visitors so, in different words.
      auto* cap = text(owner ? "Você declara os seus resultados. Coloque só o que é verdade."
                             : "Resultados declarados pelo aluno.",
                       ProfileType::caption(), false);
      cap->set_line_wrap(true);
      cap->set_margin_top(10);
      col->pack_start(*cap, Gtk::PACK_SHRINK);
    } else {
      col->pack_start(*hint("Já fez prova de olimpíada? Coloque aqui a medalha, a menção ou até a "
                            "participação. É a sua estante."),
                      Gtk::PACK_SHRINK);
    }
  }
  auto* s = profileSurface(*col, EdgeInsets::all(20));
  s->set_name("showcase-olympics");
  return s;
}

}  // namespace pexaro
