/*
 * Builds the priority card once, in its constructor: a painted frame holding a header, a progress
 * ring beside the texts, and two buttons in a grid. The wording, ring value and accent colour come
 * from priorityCardTexts(), while the presence of a next block decides the intent line and the
 * second button's icon. After that only the button layout changes. on_size_allocate() measures the
 * width and, when the layout must switch, schedules arrangeActions() for the next frame.
 */
#include "features/screens/study_cycle/home/cycle_priority_card.h"

#include <gtkmm.h>

#include <algorithm>

#include "core/router/navigator.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/home/cycle_block_flows.h"
#include "features/screens/study_cycle/home/cycle_card_texts.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "features/screens/study_cycle/home/cycle_round_visuals.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

constexpr Color kPcGrey{palette::kTertiaryText};
constexpr Color kPcLight{palette::kSecondaryText};
constexpr Color kPcLine{palette::kOutline};
constexpr char32_t kPcIconZap = 0xE1B4;
constexpr char32_t kPcIconPlay = 0xE13C;
constexpr char32_t kPcIconDone = 0xE06C;  // as the now card's "Já fiz"
constexpr char32_t kPcIconLog = 0xE1F9;   // pencil
constexpr char32_t kPcIconArrow = 0xE04A;

Surface* pcButton(const std::string& label, char32_t icon, Color fill, bool filled,
                  std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding({14, 12, 14, 12});
  b->setHoverable(true);
  // Hover is read at each draw, so the look follows the pointer without rebuilding the button. A
  // filled button fades to 0.88 opacity; an outlined one gains a raised background and does not
  // use the fill colour.
  b->setPainter([b, fill, filled](cairo_t* c, double w, double h) {
    if (filled) {
      canvas::roundedRect(c, 0, 0, w, h, 12);
      canvas::setColour(c, fill.withOpacity(b->hovered() ? 0.88 : 1.0));
      cairo_fill(c);
    } else {
      canvas::borderedRect(c, w, h, 12,
                           b->hovered() ? palette::kRaisedSurface : palette::kTransparent, kPcLine);
    }
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // The icon and label stay together in the middle, while the surface around them takes the full
  // grid cell as its tap area.
  inner->set_halign(Gtk::ALIGN_CENTER);
  const Color fg = filled ? palette::kWhite : kPcLight;
  inner->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 17, fg), Gtk::PACK_SHRINK);
  inner->pack_start(*cycle::viewLabel(label, 14.5, 700, fg), Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  return b;
}

// The block's intent, or its note; a link to its tool when it has one.
Gtk::Widget* pcIntentLine(const StudyBlock& b) {
  const Color colour = cycleIntentColour(b.intent);
  const auto state = StudyCycleService::instance().stateNotifier.value();
  // The route is worked out here only to learn whether one exists, using the state at build time.
  // A later change of state does not turn a plain line into a link.
  const bool linked = blockToolRoute(b, state.get()).has_value();
  auto* line = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  line->set_name("priority-intent-line");
  line->box().pack_start(*Gtk::make_managed<GlyphIcon>(cycleIntentIcon(b.intent), 14, colour),
                         Gtk::PACK_SHRINK);
  // A note on the block replaces the intent's label, but the icon and colour still show the
  // intent.
  const std::string text = b.note ? *b.note : std::string(blockIntentLabel(b.intent));
  line->box().pack_start(
      *cycle::viewLabel(text, 12.5, linked ? 500 : 400, linked ? colour : kPcGrey),
      Gtk::PACK_SHRINK);
  if (linked) {
    line->box().pack_start(*Gtk::make_managed<GlyphIcon>(kPcIconArrow, 12, colour),
                           Gtk::PACK_SHRINK);
    line->setHoverable(true);
    // The block is copied into the handler, because the reference passed in need not outlive the
    // construction. The navigator is looked up at the tap, since the line has no parent yet while
    // it is being built; without one the tap does nothing.
    line->setOnTap([line, b] {
      if (Navigator* nav = Navigator::of(*line)) openBlockTool(nav->router(), b);
    });
  }
  // Keeps the surface as wide as its content, so the empty space to its right is not part of the
  // link.
  line->set_halign(Gtk::ALIGN_START);
  return line;
}

}  // namespace

