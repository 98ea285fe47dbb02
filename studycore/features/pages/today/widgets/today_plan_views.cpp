/*
 * Builds the hero card and the plan list of the Today tab from a snapshot. Each update() first
 * derives what should be shown, compares it with what is on screen and rebuilds widgets only on a
 * difference. The hero picks a kind, builds one panel for it and swaps it into a stack, with a
 * cross-fade when the hero's identity calls for one; the list refreshes its progress bar and then
 * replaces its rows. Taps go through small closures over the shared actions record, which come
 * back empty when an action is not available, so that record must outlive the widgets built here.
 */
#include "features/pages/today/widgets/today_plan_views.h"

#include <glibmm/main.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include <cmath>

#include <fmt/format.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/layout_blocks.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/question/question_statement.h"

namespace pexaro {

using namespace today_colour;

// Forces full opacity, whatever the top byte of the step's colour holds: 0x1234ABCD is masked to
// 0x34ABCD and comes out as 0xFF34ABCD.
Color todayStepColour(const TodayStep& step) {
  return Color(0xFF000000u | (step.color & 0xFFFFFFu));
}

// The switch has no default, so a compiler that checks enum switches can point at a state added
// later. `none` and any unexpected value share the return after it.
TodayStreakTone todayToneOf(TodayStreakState state) {
  switch (state) {
    case TodayStreakState::safe:
      return TodayStreakTone::safe;
    case TodayStreakState::atRisk:
      return TodayStreakTone::atRisk;
    case TodayStreakState::none:
      break;
  }
  return TodayStreakTone::none;
}

namespace {

// Widgets here are managed: the container they are packed into owns them, so a box made by these
// helpers has to end up in a parent.
Gtk::Box* planColumn(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}

Gtk::Box* planRow(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing);
}

// The statement clipped to 84 px that fades out towards its bottom edge.
class PlanClippedFade : public Gtk::Bin {
 public:
  // The child must be set from the start, since the size and allocation methods below use
  // get_child() without a null check.
  explicit PlanClippedFade(Gtk::Widget& child) {
    add(child);
    child.show();
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    get_child()->get_preferred_width(minimum, natural);
    // Caps the minimum at 40 px, so a statement with a wide minimum does not force that width on
    // the whole card. The natural width is passed on unchanged.
    minimum = std::min(minimum, 40);
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    int m = 0, n = 0;
    get_child()->get_preferred_height_for_width(width, m, n);
    // Minimum and natural are made equal, so the parent cannot squeeze the preview below the
    // height it asks for. A 200 px statement asks for 84, a 50 px one for 50.
    natural = std::min(n, kMax);
    minimum = natural;
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    int m = 0, n = 0;
    get_child()->get_preferred_height(m, n);
    natural = std::min(n, kMax);
    minimum = natural;
  }
  void on_size_allocate(Gtk::Allocation& a) override {
    set_allocation(a);
    int m = 0, n = 0;
    get_child()->get_preferred_height_for_width(a.get_width(), m, n);
    // The child gets its full height even when the box is shorter, so its text is laid out
    // normally and merely cut off when drawn. With a 200 px statement in an 84 px box the child is
    // allocated 200 and clipped_ becomes true; at 50 px in a 50 px box nothing is cut and no fade
    // is drawn.
    Gtk::Allocation c(a.get_x(), a.get_y(), a.get_width(), std::max(n, a.get_height()));
    get_child()->size_allocate(c);
    clipped_ = n > a.get_height();
    // The child's allocation reaches below this widget, so the clip is set back to the widget's
    // own box.
    set_clip(a);
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width(), h = get_allocated_height();
    cairo_t* c = cr->cobj();
    cairo_rectangle(c, 0, 0, w, h);
    cairo_clip(c);
    if (!clipped_) return Gtk::Bin::on_draw(cr);
    // The child is drawn into a group first, so the fade applies to the finished picture and lets
    // whatever lies behind show through, with no need to know the background colour. The rectangle
    // clip above must come first, as it keeps the overflowing text out of the group.
    cairo_push_group(c);
    Gtk::Bin::on_draw(cr);
    cairo_pop_group_to_source(c);
    cairo_pattern_t* mask = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 1);
    // Only the alpha of the stops counts in a mask. In an 84 px box the text stays solid down to
    // about 52 px and then thins to nothing at the bottom edge.
    cairo_pattern_add_color_stop_rgba(mask, 0.62, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
    cairo_mask(c, mask);
    cairo_pattern_destroy(mask);
    return true;
  }

