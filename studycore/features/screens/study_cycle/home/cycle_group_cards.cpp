/*
 * Builds three parts of the study cycle home screen: the tappable group cards, the list of items
 * to tick off or study, and the setup panel. Cards and list are built once, in their constructors,
 * from the data passed in; each handler keeps its own copy of its group or item and reports taps
 * through callbacks, so changed data needs a new widget. The setup panel instead depends on its
 * width: build() records the layout it made, on_size_allocate() compares that record with the new
 * width and, when they disagree, queues another build() for the next frame. The painters draw with
 * cairo and hold only colours, their own widget or its hover state.
 */
#include "features/screens/study_cycle/home/cycle_group_cards.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/home/cycle_card_texts.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/home/cycle_round_visuals.h"
#include "features/screens/study_cycle/home/cycle_wheel.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

// Short names for palette colours, shared by the painters and labels below so that a state such as
// done or current looks the same in the circle, its number and its label.
constexpr Color kGcGold{palette::kAccentGold};
constexpr Color kGcGreen{palette::kSuccess};
constexpr Color kGcGrey{palette::kSecondaryText};
constexpr Color kGcMuted{palette::kTertiaryText};
constexpr Color kGcLine{palette::kOutline};
// These codes lie in Unicode's private use area, so the picture each one gives depends entirely on
// the icon font that GlyphIcon draws with. Check them again if that font changes.
constexpr char32_t kGcIconChevron = 0xE06F;
constexpr char32_t kGcIconList = 0xE106;
constexpr char32_t kGcIconCalendar = 0xE063;
constexpr char32_t kGcIconClock = 0xE087;
constexpr char32_t kGcIconPlus = 0xE13D;
constexpr char32_t kGcIconCheck = 0xE06C;
constexpr char32_t kGcIconLayers = 0xE52A;
constexpr char32_t kGcIconRebuild = 0xE145;  // refresh-cw
constexpr char32_t kGcIconSetup = 0xE412;    // sparkles
constexpr char32_t kGcIconPlay = 0xE13C;
constexpr char32_t kGcIconHelp = 0xE0F9;

// A step of the setup walk: a numbered circle (a check once done) and its label.
Gtk::Widget* gcStepChip(int number, const std::string& label, bool done, bool current) {
  // done wins over current: a step passed as both turns green and gets the check.
  const Color colour = done ? kGcGreen : current ? kGcGold : kGcMuted;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // The widget name carries the state: step 2 is "setup-step-2-done", "setup-step-2-current" or,
  // while still ahead, plain "setup-step-2".
  row->set_name("setup-step-" + std::to_string(number) +
                (done      ? "-done"
                 : current ? "-current"
                           : ""));
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_size_request(20, 20);
  circle->set_valign(Gtk::ALIGN_CENTER);
  const bool filled = done || current;
  circle->setPainter([colour, filled](cairo_t* c, double w, double h) {
    // Drops any path left on the context; otherwise cairo would join its last point to the start
    // of the arc with a straight line.
    cairo_new_path(c);
    // The radius gives up 0.7, half of the 1.4 line width, so the stroke is not cut at the edge:
    // at 20 by 20 the radius is 9.3 and the outer rim lands exactly on 10.
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2 - 0.7, 0, 6.283185307179586);
    if (filled) {
      canvas::setColour(c, colour.withOpacity(0.18));
      // Keeps the path after the fill, because the stroke below outlines the same circle.
      cairo_fill_preserve(c);
    }
    canvas::setColour(c, colour);
    cairo_set_line_width(c, 1.4);
    cairo_stroke(c);
  });
  Gtk::Widget* inner;
  if (done) {
    inner = Gtk::make_managed<GlyphIcon>(kGcIconCheck, 12, colour);
  } else {
    inner = cycle::viewLabel(std::to_string(number), 10.5, 800, colour);
  }
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->set_valign(Gtk::ALIGN_CENTER);
  circle->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*circle, Gtk::PACK_SHRINK);
  // Only the current step gets a white, bolder label; the others repeat the colour of their
  // circle, green when done and muted when still ahead.
  row->pack_start(
      *cycle::viewLabel(label, 12.5, current ? 700 : 500, current ? palette::kWhite : colour),
      Gtk::PACK_SHRINK);
  return row;
}

