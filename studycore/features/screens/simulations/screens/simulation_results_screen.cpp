/*
 * Builds the page of one finished exam and keeps it in step with its controller. Each notice from
 * the controller runs onControllerChanged, which refreshes the app bar, the celebration overlay
 * and the body in turn. rebuildBody turns the controller's state and the page width into one body
 * form and leaves the widgets alone when nothing it draws has changed. A width change takes the
 * same path one frame later. In the other direction the controller reaches the page through the
 * View callbacks filled in by the constructor, and a lifetime token silences late calls once the
 * page is being destroyed.
 */
#include "features/screens/simulations/screens/simulation_results_screen.h"

#include <gtkmm.h>

#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/streak_level_up.h"
#include "features/screens/simulations/screens/simulation_results_route.h"
#include "features/screens/simulations/widgets/results/result_share_sheet.h"

namespace pexaro {

namespace {

constexpr Color kRsPage{palette::kPageBackground};
constexpr Color kRsMuted{palette::kSecondaryText};
// The body width from which the result takes its desktop layout.
constexpr int kRsDesktopBody = 980;

// Both layouts give a part the same step number: hero 0, ENEM breakdown 1, question strip and
// facts 2, next steps 3. On the desktop the breakdown is packed below the facts and still keeps
// number 1.
SimRevealStep* rsStep(SimRevealController& reveal, int step, Gtk::Widget& child) {
  return Gtk::make_managed<SimRevealStep>(reveal, step, child);
}

// The hero's part: its score counts up whenever it comes into view.
SimRevealStep* rsHeroStep(SimRevealController& reveal, ResultHero& hero) {
  auto* step = rsStep(reveal, 0, hero);
  // The callback holds the hero by reference. The hero is also the step's child, so buildLayout
  // must hand over the same object to both.
  step->setOnChange([&hero](bool shown) { hero.revealed(shown); });
  return step;
}

// Translates the service's result into the celebration's own type. A status that is neither
// updated nor reset becomes alreadyUpdated, and the counts are narrowed to int.
StreakCelebration rsCelebrationOf(const StreakResult& r) {
  StreakCelebration c;
  c.status = r.status == StreakUpdateStatus::updated ? StreakOutcome::updated
             : r.status == StreakUpdateStatus::reset ? StreakOutcome::reset
                                                     : StreakOutcome::alreadyUpdated;
  c.newStreak = static_cast<int>(r.newStreak);
  c.xpGained = static_cast<int>(r.xpGained);
  c.hasBonus = r.hasBonus;
  c.bonusValue = static_cast<int>(r.bonusValue);
  return c;
}

}  // namespace

SimulationResultsScreen::SimulationResultsScreen(std::string roomId, Router* router)
    : SimulationResultsScreen(std::move(roomId), router, Options{}) {}

SimulationResultsScreen::SimulationResultsScreen(std::string roomId, Router* router,
                                                 Options options)
    : roomId_(std::move(roomId)), router_(router), options_(std::move(options)) {
  set_name("simulation-results-screen");
  // A share function given by the caller is kept. Otherwise the share sheet is filled in here, so
  // buildLayout finds one in either case.
  if (!options_.share)
    options_.share = [](Gtk::Widget& context, const SimulationResultModel& result) {
      ResultShareSheet::show(context, result);
    };
  set_visible_window(true);
  set_app_paintable(true);
  SimulationResultsController::View view;
  // Callbacks that can arrive late hold this observer and do nothing once the destructor has
  // invalidated the token.
  LifetimeObserver alive = lifetime_.observer();
  view.reducedMotion = [this] { return AppMotion::isReduced(MotionPreferences::contextFor(this)); };
  view.playCelebration = [this, alive] {
    if (alive) celebration_.play();
  };
  view.showStreakSheet = [this, alive](const StreakResult& r) {
    if (!alive) return;
    StreakSheet::show(*this, rsCelebrationOf(r), false, std::nullopt,
                      [] { StreakService::instance().clearPendingCelebration(); });
  };
  // The answer tells the controller whether the student was really moved. It is false without a
  // router, when another location is on show, and when the waiting route does not resolve; in
  // those cases this page stays.
  view.goWaiting = [this](const std::string& id) {
    if (!router_) return false;
    const std::string waiting = "/simulations/waiting-results/" + id;
    // Only the shown result page moves on, and only to a screen this build has.
    if (router_->location() != simulationResultsLocation(id)) return false;
    if (!router_->resolve(waiting, {}).error.empty()) return false;
    router_->go(waiting);
    return true;
  };
  // Deps from the options replace the app's services as a whole, not one by one. handedOff carries
  // the mark that simulationResultsPage read from the route.
  controller_ = std::make_unique<SimulationResultsController>(
      roomId_, options_.deps ? *options_.deps : SimulationResultsController::appDeps(),
      std::move(view), options_.handedOff);

  root_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  add(*root_);
  barSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  root_->pack_start(*barSlot_, Gtk::PACK_SHRINK);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body_->set_vexpand(true);
  // The overlay wraps body_, so rebuildBody can swap the body's children without touching a
  // celebration that is playing.
  overlay_ = Gtk::make_managed<SimulationCelebration>(*body_, std::nullopt, celebration_,
                                                      options_.playSound);
  overlay_->set_vexpand(true);
  root_->pack_start(*overlay_, Gtk::PACK_EXPAND_WIDGET);
  rebuildBar();
  // The page fills the window: its width picks the first form, so a result that is at hand at
  // once is not laid out twice.
  desktop_ = responsiveFor(*this).width() >= kRsDesktopBody;
  // The subscription comes before load(), so a notice sent during load() is not missed. The call
  // after load() draws the current state even if no notice came, and costs little when one did,
  // because rebuildBar and rebuildBody skip unchanged content.
  sub_ = controller_->addListener([this] { onControllerChanged(); });
  show_all();
  controller_->load();
  onControllerChanged();
}

SimulationResultsScreen::~SimulationResultsScreen() {
  // The order matters. The token goes first, so queued frame steps find the page dead; the
  // subscription goes before dispose(), so a last notice cannot rebuild the body. The widgets are
  // then taken off while controller_ and celebration_, which they refer to, still exist.
  lifetime_.invalidate();
  sub_.reset();
  controller_->dispose();
  remove();
}

bool SimulationResultsScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The background is painted first and the children are drawn over it by the base class.
  canvas::setColour(cr->cobj(), kRsPage);
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

// Returns the first candidate that the router resolves without an error, so the order of the list
// is the order of preference. With neither route the answer is "/hoje"; without a router it is
// "/simulations", unchecked.
std::string SimulationResultsScreen::hubLocation(Router* router) {
  if (!router) return "/simulations";
  for (const char* l : {"/simulations", "/simulations/history"})
    if (router->resolve(l, {}).error.empty()) return l;
  return "/hoje";
}

void SimulationResultsScreen::goBack() {
  if (router_) router_->go(hubLocation(router_));
}

void SimulationResultsScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  const bool desktop = allocation.get_width() >= kRsDesktopBody;
  // The limit belongs to the desktop: 980 is desktop, 979 is mobile. The first allocation passes
  // even when it confirms the constructor's guess, and rebuildBody then finds nothing to do. After
  // that only a change of form goes on: 1000 to 1100 stops here, 1000 to 970 does not.
  if (widthKnown_ && desktop == desktop_) return;
  widthKnown_ = true;
  desktop_ = desktop;
  // A new form is built after this layout pass.
  LifetimeObserver alive = lifetime_.observer();
  beforeNextFrame([this, alive] {
    if (alive) rebuildBody();
  });
}