 private:
  static constexpr int kMax = 84;
  bool clipped_ = false;
};

Gtk::Widget* planTag(const std::string& text) {
  auto* tag = Gtk::make_managed<Surface>();
  tag->setPadding({8, 2, 8, 2});
  tag->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, kRaised);
    cairo_fill(cr);
  });
  tag->box().pack_start(*todayText(text, 11, 500, kSecondary), Gtk::PACK_SHRINK);
  tag->set_halign(Gtk::ALIGN_START);
  return tag;
}

// Shows the tags, when there are some, above the clipped statement. It reads everything it needs
// from `qod` while building and keeps no reference to it.
Gtk::Widget* planQodPreview(const TodayQod& qod) {
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  box->set_name("today-qod-preview");
  box->setPadding({14, 12, 14, 12});
  box->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    canvas::setColour(cr, kWell);
    cairo_fill(cr);
  });
  if (!qod.tags.empty()) {
    auto* tags = Gtk::make_managed<Gtk::FlowBox>();
    tags->set_selection_mode(Gtk::SELECTION_NONE);
    tags->set_column_spacing(6);
    tags->set_row_spacing(6);
    tags->set_max_children_per_line(12);
    tags->set_homogeneous(false);
    for (const std::string& t : qod.tags) {
      tags->add(*planTag(t));
    }
    // FlowBox wraps each tag in a focusable child of its own. These wrappers, not the tags, are
    // what get_children() returns, and turning their focus off keeps Tab from stopping on plain
    // labels.
    for (Gtk::Widget* child : tags->get_children()) child->set_can_focus(false);
    box->box().pack_start(*tags, Gtk::PACK_SHRINK);
  }
  // The bank's statement renderer without figures; formulas are typeset.
  QuestionStatementInput input;
  // An empty statement is replaced by a placeholder sentence, so the preview never shows an empty
  // box.
  input.text = qod.statement.empty() ? "Questão sem enunciado." : qod.statement;
  input.fontSize = 13.5;
  input.showImages = false;
  auto* statement =
      Gtk::make_managed<QuestionStatement>(input, QuestionsDisplayNotifier::fallback());
  statement->set_name("today-qod-statement");
  box->box().pack_start(*Gtk::make_managed<PlanClippedFade>(*statement), Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* planRiskPill() {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 5);
  pill->set_name("today-risk-pill");
  pill->setPadding({10, 4, 10, 4});
  pill->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, (h - 1) / 2, kWarning.withOpacity(0.10), kWarning);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(today_icon::kStreak, 13, kWarning);
  icon->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*icon, Gtk::PACK_SHRINK);
  pill->box().pack_start(*todayText("Ofensiva em risco", 11.5, 600, kWarning), Gtk::PACK_SHRINK);
  pill->set_valign(Gtk::ALIGN_START);
  pill->set_halign(Gtk::ALIGN_END);
  return pill;
}

// Returns an empty function when the route cannot be opened or no handler is set; callers test for
// that to decide whether to show a button. The step is copied, so a tap still works after the
// snapshot it came from is replaced. The actions record is held by reference and its handler is
// looked up at the tap, so both must still be there then.
std::function<void()> planOpener(const TodayActions& actions, const TodayStep& step) {
  if (!actions.can(step.route) || !actions.openStep) return {};
  TodayStep copy = step;
  return [&actions, copy] { actions.openStep(copy); };
}

// Follows the same rule as planOpener: an empty result means there is nothing to offer, and the
// actions record is captured by reference.
std::function<void()> planPractice(const TodayActions& actions) {
  if (!actions.can("/questions") || !actions.practice) return {};
  return [&actions] { actions.practice(); };
}

