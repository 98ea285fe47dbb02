/*
 * Builds the GTK widgets of the home's now card and round hero, and the panels, pills, titles and
 * buttons they are made of. Widgets come from Gtk::make_managed, so the container they are packed
 * into owns them, and a caller has to pack what these functions return. Colours and progress
 * values are copied into the draw callbacks while building, so new data needs new widgets. A tap
 * goes from a Surface to a lambda of the card and on to a callback in its actions; callbacks that
 * return a task are handed to spawn. Sizes that depend on the width are chosen once, in the
 * constructors, except for the button row, which arranges itself on each allocation.
 */
#include "features/screens/study_cycle/home/cycle_cards.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "features/screens/study_cycle/home/cycle_wheel.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

// Palette colours under the roles they play on these cards, so a change of role is made in one
// place for the buttons, pills and labels below.
constexpr Color kCardGold{palette::kAccentGold};
constexpr Color kCardGreen{palette::kSuccess};
constexpr Color kCardBlue{palette::kInfo};
constexpr Color kCardGrey{palette::kSecondaryText};
constexpr Color kCardMuted{palette::kTertiaryText};
constexpr Color kCardLine{palette::kOutline};
constexpr Color kCardDark{palette::kPageBackground};
// Code points from Unicode's private use area: they have a meaning only in the icon font that
// GlyphIcon draws with, so another font would need new values.
constexpr char32_t kCardIconNow = 0xE13C;       // play
constexpr char32_t kCardIconNext = 0xE087;      // clock
constexpr char32_t kCardIconAhead = 0xE286;     // rocket
constexpr char32_t kCardIconOverride = 0xE180;  // target
constexpr char32_t kCardIconTimer = 0xE1E0;
constexpr char32_t kCardIconFixed = 0xE2B9;   // calendar-days
constexpr char32_t kCardIconReview = 0xE145;  // refresh-cw
constexpr char32_t kCardIconNote = 0xE0CC;    // file-text
constexpr char32_t kCardIconMore = 0xE0B6;    // ellipsis
constexpr char32_t kCardIconDone = 0xE06C;    // check
constexpr char32_t kCardIconTrophy = 0xE373;
constexpr char32_t kCardIconRound = 0xE149;  // rotate-cw

}  // namespace

// The colour identifies a block's intent on its pill. A new intent needs a case here and one in
// cycleIntentIcon, or it will look like teoria.
Color cycleIntentColour(BlockIntent i) {
  switch (i) {
    case BlockIntent::teoria:
      return palette::kInfo;
    case BlockIntent::questoes:
      return palette::kBrandPurple;
    case BlockIntent::revisao:
      return palette::kAccentGold;
    case BlockIntent::correcao:
      return palette::kWarning;
    case BlockIntent::resumo:
      return palette::kLightPurple;
    case BlockIntent::simulado:
      return palette::kSuccess;
  }
  // Reached only by a value outside the enumerators; it gets the same colour as teoria, matching
  // the fallback in cycleIntentIcon.
  return palette::kInfo;
}

char32_t cycleIntentIcon(BlockIntent i) {
  switch (i) {
    case BlockIntent::teoria:
      return 0xE05F;  // book-open
    case BlockIntent::questoes:
      return 0xE1D0;  // list-checks
    case BlockIntent::revisao:
      return 0xE145;  // refresh-cw
    case BlockIntent::correcao:
      return 0xE28F;  // eraser
    case BlockIntent::resumo:
      return 0xE0CC;  // file-text
    case BlockIntent::simulado:
      return 0xE2B7;  // calendar-check
  }
  return 0xE05F;
}