// The short line between two step chips, tinted gold once the step to its right has been reached.
// The colour is fixed when the bar is made, so progress shows only after the hero builds its steps
// again.
Gtk::Widget* gcStepBar(bool reached) {
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  // Without a window of its own the area paints straight onto its parent, so the panel behind
  // stays visible around the line. This has to be set before the widget is realized.
  gtk_widget_set_has_window(GTK_WIDGET(bar->gobj()), FALSE);
  bar->set_size_request(16, 2);
  // Centring keeps the bar at its requested height of 2; with the default fill it would stretch to
  // the height of the chips, since the painter covers the whole allocation.
  bar->set_valign(Gtk::ALIGN_CENTER);
  const Color colour = reached ? kGcGold.withOpacity(0.6) : kGcLine;
  bar->signal_draw().connect([bar, colour](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_rectangle(cr->cobj(), 0, 0, bar->get_allocated_width(), bar->get_allocated_height());
    canvas::setColour(cr->cobj(), colour);
    cairo_fill(cr->cobj());
    return true;
  });
  return bar;
}

}  // namespace

// ---- group card

CycleGroupCard::CycleGroupCard(const StudyCycleGroup& g, std::function<void()> onTap)
    : Surface(Gtk::ORIENTATION_VERTICAL, 10) {
  set_name("cycle-group-card");
  const Color colour = g.color();
  const bool list = g.mode == StudyGroupMode::lista;
  setPadding({18, 14, 14, 14});
  setHoverable(true);
  // Fill and border ease over 160 ms under the pointer.
  LookMotion& hover = LookMotion::hover(*this, std::chrono::milliseconds(160));
  // The painter keeps a reference to the hover motion, which must therefore live as long as the
  // card. Its value t blends both colours: 0 gives the resting look, 1 the hovered one.
  setPainter([&hover, colour](cairo_t* c, double w, double h) {
    const double t = hover.value();
    canvas::borderedRect(c, w, h, 16, Color::lerp(palette::kSurface, palette::kTile, t),
                         Color::lerp(palette::kRaisedSurface, kGcLine, t));
    // The 4 wide colour stripe is a plain rectangle, so it is clipped to the card's rounded
    // outline to follow the corners. The save and restore pair keeps that clip from reaching later
    // drawing.
    cairo_save(c);
    canvas::roundedRect(c, 0, 0, w, h, 16);
    cairo_clip(c);
    cairo_rectangle(c, 0, 0, 4, h);
    canvas::setColour(c, colour);
    cairo_fill(c);
    cairo_restore(c);
  });

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // The ring and the stripe use the group's colour as it is; only the glyph takes the variant
  // meant for dark backgrounds.
  auto* icon = Gtk::make_managed<GlyphIcon>(cycleGroupIcon(g.iconName), 20,
                                            AppTheme::readableOnDark(colour));
  top->pack_start(*Gtk::make_managed<CycleProgressRing>(groupProgress(g), 46, 4, colour, icon),
                  Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*cycle::viewLabel(g.label, 15.5, 700, palette::kWhite, 2), Gtk::PACK_SHRINK);
  auto* line = cycle::viewLabel(groupProgressLine(g), 12.5, 400, kGcGrey);
  line->set_name("group-progress-line");
  texts->pack_start(*line, Gtk::PACK_SHRINK);
  top->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  auto* chevron = Gtk::make_managed<GlyphIcon>(kGcIconChevron, 18, kGcMuted);
  chevron->set_valign(Gtk::ALIGN_CENTER);
  top->pack_start(*chevron, Gtk::PACK_SHRINK);
  box().pack_start(*top, Gtk::PACK_SHRINK);

  std::vector<Surface*> pills;
  // The first slot shows the exam when there is one, and "Lista" only for a list group without an
  // exam pill.
  if (auto exam = groupExamPill(g))
    pills.push_back(cyclePill(kGcIconCalendar, exam->first, exam->second));
  else if (list)
    pills.push_back(cyclePill(kGcIconList, "Lista", kGcGrey));
  // The second slot prefers the insight and falls back to the week label. A list group with an
  // exam and a week label but no insight thus shows exam and week, and neither slot ever yields
  // two pills.
  if (auto insight = groupInsight(g))
    pills.push_back(cyclePill(insight->icon, insight->text, insight->colour));
  else if (auto week = groupWeekLabel(g))
    pills.push_back(cyclePill(kGcIconClock, *week, kGcGrey));
  if (!pills.empty()) {
    // At most two, side by side from the start.
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    for (Surface* p : pills) row->pack_start(*p, Gtk::PACK_SHRINK);
    box().pack_start(*row, Gtk::PACK_SHRINK);
  }
  setOnTap(std::move(onTap));
}

