/*
 * Builds the mock-exam history page: a vertical box holding an app bar slot and a body slot that
 * are emptied and refilled whenever the page changes shape. Whether a room id was given decides
 * the tabs, which controllers exist and what a refresh reloads. Loaded room statistics can turn a
 * two-tab exam page into a single solo view; the listener notices this and queues one rebuild of
 * both slots. Choosing a tab only switches the stack page and remakes the bar, so the tab bodies
 * stay alive. The tabs hold references to the controllers, so they must be destroyed before them.
 */
#include "features/screens/simulations/screens/simulation_history_screen.h"

#include <glibmm/main.h>

#include "core/app/my_app.h"
#include "core/app/profile_routes.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/services/simulation_analytics_service.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_content_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rivals_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/history_exam_tabs.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"

namespace pexaro {

namespace {

using namespace stats_colours;

constexpr char32_t kHsIconOverview = 0xE06A, kHsIconContent = 0xE3C6, kHsIconRivals = 0xE2B4,
                   kHsIconMine = 0xE226, kHsIconRoom = 0xE1A4, kHsIconRefresh = 0xE145;

// One pill of the desktop bar.
Gtk::Widget* hsSegment(const std::string& label, char32_t icon, bool selected,
                       std::function<void()> onTap) {
  // The chosen state is fixed when the pill is made: label weight, colours and painter all take it
  // by value, so a new choice shows only once the bar is remade.
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 7);
  // Named by its label, the same chosen or not: the keys find it again when the bar is remade.
  s->set_name("history-segment:" + label);
  s->setPadding(EdgeInsets::symmetric(16, 7));
  s->setHoverable(true);
  s->box().pack_start(*statsIcon(icon, 14, selected ? kWhite : kGrey), Gtk::PACK_SHRINK);
  s->box().pack_start(*statsLabel(label, 13, selected ? 700 : 500, selected ? kWhite : kLightGrey),
                      Gtk::PACK_SHRINK);
  s->setPainter([s, selected](cairo_t* c, double w, double h) {
    // An unchosen pill at rest paints nothing, so the face of the bar behind it shows through.
    if (!selected && !s->hovered()) return;
    canvas::roundedRect(c, 0, 0, w, h, h / 2);
    canvas::setColour(c, selected ? kPurple : kWhite.withOpacity(0.05));
    cairo_fill(c);
  });
  s->setOnTap(std::move(onTap));
  return s;
}

// One tab of the narrow bar: icon, label and the gold underline when selected.
Gtk::Widget* hsMobileTab(const std::string& label, char32_t icon, bool selected,
                         std::function<void()> onTap) {
  auto* t = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  t->set_name("history-tab:" + label);
  t->set_size_request(-1, 44);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->pack_start(*statsIcon(icon, 15, selected ? kWhite : kLightGrey), Gtk::PACK_SHRINK);
  inner->pack_start(*statsLabel(label, 13.5, selected ? 700 : 500, selected ? kWhite : kLightGrey),
                    Gtk::PACK_SHRINK);
  t->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  t->setPainter([selected](cairo_t* c, double w, double h) {
    canvas::setColour(c, kHairline);
    cairo_rectangle(c, 0, h - 1, w, 1);
    cairo_fill(c);
    if (!selected) return;
    canvas::setColour(c, kGold);
    // The underline is inset 16 on both sides: a tab 120 wide gets a line of 88 starting at 16.
    // Below a width of 32 the clamp gives 0 instead of a negative width.
    canvas::roundedRect(c, 16, h - 3, std::max(0.0, w - 32), 3, 1.5);
    cairo_fill(c);
  });
  t->setOnTap(std::move(onTap));
  return t;
}

}  // namespace

SimulationHistoryScreen::SimulationHistoryScreen(std::optional<std::string> roomId, Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      roomId_(std::move(roomId)),
      router_(router),
      appBarSlot_(Gtk::ORIENTATION_VERTICAL),
      bodySlot_(Gtk::ORIENTATION_VERTICAL) {
  // isDashboard() reads roomId_, which the initialiser list has already set; everything below that
  // branches on it relies on that.
  set_name(isDashboard() ? "simulation-history-dashboard" : "simulation-history-exam");
  history_ = std::make_unique<SimulationHistoryController>(SimulationHistoryService::instance());
  if (isDashboard()) {
    analytics_ =
        std::make_unique<SimulationAnalyticsController>(SimulationAnalyticsService::instance());
    tabs_ = {
        {"Visão geral", kHsIconOverview}, {"Conteúdo", kHsIconContent}, {"Rivais", kHsIconRivals}};
  } else {
    tabs_ = {{"Meu desempenho", kHsIconMine}, {"Sala", kHsIconRoom}};
  }
  // The screen follows the room's statistics only for the solo switch; the tabs do the rest.
  listener_ = history_->addListener([this] {
    // A rebuild is queued only when the solo answer differs from the one the page was built with.
    // While one is pending, further notifications are dropped, so a burst of them costs a single
    // build.
    if (isDashboard() || isSolo() == builtSolo_ || pending_.connected()) return;
    // Ahead of the next frame: at the default idle priority a busy loop of frames and timers
    // could keep the tabs of an exam that turned out solo.
    pending_ = Glib::signal_idle().connect(
        [this] {
          // build() clears pending_ itself, so a later change can queue again; returning false
          // keeps the idle handler from repeating.
          build();
          return false;
        },
        Glib::PRIORITY_HIGH_IDLE);
  });
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  pack_start(bodySlot_, Gtk::PACK_EXPAND_WIDGET);
  build();
}

SimulationHistoryScreen::~SimulationHistoryScreen() {
  // A queued rebuild captures this, so it is cancelled before anything it would touch goes away.
  pending_.disconnect();
  listener_.reset();
  // The tabs go first: they stop listening before their controllers end.
  for (auto* child : bodySlot_.get_children()) delete child;
  for (auto* child : appBarSlot_.get_children()) delete child;
  history_->dispose();
  // The analytics controller exists only on the dashboard; for a single exam the pointer stays
  // null.
  if (analytics_) analytics_->dispose();
}

bool SimulationHistoryScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::setColour(cr->cobj(), palette::kBackground);
  cr->paint();
  return Gtk::Box::on_draw(cr);
}