namespace {

// The shared body of the study and ghost buttons. An empty onTap is how a caller asks for a
// disabled button: it turns off hovering and tapping and fades the look. Gold buttons are filled,
// the others only outlined until hovered.
Surface* cardButton(const std::string& label, char32_t icon, std::function<void()> onTap,
                    bool gold) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding({16, 12, 16, 12});
  b->setHoverable(static_cast<bool>(onTap));
  // Read before onTap is moved into the Surface below. Testing the function after the move would
  // no longer tell whether there was an action.
  const bool enabled = static_cast<bool>(onTap);
  // Holds b as a raw pointer, which works because the painter belongs to that same Surface. The
  // hover state is asked for on each paint, while gold and enabled stay as they were at creation.
  b->setPainter([b, gold, enabled](cairo_t* c, double w, double h) {
    if (gold) {
      canvas::roundedRect(c, 0, 0, w, h, 12);
      // Gold at full strength normally, 0.9 while hovered and 0.5 when disabled. The disabled test
      // comes first, so hovering doesn't brighten a dead button.
      canvas::setColour(c, kCardGold.withOpacity(enabled ? (b->hovered() ? 0.9 : 1.0) : 0.5));
      cairo_fill(c);
    } else {
      canvas::borderedRect(
          c, w, h, 12, b->hovered() ? palette::kRaisedSurface : palette::kTransparent, kCardLine);
    }
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  const Color fg = gold ? kCardDark : (enabled ? palette::kWhite : kCardMuted);
  inner->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 18, fg), Gtk::PACK_SHRINK);
  inner->pack_start(*cycle::viewLabel(label, 15, 700, fg), Gtk::PACK_SHRINK);
  // The outer pack expands while the inner box is centred, so icon and text stay together in the
  // middle however wide the button gets.
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  b->setEnabled(enabled);
  // Has to come after setEnabled: whatever opacity that call leaves, a gold button ends at 1.0,
  // and its disabled look comes from the painter's half-transparent fill alone.
  if (gold) b->set_opacity(1.0);
  return b;
}

}  // namespace

// ---- framing

CyclePanel::CyclePanel(CyclePanelStyle style) : Surface(Gtk::ORIENTATION_VERTICAL, 0) {
  // Resolves the style into plain values and captures those, because the style argument is gone by
  // the time the painter runs. An explicit border wins; otherwise raised panels and flat ones each
  // have their own default, as they do for the fill. Padding falls back to 16 on all sides.
  set_name("cycle-panel");
  setPadding(style.padding.value_or(EdgeInsets::all(16)));
  const Color fill = style.raised ? palette::kTile : palette::kSurface;
  const Color border =
      style.border.value_or(style.raised ? palette::kOutline : palette::kRaisedSurface);
  const std::optional<Color> bar = style.accentBar;
  setPainter([fill, border, bar](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 16, fill, border);
    if (bar) {
      // The bar is a plain 4 wide rectangle, so it is clipped to the panel's rounded outline;
      // otherwise its square ends would stick out at the left corners. The restore lifts the clip
      // again for whatever is painted next.
      cairo_save(c);
      canvas::roundedRect(c, 0, 0, w, h, 16);
      cairo_clip(c);
      cairo_rectangle(c, 0, 0, 4, h);
      canvas::setColour(c, *bar);
      cairo_fill(c);
      cairo_restore(c);
    }
  });
}

// Paints the raw colour at 12% as background and uses a version made readable on dark for icon and
// text, so a dark subject colour still gives a legible pill. Without onTap the pill is a mere
// label: no hover, no tap.
Surface* cyclePill(char32_t icon, const std::string& label, Color colour,
                   std::function<void()> onTap) {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  pill->set_name("cycle-pill");
  pill->setPadding({9, 5, 10, 5});
  // Keeps the pill at its natural width; filling its cell would stretch the coloured background.
  pill->set_halign(Gtk::ALIGN_START);
  const Color fg = AppTheme::readableOnDark(colour);
  pill->setPainter([colour](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 8);
    canvas::setColour(c, colour.withOpacity(0.12));
    cairo_fill(c);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 14, fg);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  pill->box().pack_start(*cycle::viewLabel(label, 12.5, 700, fg), Gtk::PACK_SHRINK);
  if (onTap) {
    pill->setHoverable(true);
    pill->setOnTap(std::move(onTap));
  }
  return pill;
}

