/*
 * Shows the cycle dashboard page: an app bar slot above a body slot, both rebuilt from the
 * controller's state. Controller and width changes reach onChanged, which queues one idle update;
 * update compares a signature for each slot and rebuilds the one that differs. bodyFor picks
 * skeleton, error, empty or chart view, and buildBody creates it. Taps start controller tasks or
 * the export, whose coroutine checks after its await that the screen still exists.
 */
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"

#include <fmt/format.h>

#include <gtkmm/scrolledwindow.h>

#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/services/cycle_export_flow.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_views.h"
#include "features/screens/study_cycle/dashboard/widgets/dash_parts.h"

namespace pexaro {

namespace {

const Color kDsPurple(palette::kBrandPurple), kDsLightGrey(palette::kSecondaryText),
    kDsBackground(palette::kPageBackground);
constexpr char32_t kDsIconFeature = 0xE2A3;  // chart-column
constexpr char32_t kDsIconExport = 0xE0B2;   // download
constexpr char32_t kDsIconRefresh = 0xE145;  // refresh-cw
constexpr char32_t kDsIconAll = 0xE529;      // layers
constexpr char32_t kDsIconStart = 0xE1EB;    // sprout
constexpr char32_t kDsIconBuild = 0xE286;    // rocket

// A busy action shows a spinner and takes no taps even if enabled is true; a disabled one keeps
// its greyed icon and tooltip but gets no handler.
Gtk::Widget* dsIconAction(const char* name, char32_t icon, const std::string& tooltip, bool enabled,
                          bool busy, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name(name);
  b->setPadding(EdgeInsets::all(8));
  if (busy) {
    b->box().pack_start(*Gtk::make_managed<ArcSpinner>(18, 2, kDsLightGrey), false, false);
  } else {
    b->box().pack_start(
        *Gtk::make_managed<GlyphIcon>(icon, 20, enabled ? kDsLightGrey : palette::kGrey55), false,
        false);
    if (enabled) {
      b->setHoverable(true);
      b->setCursorName("pointer");
      b->setOnTap(std::move(onTap));
    }
  }
  b->set_valign(Gtk::ALIGN_CENTER);
  OverlayHost::attachTooltip(*b, tooltip);
  return b;
}

}  // namespace

MobileWidthGuard::MobileWidthGuard(Gtk::Widget& child) {
  set_name("cycle-dash-width-guard");
  add(child);
}

// Gives the child at most kMaxWidth and centres it: with 100 pixels to spare it starts 50 further
// right. The guard itself keeps the full allocation, and the child's height is untouched.
void MobileWidthGuard::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  if (Gtk::Widget* child = get_child()) {
    Gtk::Allocation a = allocation;
    const int w = std::min(kMaxWidth, allocation.get_width());
    a.set_x(allocation.get_x() + (allocation.get_width() - w) / 2);
    a.set_width(w);
    child->size_allocate(a);
  }
}

StudyCycleDashboardScreen::StudyCycleDashboardScreen(Router* router, DashboardRange range,
                                                     std::optional<std::string> groupId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), router_(router) {
  set_name("cycle-dashboard-screen");
  set_app_paintable(true);
  controller_ = std::make_unique<StudyCycleDashboardController>(std::move(groupId), range);
  // Listening starts before bootstrap so that a change it announces is not missed; the direct
  // update below then builds the first content without waiting for the idle pass.
  listener_ = controller_->addListener([this] { onChanged(); });
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  pack_start(bodySlot_, Gtk::PACK_EXPAND_WIDGET);
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] { onChanged(); });
  controller_->bootstrap();
  update();
}

// The order matters: first the lifetime ends, so a suspended export stops at its check, then the
// sources of further updates are cut, and the body goes while the controller its views were built
// on still exists.
StudyCycleDashboardScreen::~StudyCycleDashboardScreen() {
  lifetime_.invalidate();
  pending_.disconnect();
  listener_.reset();
  widthWatch_.reset();
  destroyChildren(bodySlot_);
  controller_->dispose();
}

bool StudyCycleDashboardScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::setColour(cr->cobj(), kDsBackground);
  cr->paint();
  return Gtk::Box::on_draw(cr);
}