bool SimulationHistoryScreen::isSolo() const {
  // Statistics held for another room must not decide this page, hence the comparison of ids.
  if (isDashboard() || history_->roomId() != roomId_) return false;
  // Until the statistics are loaded the exam does not count as solo, so the page starts with both
  // tabs and drops to one view later.
  if (history_->roomState() != HistoryLoadState::loaded || !history_->roomStats()) return false;
  // A leaderboard of 0 or 1 entries is solo; 2 entries bring the tabs back.
  return history_->roomStats()->leaderboard.size() <= 1;
}

void SimulationHistoryScreen::build() {
  pending_.disconnect();
  // Stored before the slots are filled, because buildBody() chooses its form from this value and
  // the listener compares against it later.
  builtSolo_ = isSolo();
  buildAppBar();
  buildBody();
}

std::function<void(const std::string&)>& SimulationHistoryScreen::openObserver() {
  static std::function<void(const std::string&)> observer;
  // One observer shared by all screens of this type; callers set it by assigning through the
  // returned reference.
  return observer;
}

// On the next turn: the pressed row or button may belong to a page the navigation removes.
void SimulationHistoryScreen::open(const std::string& location) {
  if (openObserver()) openObserver()(location);
  // The deferred call captures the router and a copy of the location, not this, since the screen
  // may be gone by the time it runs.
  Router* router = router_;
  if (!router) return;
  beforeNextFrame([router, location] { router->push(location); });
}

void SimulationHistoryScreen::refresh() {
  if (isDashboard()) {
    // The two reloads are started independently; neither waits for the other.
    spawn(history_->retryIndividual());
    spawn(analytics_->refreshAll());
  } else {
    spawn(history_->retryRoom(*roomId_));
  }
}

void SimulationHistoryScreen::selectTab(int index) {
  // Besides bad indexes this drops a tap on the current tab, which would otherwise remake the bar
  // for nothing.
  if (index < 0 || index >= static_cast<int>(tabs_.size()) || index == index_) return;
  // Set before the bar is remade, since tabBar() reads it to mark the chosen tab.
  index_ = index;
  // The solo view has no stack. Where there is one, its children are in the order of tabs_, so the
  // same index serves both.
  if (stack_) {
    auto children = stack_->get_children();
    if (index < static_cast<int>(children.size())) stack_->set_visible_child(*children[index]);
  }
  buildAppBar();
}