// Either the subtitle or an empty box takes the free space, so the trailing widget ends at the
// right edge in both cases. A null trailing widget is allowed and leaves that end empty.
Gtk::Box* cycleSectionTitle(char32_t icon, const std::string& label,
                            std::optional<std::string> subtitle, Gtk::Widget* trailing) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("cycle-section-title");
  row->set_margin_bottom(10);
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 15, kCardMuted);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*glyph, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = 12;
  st.weight = 800;
  st.colour = kCardGrey;
  st.letterSpacing = 1.2;
  row->pack_start(*styledLabel(label, st), Gtk::PACK_SHRINK);
  if (subtitle)
    row->pack_start(*cycle::viewLabel(*subtitle, 12, 400, kCardMuted), Gtk::PACK_EXPAND_WIDGET);
  else
    row->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
  if (trailing) row->pack_end(*trailing, Gtk::PACK_SHRINK);
  return row;
}

Surface* cycleStudyButton(const std::string& label, char32_t icon, std::function<void()> onTap) {
  Surface* b = cardButton(label, icon, std::move(onTap), true);
  // Names the widget after cardButton has built it, since the name is the one thing besides the
  // fill that tells the two kinds apart.
  b->set_name("cycle-study-button");
  return b;
}

Surface* cycleGhostButton(const std::string& label, char32_t icon, std::function<void()> onTap) {
  Surface* b = cardButton(label, icon, std::move(onTap), false);
  b->set_name("cycle-ghost-button");
  return b;
}

// ---- now card

namespace {

// "Já fiz" and the study button. The arrangement follows the row's own width: in the wide
// layout with at least 520 both sit at the right end (gap 10, the study button at least 220);
// otherwise the study button takes what "Já fiz" leaves (gap 8).
class NowButtonRow : public Gtk::Box {
 public:
  // Keeps references to both buttons for placing them later, so they must live as long as the row;
  // being packed into it, they do. The packing order and spacing matter for the size request,
  // while the final positions come from on_size_allocate.
  NowButtonRow(Gtk::Widget& done, Gtk::Widget& study, bool wide)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), done_(done), study_(study), wide_(wide) {
    pack_start(done_, Gtk::PACK_SHRINK);
    pack_start(study_, Gtk::PACK_EXPAND_WIDGET);
  }

 protected:
  void on_size_allocate(Gtk::Allocation& a) override {
    // The box's own pass allocates its style node; the buttons are then placed here.
    Gtk::Box::on_size_allocate(a);
    // GTK wants a widget's preferred size asked for before it is allocated, and the natural widths
    // are needed for the arithmetic anyway.
    int doneMin = 0, doneNat = 0, studyMin = 0, studyNat = 0;
    done_.get_preferred_width(doneMin, doneNat);
    study_.get_preferred_width(studyMin, studyNat);
    const int w = a.get_width();
    const bool atTheEnd = wide_ && w >= 520;
    // "Já fiz" gets its natural width, cut to the row's own when that is smaller.
    const int doneW = std::min(doneNat, w);
    int studyW = 0, x = a.get_x();
    if (atTheEnd) {
      studyW = std::max(220, studyNat);
      // Moves both buttons to the right end. With a row of 600, "Já fiz" at 110 and study at 220,
      // x moves by 600 - 110 - 10 - 220 = 260. The max stops a wide label from pushing the start
      // left of the row.
      x += std::max(0, w - doneW - 10 - studyW);
    } else {
      // In a row of 320 with "Já fiz" at 110, study gets 320 - 110 - 8 = 202. It never gets less
      // than its minimum, as GTK complains about smaller allocations.
      studyW = std::max(studyMin, w - doneW - 8);
    }
    Gtk::Allocation d(x, a.get_y(), doneW, a.get_height());
    done_.size_allocate(d);
    Gtk::Allocation st(x + doneW + (atTheEnd ? 10 : 8), a.get_y(), studyW, a.get_height());
    study_.size_allocate(st);
  }

