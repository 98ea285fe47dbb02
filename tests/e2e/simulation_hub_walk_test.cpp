// The mock-exam hub through the whole app against the development backend: the demo student
// opens "/simulations" at three widths (the desktop layout from a body of 980, the feature bar
// from 1024), follows every tile and button to its destination, pages the history, deletes a
// finished exam on the wide and the narrow layout (cancelling first), pulls to refresh and comes
// back to the window, which reloads only once 30 s have passed since the last load began.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/utils/app_message.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_layouts.h"
#include "features/screens/simulations/widgets/home/sim_home_views.h"
#include "features/screens/simulations/widgets/shared/sim_blocks.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

using std::chrono::seconds;

SimulationsScreen* hubScreen(AppRun& run) {
  return mappedOf<SimulationsScreen>(run);
}

// Taps, checks the navigation it asked for, and comes back to the hub.
void hubExpectLeadsTo(AppRun& run, std::vector<std::string>& seen, const std::function<void()>& act,
                      const std::string& expected) {
  seen.clear();
  act();
  ASSERT_TRUE(run.waitFor([&] { return !seen.empty(); }, seconds(30))) << expected;
  EXPECT_EQ(seen.front(), expected);
  run.settle(300);
  if (run.location() != "/simulations") {
    run.router().go("/simulations");
    ASSERT_TRUE(run.waitForLocation("/simulations"));
  }
  ASSERT_TRUE(run.waitFor(
      [&] {
        auto* hub = hubScreen(run);
        return hub && !hub->controller().loading() && hub->desktopLayout() == (run.width() >= 980);
      },
      seconds(20)));
  run.settle(300);
}

// The tappable surface inside a history row.
Gtk::Widget* hubRowTap(Gtk::Widget& row) {
  return findWidget(row, [](Gtk::Widget& w) { return dynamic_cast<SimTappable*>(&w) != nullptr; });
}