Gtk::Widget* SimulationHistoryScreen::tabBar() {
  // At 1024 and above the tabs sit in one compact pill; at 1023 they share the full width.
  const bool desktop = windowMetricsOf(*this).width >= 1024;
  auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  strip->set_size_request(-1, 50);
  if (desktop) {
    strip->set_name("history-segmented");
    auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
    pill->setPadding(EdgeInsets::all(4));
    pill->set_valign(Gtk::ALIGN_CENTER);
    pill->setPainter([](cairo_t* c, double w, double h) {
      // Inset by half a pixel so the 1-wide outline covers whole pixels instead of blurring over
      // two.
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
      canvas::setColour(c, kCardFace);
      // Keeps the path after filling, so the outline below is stroked on the same shape.
      cairo_fill_preserve(c);
      canvas::setColour(c, kHairline);
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    for (std::size_t i = 0; i < tabs_.size(); ++i)
      pill->box().pack_start(
          *hsSegment(tabs_[i].label, tabs_[i].icon, static_cast<int>(i) == index_,
                     [this, i] { selectTab(static_cast<int>(i)); }),
          Gtk::PACK_SHRINK);
    strip->set_margin_start(24);
    strip->set_margin_end(24);
    strip->pack_start(*pill, Gtk::PACK_SHRINK);
  } else {
    strip->set_name("history-tab-bar");
    // Equal shares whatever the label lengths: three tabs in a window 360 wide get 120 each.
    strip->set_homogeneous(true);
    for (std::size_t i = 0; i < tabs_.size(); ++i)
      strip->pack_start(*hsMobileTab(tabs_[i].label, tabs_[i].icon, static_cast<int>(i) == index_,
                                     [this, i] { selectTab(static_cast<int>(i)); }),
                        Gtk::PACK_EXPAND_WIDGET);
  }
  return strip;
}

void SimulationHistoryScreen::buildAppBar() {
  barKeys_.remake([this] { makeAppBar(); });
}

void SimulationHistoryScreen::makeAppBar() {
  for (auto* child : appBarSlot_.get_children()) delete child;
  CustomAppBarConfig bar;
  bar.title = isDashboard() ? "Seu desempenho" : "Estatísticas";
  bar.router = router_;
  bar.showAiButton = true;
  bar.featureIcon = kHsIconOverview;
  bar.actions.push_back([this]() -> Gtk::Widget* {
    auto* b = Gtk::make_managed<Surface>();
    b->set_name("history-refresh");
    b->setPadding(EdgeInsets::all(8));
    b->box().pack_start(*Gtk::make_managed<GlyphIcon>(kHsIconRefresh, 20, kLightGrey),
                        Gtk::PACK_SHRINK);
    b->set_valign(Gtk::ALIGN_CENTER);
    b->set_margin_end(4);
    b->setHoverable(true);
    b->setOnTap([this] { refresh(); });
    // The button shows only a glyph, so screen readers need this name.
    b->get_accessible()->set_name("Atualizar");
    OverlayHost::attachTooltip(*b, "Atualizar");
    return b;
  });
  DesktopAppBarAction update;
  update.icon = kHsIconRefresh;
  update.label = "Atualizar";
  update.onTap = [this] { refresh(); };
  bar.desktopActions = std::vector<DesktopAppBarAction>{update};
  if (tabBarShown()) {
    bar.bottom = [this] { return tabBar(); };
    // Must match the height tabBar() requests for its strip.
    bar.bottomHeight = 50;
  }
  appBarSlot_.pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
  appBarSlot_.show_all();
}

void SimulationHistoryScreen::buildBody() {
  for (auto* child : bodySlot_.get_children()) delete child;
  // The old stack was just deleted with the slot's children. The solo branch leaves this null,
  // which selectTab() checks.
  stack_ = nullptr;
  auto open = [this](const std::string& location) { this->open(location); };
  if (!isDashboard() && builtSolo_) {
    bodySlot_.pack_start(*Gtk::make_managed<HistoryMySimTab>(*history_, *roomId_, true),
                         Gtk::PACK_EXPAND_WIDGET);
    bodySlot_.show_all();
    return;
  }
  stack_ = Gtk::make_managed<Gtk::Stack>();
  stack_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  stack_->set_transition_duration(180);
  // As tall as the tab shown: the tallest hidden tab's height would lay the page out past the
  // window's bottom, and a row scrolled into view at the end of the list would still be cut there.
  stack_->set_vhomogeneous(false);
  // Copied to a local so the callback, and the deferred call inside it, do not depend on the
  // screen still existing.
  Router* router = router_;
  auto openProfile = [router](const std::string& username) {
    if (router) beforeNextFrame([router, username] { ProfileRoutes::open(*router, username); });
  };
  if (isDashboard()) {
    stack_->add(*Gtk::make_managed<DashOverviewTab>(*history_, open), "overview");
    stack_->add(*Gtk::make_managed<DashContentTab>(*analytics_), "content");
    stack_->add(*Gtk::make_managed<DashRivalsTab>(*analytics_, open, openProfile), "rivals");
  } else {
    stack_->add(*Gtk::make_managed<HistoryMySimTab>(*history_, *roomId_, false), "mine");
    stack_->add(*Gtk::make_managed<HistoryRoomTab>(*history_, *roomId_, openProfile), "room");
  }
  bodySlot_.pack_start(*stack_, Gtk::PACK_EXPAND_WIDGET);
  bodySlot_.show_all();
  // The chosen tab survives a rebuild; the clamp keeps it within the tabs there are, so with two
  // tabs an index of 2 would become 1.
  index_ = std::min<int>(index_, static_cast<int>(tabs_.size()) - 1);
  auto children = stack_->get_children();
  // Comes after show_all(), because a Gtk::Stack switches only to a child that is itself visible.
  stack_->set_visible_child(*children[index_]);
}

void addSimulationHistoryScreens(ScreenBuilders& screens) {
  auto page = [](const RouteState& state) -> std::shared_ptr<RoutePage> {
    std::optional<std::string> roomId;
    // An empty parameter leaves the id unset, which selects the dashboard; that is how one builder
    // serves both routes.
    if (!state.param("roomId").empty()) roomId = state.param("roomId");
    return std::make_shared<WidgetPage>(
        Gtk::make_managed<SimulationHistoryScreen>(roomId, &appRouter()));
  };
  screens["/simulations/history"] = page;
  screens["/simulations/history/:roomId"] = page;
}

}  // namespace pexaro