 private:
  Gtk::Widget& done_;
  Gtk::Widget& study_;
  bool wide_;
};

}  // namespace

// Builds the card from top to bottom: header, explanation, title, group, pills, progress, note,
// buttons. All of it is fixed at construction, including the busy state, so the card has to be
// rebuilt when a command starts or ends. The tap handlers capture this and read now_ and actions_
// when they fire, not when they are made.
CycleNowCard::CycleNowCard(const CycleNow& now, const CycleHomeActions& actions, bool restDay,
                           bool windowsOver, bool wide, std::optional<std::string> labelOverride)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), now_(now), actions_(actions) {
  set_name("cycle-now-card");
  // Bound to the member, not to the constructor's argument, so it names the same block that the
  // handlers send later.
  const StudyBlock& b = now_.block;
  const Color group = b.color();
  auto* panel = Gtk::make_managed<CyclePanel>(
      CyclePanelStyle{EdgeInsets::all(wide ? 22 : 16), group, std::nullopt, true});
  Gtk::Box& col = panel->box();
  col.set_spacing(10);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // A label override beats the kind: it takes the target icon and the grey colour, and also drops
  // the explanation further down, which would describe a kind that the header no longer shows.
  const char32_t kindIcon = labelOverride                     ? kCardIconOverride
                            : now_.kind == CycleNowKind::now  ? kCardIconNow
                            : now_.kind == CycleNowKind::next ? kCardIconNext
                                                              : kCardIconAhead;
  const Color kindColour = !labelOverride && now_.kind == CycleNowKind::now ? kCardGold : kCardGrey;
  header->pack_start(*Gtk::make_managed<GlyphIcon>(kindIcon, 15, kindColour), Gtk::PACK_SHRINK);
  LabelStyle kindStyle;
  kindStyle.size = 12.5;
  kindStyle.weight = 800;
  kindStyle.colour = kindColour;
  kindStyle.letterSpacing = 1.2;
  auto* kindLabel = styledLabel(labelOverride.value_or(nowKindLabel(now_.kind)), kindStyle);
  kindLabel->set_name("cycle-now-kind");
  header->pack_start(*kindLabel, Gtk::PACK_SHRINK);
  if (now_.timeLabel)
    header->pack_start(*cycle::viewLabel(*now_.timeLabel, 12.5, 500, kCardMuted), Gtk::PACK_SHRINK);
  // An empty expanding box: what comes after it, the block number and the menu button, is pushed
  // to the right edge.
  header->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
  header->pack_start(
      *cycle::viewLabel("Bloco " + std::to_string(b.displayOrder + 1), 12.5, 600, kCardMuted),
      Gtk::PACK_SHRINK);
  auto* more = Gtk::make_managed<Surface>();
  more->set_name("cycle-now-more");
  more->setPadding({6, 4, 6, 4});
  more->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCardIconMore, 18, kCardGrey),
                         Gtk::PACK_SHRINK);
  // While busy the button stays in place but gets no handler, so the header keeps its layout and
  // no second command can start from the menu.
  if (!actions_.busy) {
    more->setHoverable(true);
    // The button is passed along as the menu's anchor. It is a child of this card, so both
    // captured pointers stay valid as long as it can be tapped.
    more->setOnTap([this, more] { openMenu(*more); });
  }
  more->setEnabled(!actions_.busy);
  OverlayHost::attachTooltip(*more, "Mais opções do bloco");
  header->pack_start(*more, Gtk::PACK_SHRINK);
  col.pack_start(*header, Gtk::PACK_SHRINK);

  // nowExplanation may answer nothing, and then no line is added and no spacing is wasted on an
  // empty label.
  if (!labelOverride)
    if (auto why = nowExplanation(now_.kind, restDay, windowsOver))
      col.pack_start(*cycle::viewLabel(*why, 13, 400, kCardGrey, 3), Gtk::PACK_SHRINK);

  auto* title = cycle::viewLabel(cycleBlockName(b), wide ? 24 : 20, 700, palette::kWhite, 3);
  title->set_name("cycle-now-title");
  col.pack_start(*title, Gtk::PACK_SHRINK);

  auto* groupRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
  dot->set_size_request(8, 8);
  dot->set_valign(Gtk::ALIGN_CENTER);
  // A circle of radius 4 around (4, 4) exactly fills the 8 by 8 area requested above.
  dot->signal_draw().connect([group](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->arc(4, 4, 4, 0, 2 * M_PI);
    cr->set_source_rgb(group.redF(), group.greenF(), group.blueF());
    cr->fill();
    return true;
  });
  groupRow->pack_start(*dot, Gtk::PACK_SHRINK);
  groupRow->pack_start(
      *cycle::viewLabel(b.topicImplicit ? b.groupLabel : b.subjectName + " · " + b.groupLabel, 13,
                        500, kCardGrey, 2),
      Gtk::PACK_EXPAND_WIDGET);
  col.pack_start(*groupRow, Gtk::PACK_SHRINK);

  auto* pills = Gtk::make_managed<Gtk::FlowBox>();
  pills->set_selection_mode(Gtk::SELECTION_NONE);
  pills->set_column_spacing(6);
  pills->set_row_spacing(6);
  pills->set_homogeneous(false);
  pills->set_max_children_per_line(6);
  std::optional<std::function<void()>> tool;
  // toolActionFor itself may be unset, and it may also answer that this block has no tool. Only a
  // real action adds the arrow and makes the intent pill tappable, so the two go together.
  if (actions_.toolActionFor) tool = actions_.toolActionFor(b);
  std::string intentText(blockIntentLabel(b.intent));
  if (tool) intentText += " ↗";
  pills->add(*cyclePill(cycleIntentIcon(b.intent), intentText, cycleIntentColour(b.intent),
                        tool ? *tool : std::function<void()>()));
  // One recorded second on a pending block is enough to turn the minutes pill gold.
  const bool progressed = b.status == BlockStatus::pending && b.actualSeconds >= 1;
  pills->add(*cyclePill(kCardIconTimer, nowMinutesLabel(b), progressed ? kCardGold : kCardGrey));
  if (b.isCommitment) pills->add(*cyclePill(kCardIconFixed, "Fixo", kCardBlue));
  if (b.isReview()) pills->add(*cyclePill(kCardIconReview, "Revisão", kCardGold));
  col.pack_start(*pills, Gtk::PACK_SHRINK);

  if (b.hasPartialProgress()) {
    auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
    bar->set_size_request(-1, 5);
    // Copied out of the block so that the draw callback depends on nothing but its own values.
    const double p = b.progress();
    bar->signal_draw().connect([bar, p, group](const Cairo::RefPtr<Cairo::Context>& cr) {
      // The bar requests no width of its own, so the real one is known only after layout and has
      // to be read at each draw.
      const double w = bar->get_allocated_width();
      canvas::roundedRect(cr->cobj(), 0, 0, w, 5, 2.5);
      canvas::setColour(cr->cobj(), palette::kRaisedSurface);
      cairo_fill(cr->cobj());
      canvas::roundedRect(cr->cobj(), 0, 0, w * p, 5, 2.5);
      canvas::setColour(cr->cobj(), group);
      cairo_fill(cr->cobj());
      return true;
    });
    col.pack_start(*bar, Gtk::PACK_SHRINK);
  }
  if (b.note) {
    auto* note = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    note->setPadding({10, 8, 10, 8});
    note->setPainter([](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h, 8);
      canvas::setColour(c, palette::kGrey1F);
      cairo_fill(c);
    });
    note->box().pack_start(*Gtk::make_managed<GlyphIcon>(kCardIconNote, 14, kCardMuted),
                           Gtk::PACK_SHRINK);
    note->box().pack_start(*cycle::viewLabel(*b.note, 13, 400, kCardGrey, 4),
                           Gtk::PACK_EXPAND_WIDGET);
    col.pack_start(*note, Gtk::PACK_SHRINK);
  }

  // Left empty while busy, which is what makes cardButton create both buttons disabled.
  std::function<void()> study, done;
  if (!actions_.busy) {
    study = [this] {
      // The callback is tested at tap time, so an unset one makes the tap do nothing instead of
      // throwing std::bad_function_call. Studying is a direct call; completing returns a task,
      // which goes to spawn because a tap handler can't wait for it.
      if (actions_.onStudy) actions_.onStudy(now_.block);
    };
    done = [this] {
      if (actions_.onComplete) spawn(actions_.onComplete(now_.block));
    };
  }
  Surface* studyButton = cycleStudyButton(nowStudyLabel(b), kCardIconNow, study);
  Surface* doneButton = cycleGhostButton("Já fiz", kCardIconDone, done);
  // Replaces the name cycleGhostButton gave it, so styles or lookups by "cycle-ghost-button" don't
  // match this one.
  doneButton->set_name("cycle-now-done");
  OverlayHost::attachTooltip(*doneButton,
                             "Registra o tempo sem cronômetro. Conta para a rodada e para a "
                             "ofensiva, mas XP só vem do Modo Foco.");
  auto* buttons = Gtk::make_managed<NowButtonRow>(*doneButton, *studyButton, wide);
  buttons->set_name("cycle-now-buttons");
  buttons->set_margin_top(4);
  col.pack_start(*buttons, Gtk::PACK_SHRINK);
  pack_start(*panel, Gtk::PACK_SHRINK);
  // GTK 3 widgets start hidden, so this call comes last, once the whole tree is packed; a child
  // added later would need its own show.
  show_all();
}

