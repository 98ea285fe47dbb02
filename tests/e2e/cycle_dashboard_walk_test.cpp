// The cycle dashboard through the whole app against the development backend: the demo student
// opens "Progresso" from the cycle screen and reads twelve weeks of history, switches the range
// from "4 sem" to "1 ano", opens one group's dashboard from its screen and goes back to all
// groups, opens the details, exports the text and the JSON report; an account without a cycle
// is asked to build one; with the backend stopped the first load says so and offers a retry.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_views.h"
#include "features/screens/study_cycle/dashboard/widgets/dash_parts.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

using Body = StudyCycleDashboardScreen::Body;

template <typename T>
T* mappedOf(AppRun& run) {
  return dynamic_cast<T*>(findWidget(
      run.window(), [](Gtk::Widget& w) { return w.get_mapped() && dynamic_cast<T*>(&w); }));
}

int modalsOver(Gtk::Widget* w) {
  OverlayHost* host = w ? OverlayHost::of(*w) : nullptr;
  return host ? host->modalCount() : 0;
}

// The cycle screen, with whatever it opened by itself put aside as a student does.
void openCycle(AppRun& run) {
  ASSERT_TRUE(tapShellTab(run, "Praticar"));
  ASSERT_TRUE(run.waitForLocation("/praticar"));
  ASSERT_TRUE(run.tap("Ciclo de Estudos"));
  ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
  StudyCycleScreen* cycle = nullptr;
  ASSERT_TRUE(run.waitFor([&] {
    cycle = mappedOf<StudyCycleScreen>(run);
    return cycle && cycle->cycle().state() && cycle->blocks().blocks() &&
           run.named("cycle-group-card");
  }));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(run.awaitLayout());
    run.settle(400);
    if (modalsOver(cycle) == 0) break;
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return modalsOver(cycle) == 0; }));
  }
}

StudyCycleDashboardScreen* waitForDashboard(AppRun& run, std::initializer_list<Body> bodies) {
  StudyCycleDashboardScreen* screen = nullptr;
  const bool ok = run.waitFor([&] {
    screen = mappedOf<StudyCycleDashboardScreen>(run);
    if (!screen || screen->controller().loading) return false;
    for (Body b : bodies)
      if (screen->body() == b) return true;
    return false;
  });
  return ok ? screen : nullptr;
}

std::string previewContent(AppRun& run) {
  auto* view = dynamic_cast<Gtk::TextView*>(run.named("text-preview-content"));
  return view ? std::string(view->get_buffer()->get_text()) : std::string();
}

class CycleDashboardWalk : public ::testing::TestWithParam<int> {};