TEST(SimulationHubWalk, DemoStudentWalksTheHub) {
  DevBackendProcess backend;
  AppHome home;
  auto seen = std::make_shared<std::vector<std::string>>();
  AppRunOptions options;
  options.limit = seconds(480);
  options.beforeStart = [seen] {
    // Running exams open screens other parts build; the walk checks where they lead.
    SimHomeActions::navigationObserver() = [seen](const std::string& l) {
      seen->push_back(l);
      return l.rfind("go:", 0) == 0;
    };
  };
  runApp(home, backend, "simulation-hub", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/simulations");
    ASSERT_TRUE(run.waitForLocation("/simulations"));
    ASSERT_TRUE(run.showsSoon("Rolando agora", seconds(20)));
    ASSERT_TRUE(run.showsSoon("Mostrar mais (", seconds(20)));
    SimulationsScreen* screen = hubScreen(run);
    ASSERT_TRUE(screen);
    SimulationsHomeController& ctrl = screen->controller();
    EXPECT_TRUE(screen->desktopLayout());
    ASSERT_TRUE(
        run.waitFor([&] { return ctrl.stats().has_value() && ctrl.weekly(); }, seconds(20)));
    // The invites and the evolution panel arrive on their own replies.
    ASSERT_TRUE(run.showsSoon("Lucas Ferreira te chamou para um simulado", seconds(20)));
    ASSERT_TRUE(run.showsSoon("Acerto geral", seconds(20)));
    for (const char* text : {"Simulados",
                             "Dashboard",
                             "Atualizar",
                             "Treine no tempo de prova",
                             "Novo simulado",
                             "Entrar com código",
                             "Lucas Ferreira te chamou para um simulado",
                             "Ver sala",
                             "Comece por um modo",
                             "A criação já abre com ele escolhido.",
                             "Relâmpago",
                             "Duelo",
                             "Prova oficial",
                             "Rolando agora",
                             "Prova rolando",
                             "Continuar prova",
                             "Sala esperando",
                             "Abrir sala",
                             "Química com a turma",
                             "QMC4TZ",
                             "2 de 6",
                             "Histórico",
                             "Ver análise geral",
                             "PROVA",
                             "QUANDO",
                             "ACERTOS",
                             "NOTA",
                             "Sua evolução",
                             "Melhor nota",
                             "Acerto geral"})
      EXPECT_TRUE(run.showsSoon(text)) << text;
    // The demo student may use the AI tutor: the hero offers it (walked in the AI entries walk).
    EXPECT_TRUE(run.shows("Criar com IA"));
    const std::string more = "Mostrar mais (" + std::to_string(ctrl.finishedTotal() - 20) + ")";
    EXPECT_TRUE(run.showsSoon(more)) << more;

    shootWidths(run, "hub", {1280, 1000, 600},
                {"Rolando agora", "Comece por um modo", "Histórico", "Lucas Ferreira"}, 900);
    // Between 980 and 1024: the desktop body under the ordinary app bar.
    run.resize(1000, 900);
    EXPECT_TRUE(run.waitFor([&] { return hubScreen(run)->desktopLayout(); }));
    EXPECT_TRUE(run.waitFor([&] { return run.named("hub-dashboard") != nullptr; }));
    EXPECT_FALSE(run.shows("Atualizar"));
    run.resize(979, 900);
    EXPECT_TRUE(run.waitFor([&] { return !hubScreen(run)->desktopLayout(); }));
    EXPECT_TRUE(run.showsSoon("Análise"));
    EXPECT_TRUE(run.showsSoon("Código"));
    run.resize(1024, 900);
    EXPECT_TRUE(run.waitFor([&] { return hubScreen(run)->desktopLayout(); }));
    EXPECT_TRUE(run.showsSoon("Atualizar"));
    EXPECT_EQ(&hubScreen(run)->controller(), &ctrl) << "a resize keeps the controller";
    run.resize(1280, 900);

    // Every control's destination.
    auto& s = *seen;
    auto tapNamed = [&](const char* name) { return [&run, name] { ASSERT_TRUE(run.tap(name)); }; };
    hubExpectLeadsTo(run, s, tapNamed("sim-mode-duel"),
                     "push:/simulations/config?solo=false&type=olympiad&mode=duel");
    hubExpectLeadsTo(run, s, tapNamed("sim-mode-lightning"),
                     "push:/simulations/config?solo=true&type=olympiad&mode=lightning");
    hubExpectLeadsTo(
        run, s, [&] { ASSERT_TRUE(run.tap("Novo simulado")); },
        "push:/simulations/config?solo=true&type=olympiad");
    hubExpectLeadsTo(
        run, s, [&] { ASSERT_TRUE(run.tap("Ver análise geral")); }, "push:/simulations/history");
    hubExpectLeadsTo(
        run, s, [&] { ASSERT_TRUE(run.tap("Dashboard")); }, "push:/simulations/history");
    hubExpectLeadsTo(run, s, tapNamed("sim-invite-view"), "push:/simulations/join/GEO8KP");
    {
      auto& c = hubScreen(run)->controller();
      auto waiting = std::find_if(c.ongoing().begin(), c.ongoing().end(),
                                  [](const SimulationListItem& i) { return i.isWaitingRoom(); });
      auto running = std::find_if(c.ongoing().begin(), c.ongoing().end(),
                                  [](const SimulationListItem& i) { return i.isInProgress(); });
      ASSERT_NE(waiting, c.ongoing().end());
      ASSERT_NE(running, c.ongoing().end());
      const std::string waitingRoute = "go:/simulations/room/" + waiting->id;
      const std::string runningRoute = "go:/simulations/room/" + running->roomId.value_or("");
      hubExpectLeadsTo(
          run, s, [&] { ASSERT_TRUE(run.tap("Abrir sala")); }, waitingRoute);
      hubExpectLeadsTo(
          run, s, [&] { ASSERT_TRUE(run.tap("Continuar prova")); }, runningRoute);
      auto& c2 = hubScreen(run)->controller();
      const SimulationListItem first = c2.finished().front();
      hubExpectLeadsTo(
          run, s,
          [&] {
            SimHistoryRowDesktop* row = nullptr;
            ASSERT_TRUE(run.waitFor([&] {
              row = mappedOf<SimHistoryRowDesktop>(
                  run, [&](SimHistoryRowDesktop& r) { return r.item().id == first.id; });
              return row != nullptr;
            }));
            ASSERT_TRUE(run.tapWidget(*hubRowTap(*row)));
          },
          "push:" + first.historyRoute().value_or("?"));
    }

    // "Mostrar mais" loads the next page, to the end.
    auto& c = hubScreen(run)->controller();
    auto moreLabel = [&c] {
      return "Mostrar mais (" + std::to_string(c.finishedTotal() - int64_t(c.finished().size())) +
             ")";
    };
    ASSERT_TRUE(run.tap(moreLabel()));
    ASSERT_TRUE(
        run.waitFor([&] { return c.finished().size() > 20 && !c.loadingMore(); }, seconds(20)));
    while (c.hasMoreFinished()) {
      ASSERT_TRUE(run.tap(moreLabel()));
      const auto before = c.finished().size();
      ASSERT_TRUE(run.waitFor([&] { return c.finished().size() > before; }, seconds(20)));
    }
    run.settle(300);
    EXPECT_FALSE(run.shows("Mostrar mais ("));
    {
      auto* wide = hubScreen(run)->layout();
      ASSERT_TRUE(wide);
      auto adj = wide->scroller().get_vadjustment();
      adj->set_value(900);
      run.shot("hub-history-wide", 400);
    }

    // Deleting on the wide layout: the hover button asks first; cancelling keeps the row.
    const int64_t total = c.finishedTotal();
    auto deletable = [&](SimHistoryRowDesktop& r) { return r.item().isDeletable(); };
    auto* row = mappedOf<SimHistoryRowDesktop>(run, deletable);
    ASSERT_TRUE(row);
    const std::string gone = row->item().id;
    // The row's bin shows once the pointer is over the row: the first look finds the resting
    // face, the row made again under the pointer gives the live one.
    auto tapBin = [&] {
      return run.tapFound([&]() -> Gtk::Widget* {
        auto* r = mappedOf<SimHistoryRowDesktop>(
            run, [&](SimHistoryRowDesktop& x) { return x.item().id == gone; });
        return r ? findWidgetByName(*r, "sim-history-delete") : nullptr;
      });
    };
    ASSERT_TRUE(tapBin());
    ASSERT_TRUE(run.showsSoon("Apagar este simulado?"));
    shootWidths(run, "hub-delete", {1280}, {"Apagar este simulado?", "Não dá para desfazer."}, 900);
    ASSERT_TRUE(run.tap("Cancelar"));
    run.settle(500);
    EXPECT_EQ(c.finishedTotal(), total);
    ASSERT_TRUE(tapBin());
    ASSERT_TRUE(run.showsSoon("Apagar este simulado?"));
    // By the dialog's own button: the row's bin under it says "Apagar do histórico" too.
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    ASSERT_TRUE(run.showsSoon("Simulado apagado.", seconds(30)));
    EXPECT_EQ(c.finishedTotal(), total - 1);
    EXPECT_TRUE(run.waitFor([&] {
      return !mappedOf<SimHistoryRowDesktop>(
          run, [&](SimHistoryRowDesktop& r) { return r.item().id == gone; });
    }));
    AppMessage::dismissAll();

    // On the narrow layout a swipe from the end asks the same; cancelling slides the row back.
    run.resize(600, 900);
    ASSERT_TRUE(run.waitFor([&] { return !hubScreen(run)->desktopLayout(); }));
    // The narrow list builds rows only around the view: the history is scrolled to first.
    hubScreen(run)->layout()->revealHistory();
    SimHistoryRowMobile* swipe = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      swipe =
          mappedOf<SimHistoryRowMobile>(run, [](SimHistoryRowMobile& r) { return r.swipeable(); });
      return swipe != nullptr;
    }));
    const std::string swiped = swipe->item().id;
    EXPECT_FALSE(mappedOf<SimHistoryRowMobile>(
        run, [](SimHistoryRowMobile& r) { return !r.item().isDeletable() && r.swipeable(); }));
    swipe->dragBy(-420);
    swipe->release();
    ASSERT_TRUE(run.showsSoon("Apagar este simulado?"));
    ASSERT_TRUE(run.tap("Cancelar"));
    ASSERT_TRUE(run.waitFor([&] { return swipe->offset() == 0; }, seconds(20)));
    EXPECT_EQ(c.finishedTotal(), total - 1);
    swipe->dragBy(-420);
    swipe->release();
    ASSERT_TRUE(run.showsSoon("Apagar este simulado?"));
    ASSERT_TRUE(run.tap("Apagar"));
    ASSERT_TRUE(run.waitFor([&] { return c.finishedTotal() == total - 2; }, seconds(30)));
    EXPECT_TRUE(run.waitFor([&] {
      return !mappedOf<SimHistoryRowMobile>(
          run, [&](SimHistoryRowMobile& r) { return r.item().id == swiped; });
    }));
    AppMessage::dismissAll();

    // Pull to refresh (from the top) loads the first page again; the narrow history then pages
    // by scrolling.
    hubScreen(run)->layout()->scroller().get_vadjustment()->set_value(0);
    ASSERT_TRUE(pullToRefresh(run));
    ASSERT_TRUE(
        run.waitFor([&] { return !c.loading() && c.finished().size() == 20u; }, seconds(20)));
    shootWidths(run, "hub-narrow", {600}, {"Rolando agora", "Histórico", "Análise"}, 900);
    auto* layout = hubScreen(run)->layout();
    ASSERT_TRUE(layout);
    auto adj = layout->scroller().get_vadjustment();
    // Scrolled to the end and left there, as a person does: the list pages once the scrolling
    // has stopped for a moment, so it is scrolled again only when rows built meanwhile have
    // moved the end away (a scroll on every turn of the loop would never stop).
    ASSERT_TRUE(run.waitFor(
        [&] {
          if (adj->get_value() < adj->get_upper() - adj->get_page_size() - 120)
            adj->set_value(adj->get_upper() - adj->get_page_size());
          return c.finished().size() > 20u;
        },
        seconds(20)));
    run.shot("hub-narrow-end");

    // Back to the window: nothing under 30 s since the last load began, a reload from then on.
    const auto before = c.lastLoadAtMs();
    hubScreen(run)->onResumed();
    run.settle(200);
    EXPECT_EQ(c.lastLoadAtMs(), before);
    c.backdateLastLoadForTesting(30'000);
    const auto backdated = c.lastLoadAtMs();
    hubScreen(run)->onResumed();
    ASSERT_TRUE(run.waitFor([&] { return c.lastLoadAtMs() != backdated; }, seconds(20)));
    ASSERT_TRUE(run.waitFor([&] { return !c.loading(); }, seconds(20)));

    // A page pushed over the hub and closed again: the hub reloads at once (the 30 s rule is
    // the window's), keeping its lists on screen meanwhile. Seen from the top of the hub, where
    // the running exams are.
    hubScreen(run)->layout()->scroller().get_vadjustment()->set_value(0);
    run.settle(300);
    const auto beforePush = c.lastLoadAtMs();
    run.router().push("/simulations/history");
    ASSERT_TRUE(run.waitForLocation("/simulations/history"));
    run.settle(300);
    run.router().pop();
    ASSERT_TRUE(run.waitForLocation("/simulations"));
    ASSERT_TRUE(run.waitFor([&] { return c.lastLoadAtMs() != beforePush; }));
    EXPECT_FALSE(c.loading());
    EXPECT_TRUE(run.shows("Rolando agora"));
    ASSERT_TRUE(run.waitFor([&] { return !c.loading(); }, seconds(20)));

    // The dashboard's focus panel practises the weak points at once and opens the new room.
    run.resize(1280, 900);
    run.router().push("/simulations/history");
    ASSERT_TRUE(run.waitForLocation("/simulations/history"));
    auto* history = mappedOf<SimulationHistoryScreen>(run);
    ASSERT_TRUE(history);
    history->selectTab(1);
    ASSERT_TRUE(run.showsSoon("Treinar agora", seconds(20)));
    s.clear();
    ASSERT_TRUE(run.tap("Treinar agora"));
    ASSERT_TRUE(run.waitFor([&] { return !s.empty(); }, seconds(20)));
    EXPECT_EQ(s.front().rfind("push:/simulations/room/", 0), 0u) << s.front();
  });
}