// The opener is made once and given to both the button and the whole card, so pressing either does
// the same thing. When it is empty the button is left out and the wide layout still shows the
// hint, on a line of its own.
Gtk::Widget* planStepHero(const TodayStep& step, const TodaySnapshot& s,
                          const TodayActions& actions, bool wide) {
  const Color colour = todayStepColour(step);
  const bool atRisk = s.streakState == TodayStreakState::atRisk;
  auto* col = planColumn(wide ? 14 : 12);
  auto* top = planRow(12);
  top->pack_start(*todayIconChip(step.icon, colour, 44), Gtk::PACK_SHRINK);
  auto* labels = planColumn(0);
  labels->set_valign(Gtk::ALIGN_CENTER);
  labels->pack_start(*todayText("Agora", 11.5, 500, kMuted), Gtk::PACK_SHRINK);
  labels->pack_start(*todayEyebrow(step.eyebrow, colour), Gtk::PACK_SHRINK);
  top->pack_start(*labels, Gtk::PACK_EXPAND_WIDGET);
  if (atRisk) top->pack_end(*planRiskPill(), Gtk::PACK_SHRINK);
  col->pack_start(*top, Gtk::PACK_SHRINK);
  auto* title = todayText(step.title, wide ? 25 : 21, 800, kText, 3);
  title->set_name("today-hero-title");
  col->pack_start(*title, Gtk::PACK_SHRINK);
  col->pack_start(*todayText(step.body, 14, 400, kSecondary, 3), Gtk::PACK_SHRINK);
  // The question is previewed only while it has no answer. Once isCorrect holds a value, right or
  // wrong, the preview goes; planHeroSignature tracks the same flag so that the card is rebuilt at
  // that point.
  if (step.qod && !step.qod->isCorrect.has_value())
    col->pack_start(*planQodPreview(*step.qod), Gtk::PACK_SHRINK);
  auto open = planOpener(actions, step);
  // The button is there only when the step's screen exists.
  if (open) {
    TodayButtonLook look;
    look.label = step.cta;
    look.icon = today_icon::kArrowRight;
    look.onTap = open;
    look.expand = !wide;
    if (wide) look.keyHint = "Enter";
    auto* actionRow = planRow(16);
    actionRow->set_margin_top(4);
    actionRow->pack_start(*todayPrimaryButton(look),
                          wide ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
    if (wide) {
      auto* hint = todayText(todayStepHint(atRisk), 12, 400, kMuted, 2);
      hint->set_valign(Gtk::ALIGN_CENTER);
      actionRow->pack_start(*hint, Gtk::PACK_EXPAND_WIDGET);
    }
    col->pack_start(*actionRow, Gtk::PACK_SHRINK);
  } else if (wide) {
    auto* hint = todayText(todayStepHint(atRisk), 12, 400, kMuted, 2);
    hint->set_margin_top(2);
    col->pack_start(*hint, Gtk::PACK_SHRINK);
  }
  TodayPanel::Style style;
  style.border = AppTheme::toolEdge(colour);
  style.stripe = colour;
  style.padding = wide ? EdgeInsets{24, 22, 24, 22} : EdgeInsets{18, 18, 18, 18};
  auto* panel = Gtk::make_managed<TodayPanel>(*col, style);
  auto* card =
      Gtk::make_managed<TodayPressable>(*panel, open, 16, todayHeroLabel(step.eyebrow, step.title));
  card->set_name("today-hero-step");
  return card;
}

// Offers at most one extra action. An optional step takes precedence, and general practice is
// considered only when there is no optional step at all: if one exists but cannot be opened, the
// panel has no button.
Gtk::Widget* planDayClosed(const TodaySnapshot& s, const TodayActions& actions) {
  auto* col = planColumn(10);
  col->pack_start(*todayIconChip(today_icon::kDone, kSuccess, 44), Gtk::PACK_SHRINK);
  auto* title = todayText("Dia fechado", 22, 800, kText);
  title->set_margin_top(4);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  col->pack_start(
      *todayText(todayDayClosedLine(static_cast<int>(s.todayXp), static_cast<int>(s.streakDays)),
                 14, 400, kSecondary, 3),
      Gtk::PACK_SHRINK);
  const TodayStep* optional = s.nextOptional();
  Gtk::Widget* button = nullptr;
  if (optional) {
    if (auto open = planOpener(actions, *optional))
      button = todayGhostButton(optional->title, optional->icon, open);
  } else if (auto practice = planPractice(actions)) {
    button = todayGhostButton("Treinar mais um pouco", today_icon::kPractice, practice);
  }
  if (button) {
    button->set_margin_top(6);
    col->pack_start(*button, Gtk::PACK_SHRINK);
  }
  TodayPanel::Style style;
  style.border = AppTheme::toolEdge(kSuccess);
  style.stripe = kSuccess;
  style.padding = EdgeInsets{22, 20, 22, 20};
  auto* panel = Gtk::make_managed<TodayPanel>(*col, style);
  panel->set_name("today-day-closed");
  return panel;
}

// Shown when the plan has no next step but the goal is still open. The single button leads to the
// next optional step if there is one, otherwise to practice.
Gtk::Widget* planCloseTheGoal(const TodaySnapshot& s, const TodayActions& actions) {
  auto* col = planColumn(10);
  col->pack_start(*todayIconChip(today_icon::kLightning, kAccent, 44), Gtk::PACK_SHRINK);
  auto* title = todayText(todayCloseGoalTitle(static_cast<int>(s.todayXp)), 22, 800, kText, 2);
  title->set_margin_top(4);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  col->pack_start(*todayText("O plano de hoje já foi. Umas questões a mais e a meta fecha.", 14,
                             400, kSecondary, 3),
                  Gtk::PACK_SHRINK);
  const TodayStep* optional = s.nextOptional();
  TodayButtonLook look;
  look.icon = today_icon::kArrowRight;
  if (optional) {
    look.label = optional->cta;
    look.onTap = planOpener(actions, *optional);
  } else {
    look.label = "Resolver questões";
    look.onTap = planPractice(actions);
  }
  // Both sources of onTap may be empty, so this one test keeps a button that would do nothing off
  // the panel.
  if (look.onTap) {
    auto* button = todayPrimaryButton(look);
    button->set_margin_top(6);
    col->pack_start(*button, Gtk::PACK_SHRINK);
  }
  TodayPanel::Style style;
  style.border = AppTheme::toolEdge(kAccent);
  style.stripe = kAccent;
  style.padding = EdgeInsets{22, 20, 22, 20};
  auto* panel = Gtk::make_managed<TodayPanel>(*col, style);
  panel->set_name("today-close-goal");
  return panel;
}

// Uses the same paddings, 44 px chip and 12 px column gaps as the narrow planStepHero, with wider
// bars for the wide page, so little moves when the real content arrives. Change the two together.
Gtk::Widget* planSkeleton(bool wide) {
  auto* col = planColumn(12);
  auto* top = planRow(12);
  top->pack_start(*Gtk::make_managed<SkeletonBox>(44.0, 44, 12), Gtk::PACK_SHRINK);
  auto* labels = planColumn(6);
  labels->set_valign(Gtk::ALIGN_CENTER);
  labels->pack_start(*Gtk::make_managed<SkeletonBox>(60.0, 10, 5), Gtk::PACK_SHRINK);
  labels->pack_start(*Gtk::make_managed<SkeletonBox>(110.0, 10, 5), Gtk::PACK_SHRINK);
  top->pack_start(*labels, Gtk::PACK_SHRINK);
  col->pack_start(*top, Gtk::PACK_SHRINK);
  auto* title = Gtk::make_managed<SkeletonBox>(wide ? 380.0 : 220.0, wide ? 28 : 24, 8);
  title->set_halign(Gtk::ALIGN_START);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  for (double w : {wide ? 460.0 : 260.0, wide ? 320.0 : 180.0}) {
    auto* bar = Gtk::make_managed<SkeletonBox>(w, 12, 6);
    bar->set_halign(Gtk::ALIGN_START);
    col->pack_start(*bar, Gtk::PACK_SHRINK);
  }
  // On the narrow page the button placeholder has no width of its own and is stretched by
  // ALIGN_FILL, like the expanding button it stands in for.
  auto* button = Gtk::make_managed<SkeletonBox>(wide ? 170.0 : std::optional<double>(), 42, 12);
  button->set_halign(wide ? Gtk::ALIGN_START : Gtk::ALIGN_FILL);
  button->set_margin_top(6);
  col->pack_start(*button, Gtk::PACK_SHRINK);
  TodayPanel::Style style;
  style.padding = wide ? EdgeInsets{24, 22, 24, 22} : EdgeInsets{18, 18, 18, 18};
  auto* panel = Gtk::make_managed<TodayPanel>(*col, style);
  panel->set_name("today-hero-skeleton");
  return panel;
}

// What a rebuild of the hero depends on beyond its identity.
std::string planHeroSignature(const TodaySnapshot& s, TodayHeroKind kind, bool canStep,
                              bool canOptional, bool canPractice) {
  const TodayStep* next = s.nextStep();
  const TodayStep* optional = s.nextOptional();
  std::string sig =
      fmt::format("{}|{}|{}|{}|{}|{}|{}", static_cast<int>(kind), s.todayXp, s.streakDays,
                  static_cast<int>(s.streakState), canStep, canOptional, canPractice);
  if (next) {
    sig += "|" + next->eyebrow + "|" + next->title + "|" + next->body + "|" + next->cta;
    sig += fmt::format("|{}|{}", static_cast<std::uint32_t>(next->icon), next->color);
    // Answering the question turns this part from false to true, which is what makes the card drop
    // its preview although the title stays the same.
    if (next->qod)
      sig += "|" + next->qod->statement + fmt::format("|{}", next->qod->isCorrect.has_value());
    if (next->qod)
      for (const auto& t : next->qod->tags) sig += "|" + t;
  }
  if (optional) sig += "|opt:" + optional->title + "|" + optional->cta;
  return sig;
}

}  // namespace

