#include "features/screens/simulations/screens/simulations_screen.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "core/app/my_app.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_layouts.h"
#include "features/screens/simulations/widgets/home/sim_home_texts.h"

namespace pexaro {

namespace {

constexpr char32_t kHubFeatureIcon = 0xE086;  // clipboard-list

}  // namespace

SimulationsScreen::SimulationsScreen(Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      router_(router),
      appBarSlot_(Gtk::ORIENTATION_VERTICAL),
      body_(Gtk::ORIENTATION_VERTICAL) {
  set_name("simulations-hub");
  // Creating the controller starts its first load.
  ctrl_ = std::make_unique<SimulationsHomeController>(SimulationsHomeController::appDeps());
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  buildAppBar();
  // The body's own width picks the layout; a resize across 980 swaps it and keeps the lists.
  body_.signal_size_allocate().connect([this](Gtk::Allocation& a) {
    const bool desktop = a.get_width() >= kDesktopBody;
    if (hasLayout_ && desktop == desktop_) return;
    if (swap_.connected()) return;
    swap_ = beforeNextFrame([this, desktop] { showLayout(desktop); });
  });
  // The first layout waits for the body's width: building the other one first would double the
  // work before the first frame.
  body_.show();
  appBarSlot_.show();
}

SimulationsScreen::~SimulationsScreen() {
  swap_.disconnect();
  active_.disconnect();
  // The layouts stop listening before their controller ends.
  for (auto* child : body_.get_children()) delete child;
  for (auto* child : appBarSlot_.get_children()) delete child;
  ctrl_->dispose();
}

bool SimulationsScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::setColour(cr->cobj(), palette::kBackground);
  cr->paint();
  return Gtk::Box::on_draw(cr);
}

void SimulationsScreen::on_realize() {
  Gtk::Box::on_realize();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    active_.disconnect();
    wasActive_ = window->property_is_active().get_value();
    sawActive_ = wasActive_;
    active_ = window->property_is_active().signal_changed().connect([this] { onWindowActive(); });
  }
}

void SimulationsScreen::onWindowActive() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  const bool active = window->property_is_active().get_value();
  if (active && sawActive_ && !wasActive_) onResumed();
  if (active) sawActive_ = true;
  wasActive_ = active;
}

void SimulationsScreen::onResumed() {
  ctrl_->onResumed();
}

// What the student did on the pages above (a hand-in, a deletion, a new room) shows at once.
void SimulationsScreen::onFront() {
  spawn(ctrl_->reloadQuietly());
}

void SimulationsScreen::buildAppBar() {
  for (auto* child : appBarSlot_.get_children()) delete child;
  CustomAppBarConfig bar;
  bar.title = "Simulados";
  bar.router = router_;
  bar.featureIcon = kHubFeatureIcon;
  bar.actions.push_back([this]() -> Gtk::Widget* {
    auto* b = Gtk::make_managed<Surface>();
    b->set_name("hub-dashboard");
    b->setPadding(EdgeInsets::all(8));
    b->box().pack_start(
        *Gtk::make_managed<GlyphIcon>(simhome::kChartIcon, 20, palette::kSecondaryText),
        Gtk::PACK_SHRINK);
    b->set_valign(Gtk::ALIGN_CENTER);
    b->set_margin_end(4);
    b->setHoverable(true);
    b->setOnTap([this] { SimHomeActions::dashboard(*this); });
    b->get_accessible()->set_name("Dashboard de desempenho");
    OverlayHost::attachTooltip(*b, "Dashboard de desempenho");
    return b;
  });
  DesktopAppBarAction dashboard;
  dashboard.icon = simhome::kChartIcon;
  dashboard.label = "Dashboard";
  dashboard.onTap = [this] { SimHomeActions::dashboard(*this); };
  DesktopAppBarAction update;
  update.icon = simhome::kRefreshIcon;
  update.label = "Atualizar";
  update.onTap = [this] { spawn(ctrl_->load(true)); };
  bar.desktopActions = std::vector<DesktopAppBarAction>{dashboard, update};
  appBarSlot_.pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
  appBarSlot_.show_all();
}

void SimulationsScreen::showLayout(bool desktop) {
  swap_.disconnect();
  if (hasLayout_ && desktop == desktop_) return;
  for (auto* child : body_.get_children()) delete child;
  desktop_ = desktop;
  hasLayout_ = true;
  layout_ = Gtk::make_managed<SimHubLayout>(*ctrl_, desktop);
  body_.pack_start(*layout_, Gtk::PACK_EXPAND_WIDGET);
  body_.show_all();
}

void addSimulationsScreen(ScreenBuilders& screens) {
  screens["/simulations"] = [](const RouteState&) -> std::shared_ptr<RoutePage> {
    auto* screen = Gtk::make_managed<SimulationsScreen>(&appRouter());
    auto page = std::make_shared<WidgetPage>(screen);
    page->onFront = [screen] { screen->onFront(); };
    return page;
  };
}

}  // namespace pexaro