// ---- groups section

CycleGroupsSection::CycleGroupsSection(const std::vector<StudyCycleGroup>& groups,
                                       std::function<void(const StudyCycleGroup&)> onOpen,
                                       std::function<void()> onNew)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10) {
  set_name("cycle-groups");
  pack_start(*cycleSectionTitle(kGcIconLayers, "SEUS CICLOS"), Gtk::PACK_SHRINK);
  // The handler captures g by value because groups is only borrowed during construction. onOpen
  // therefore receives the group as it was when the card was made. With no groups, the title and
  // the new-cycle tile still appear.
  for (const StudyCycleGroup& g : groups)
    pack_start(*Gtk::make_managed<CycleGroupCard>(g,
                                                  [onOpen, g] {
                                                    if (onOpen) onOpen(g);
                                                  }),
               Gtk::PACK_SHRINK);
  auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  tile->set_name("cycle-new-group");
  tile->setPadding({16, 12, 16, 12});
  tile->setHoverable(true);
  // The border is painted in both states and only the fill depends on the pointer, switching at
  // once instead of easing as on the cards.
  tile->setPainter([tile](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 16, tile->hovered() ? palette::kSurface : palette::kTransparent,
                         kGcLine);
  });
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(34, 34);
  badge->setPainter([](cairo_t* c, double w, double h) {
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 6.283185307179586);
    canvas::setColour(c, palette::kTile);
    cairo_fill(c);
  });
  auto* plus = Gtk::make_managed<GlyphIcon>(kGcIconPlus, 16, kGcGrey);
  plus->set_halign(Gtk::ALIGN_CENTER);
  plus->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*plus, Gtk::PACK_EXPAND_WIDGET);
  tile->box().pack_start(*badge, Gtk::PACK_SHRINK);
  auto* l = cycle::viewLabel("Novo ciclo", 14.5, 700, kGcGrey);
  l->set_valign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  tile->setOnTap(std::move(onNew));
  pack_start(*tile, Gtk::PACK_SHRINK);
  // Widgets start hidden, so this comes after everything is packed; it also reaches the cards,
  // whose constructor makes no such call.
  show_all();
}

// ---- list section

CycleListSection::CycleListSection(const std::vector<CycleListNext>& items,
                                   CycleHomeActions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), actions_(std::move(actions)) {
  set_name("cycle-list");
  pack_start(*cycleSectionTitle(kGcIconList, "DA SUA LISTA"), Gtk::PACK_SHRINK);
  auto* panel = Gtk::make_managed<CyclePanel>(
      CyclePanelStyle{EdgeInsets{0, 6, 0, 6}, std::nullopt, std::nullopt, false});
  for (const CycleListNext& item : items) {
    const Color colour = item.group.color();
    auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_name("list-row-" + item.topic.id);
    row->setPadding({16, 8, 8, 8});
    row->setHoverable(true);
    // Paints nothing at rest, so the panel behind shows through; the half-opaque band appears only
    // under the pointer.
    row->setPainter([row](cairo_t* c, double w, double h) {
      if (!row->hovered()) return;
      cairo_rectangle(c, 0, 0, w, h);
      canvas::setColour(c, palette::kRaisedSurface.withOpacity(0.5));
      cairo_fill(c);
    });
    auto* dot = Gtk::make_managed<Surface>();
    dot->set_size_request(8, 8);
    dot->set_valign(Gtk::ALIGN_CENTER);
    dot->setPainter([colour](cairo_t* c, double w, double h) {
      cairo_arc(c, w / 2, h / 2, 4, 0, 6.283185307179586);
      canvas::setColour(c, colour);
      cairo_fill(c);
    });
    row->box().pack_start(*dot, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*cycle::viewLabel(item.topic.name, 14, 600, palette::kWhite),
                      Gtk::PACK_SHRINK);
    texts->pack_start(
        *cycle::viewLabel(item.group.label + " · " + item.subject.name, 12, 400, kGcMuted),
        Gtk::PACK_SHRINK);
    row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    // A tap target inside another one: this check reports the item as done, while the row around
    // it starts studying it.
    auto* check = Gtk::make_managed<Surface>();
    check->set_name("list-done-" + item.topic.id);
    check->setPadding({8, 8, 8, 8});
    check->setHoverable(true);
    check->setPainter([check](cairo_t* c, double w, double h) {
      if (!check->hovered()) return;
      cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 6.283185307179586);
      canvas::setColour(c, palette::kDivider);
      cairo_fill(c);
    });
    check->box().pack_start(
        *Gtk::make_managed<GlyphIcon>(kGcIconCheck, 18, AppTheme::readableOnDark(colour)),
        Gtk::PACK_SHRINK);
    check->set_valign(Gtk::ALIGN_CENTER);
    OverlayHost::attachTooltip(*check, "Marcar como feito");
    // The callback returns a task, which spawn starts without this handler waiting for a result.
    // The row is not removed here, so it stays until the section is built again with new items.
    check->setOnTap([this, item] {
      if (actions_.onListItemDone) spawn(actions_.onListItemDone(item));
    });
    row->box().pack_start(*check, Gtk::PACK_SHRINK);
    row->setOnTap([this, item] {
      if (actions_.onStudyListItem) actions_.onStudyListItem(item);
    });
    panel->box().pack_start(*row, Gtk::PACK_SHRINK);
  }
  pack_start(*panel, Gtk::PACK_SHRINK);
  show_all();
}