// ---- hero ----------------------------------------------------------------------------------

TodayHeroCard::TodayHeroCard(const TodayActions& actions, bool wide)
    : actions_(actions), wide_(wide) {
  // All heroes share one width, but the stack takes the height of the visible one and interpolates
  // between heights during a fade, so a short panel is not padded to the height of a tall one.
  set_name("today-hero");
  fade_ = Gtk::make_managed<CrossFade>(std::chrono::milliseconds(kTodayHeroFadeMs));
  fade_->set_hhomogeneous(true);
  fade_->set_vhomogeneous(false);
  fade_->set_interpolate_size(true);
  add(*fade_);
  // CrossFade has a show() of its own that takes a widget and hides the inherited one, so the base
  // version is named explicitly.
  fade_->Gtk::Widget::show();
}

TodayHeroCard::~TodayHeroCard() = default;

// Relies on kind_ having been set from this same snapshot, as update() does just before. The step
// case dereferences nextStep(), which must not be null there.
Gtk::Widget* TodayHeroCard::build(const TodaySnapshot& s) {
  switch (kind_) {
    case TodayHeroKind::skeleton:
      return planSkeleton(wide_);
    case TodayHeroKind::dayClosed:
      return planDayClosed(s, actions_);
    case TodayHeroKind::closeTheGoal:
      return planCloseTheGoal(s, actions_);
    case TodayHeroKind::step:
      return planStepHero(*s.nextStep(), s, actions_, wide_);
  }
  return planSkeleton(wide_);
}