// Builds the menu anew on each tap, with the skip, extra time and edit commands. Every entry
// follows the same pattern: test the callback, then spawn its task with the card's current block.
void CycleNowCard::openMenu(Gtk::Widget& anchor) {
  std::vector<OverlayHost::MenuItem> items;
  items.push_back({"Deixar pro fim da fila",
                   [this] {
                     if (actions_.onSkip) spawn(actions_.onSkip(now_.block));
                   },
                   0xE049,
                   false,
                   {},
                   true});
  items.push_back({"Preciso de mais tempo nisso",
                   [this] {
                     if (actions_.onNeedMoreTime) spawn(actions_.onNeedMoreTime(now_.block));
                   },
                   0xE296,
                   false,
                   {},
                   true});
  items.push_back({"Editar bloco",
                   [this] {
                     if (actions_.onEdit) spawn(actions_.onEdit(now_.block));
                   },
                   0xE1F9,
                   false,
                   {},
                   true});
  // Kept in a member so the card can refer to the open menu after this method returns. The result
  // is tested before use because showMenu may yield none.
  menu_ = OverlayHost::showMenu(anchor, std::move(items));
  // Tracked by the card: a menu closed after the card has gone calls nobody.
  if (menu_) menu_->signal_unmap().connect(sigc::mem_fun(*this, &CycleNowCard::menuClosed));
}