TEST_P(CycleDashboardWalk, HistoryRangesGroupsDetailsAndReports) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wide = width >= 1100;
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 900;
  options.limit = std::chrono::seconds(600);
  runApp(home, backend, "cycle-dashboard-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    openCycle(run);
    if (HasFatalFailure()) return;

    // "Progresso" opens twelve weeks of all groups.
    ASSERT_TRUE(run.tap(width >= 1024 ? "Progresso" : "cycle-progress"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/dashboard?range=12"));
    StudyCycleDashboardScreen* screen = waitForDashboard(run, {Body::desktop, Body::mobile});
    ASSERT_TRUE(screen);
    auto& c = screen->controller();
    ASSERT_TRUE(c.dashboard);
    EXPECT_EQ(c.dashboard->weeks.size(), 12u);
    EXPECT_EQ(screen->body(), wide ? Body::desktop : Body::mobile);
    ASSERT_TRUE(run.showsSoon("Painel do Ciclo"));
    if (wide) {
      shootWidths(run, "cycle-dashboard", {1280},
                  {"Pulso da semana", "Tempo no ciclo", "Aderência à meta", "Consistência",
                   "Meta x realizado", "Corrida contra o prazo", "OBMEP 2ª fase"},
                  900);
      // The bento grid from 1100, the column below.
      shootWidths(run, "cycle-dashboard", {1099}, {"Pulso da semana", "12 sem"}, 900);
      ASSERT_TRUE(run.waitFor([&] { return screen->body() == Body::mobile; }));
      ASSERT_TRUE(screen->view());
      EXPECT_LE(screen->view()->get_allocated_width(), MobileWidthGuard::kMaxWidth);
      shootWidths(run, "cycle-dashboard", {1100}, {"Pulso da semana", "12 sem"}, 900);
      ASSERT_TRUE(run.waitFor([&] { return screen->body() == Body::desktop; }));
      run.resize(1280, 900);
    } else {
      shootWidths(run, "cycle-dashboard", {600},
                  {"Pulso da semana", "4 sem", "12 sem", "6 meses", "1 ano"}, 900);
      EXPECT_TRUE(run.named("cycle-dash-kpi-pager"));
    }

    // Every card down the page.
    auto* list = wide ? &static_cast<DashboardDesktopView*>(screen->view())->list()
                      : &static_cast<DashboardMobileView*>(screen->view())->list();
    for (const char* title : {"Por grupo", "Ritmo da semana", "Por matéria", "Como você estuda",
                              "Precisa de atenção", "Onde você mais investiu"}) {
      Gtk::Widget* shown = nullptr;
      for (int step = 0; step < 30 && !(shown = run.shown(title)); ++step) {
        auto adj = list->get_vadjustment();
        adj->set_value(std::min(adj->get_upper() - adj->get_page_size(),
                                adj->get_value() + adj->get_page_size() * 0.6));
        ASSERT_TRUE(run.awaitLayout());
      }
      EXPECT_TRUE(shown) << title;
    }
    run.shot("cycle-dashboard-bottom-" + w);
    list->get_vadjustment()->set_value(0);
    ASSERT_TRUE(run.awaitLayout());

    // Ranges: the chips of the bar.
    ASSERT_TRUE(run.tap("4 sem"));
    ASSERT_TRUE(run.waitFor(
        [&] { return !c.loading && c.dashboard && c.dashboard->weeks_requested == 4; }));
    ASSERT_TRUE(run.awaitLayout());
    run.shot("cycle-dashboard-4w-" + w);
    ASSERT_TRUE(run.tap("1 ano"));
    ASSERT_TRUE(run.waitFor(
        [&] { return !c.loading && c.dashboard && c.dashboard->weeks_requested == 52; }));
    EXPECT_EQ(c.range, DashboardRange::w52);
    ASSERT_TRUE(run.awaitLayout());
    run.shot("cycle-dashboard-1y-" + w);

    // The text and the JSON report.
    ASSERT_TRUE(run.tap(wide ? "Exportar" : "cycle-dash-export"));
    ASSERT_TRUE(run.showsSoon("Exportando 1 ano"));
    run.shot("cycle-dashboard-export-" + w);
    ASSERT_TRUE(run.tap("Texto (TXT)"));
    ASSERT_TRUE(run.showsSoon("Preview Texto"));
    EXPECT_TRUE(run.shows("pexaro_ciclo_52sem.txt"));
    const std::string text = previewContent(run);
    EXPECT_EQ(text.rfind("═══", 0), 0u);
    EXPECT_NE(text.find("Período: 1 ano"), std::string::npos);
    EXPECT_NE(text.find("── SEMANA A SEMANA"), std::string::npos);
    run.shot("cycle-dashboard-text-" + w, 300);
    ASSERT_TRUE(run.tap("text-preview-close"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("text-preview-screen") == nullptr; }));
    ASSERT_TRUE(run.waitFor([&] { return !screen->exporting(); }));
    ASSERT_TRUE(run.tap(wide ? "Exportar" : "cycle-dash-export"));
    ASSERT_TRUE(run.showsSoon("JSON"));
    ASSERT_TRUE(run.tap("JSON"));
    ASSERT_TRUE(run.showsSoon("Preview JSON"));
    const auto json = nlohmann::json::parse(previewContent(run), nullptr, false);
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json["schema"], "pexaro.study_cycle.dashboard/1");
    EXPECT_EQ(json["range"]["weeks"], 52);
    EXPECT_EQ(json["weeks"].size(), 52u);
    run.shot("cycle-dashboard-json-" + w, 300);
    ASSERT_TRUE(run.tap("text-preview-close"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("text-preview-screen") == nullptr; }));
    ASSERT_TRUE(run.waitFor([&] { return !screen->exporting(); }));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/dashboard?range=12"));

    // One group's dashboard from its own screen, then all groups again.
    const std::string enem =
        run.select("study_cycle_groups", {{"label", "ENEM"}})[0]["id"].get<std::string>();
    run.router().go("/ciclo-de-estudos/" + enem);
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/" + enem));
    ASSERT_TRUE(run.showsSoon("ENEM"));
    ASSERT_TRUE(run.awaitLayout());
    ASSERT_TRUE(run.tap(width >= 1024 ? "group-desktop-menu" : "group-menu"));
    ASSERT_TRUE(run.showsSoon("Progresso deste grupo"));
    ASSERT_TRUE(run.tap("Progresso deste grupo"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/dashboard?range=12&group=" + enem));
    screen = waitForDashboard(run, {Body::desktop, Body::mobile});
    ASSERT_TRUE(screen);
    auto& g = screen->controller();
    ASSERT_TRUE(g.dashboard && g.dashboard->group_id);
    EXPECT_EQ(*g.dashboard->group_id, enem);
    EXPECT_EQ(g.dashboard->groups.size(), 1u);
    run.shot("cycle-dashboard-group-" + w);
    ASSERT_TRUE(run.tap(wide ? "Todos os grupos" : "cycle-dash-all-groups"));
    ASSERT_TRUE(run.waitFor(
        [&] { return !g.loading && g.dashboard && !g.dashboard->group_id && !g.groupId; }));
    EXPECT_EQ(g.dashboard->groups.size(), 2u);
    EXPECT_FALSE(run.named(wide ? "Todos os grupos" : "cycle-dash-all-groups"));
  });
}

TEST_P(CycleDashboardWalk, NoCycleAndNoBackend) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "cycle-dashboard-empty-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/ciclo-de-estudos/dashboard?range=26");
    StudyCycleDashboardScreen* screen = waitForDashboard(run, {Body::empty});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->controller().range, DashboardRange::w26);
    ASSERT_TRUE(run.showsSoon("Monte seu ciclo primeiro"));
    run.shot("cycle-dashboard-no-cycle-" + w);
    ASSERT_TRUE(run.tap("Criar meu ciclo"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));

    // Nothing stored for 4 weeks and the backend gone: the error, and a retry that tries again.
    backend.stop();
    run.router().push("/ciclo-de-estudos/dashboard?range=4");
    screen = waitForDashboard(run, {Body::error, Body::empty});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->body(), Body::error);
    ASSERT_TRUE(run.showsSoon("Não deu para carregar"));
    EXPECT_TRUE(run.shows("Não foi possível carregar o painel. Tente novamente."));
    run.shot("cycle-dashboard-offline-" + w);
    const int64_t before = screen->controller().requests();
    ASSERT_TRUE(run.tap("Tentar de novo"));
    ASSERT_TRUE(run.waitFor(
        [&] { return screen->controller().requests() > before && !screen->controller().loading; }));
    EXPECT_EQ(screen->body(), Body::error);
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, CycleDashboardWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