// Two strings steer the result. A change of identity that todayHeroCrossFades accepts fades to a
// new panel; otherwise a changed signature swaps the panel at once; if neither applies, nothing is
// touched.
void TodayHeroCard::update(const TodaySnapshot& s) {
  const TodayStep* next = s.nextStep();
  const TodayStep* optional = s.nextOptional();
  kind_ = todayHeroKind(s.loading, next != nullptr, static_cast<int>(s.todayXp));
  // Without a next step the identity is built from -1 and an empty title, so heroes such as the
  // skeleton or the closed day still get one.
  const std::string identity =
      todayHeroIdentity(kind_, next ? static_cast<int>(next->kind) : -1, next ? next->title : "");
  const std::string signature =
      planHeroSignature(s, kind_, next && actions_.can(next->route),
                        optional && actions_.can(optional->route), actions_.can("/questions"));
  const bool fades = todayHeroCrossFades(identity_, identity);
  // Leaving early keeps the existing widgets, and with them keyboard focus and press state, when a
  // refresh brings the same data. The identity_ test lets the very first update through, when
  // there is nothing on screen yet.
  if (!fades && identity_ && signature == signature_) return;
  Gtk::Widget* fresh = build(s);
  // The new panel must be visible before it goes to the stack, because GtkStack does not switch to
  // a hidden child.
  fresh->show_all();
  Gtk::Widget* old = shown_;
  if (fades) {
    ++crossFades_;
    fade_->show(*fresh);
  } else {
    // The same hero with new details changes in place.
    fade_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
    fade_->add(*fresh);
    fade_->set_visible_child(*fresh);
    fade_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  }
  shown_ = fresh;
  identity_ = identity;
  signature_ = signature;
  if (old) {
    // The old hero leaves once the cross-fade is over.
    // The page may be gone before the fade ends: the stack then took the old hero with it.
    auto* stack = fade_;
    // During a fade the stack still draws the old panel, so it is removed 80 ms after the fade's
    // nominal end. The zero delay also waits for the main loop, so a panel whose own button led to
    // this update is not deleted inside that button's handler.
    Glib::signal_timeout().connect_once(
        [stack, old, alive = widgetLifetime(*stack)] {
          if (!alive) return;
          for (Gtk::Widget* child : stack->get_children())
            if (child == old) {
              // gtkmm keeps a managed widget alive when it is removed, so that it can be packed
              // elsewhere; the delete is what frees it.
              stack->remove(*old);
              delete old;
            }
        },
        fades ? kTodayHeroFadeMs + 80 : 0);
  }
}