// ---- round hero

namespace {

// What the wheel's centre shows while no segment is focused: a trophy for a closed round,
// otherwise the round number and done over total. The text scales with the wheel, so both layouts
// of the hero can use it.
Gtk::Widget* wheelSummary(const CycleHomeData& data, double size) {
  // 17% of the wheel, held to 30..46: a wheel of 250 gives 42.5, while one of 150 would give 25.5
  // and is raised to 30.
  const double f = std::clamp(0.17 * size, 30.0, 46.0);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  col->set_name("cycle-wheel-summary");
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_halign(Gtk::ALIGN_CENTER);
  if (data.roundComplete()) {
    auto* trophy = Gtk::make_managed<GlyphIcon>(kCardIconTrophy, 0.9 * f, kCardGold);
    trophy->set_halign(Gtk::ALIGN_CENTER);
    col->pack_start(*trophy, Gtk::PACK_SHRINK);
    auto* l = cycle::viewLabel("Rodada fechada", 13, 700, kCardGold);
    l->set_halign(Gtk::ALIGN_CENTER);
    col->pack_start(*l, Gtk::PACK_SHRINK);
    return col;
  }
  auto* round = cycle::viewLabel(wheelRoundLabel(data.roundNumber()), 11, 800, kCardMuted);
  round->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*round, Gtk::PACK_SHRINK);
  auto* count = Gtk::make_managed<Gtk::Label>();
  count->set_use_markup(true);
  // Pango's size attribute counts in 1024ths of a point, hence the factor; 42.5 becomes 43520. The
  // total is set at 52% of the done count's size. Only numbers are inserted, so nothing needs
  // escaping; a name placed here would.
  count->set_markup("<span font_family='Poppins' weight='800' size='" +
                    std::to_string(static_cast<int>(f * 1024)) + "' color='#FFFFFF'>" +
                    std::to_string(data.doneCount()) + "</span><span font_family='Poppins' size='" +
                    std::to_string(static_cast<int>(0.52 * f * 1024)) + "' color='#808080'>/" +
                    std::to_string(data.totalCount()) + "</span>");
  count->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*count, Gtk::PACK_SHRINK);
  auto* word = cycle::viewLabel(wheelBlocksWord(data.totalCount()), 12, 500, kCardGrey);
  word->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*word, Gtk::PACK_SHRINK);
  return col;
}