void SimulationResultsScreen::rebuildBar() {
  const auto& result = controller_->result();
  const std::string title = result ? result->roomTitle : "Resultado";
  // An empty slot is filled whatever the title is. barTitle_ starts empty, so an empty room title
  // could otherwise match it before a bar exists.
  if (title == barTitle_ && !barSlot_->get_children().empty()) return;
  barTitle_ = title;
  for (auto* c : barSlot_->get_children()) barSlot_->remove(*c), delete c;
  CustomAppBarConfig bar;
  bar.title = title;
  bar.featureIcon = result_icons::kTrophy;
  bar.featureColor = result_colours::kBrand;
  bar.router = router_;
  bar.onBack = [this] { goBack(); };
  bar.onDesktopBack = [this] { goBack(); };
  bar.desktopActions = std::vector<DesktopAppBarAction>{};
  barSlot_->pack_start(*Gtk::make_managed<CustomAppBar>(std::move(bar)), Gtk::PACK_SHRINK);
  barSlot_->show_all();
}

void SimulationResultsScreen::onControllerChanged() {
  rebuildBar();
  overlay_->update(controller_->celebrationReason(), celebration_);
  rebuildBody();
}

void SimulationResultsScreen::rebuildBody() {
  const auto& c = *controller_;
  BodyKind kind;
  // The order of the tests is the priority: loading hides an old error, and an error hides an old
  // result. A result that is still withheld shows the processing view or the spinner, not its
  // scores. Width matters only in the last case with a result.
  if (c.loading())
    kind = BodyKind::loading;
  else if (c.error())
    kind = BodyKind::error;
  else if (c.result() && c.result()->waitingResults)
    kind = c.processing() ? BodyKind::processing : BodyKind::loading;
  else if (c.result())
    kind = desktop_ ? BodyKind::desktop : BodyKind::mobile;
  else
    kind = BodyKind::loading;
  const bool layout = kind == BodyKind::desktop || kind == BodyKind::mobile;
  const std::string error = c.error().value_or("");
  // Only the two layouts draw the result, so the other forms ignore a change in it. Keeping the
  // widgets also keeps the scroll position and the running reveal.
  if (kind == built_ && (!layout || builtResult_ == c.result()) && error == builtError_) return;
  built_ = kind;
  builtError_ = error;
  // A copy is kept, not a reference, so the next comparison sees a change the controller makes to
  // its own result.
  builtResult_ = layout ? c.result() : std::nullopt;
  for (auto* w : body_->get_children()) body_->remove(*w), delete w;
  Gtk::Widget* content = nullptr;
  switch (kind) {
    // none is the value of built_ before the first build. No branch above picks it; it is listed
    // to cover the enum.
    case BodyKind::none:
    case BodyKind::loading:
      content = buildLoading();
      break;
    case BodyKind::error:
      content = buildError(error);
      break;
    case BodyKind::processing:
      // The processing state reuses the error view under a fixed code, since the controller
      // reports no error in this state.
      content = buildError("simulation_not_submitted");
      break;
    case BodyKind::desktop:
    case BodyKind::mobile:
      content = buildLayout(kind == BodyKind::desktop);
      break;
  }
  body_->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  body_->show_all();
}