// ---- plan ----------------------------------------------------------------------------------

TodayPlanProgressBar::TodayPlanProgressBar()
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_size_request(-1, 6);
  set_valign(Gtk::ALIGN_CENTER);
}

TodayPlanProgressBar::~TodayPlanProgressBar() = default;

// A new number of segments rebuilds the bar directly in its final state, without animation. With
// the same number, the segments that changed ease to their new value over 300 ms, and each step of
// that animation queues a redraw.
void TodayPlanProgressBar::set(int done, int required) {
  const TodayPlanProgress p = todayPlanProgress(done, required);
  if (p.segments.size() != segments_.size()) {
    segments_.clear();
    for (bool d : p.segments)
      segments_.push_back(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(300),
                                                          d ? 1.0 : 0.0, curves::easeOut));
    for (auto& s : segments_) s->signalValue().connect([this] { queue_draw(); });
  }
  for (size_t i = 0; i < p.segments.size(); ++i) segments_[i]->setTarget(p.segments[i] ? 1 : 0);
  // Each segment takes 22 px, 18 for the bar and 4 for the gap, so three segments ask for 66 px.
  // The step in on_draw must use the same numbers.
  set_size_request(static_cast<int>(segments_.size()) * 22, 6);
  queue_draw();
}

bool TodayPlanProgressBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double h = get_allocated_height();
  double x = 0;
  for (const auto& s : segments_) {
    canvas::roundedRect(c, x, (h - 5) / 2, 18, 5, 2.5);
    // The animated value runs from 0 to 1 and blends the track colour into the success colour, so
    // a step being completed fills by colour and not by length.
    canvas::setColour(c, Color::lerp(kTrack, kSuccess, s->value()));
    cairo_fill(c);
    x += 22;
  }
  return true;
}