void StudyCycleDashboardScreen::onChanged() {
  // Folds a burst of changes into one rebuild. Deferring it also keeps widgets from being
  // destroyed inside the tap or notification that caused the change.
  if (pending_.connected()) return;
  pending_ = Glib::signal_idle().connect(
      [this] {
        update();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

// Loading and error decide the body only while there is no dashboard; as long as the controller
// holds one, a running or failed refresh leaves the data on screen.
StudyCycleDashboardScreen::Body StudyCycleDashboardScreen::bodyFor(bool wide) const {
  const auto& c = *controller_;
  if (!c.dashboard) {
    if (c.loading) return Body::skeleton;
    return c.error ? Body::error : Body::empty;
  }
  const StudyCycleDashboard& d = *c.dashboard;
  if (d.isEmpty()) {
    const bool hasCycle = d.summary.totals.target_seconds >= 1 ||
                          d.summary.totals.blocks_planned >= 1 || !d.groups.empty();
    return hasCycle ? Body::emptyWithCycle : Body::empty;
  }
  return wide ? Body::desktop : Body::mobile;
}

void StudyCycleDashboardScreen::update() {
  // A direct call covers whatever was queued, so the waiting pass is dropped.
  pending_.disconnect();
  const double width = windowMetricsOf(*this).width;
  const bool wide = width >= kWideFrom;
  const auto& c = *controller_;
  // State that buildAppBar reads must be part of this text, or the bar would keep showing old
  // values. Width enters as two thresholds, so resizing between them does not rebuild the bar.
  const std::string bar =
      fmt::format("{}|{}|{}|{}|{}|{}", wide, static_cast<int>(width >= 1024), exporting_,
                  c.dashboard != nullptr, static_cast<int>(c.range), c.groupId.value_or("*"));
  if (bar != barSignature_) {
    barSignature_ = bar;
    buildAppBar();
  }
  const Body next = bodyFor(wide);
  // The dashboard counts by address, so new data must come as a new object; a change in place
  // would not rebuild the body. Width enters just through the body kind, so resizing inside one
  // layout keeps the views.
  const std::string sig = fmt::format(
      "{}|{}|{}|{}|{}|{}", static_cast<int>(next), static_cast<const void*>(c.dashboard.get()),
      c.stale, c.error.value_or(""), c.groupId.value_or("*"), static_cast<int>(c.range));
  if (sig == builtSignature_) return;
  builtSignature_ = sig;
  body_ = next;
  buildBody();
}

void StudyCycleDashboardScreen::goToQueue() {
  if (router_) router_->go("/ciclo-de-estudos");
}

void StudyCycleDashboardScreen::buildAppBar() {
  destroyChildren(appBarSlot_);
  auto& c = *controller_;
  CustomAppBarConfig bar;
  bar.title = "Painel do Ciclo";
  bar.router = router_;
  bar.showBackButton = true;
  bar.showAiButton = true;
  bar.featureIcon = kDsIconFeature;
  bar.featureColor = kDsPurple;
  const bool loaded = c.dashboard != nullptr;
  const bool filtered = c.groupId.has_value();
  if (filtered)
    bar.actions.push_back([this] {
      return dsIconAction("cycle-dash-all-groups", kDsIconAll, "Ver todos os grupos", true, false,
                          [this] { spawn(controller_->setGroup(std::nullopt)); });
    });
  bar.actions.push_back([this, loaded] {
    return dsIconAction("cycle-dash-export", kDsIconExport, "Exportar", loaded && !exporting_,
                        exporting_, [this] { spawn(exportDashboard()); });
  });
  bar.actions.push_back([this] {
    return dsIconAction("cycle-dash-refresh", kDsIconRefresh, "Atualizar", true, false,
                        [this] { spawn(controller_->refresh(true)); });
  });
  std::vector<DesktopAppBarAction> desk;
  if (filtered)
    desk.push_back(
        {kDsIconAll, "Todos os grupos", [this] { spawn(controller_->setGroup(std::nullopt)); }});
  DesktopAppBarAction exportAction{kDsIconExport, "Exportar", {}};
  exportAction.busy = exporting_;
  // Without data or during a running export the action gets no handler, matching the guard in
  // exportDashboard.
  if (loaded && !exporting_) exportAction.onTap = [this] { spawn(exportDashboard()); };
  desk.push_back(exportAction);
  desk.push_back({kDsIconRefresh, "Atualizar", [this] { spawn(controller_->refresh(true)); }});
  bar.desktopActions = desk;
  // The range bar joins the app bar in the wide layout once data is there; both conditions are in
  // the bar signature, so a change in either rebuilds the bar.
  if (loaded && windowMetricsOf(*this).width >= kWideFrom)
    bar.desktopTrailing = [this]() -> Gtk::Widget* {
      return Gtk::make_managed<DashRangeBar>(
          responsiveFor(*this), controller_->range,
          [this](DashboardRange r) { spawn(controller_->setRange(r)); }, true);
    };
  appBarSlot_.pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
  appBarSlot_.show_all();
}

void StudyCycleDashboardScreen::buildBody() {
  destroyChildren(bodySlot_);
  // The old view was just destroyed, so the pointer is cleared here; the skeleton, error and empty
  // branches do not set it again and would leave it dangling.
  view_ = nullptr;
  const Responsive r = responsiveFor(*this);
  auto& c = *controller_;
  DashTaps taps;
  taps.openQueue = [this] { goToQueue(); };
  switch (body_) {
    case Body::skeleton: {
      auto* s = Gtk::make_managed<Gtk::ScrolledWindow>();
      s->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      auto* sk = Gtk::make_managed<DashSkeleton>(r, windowMetricsOf(*this).width >= kWideFrom);
      sk->set_name("cycle-dash-skeleton");
      s->add(*sk);
      bodySlot_.pack_start(*s, true, true);
      break;
    }
    case Body::error: {
      auto* e = Gtk::make_managed<DashErrorState>(r, c.error.value_or(""),
                                                  [this] { spawn(controller_->refresh(true)); });
      e->set_name("cycle-dash-error");
      e->set_valign(Gtk::ALIGN_CENTER);
      bodySlot_.pack_start(*e, true, true);
      break;
    }
    // One message widget serves both cases, and its button leads to the queue in either; icon,
    // texts and name depend on whether a cycle exists.
    case Body::empty:
    case Body::emptyWithCycle: {
      const bool cycle = body_ == Body::emptyWithCycle;
      auto* m = Gtk::make_managed<DashMessage>(
          r, cycle ? kDsIconStart : kDsIconBuild, kDsPurple,
          cycle ? "Seu painel começa agora" : "Monte seu ciclo primeiro",
          cycle ? "O ciclo já está montado, só falta o primeiro bloco. Cada sessão concluída "
                  "aparece aqui no mesmo instante, e o comparativo entre semanas surge assim que "
                  "a primeira semana fechar."
                : "O painel mostra a evolução do seu Ciclo de Estudos: aderência à meta, "
                  "consistência por dia e o que anda esquecido. Para isso ele precisa de um grupo "
                  "com matérias e conteúdos.",
          cycle ? "Ir para a fila" : "Criar meu ciclo", [this] { goToQueue(); });
      m->set_name(cycle ? "cycle-dash-empty-cycle" : "cycle-dash-empty");
      m->set_valign(Gtk::ALIGN_CENTER);
      bodySlot_.pack_start(*m, true, true);
      break;
    }
    case Body::desktop: {
      auto* v = Gtk::make_managed<DashboardDesktopView>(c, c.dashboard, taps);
      view_ = v;
      bodySlot_.pack_start(*v, true, true);
      break;
    }
    case Body::mobile: {
      auto* v = Gtk::make_managed<DashboardMobileView>(c, c.dashboard, taps);
      view_ = v;
      // view_ points to the view itself, not to the guard around it.
      bodySlot_.pack_start(*Gtk::make_managed<MobileWidthGuard>(*v), true, true);
      break;
    }
  }
  bodySlot_.show_all();
}

// Refuses to start without data or during another export, so a second tap does nothing. A failure
// is held until the flag is cleared and then rethrown out of the task; if the screen has gone by
// then it is dropped.
Task<void> StudyCycleDashboardScreen::exportDashboard() {
  auto& c = *controller_;
  if (!c.dashboard || exporting_) co_return;
  // Taken before the await, because members may not be touched afterwards unless it still reports
  // the screen alive.
  auto alive = lifetime_.observer();
  exporting_ = true;
  update();
  std::exception_ptr failure;
  try {
    co_await CycleExportFlow::start(*this, c.dashboard, c.range);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  exporting_ = false;
  onChanged();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace pexaro