StudyCyclePriorityCard::StudyCyclePriorityCard(const StudyCyclePriority& priority,
                                               std::function<void()> onStart,
                                               std::function<void()> onLog)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("cycle-priority-card");
  const PriorityCardTexts t = priorityCardTexts(priority);
  const Color c = t.colour;
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 14);
  frame->setPadding(EdgeInsets::all(16));
  frame->setPainter([c](cairo_t* cr, double w, double h) {
    // The half-pixel inset centres the 1-wide border on pixel middles: a path at 0.5 is stroked
    // from 0 to 1, which stays sharp and inside the widget.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 16);
    // On the page's dark ground, so the tint reads the same wherever the card is placed.
    canvas::setColour(cr, palette::kGrey18);
    // The preserving fills keep the path for the next layer. The order is ground, tint, border,
    // and the final stroke uses the path up.
    cairo_fill_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    // The tint runs diagonally, from the accent at 0.16 opacity in the top left corner to the
    // surface colour at 0.6 in the bottom right.
    const Color a = c.withOpacity(0.16), z = palette::kSurface.withOpacity(0.6);
    cairo_pattern_add_color_stop_rgba(g, 0, a.redF(), a.greenF(), a.blueF(), a.opacity());
    cairo_pattern_add_color_stop_rgba(g, 1, z.redF(), z.greenF(), z.blueF(), z.opacity());
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Cairo's context holds its own reference to the source, so this releases only the one created
    // here; leaving it out would leak a pattern at every draw.
    cairo_pattern_destroy(g);
    canvas::setColour(cr, c.withOpacity(0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  Gtk::Box& col = frame->box();

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*Gtk::make_managed<GlyphIcon>(kPcIconZap, 15, c), Gtk::PACK_SHRINK);
  LabelStyle title;
  title.size = 12;
  title.weight = 800;
  title.colour = c;
  title.letterSpacing = 1.1;
  header->pack_start(*styledLabel(t.title, title), Gtk::PACK_SHRINK);
  // An expanding empty box takes up free width, pushing the group label towards the right edge.
  header->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
  if (!t.groupLabel.empty()) {
    auto* group = cycle::viewLabel(t.groupLabel, 12, 500, kPcGrey);
    group->set_name("priority-group");
    group->set_xalign(1);
    header->pack_start(*group, Gtk::PACK_EXPAND_WIDGET);
  }
  col.pack_start(*header, Gtk::PACK_SHRINK);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  const double ringSide = 54.0;
  auto* centre = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The centre text is larger when a second line explains it, and smaller when it stands alone in
  // the ring.
  auto* big = cycle::viewLabel(t.ringCentre, t.ringUnder ? 15 : 13, 700, palette::kWhite);
  big->set_halign(Gtk::ALIGN_CENTER);
  centre->pack_start(*big, Gtk::PACK_SHRINK);
  if (t.ringUnder) {
    auto* under = cycle::viewLabel(*t.ringUnder, 9.5, 500, kPcGrey);
    under->set_halign(Gtk::ALIGN_CENTER);
    centre->pack_start(*under, Gtk::PACK_SHRINK);
  }
  body->pack_start(*Gtk::make_managed<CycleProgressRing>(t.ringValue, ringSide, 5, c, centre),
                   Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*cycle::viewLabel(t.name, 16, 700, palette::kWhite), Gtk::PACK_SHRINK);
  texts->pack_start(*cycle::viewLabel(t.subline, 12.5, 400, kPcLight), Gtk::PACK_SHRINK);
  // The next block's line takes precedence; the remaining line appears only without a next block.
  if (priority.nextBlock)
    texts->pack_start(*pcIntentLine(*priority.nextBlock), Gtk::PACK_SHRINK);
  else if (t.remainingLine)
    texts->pack_start(*cycle::viewLabel(*t.remainingLine, 12.5, 400, kPcGrey), Gtk::PACK_SHRINK);
  body->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  col.pack_start(*body, Gtk::PACK_SHRINK);

  // Both buttons and the grid must exist before arrangeActions() runs, as it attaches them through
  // these members.
  primary_ = pcButton(t.primaryLabel, kPcIconPlay, c, true, std::move(onStart));
  primary_->set_name("priority-start");
  secondary_ = pcButton(t.secondaryLabel, priority.nextBlock ? kPcIconDone : kPcIconLog, c, false,
                        std::move(onLog));
  secondary_->set_name("priority-log");
  actions_ = Gtk::make_managed<Gtk::Grid>();
  actions_->set_column_spacing(8);
  actions_->set_row_spacing(8);
  // Equal columns are what turn the spans of 3 and 2 into a three to two split of the width.
  actions_->set_column_homogeneous(true);
  // The row is a starting point; the first allocation corrects it when the card is too narrow.
  arrangeActions(false);
  col.pack_start(*actions_, Gtk::PACK_SHRINK);
  pack_start(*frame, Gtk::PACK_SHRINK);
  // GTK 3 widgets start hidden, so the finished tree is shown in one go.
  show_all();
}

// One row from 340 wide (three parts to two), stacked below.
void StudyCyclePriorityCard::arrangeActions(bool stacked) {
  // Nothing is moved when the layout already matches, so a repeated request costs no new layout
  // pass.
  if (stacked_ == int(stacked)) return;
  stacked_ = int(stacked);
  // A widget can have one parent at a time, so the buttons leave the grid before being attached at
  // new positions. On the first call they have no parent and the removal is skipped.
  for (Gtk::Widget* w : {primary_, secondary_})
    if (w->get_parent()) actions_->remove(*w);
  if (stacked) {
    actions_->attach(*primary_, 0, 0, 1, 1);
    actions_->attach(*secondary_, 0, 1, 1, 1);
  } else {
    actions_->attach(*primary_, 0, 0, 3, 1);
    actions_->attach(*secondary_, 3, 0, 2, 1);
  }
}

void StudyCyclePriorityCard::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // The actions' width: the card less its inner margin.
  const bool stacked = priorityActionsStacked(allocation.get_width() - 32);
  // Moving children during allocation would ask for a new layout while this one is still running,
  // so the switch waits for the next frame. The lifetime check covers a card destroyed in the
  // meantime, and a second queued request for the same layout returns early in arrangeActions().
  if (stacked_ != int(stacked))
    beforeNextFrame([alive = widgetLifetime(*this), this, stacked] {
      if (alive) arrangeActions(stacked);
    });
}

}  // namespace pexaro