// The centre of the wheel for one focused block. A fresh column is built per call and handed to
// the wheel.
Gtk::Widget* wheelFocused(const StudyBlock& b, double size) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  col->set_name("cycle-wheel-focused");
  col->set_valign(Gtk::ALIGN_CENTER);
  // Three settings for one effect: halign centres the label in the column, justify centres the
  // lines of a wrapped name against each other, and xalign centres the text inside the label's own
  // area.
  auto centred = [col](Gtk::Label* l) {
    l->set_halign(Gtk::ALIGN_CENTER);
    l->set_justify(Gtk::JUSTIFY_CENTER);
    l->set_xalign(0.5);
    col->pack_start(*l, Gtk::PACK_SHRINK);
  };
  centred(cycle::viewLabel("BLOCO " + std::to_string(b.displayOrder + 1), 11, 800,
                           AppTheme::readableOnDark(b.color())));
  // A size above 230 occurs only in the hero's wide layout, from a width of just over 575, since
  // the narrow one stops at 150.
  centred(cycle::viewLabel(cycleBlockName(b), 13.5, 700, palette::kWhite, size > 230 ? 3 : 2));
  if (!b.topicImplicit) centred(cycle::viewLabel(b.subjectName, 11.5, 400, kCardMuted));
  centred(cycle::viewLabel(wheelFocusedStatus(b), 11.5, 600,
                           b.status == BlockStatus::done ? kCardGreen : kCardMuted));
  return col;
}