// Her solo OBF exam runs out (30 minutes, begun six before the seed) unhanded: it waits under
// "Rolando agora" for its screen to hand it in, and the "Histórico" count stays the number of
// exams handed in, the figure the statistics beside it count.
TEST(SimulationHubWalk, AnExamPastItsTimeStaysOutOfTheHistory) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = seconds(240);
  runApp(home, backend, "simulation-hub-lapsed", options, [&](AppRun& run) {
    run.backend().post("/_dev/clock", R"({"advance_ms": 2400000})");
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/simulations");
    ASSERT_TRUE(run.waitForLocation("/simulations"));
    SimulationsScreen* screen = hubScreen(run);
    ASSERT_TRUE(screen);
    SimulationsHomeController& c = screen->controller();
    ASSERT_TRUE(
        run.waitFor([&] { return !c.loading() && c.stats().has_value() && !c.finished().empty(); },
                    seconds(30)));
    ASSERT_TRUE(run.showsSoon("Cinemática e dinâmica", seconds(20)));
    EXPECT_TRUE(run.shows("Continuar prova"));
    const long long handedIn =
        run.rpc("get_individual_simulation_stats")["summary"].value("total_simulations", -1LL);
    EXPECT_EQ(c.finishedTotal(), handedIn);
    EXPECT_EQ(c.stats()->summary.totalSimulations, handedIn);
    for (const auto& item : c.finished())
      EXPECT_NE(item.title.value_or(""), "Cinemática e dinâmica");
    const std::string more = "Mostrar mais (" + std::to_string(handedIn - 20) + ")";
    EXPECT_TRUE(run.showsSoon(more)) << more;
    shootWidths(run, "hub-lapsed", {1280, 600},
                {"Rolando agora", "Cinemática e dinâmica", "Histórico"}, 900);
    // The history's header with its count, at each width.
    for (int width : {1280, 600}) {
      run.resize(width, 900);
      ASSERT_TRUE(run.showsSoon("Histórico"));
      run.reveal(*run.shown("Histórico"));
      run.shot("hub-lapsed-history", 600);
    }
  });
}

}  // namespace
}  // namespace pexaro::test