namespace {

// The node of a step row with the connector through it.
class PlanNode : public Surface {
 public:
  // Keeps its own copy of the step, because the painter runs on later draws, when the snapshot may
  // be gone. For the same reason the local colour is captured by value.
  PlanNode(const TodayStep& step, bool current, TodayConnector connector)
      : step_(step), current_(current), connector_(connector) {
    set_size_request(32, -1);
    const Color colour = todayStepColour(step);
    Color glyphColour = step.done ? kPage : current ? colour : kMuted;
    auto* glyph = Gtk::make_managed<GlyphIcon>(step.done ? today_icon::kCheck : step.icon,
                                               step.done ? 15 : 14, glyphColour);
    glyph->set_halign(Gtk::ALIGN_CENTER);
    glyph->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
    setPainter([this, colour](cairo_t* cr, double w, double h) {
      const double cx = w / 2, cy = h / 2, r = 14;
      canvas::setColour(cr, kTrack);
      // Equal start values mean no line: with `none`, `to > from` fails and the rectangle is
      // skipped.
      double from = -1, to = -1;
      switch (connector_) {
        case TodayConnector::none:
          break;
        case TodayConnector::full:
          // Lines run 8 px past the node's edges to bridge the margins between rows and join the
          // line of the next node. In a 60 px high node, `fromNode` spans 30 to 68 and `toNode`
          // spans -8 to 30.
          from = -8, to = h + 8;
          break;
        case TodayConnector::fromNode:
          from = cy, to = h + 8;
          break;
        case TodayConnector::toNode:
          from = -8, to = cy;
          break;
      }
      if (from >= -8 && to > from) {
        cairo_rectangle(cr, cx - 1, from, 2, to - from);
        cairo_fill(cr);
      }
      // The circle is painted after the connector and with an opaque fill in all three states, so
      // it covers the line passing through its middle.
      cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
      if (step_.done) {
        canvas::setColour(cr, kSuccess);
        cairo_fill(cr);
      } else if (current_) {
        // The wash over the panel, opaque so the line does not show through.
        canvas::setColour(cr, Color::lerp(kPanel, colour, 0.14));
        cairo_fill_preserve(cr);
        canvas::setColour(cr, colour);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      } else {
        canvas::setColour(cr, kPanel);
        cairo_fill_preserve(cr);
        canvas::setColour(cr, kStrongBorder);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      }
    });
  }
  TodayConnector connector() const { return connector_; }

 private:
  TodayStep step_;
  bool current_;
  TodayConnector connector_;
};

Gtk::Widget* planNowPill() {
  auto* pill = Gtk::make_managed<Surface>();
  pill->set_name("today-now-pill");
  pill->setPadding({7, 0, 7, 0});
  pill->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, AppTheme::toolWash(kAccent));
    cairo_fill(cr);
  });
  pill->box().pack_start(*todayText("agora", 10.5, 600, kAccent), Gtk::PACK_SHRINK);
  pill->set_valign(Gtk::ALIGN_CENTER);
  return pill;
}

// `first` and `last` only decide which way the connector runs: a row that is both has no neighbour
// to connect to. `onTap` may be empty and is handed to the pressable as it is.
Gtk::Widget* planStepRow(const TodayStep& step, bool current, bool first, bool last,
                         std::function<void()> onTap) {
  auto* row = planRow(14);
  row->set_margin_top(2);
  row->set_margin_bottom(2);
  row->pack_start(*Gtk::make_managed<PlanNode>(step, current, todayConnector(first, last)),
                  Gtk::PACK_SHRINK);
  auto* col = planColumn(2);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_margin_top(10);
  col->set_margin_bottom(10);
  auto* line = planRow(8);
  // Eyebrows are short; in a row beside the pills they keep their whole width.
  Gtk::Label* eyebrow = todayEyebrow(step.eyebrow, step.done ? kMuted : todayStepColour(step));
  eyebrow->set_ellipsize(Pango::ELLIPSIZE_NONE);
  line->pack_start(*eyebrow, Gtk::PACK_SHRINK);
  if (current) line->pack_start(*planNowPill(), Gtk::PACK_SHRINK);
  if (step.optional && !step.done)
    line->pack_start(*todayText("opcional", 11, 500, kMuted), Gtk::PACK_SHRINK);
  col->pack_start(*line, Gtk::PACK_SHRINK);
  auto* title = todayText(step.title, 14, 600, step.done ? kMuted : kText, 2);
  if (step.done) {
    // set_attributes replaces the whole list, so the strikethrough is added to the label's current
    // attributes to keep the font and weight set by todayText.
    auto attrs = title->get_attributes();
    auto strike = Pango::Attribute::create_attr_strikethrough(true);
    attrs.insert(strike);
    title->set_attributes(attrs);
  }
  col->pack_start(*title, Gtk::PACK_SHRINK);
  row->pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  if (step.done) {
    auto* feito = todayText("Feito", 12, 600, kSuccess);
    feito->set_valign(Gtk::ALIGN_CENTER);
    row->pack_end(*feito, Gtk::PACK_SHRINK);
  } else {
    auto* chevron = Gtk::make_managed<GlyphIcon>(today_icon::kChevron, 16, kMuted);
    chevron->set_valign(Gtk::ALIGN_CENTER);
    row->pack_end(*chevron, Gtk::PACK_SHRINK);
  }
  row->set_margin_start(6);
  row->set_margin_end(8);
  auto* pressable = Gtk::make_managed<TodayPressable>(*row, std::move(onTap), 12, step.title);
  pressable->set_name("today-step-row");
  return pressable;
}

}  // namespace