Gtk::Widget* SimulationResultsScreen::buildLoading() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  box->set_name("result-loading");
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  auto* spin = Gtk::make_managed<ArcSpinner>(36, 3.5, result_colours::kBrand);
  spin->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*spin, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = 14;
  st.weight = 500;
  st.colour = kRsMuted;
  box->pack_start(*styledLabel("Carregando resultados...", st), Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* SimulationResultsScreen::buildError(const std::string& code) {
  const Responsive r = responsiveFor(*this);
  // The code decides both the message and the look: amber gives the hourglass, otherwise the grey
  // alert glyph is used.
  const ResultErrorLook look = resultErrorLook(code);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(r.space(14)));
  box->set_name("result-error");
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_margin_start(24);
  box->set_margin_end(24);
  auto* icon =
      Gtk::make_managed<GlyphIcon>(look.amber ? result_icons::kHourglass : result_icons::kAlert, 48,
                                   look.amber ? result_colours::kAmber : result_colours::kGrey);
  icon->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*icon, Gtk::PACK_SHRINK);
  LabelStyle st;
  st.size = r.text(15);
  st.weight = 500;
  st.colour = kRsMuted;
  st.wrap = true;
  st.lineHeight = 1.5;
  st.xalign = 0.5;
  auto* text = styledLabel(look.message, st);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_max_width_chars(40);
  box->pack_start(*text, Gtk::PACK_SHRINK);
  auto* buttons =
      Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(r.space(12)));
  buttons->set_halign(Gtk::ALIGN_CENTER);
  buttons->set_margin_top(static_cast<int>(r.space(8)));
  buttons->pack_start(*kitButton("Voltar", KitButtonKind::outlined, [this] { goBack(); }),
                      Gtk::PACK_SHRINK);
  // Retrying only starts the load; the page changes when the controller sends its notice.
  buttons->pack_start(
      *kitButton("Tentar novamente", KitButtonKind::filled, [this] { controller_->load(); }),
      Gtk::PACK_SHRINK);
  box->pack_start(*buttons, Gtk::PACK_SHRINK);
  return box;
}