// ---- setup hero

CycleSetupHero::CycleSetupHero(StudyCycleSetupStep step, bool rebuilding,
                               CycleSetupCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      step_(step),
      rebuilding_(rebuilding),
      callbacks_(std::move(callbacks)) {
  set_name("cycle-setup-hero");
  // The width is unknown before the first allocation, so this provisional layout is stacked with
  // the smallest wheel, 150. The first on_size_allocate() corrects it where the real width calls
  // for something else.
  build(true, 0);
}

// Creates the whole panel for one layout and width. Everything shown is derived from step_,
// rebuilding_ and callbacks_, which is why it can run again at any width.
void CycleSetupHero::build(bool stacked, double width) {
  // Records what the children were built for. on_size_allocate() compares against these two
  // values, so a build that left them stale would be repeated after each allocation.
  stacked_ = int(stacked);
  builtWidth_ = static_cast<int>(width);
  if (panel_) {
    remove(*panel_);
    delete panel_;
  }
  const SetupHeroState s = setupHeroState(step_, rebuilding_);
  panel_ = Gtk::make_managed<CyclePanel>(
      CyclePanelStyle{EdgeInsets::all(22), std::nullopt, std::nullopt, true});
  // A stacked wheel takes 55% of the width, held between 150 and 200: a width of 300 gives 165,
  // 250 gives 150 instead of 137.5, and 400 gives 200 instead of 220.
  const double diameter = stacked ? std::clamp(0.55 * width, 150.0, 200.0) : 200.0;
  const char32_t centreIcon = rebuilding_ ? kGcIconRebuild : kGcIconSetup;
  // The wheel gets no blocks here and serves as a picture: the centre builder ignores its block
  // argument and returns the setup or rebuild icon.
  auto* wheel = Gtk::make_managed<CycleWheel>(
      std::vector<StudyBlock>{}, CycleSubjectColors{}, diameter, std::nullopt,
      [centreIcon](const StudyBlock*) -> Gtk::Widget* {
        return Gtk::make_managed<GlyphIcon>(centreIcon, 40, kGcGold);
      },
      12);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  text->set_valign(Gtk::ALIGN_CENTER);
  auto* title = cycle::viewLabel(s.title, 22, 800, palette::kWhite, 0);
  title->set_name("setup-title");
  auto* body = cycle::viewLabel(s.body, 14, 400, kGcGrey, 0);
  for (Gtk::Label* l : {title, body}) {
    // Both settings are needed: xalign places the text within the label's width, while justify
    // aligns wrapped lines with one another.
    l->set_xalign(stacked ? 0.5f : 0.0f);
    l->set_justify(stacked ? Gtk::JUSTIFY_CENTER : Gtk::JUSTIFY_LEFT);
    text->pack_start(*l, Gtk::PACK_SHRINK);
  }
  if (s.showSteps) {
    auto* steps = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    steps->set_name("setup-steps");
    steps->set_halign(stacked ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
    const char* labels[] = {"Sua prova", "Seu tempo", "Estudar"};
    // currentStep counts from 0 but the chips are numbered from 1. With currentStep 1, chip 1 is
    // done, chip 2 current and chip 3 ahead; the bar before chip 2 is gold and the one before chip
    // 3 grey.
    for (int i = 0; i < 3; ++i) {
      if (i > 0) steps->pack_start(*gcStepBar(s.currentStep >= i), Gtk::PACK_SHRINK);
      steps->pack_start(*gcStepChip(i + 1, labels[i], i < s.currentStep, i == s.currentStep),
                        Gtk::PACK_SHRINK);
    }
    steps->set_margin_top(4);
    text->pack_start(*steps, Gtk::PACK_SHRINK);
  }
  std::function<void()> action;
  // The chosen callback is copied, not moved, because callbacks_ is needed again by the next
  // build. If it is empty, the button shows but does nothing.
  switch (s.action) {
    case SetupHeroState::Action::createGroup:
      action = callbacks_.createGroup;
      break;
    case SetupHeroState::Action::continueSetup:
      action = callbacks_.continueSetup;
      break;
    case SetupHeroState::Action::openWindows:
      action = callbacks_.openWindows;
      break;
    case SetupHeroState::Action::refresh:
      action = callbacks_.refresh;
      break;
  }
  // Side by side; one above the other when the hero is too narrow for both.
  auto* buttons = Gtk::make_managed<Gtk::Box>(
      width > 0 && width < 420 ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 10);
  buttons->set_halign(stacked ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
  buttons->set_margin_top(6);
  Surface* main = cycleStudyButton(s.button, kGcIconPlay, [action] {
    if (action) action();
  });
  main->set_name("setup-main");
  buttons->pack_start(*main, Gtk::PACK_SHRINK);
  // Reads callbacks_ through this at the moment of the tap, which works because the button lives
  // inside the hero.
  Surface* how = kitButton("Como funciona?", KitButtonKind::text, [this] {
    if (callbacks_.howItWorks) callbacks_.howItWorks();
  });
  how->set_name("setup-how");
  buttons->pack_start(*how, Gtk::PACK_SHRINK);
  text->pack_start(*buttons, Gtk::PACK_SHRINK);

  auto* content = Gtk::make_managed<Gtk::Box>(
      stacked ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, stacked ? 18 : 28);
  content->set_name(stacked ? "setup-stacked" : "setup-side");
  content->pack_start(*wheel, Gtk::PACK_SHRINK);
  content->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  panel_->box().pack_start(*content, Gtk::PACK_SHRINK);
  pack_start(*panel_, Gtk::PACK_SHRINK);
  show_all();
}

// Checks whether the new width still suits the built layout. Three things call for a rebuild: a
// change between stacked and side by side, a different rounded wheel size, or the buttons crossing
// the 420 limit. Going from 380 to 400 while stacked changes none, as the wheel is 200 at both;
// going from 300 to 320 does, as it grows from 165 to 176.
void CycleSetupHero::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const double w = allocation.get_width();
  const bool stacked = setupHeroStacked(w);
  // The stacked wheel follows the width; the side-by-side one is always 200.
  const bool wheelChanges =
      stacked && std::lround(std::clamp(0.55 * w, 150.0, 200.0)) !=
                     std::lround(std::clamp(0.55 * builtWidth_, 150.0, 200.0));
  // Must use the same limit and the same treatment of width 0 as the button box in build(): the
  // first build counts as wide, so a real width below 420 turns the buttons vertical.
  const bool buttonsTurn = (w < 420) != (builtWidth_ > 0 && builtWidth_ < 420);
  // This return also ends the cycle: a rebuild causes another allocation, which finds the recorded
  // layout matching and stops here.
  if (stacked_ == int(stacked) && !wheelChanges && !buttonsTurn) return;
  // Replacing children in the middle of an allocation would disturb the layout pass still running,
  // so the rebuild waits. The hero may be destroyed in the meantime, hence the lifetime check
  // before any member is used.
  beforeNextFrame([alive = widgetLifetime(*this), this] {
    if (!alive) return;
    // Reads the width again, since it may have changed after the rebuild was queued, and chooses
    // the layout from that newer value.
    const double now = get_allocated_width();
    build(setupHeroStacked(now), now);
  });
}

}  // namespace pexaro