TodayPlanList::TodayPlanList(const TodayActions& actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), actions_(actions) {
  set_name("today-plan");
  auto* col = planColumn(8);
  auto* header = planRow(10);
  auto* title = todayText("Seu dia", 15, 700, kText);
  header->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  progress_ = Gtk::make_managed<TodayPlanProgressBar>();
  header->pack_start(*progress_, Gtk::PACK_SHRINK);
  progressLabel_ = todayText("0 de 0", 12, 500, kMuted);
  header->pack_start(*progressLabel_, Gtk::PACK_SHRINK);
  header->set_margin_bottom(4);
  col->pack_start(*header, Gtk::PACK_SHRINK);
  rowsBox_ = planColumn(0);
  col->pack_start(*rowsBox_, Gtk::PACK_SHRINK);
  TodayPanel::Style style;
  style.padding = EdgeInsets{18, 16, 18, 12};
  auto* panel = Gtk::make_managed<TodayPanel>(*col, style);
  pack_start(*panel, Gtk::PACK_SHRINK);
  panel_ = panel;
  // The order matters. The contents are shown first, since show_all() does nothing on a widget
  // marked no_show_all; the mark then stops a parent's show_all() from revealing the panel before
  // update() has steps for it.
  panel->show_all();
  panel->set_no_show_all(true);
  panel->hide();
}

TodayPlanList::~TodayPlanList() = default;

std::string TodayPlanList::progressText() const {
  return progressLabel_->get_text();
}

// Hides the panel while loading or when there are no steps. Otherwise the progress is refreshed
// each time, and the rows are rebuilt only if the steps or the position of the next one changed.
void TodayPlanList::update(const TodaySnapshot& s) {
  const bool hidden = s.loading || s.steps.empty();
  panel_->set_visible(!hidden);
  if (hidden) {
    // Zero rows marks the list as not shown, which makes the next visible update rebuild it even
    // if the steps equal the remembered ones.
    rows_ = 0;
    return;
  }
  const int done = static_cast<int>(s.doneCount()), required = static_cast<int>(s.requiredCount());
  progress_->set(done, required);
  progressLabel_->set_text(todayPlanProgress(done, required).text);
  const TodayStep* next = s.nextStep();
  // The index comes from pointer arithmetic, so nextStep() must point into s.steps itself, not at
  // a copy. If it points at the third element the result is 2; without a next step, -1 matches no
  // row and none is marked current.
  const int nextIndex = next ? static_cast<int>(next - s.steps.data()) : -1;
  if (s.steps == shownSteps_ && nextIndex == shownNextIndex_ && rows_ > 0) return;
  shownSteps_ = s.steps;
  shownNextIndex_ = nextIndex;
  // get_children() returns a separate list, so removing while looping is fine. Removal alone would
  // leave the managed rows allocated, hence the delete.
  for (Gtk::Widget* child : rowsBox_->get_children()) {
    rowsBox_->remove(*child);
    delete child;
  }
  const int n = static_cast<int>(s.steps.size());
  for (int i = 0; i < n; ++i) {
    const TodayStep& step = s.steps[static_cast<size_t>(i)];
    auto* row = planStepRow(step, i == nextIndex, i == 0, i == n - 1, planOpener(actions_, step));
    rowsBox_->pack_start(*row, Gtk::PACK_SHRINK);
  }
  // New widgets start hidden in GTK 3. The call goes to the inner box because the panel itself
  // ignores show_all().
  rowsBox_->show_all();
  rows_ = n;
}

}  // namespace pexaro