// One lane per subject of the round, in the order of the slices: name, done over total, and a thin
// bar. Compact tightens the gaps and the bar for the narrow hero.
Gtk::Widget* subjectLanes(const CycleHomeData& data, bool compact) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, compact ? 8 : 11);
  col->set_name("cycle-lanes");
  col->set_valign(Gtk::ALIGN_CENTER);
  const auto& slices = data.slices();
  for (size_t i = 0; i < slices.size(); ++i) {
    const CycleSubjectSlice& s = slices[i];
    auto* lane = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 5);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    // Needs the index and the full list, because only there can a repeated subject name be
    // noticed. The ellipsis lets a long name shrink, leaving the counter its room.
    auto* name = cycle::viewLabel(laneTitle(slices, i), 13, 600, palette::kWhite);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(
        *cycle::viewLabel(std::to_string(s.doneCount) + "/" + std::to_string(s.blockCount), 12.5,
                          700, s.doneCount == s.blockCount ? kCardGreen : kCardMuted),
        Gtk::PACK_SHRINK);
    lane->pack_start(*row, Gtk::PACK_SHRINK);
    auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
    const double h = compact ? 4 : 5;
    bar->set_size_request(-1, static_cast<int>(h));
    // A subject without blocks draws an empty bar instead of dividing by zero.
    const double part = s.blockCount > 0 ? double(s.doneCount) / s.blockCount : 0.0;
    const Color colour = s.color;
    // Captures plain copies, not the slice: the view data may be gone when the bar is redrawn.
    bar->signal_draw().connect([bar, part, colour, h](const Cairo::RefPtr<Cairo::Context>& cr) {
      const double w = bar->get_allocated_width();
      canvas::roundedRect(cr->cobj(), 0, 0, w, h, h / 2);
      canvas::setColour(cr->cobj(), palette::kPanel);
      // Fills but keeps the path, so the 20% tint below covers exactly the same shape. A plain
      // cairo_fill would clear it and the tint would paint nothing.
      cairo_fill_preserve(cr->cobj());
      canvas::setColour(cr->cobj(), colour.withOpacity(0.2));
      cairo_fill(cr->cobj());
      // Skipped at zero, so an untouched subject shows only its tinted track.
      if (part > 0) {
        canvas::roundedRect(cr->cobj(), 0, 0, w * part, h, h / 2);
        canvas::setColour(cr->cobj(), colour);
        cairo_fill(cr->cobj());
      }
      return true;
    });
    lane->pack_start(*bar, Gtk::PACK_SHRINK);
    // With several groups the tooltip always names the group, even where the lane's title leaves
    // it out because the subject name is unique.
    lane->set_tooltip_text(data.multiGroup() ? s.subjectName + " · " + s.groupLabel
                                             : s.subjectName);
    col->pack_start(*lane, Gtk::PACK_SHRINK);
  }
  return col;
}

}  // namespace

// Lays the wheel and the subject lanes side by side under a title. The width given decides
// everything here once: 460 and more is the wide layout, so a resize across that limit needs a new
// hero.
CycleRoundHero::CycleRoundHero(const CycleHomeData& data, std::function<void()> onDistribution,
                               double width)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("cycle-round-hero");
  const bool wide = width >= 460;
  // The wheel takes 40% of the width within limits. Wide, 460 gives 184 and the cap of 250 is
  // reached at 625; narrow, 300 gives 120 and the cap of 150 is reached at 375.
  const double size =
      wide ? std::clamp(0.4 * width, 170.0, 250.0) : std::clamp(0.4 * width, 120.0, 150.0);
  Surface* split = kitButton("Como se divide", KitButtonKind::text, std::move(onDistribution), 13);
  split->set_name("cycle-round-split");
  pack_start(*cycleSectionTitle(kCardIconRound, "SUA RODADA", std::nullopt, split),
             Gtk::PACK_SHRINK);
  auto* panel = Gtk::make_managed<CyclePanel>();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, wide ? 24 : 14);
  // Stays empty when the round has no current block, so the wheel is told that none is to be
  // marked.
  std::optional<std::string> current;
  if (auto now = data.now()) current = now->block.id;
  // The wheel keeps its own copy: the view data lives for one redraw.
  auto summary = std::make_shared<CycleHomeData>(data);
  wheel_ = Gtk::make_managed<CycleWheel>(
      data.wheelBlocks(), data.subjectColors(), size, current,
      [summary, size](const StudyBlock* focused) -> Gtk::Widget* {
        return focused ? wheelFocused(*focused, size) : wheelSummary(*summary, size);
      });
  row->pack_start(*wheel_, Gtk::PACK_SHRINK);
  // The lanes take the width the wheel leaves, and compact is simply the opposite of wide.
  row->pack_start(*subjectLanes(data, !wide), Gtk::PACK_EXPAND_WIDGET);
  panel->box().pack_start(*row, Gtk::PACK_SHRINK);
  pack_start(*panel, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace pexaro