Gtk::Widget* SimulationResultsScreen::buildLayout(bool desktop) {
  // Needs a result. rebuildBody chooses a layout form only when there is one.
  const SimulationResultModel& result = *controller_->result();
  SimRevealController& reveal = controller_->reveal();
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name(desktop ? "result-desktop" : "result-mobile");
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  const bool breakdown = result.isEnem() && !result.enemDisciplineScores().empty();
  ResultNextStepsActions actions = options_.nextSteps;
  // actions is a copy, so the options stay as given. A share action set in nextSteps wins over
  // options_.share.
  if (!actions.share && options_.share) {
    LifetimeObserver alive = lifetime_.observer();
    actions.share = [this, alive] {
      // The result is looked up again at the press, so the current one is shared, and nothing
      // happens if it has gone.
      if (alive && controller_->result()) options_.share(*this, *controller_->result());
    };
  }
  auto* hero = Gtk::make_managed<ResultHero>(result, !desktop);
  auto* strip = Gtk::make_managed<ResultQuestionStrip>(result, roomId_, router_, options_.strip);
  auto* facts = Gtk::make_managed<ResultFacts>(result);
  auto* next = Gtk::make_managed<ResultNextSteps>(result, roomId_, router_, actions);
  // Null when the exam is not ENEM or has no discipline scores; both layouts then leave the part
  // out.
  Gtk::Widget* enem = breakdown ? Gtk::make_managed<ResultEnemBreakdown>(result) : nullptr;
  if (desktop) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 24);
    column->set_margin_start(24);
    column->set_margin_end(24);
    column->set_margin_top(24);
    column->set_margin_bottom(32);
    column->pack_start(*rsHeroStep(reveal, *hero), Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
    auto* main = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 20);
    main->pack_start(*rsStep(reveal, 2, *strip), Gtk::PACK_SHRINK);
    main->pack_start(*rsStep(reveal, 2, *facts), Gtk::PACK_SHRINK);
    if (enem) main->pack_start(*rsStep(reveal, 1, *enem), Gtk::PACK_SHRINK);
    main->set_hexpand(true);
    row->pack_start(*main, Gtk::PACK_EXPAND_WIDGET);
    auto* side = rsStep(reveal, 3, *next);
    side->set_size_request(360, -1);
    // A tile's own expanding text must not widen the column.
    side->set_hexpand(false);
    side->set_valign(Gtk::ALIGN_START);
    row->pack_start(*side, Gtk::PACK_SHRINK);
    column->pack_start(*row, Gtk::PACK_SHRINK);
    scroll->add(*Gtk::make_managed<MaxWidthBox>(*column, 1180));
  } else {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    column->set_margin_start(16);
    column->set_margin_end(16);
    column->set_margin_top(16);
    column->set_margin_bottom(24);
    column->pack_start(*rsHeroStep(reveal, *hero), Gtk::PACK_SHRINK);
    if (enem) {
      auto* e = rsStep(reveal, 1, *enem);
      e->set_margin_top(16);
      column->pack_start(*e, Gtk::PACK_SHRINK);
    }
    auto* s = rsStep(reveal, 2, *strip);
    s->set_margin_top(16);
    column->pack_start(*s, Gtk::PACK_SHRINK);
    auto* f = rsStep(reveal, 2, *facts);
    f->set_margin_top(12);
    column->pack_start(*f, Gtk::PACK_SHRINK);
    auto* n = rsStep(reveal, 3, *next);
    n->set_margin_top(16);
    column->pack_start(*n, Gtk::PACK_SHRINK);
    scroll->add(*column);
  }
  return scroll;
}

std::shared_ptr<RoutePage> simulationResultsPage(const RouteState& state, Router* router) {
  SimulationResultsScreen::Options options;
  // The mark is the presence of the extra value, which has no content. A page opened without it,
  // for instance by its plain location, is not handed off.
  options.handedOff = state.extraAs<SimulationResultsHandOff>() != nullptr;
  auto* screen =
      Gtk::make_managed<SimulationResultsScreen>(state.param("roomId"), router, std::move(options));
  return std::make_shared<WidgetPage>(screen);
}

}  // namespace pexaro
