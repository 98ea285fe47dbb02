// "Painel do Foco" through the whole app against the development backend: from the timer to the
// dashboard, its panels, periods and the activity filter, a session opened, edited and deleted,
// the goal editor, the weekly ranking, a student without sessions and a backend that stops; the
// exports: text and JSON previews copied, a custom range into a workbook, the focus card saved and
// copied through the clipboard tool, and the card screen without one.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "backend/devbackend_process.h"
#include "core/platform/desktop_glue.h"
#include "core/router/router.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/services/cache_service.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/walk_clock.h"
#include "features/exports/card_share_actions.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/history/screens/history_screen.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/widgets/timer_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

// The clock of this run's process (each run forks its own).
WalkClock* rankingClock = nullptr;

AppRunOptions walkOptions(int width) {
  AppRunOptions o;
  o.width = width;
  o.height = 860;
  o.limit = std::chrono::seconds(420);
  o.beforeStart = [] {
    // As far ahead as the clock the driver set for a backend started at a fixed instant.
    const std::int64_t ahead = Clock::instance().nowMs() - SystemClock().nowMs();
    rankingClock = new WalkClock;
    rankingClock->aheadMs = ahead;
    Clock::setInstance(rankingClock);
  };
  return o;
}

HistoryScreen* historyScreen(AppRun& run) {
  return dynamic_cast<HistoryScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<HistoryScreen*>(&w);
  }));
}

// From "/hoje" to the timer and, through its own link, to the dashboard with its data in. A
// first narrow visit to the timer walks its tour to the end first.
HistoryScreen& openHistory(AppRun& run) {
  const bool tourDue =
      run.width() < 1024 && AppTourService::shouldShowFeatureTour("ftour_timer_icons");
  if (run.location() != "/timer") run.router().push("/timer");
  EXPECT_TRUE(run.waitForLocation("/timer"));
  EXPECT_TRUE(run.waitFor([&] { return run.named("timer-history") != nullptr; }));
  run.awaitLayout();
  if (tourDue) {
    EXPECT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }));
    run.settle(300);
    for (int step = 0; step < 2; ++step) {
      EXPECT_TRUE(run.tap("coach-next"));
      run.awaitLayout();
    }
    EXPECT_TRUE(run.tap("coach-done"));
    EXPECT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; }));
  }
  EXPECT_TRUE(run.tap("timer-history"));
  EXPECT_TRUE(run.waitForLocation("/timer/history"));
  HistoryScreen* s = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    s = historyScreen(run);
    return s && s->controller().dashboard && !s->controller().loading;
  }));
  run.awaitLayout();
  return *s;
}

// Brings item `index` of the list to the top of its view and lets its bars grow.
void showItem(AppRun& run, LazyList& list, int index) {
  list.scrollToIndex(index);
  run.awaitLayout();
  run.settle(1100);
}

// A text inside the open pop-up menu (the same words stand on the page behind it).
Gtk::Widget* menuEntry(AppRun& run, const std::string& label) {
  for (Gtk::Widget* w : findAllWidgets(run.window(), [&](Gtk::Widget& c) {
         return c.get_mapped() && widgetText(c) == label;
       })) {
    for (Gtk::Widget* a = w; a; a = a->get_parent())
      if (a->get_style_context()->has_class("menu-row")) return a;
  }
  return nullptr;
}

// The topmost widget of that name that lies wholly inside the list's view.
Gtk::Widget* firstInView(AppRun& run, LazyList& list, const std::string& name) {
  Gtk::Widget* best = nullptr;
  int bestY = 1 << 30;
  for (Gtk::Widget* w : run.allNamed(name)) {
    int x = 0, y = 0;
    if (!w->translate_coordinates(list, 0, 0, x, y)) continue;
    if (y < 0 || y + w->get_allocated_height() > list.get_allocated_height()) continue;
    if (y < bestY) {
      bestY = y;
      best = w;
    }
  }
  return best;
}

bool settled(HistoryScreen& s, HistoryPeriod p) {
  return s.controller().period == p && !s.controller().loading && s.controller().dashboard &&
         s.controller().analytics;
}

class FocusHistoryWalk : public ::testing::TestWithParam<int> {};

// Wednesday 30 December 2026, 15:00 in Brasília: the sessions edited are of the days the seed
// laid out around it, whatever day the machine's clock is on.
constexpr long long kHistoryWalkNowMs = 1798653600000;

TEST_P(FocusHistoryWalk, DashboardPanelsSessionsAndRanking) {
  DevBackendProcess backend{DevBackendProcess::at(kHistoryWalkNowMs)};
  AppHome home;
  const int width = GetParam();
  const bool wide = width >= 980;
  runApp(home, backend, "focus-history", walkOptions(width), [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    if (!wide) {
      // The timer's narrow strip opens the weekly ranking from its race half.
      // A first narrow visit shows the bar's tour over the page: walked to its end first.
      const bool tourDue = AppTourService::shouldShowFeatureTour("ftour_timer_icons");
      run.router().push("/timer");
      ASSERT_TRUE(run.waitForLocation("/timer"));
      ASSERT_TRUE(run.waitFor([&] { return run.named("focus-strip-race") != nullptr; }));
      run.awaitLayout();
      if (tourDue) {
        ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }));
        ASSERT_TRUE(walkTourToItsEnd(run));
      }
      ASSERT_TRUE(run.tap("focus-strip-race"));
      ASSERT_TRUE(run.showsSoon("Ranking Semanal"));
      ASSERT_TRUE(run.waitFor([&] { return run.named("ranking-tile") != nullptr; }));
      run.pressKey(GDK_KEY_Escape);
      ASSERT_TRUE(run.waitFor([&] { return run.named("ranking-sheet") == nullptr; }));
    }
    HistoryScreen& screen = openHistory(run);
    auto& c = screen.controller();
    ASSERT_TRUE(run.waitFor([&] { return settled(screen, HistoryPeriod::month30); }));
    EXPECT_TRUE(run.shows("Painel do Foco"));
    EXPECT_TRUE(run.shows("Esta semana"));
    EXPECT_TRUE(run.shows("Tempo de foco"));
    EXPECT_TRUE(run.shows("Todo o foco"));
    EXPECT_TRUE(run.shows("vs. 30 dias antes"));
    EXPECT_EQ(run.shows("Sessões"), true);
    EXPECT_EQ(wide, run.named("focus-history-tabs") == nullptr) << "tabs only on narrow windows";
    run.settle(1000);
    shootWidths(run, "focus-history-top", {width}, {"Painel do Foco", "Esta semana"});

    // Every panel, scrolled into view in turn.
    LazyList* list =
        dynamic_cast<LazyList*>(run.named(wide ? "focus-history-wide" : "focus-history-panels"));
    ASSERT_NE(list, nullptr);
    const std::vector<std::pair<int, std::string>> stops =
        wide ? std::vector<std::pair<int, std::string>>{{2, "Recordes"},
                                                        {3, "Consistência"},
                                                        {4, "Hora do dia"},
                                                        {5, "Ranking semanal"},
                                                        {6, "Análise avançada"},
                                                        {7, "HORÁRIO"}}
             : std::vector<std::pair<int, std::string>>{
                   {2, "Tempo de foco"},   {3, "Recordes"},      {4, "Consistência"},
                   {5, "Hora do dia"},     {6, "Dia da semana"}, {7, "Para onde foi o tempo"},
                   {8, "Ranking semanal"}, {9, "Tags"},          {10, "Análise avançada"}};
    for (const auto& [index, title] : stops) {
      showItem(run, *list, index);
      EXPECT_TRUE(run.showsSoon(title)) << title;
      shootWidths(run, "focus-history-panel-" + std::to_string(index), {width}, {title});
    }
    EXPECT_TRUE(run.shows("Focus Score"));
    EXPECT_TRUE(run.shows("Seu melhor dia é"));
    EXPECT_FALSE(run.shows("As análises avançadas não puderam ser carregadas agora."));

    // Periods: "Hoje" turns the chart into the hours; "Tudo" carries no comparison.
    showItem(run, *list, 0);
    ASSERT_TRUE(run.tap("focus-period-Hoje"));
    ASSERT_TRUE(run.waitFor([&] { return settled(screen, HistoryPeriod::today); }));
    run.awaitLayout();
    EXPECT_TRUE(run.showsSoon("Hoje, hora a hora"));
    EXPECT_TRUE(run.shows("vs. ontem"));
    shootWidths(run, "focus-history-today", {width}, {"Hoje, hora a hora"});
    ASSERT_TRUE(run.tap("focus-period-Tudo"));
    ASSERT_TRUE(run.waitFor([&] { return settled(screen, HistoryPeriod::all); }));
    run.awaitLayout();
    EXPECT_FALSE(run.shows("vs. ontem"));
    EXPECT_FALSE(run.shows("antes"));
    ASSERT_TRUE(run.tap("focus-period-7 dias"));
    ASSERT_TRUE(run.waitFor([&] { return settled(screen, HistoryPeriod::week7); }));
    run.awaitLayout();
    EXPECT_TRUE(run.showsSoon("vs. 7 dias antes"));

    // The activity menu narrows the dashboard to one activity and back.
    ASSERT_TRUE(run.tap("focus-activity-menu"));
    Gtk::Widget* treino = nullptr;
    ASSERT_TRUE(run.waitFor([&] { return (treino = menuEntry(run, "Treino")) != nullptr; }));
    shootWidths(run, "focus-history-activity-menu", {width}, {"Treino"});
    ASSERT_TRUE(run.tapWidget(*treino));
    ASSERT_TRUE(run.waitFor([&] { return c.activity == "treino" && !c.loading; }));
    run.awaitLayout();
    ASSERT_TRUE(run.tap("focus-activity-menu"));
    Gtk::Widget* all = nullptr;
    ASSERT_TRUE(run.waitFor([&] { return (all = menuEntry(run, "Todo o foco")) != nullptr; }));
    ASSERT_TRUE(run.tapWidget(*all));
    ASSERT_TRUE(run.waitFor([&] { return !c.activity && !c.loading && c.dashboard; }));
    ASSERT_TRUE(run.tap("focus-period-30 dias"));
    ASSERT_TRUE(run.waitFor([&] { return settled(screen, HistoryPeriod::month30); }));
    run.awaitLayout();

    // The goal editor opens over the dashboard and closes without saving.
    ASSERT_TRUE(run.tap(wide ? "focus-card-action" : "focus-hero-goal"));
    ASSERT_TRUE(run.showsSoon("Meta semanal de estudo"));
    run.pressKey(GDK_KEY_Escape);
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Meta semanal de estudo"); }));

    // The sessions: a list of cards on narrow windows, the table on wide ones.
    ASSERT_TRUE(run.waitFor([&] { return !c.sessions.empty(); }));
    const size_t before = c.sessions.size();
    const auto total = c.sessionsTotal;
    ASSERT_TRUE(total.has_value());
    if (!wide) {
      ASSERT_TRUE(run.tap("Sessões"));
      ASSERT_TRUE(run.waitFor([&] { return screen.tab() == 1; }));
      run.awaitLayout();
      run.settle(300);
      EXPECT_TRUE(run.shows("Hoje") || run.shows("Ontem"));
      shootWidths(run, "focus-history-sessions", {width}, {});
    } else {
      showItem(run, *list, 7);
      ASSERT_TRUE(run.waitFor([&] { return run.named("focus-table-row") != nullptr; }));
      EXPECT_TRUE(run.shows(fmt::format("Sessões ({})", *total)));
      shootWidths(run, "focus-history-table", {width}, {"HORÁRIO", "ORIGEM"});
    }
    // Paging: to the end of the list asks for the next page of 25.
    LazyList* sessions = screen.sessionsList();
    ASSERT_NE(sessions, nullptr);
    if (c.hasMoreSessions) {
      auto adj = sessions->get_vadjustment();
      adj->set_value(adj->get_upper() - adj->get_page_size());
      ASSERT_TRUE(
          run.waitFor([&] { return c.sessions.size() > before && !c.loadingMoreSessions; }));
      sessions->scrollToIndex(wide ? 8 : 0);
      run.awaitLayout();
    }

    // One session in full, edited, then deleted.
    if (wide) {
      sessions->scrollToIndex(8);
      run.awaitLayout();
    }
    auto firstSession = [&] {
      Gtk::Widget* w = nullptr;
      run.waitFor([&] {
        return (w = firstInView(run, *sessions, wide ? "focus-table-row" : "focus-session-card"));
      });
      return w;
    };
    Gtk::Widget* first = firstSession();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(run.tapWidget(*first));
    ASSERT_TRUE(run.showsSoon(wide ? "Editar sessão" : "Editar Sessão"));
    EXPECT_TRUE(run.shows("Duração"));
    EXPECT_TRUE(run.shows("Quando"));
    EXPECT_TRUE(run.shows("Modo"));
    run.settle(400);
    shootWidths(run, "focus-history-session-details", {width}, {"Duração", "Quando"});
    ASSERT_TRUE(run.tap("focus-session-edit"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") != nullptr; }));
    run.awaitLayout();
    ASSERT_TRUE(run.type("tag-entry", "revisão"));
    run.pressKey(GDK_KEY_Return);
    // A focus session links to a topic of her cycle from the dialog's box, through the picker.
    std::string pickedTopic;
    Gtk::Widget* topicBox = run.named("save-topic-link");
    if (!topicBox) topicBox = run.named("save-topic");
    if (topicBox) {
      ASSERT_TRUE(run.tapWidget(*topicBox));
      ASSERT_TRUE(run.showsSoon("Vincular ao ciclo"));
      auto mappedNamed = [&](const std::string& prefix) -> Gtk::Widget* {
        return findWidget(run.window(), [&](Gtk::Widget& x) {
          return x.get_mapped() && x.get_name().rfind(prefix, 0) == 0;
        });
      };
      // The narrow sheet lists the groups folded: the first one opens to its topics.
      ASSERT_TRUE(run.waitFor(
          [&] { return mappedNamed("picker-topic-") || mappedNamed("picker-group-head-"); }));
      if (!mappedNamed("picker-topic-"))
        ASSERT_TRUE(run.tapFound([&] { return mappedNamed("picker-group-head-"); }));
      ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
        for (Gtk::Widget* row : findAllWidgets(run.window(), [](Gtk::Widget& x) {
               return x.get_mapped() && x.get_name().rfind("picker-topic-", 0) == 0;
             })) {
          pickedTopic = std::string(row->get_name()).substr(13);
          return row;
        }
        return nullptr;
      }));
      ASSERT_TRUE(run.waitFor([&] { return run.named("save-topic") != nullptr; }));
      run.shot("focus-history-edit-linked-" + std::to_string(width));
    }
    ASSERT_TRUE(run.tap("save-confirm"));
    ASSERT_TRUE(run.showsSoon("Sessão atualizada"));
    ASSERT_TRUE(run.waitFor([&] {
      return !c.sessions.empty() && std::find(c.sessions[0].tags.begin(), c.sessions[0].tags.end(),
                                              "revisão") != c.sessions[0].tags.end();
    }));
    if (topicBox) {
      ASSERT_TRUE(c.sessions[0].studyTopic);
      EXPECT_EQ(c.sessions[0].studyTopic->topicId, pickedTopic);
    }
    run.awaitLayout();
    const std::string deletedId = c.sessions[0].id;
    const int64_t countBefore = c.sessionsTotal.value_or(0);
    first = firstSession();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(run.tapWidget(*first));
    ASSERT_TRUE(run.tap("focus-session-delete"));
    ASSERT_TRUE(run.showsSoon("Apagar sessão"));
    EXPECT_TRUE(run.shows("Não dá para desfazer.") ||
                run.shows("Ela sai do histórico, da meta e do ranking. O XP que ela rendeu "
                          "continua com você. Não dá para desfazer."));
    ASSERT_TRUE(run.tap("Apagar"));
    ASSERT_TRUE(run.showsSoon("Sessão apagada"));
    EXPECT_EQ(c.sessionsTotal.value_or(0), countBefore - 1);
    EXPECT_TRUE(std::none_of(c.sessions.begin(), c.sessions.end(),
                             [&](const auto& s) { return s.id == deletedId; }));
    ASSERT_TRUE(run.waitFor([&] {
      return run.select("timer_sessions", {{"id", deletedId}}).empty();
    }));

    // The week's workbook into Downloads: format, then period, then the toast.
    ASSERT_TRUE(run.tap(wide ? "Exportar" : "focus-history-export"));
    ASSERT_TRUE(run.showsSoon("Excel (XLSX)"));
    ASSERT_TRUE(run.tap("Excel (XLSX)"));
    ASSERT_TRUE(run.showsSoon(wide ? "Selecionar período" : "Selecionar Período"));
    ASSERT_TRUE(run.tap("Esta Semana"));
    auto workbooks = [&] {
      size_t n = 0;
      for (const auto& e : std::filesystem::directory_iterator(home.downloadsDir()))
        n += e.path().extension() == ".xlsx" && e.file_size() > 0;
      return n;
    };
    ASSERT_TRUE(run.waitFor([&] { return workbooks() == 1; }, std::chrono::seconds(60)));
    EXPECT_TRUE(run.showsSoon("Planilha salva"));
    shootWidths(run, "focus-history-exported", {width}, {"Painel do Foco"});

    // The weekly ranking from the ranking card.
    if (!wide) {
      ASSERT_TRUE(run.tap("Painel"));
      ASSERT_TRUE(run.waitFor([&] { return screen.tab() == 0; }));
    }
    LazyList* panels =
        dynamic_cast<LazyList*>(run.named(wide ? "focus-history-wide" : "focus-history-panels"));
    ASSERT_NE(panels, nullptr);
    showItem(run, *panels, wide ? 5 : 8);
    ASSERT_TRUE(run.tap("focus-open-ranking"));
    ASSERT_TRUE(run.showsSoon("Ranking Semanal"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("ranking-tile") != nullptr; }));
    run.awaitLayout();
    run.settle(500);
    EXPECT_TRUE(run.shows("São Paulo"));
    // Her place follows the week's seeded sessions; the line names the place her row shows.
    int place = 0;
    for (int n = 1; n <= 40 && !place; ++n)
      if (run.shows(fmt::format("{}º no SP nesta semana", n))) place = n;
    EXPECT_GT(place, 0);
    EXPECT_TRUE(run.shows(fmt::format("#{}", place))) << place;
    EXPECT_TRUE(run.shows("você"));
    // The week's goal card, with its editor's button (the demo student has a goal).
    ASSERT_TRUE(run.waitFor([&] {
      Gtk::Widget* card = run.named("weekly-goal-card");
      return card && findWidgetContainingText(*card, "Editar meta") != nullptr;
    }));
    EXPECT_EQ(wide,
              findWidgetContainingText(*run.named("weekly-goal-card"), "Meta da semana") != nullptr)
        << "framed under its header in the dialog, bare in the sheet";
    shootWidths(run, "focus-ranking-state", {width}, {"Ranking Semanal", "Estadual"});
    ASSERT_TRUE(run.tap("Nacional"));
    ASSERT_TRUE(run.waitFor([&] {
      return run.shows("no Brasil nesta semana") || run.shows("Você lidera a semana no Brasil");
    }));
    run.awaitLayout();
    run.settle(400);
    shootWidths(run, "focus-ranking-national", {width}, {"Nacional"});
    // A refresh right after another waits for the service's window (the board may already be
    // older than the window when the sheet opens on a cached copy).
    // The service's window is read from its store, and the app's clock stands still from then
    // to the second tap, so a loaded machine slow to tap does not let the window run out.
    ASSERT_TRUE(run.tap("ranking-refresh"));
    ASSERT_TRUE(run.waitFor([&] {
      auto* b = run.named("ranking-refresh");
      return b &&
             findWidget(*b, [](Gtk::Widget& w) { return dynamic_cast<ArcSpinner*>(&w); }) ==
                 nullptr &&
             run.named("ranking-tile") != nullptr &&
             CacheService().getSecondsUntilNextRefresh("timer_weekly_ranking_nacional_v1") > 0;
    }));
    rankingClock->hold();
    // The cooldown's message is a toast that leaves after a few seconds: it is recorded from
    // before the tap, so a busy machine that looks late still sees it.
    auto cooldown = run.recordShown("s para atualizar.");
    ASSERT_TRUE(run.tap("ranking-refresh"));
    ASSERT_TRUE(run.sawSoon(*cooldown));
    rankingClock->release();
    // Another state through the picker.
    ASSERT_TRUE(run.tap("Estadual"));
    run.awaitLayout();
    ASSERT_TRUE(run.tap(wide ? "ranking-other-state-button" : "ranking-state-pill"));
    if (wide) {
      ASSERT_TRUE(run.showsSoon("Selecionar estado"));
      ASSERT_TRUE(run.tap("Minas Gerais"));
    } else {
      ASSERT_TRUE(run.waitFor([&] { return run.named("ranking-state-MG") != nullptr; }));
      Gtk::Widget* mg = run.named("ranking-state-MG");
      run.reveal(*mg);
      ASSERT_TRUE(run.tapWidget(*mg));
    }
    ASSERT_TRUE(run.showsSoon("Minas Gerais"));
    ASSERT_TRUE(run.showsSoon("Você não é deste estado"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("ranking-tile") != nullptr; }));
    run.awaitLayout();
    run.settle(400);
    shootWidths(run, "focus-ranking-other-state", {width}, {"Minas Gerais"});
  });
}

// A student without any session meets the first-session message.
TEST(FocusHistoryFirstSessionWalk, ANewStudentSeesWhereTheDashboardStarts) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "focus-history-first", walkOptions(600), [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    openHistory(run);
    ASSERT_TRUE(run.showsSoon("Seu painel começa na primeira sessão"));
    EXPECT_TRUE(run.shows("Ir para o Modo Foco"));
    run.settle(400);
    shootWidths(run, "focus-history-first-session", {600, 1280}, {"Seu painel começa"});
    ASSERT_TRUE(run.tap("Ir para o Modo Foco"));
    ASSERT_TRUE(run.waitForLocation("/timer"));
  });
}

// With the backend gone and nothing saved, the dashboard offers a retry.
TEST(FocusHistoryOfflineWalk, NoBackendAndNoCopyShowsTheErrorWithARetry) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "focus-history-offline", walkOptions(1280), [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    backend.stop();
    run.router().push("/timer/history");
    ASSERT_TRUE(run.waitForLocation("/timer/history"));
    ASSERT_TRUE(run.showsSoon("Não deu para carregar"));
    EXPECT_TRUE(run.shows("Não deu para carregar o painel. Confira a conexão."));
    EXPECT_TRUE(run.shows("Tentar de novo"));
    run.settle(300);
    shootWidths(run, "focus-history-error", {1280, 600}, {"Tentar de novo"});
    ASSERT_TRUE(run.tap("Tentar de novo"));
    ASSERT_TRUE(run.showsSoon("Tentar de novo"));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, FocusHistoryWalk, ::testing::Values(600, 1280));

class FocusHistoryPillWalk : public ::testing::TestWithParam<int> {};

// A run going, then paused, shows its pill above the dashboard; with no run there is none.
TEST_P(FocusHistoryPillWalk, TheRunningPillShowsTheRunGoingAndPaused) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  runApp(home, backend, "focus-history-pill-" + w, walkOptions(width), [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    openHistory(run);
    EXPECT_FALSE(run.named("timer-pill-capsule")) << "no run, no pill";
    run.router().pop();
    ASSERT_TRUE(run.waitForLocation("/timer"));
    TimerScreen* timer = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      timer = dynamic_cast<TimerScreen*>(findWidget(run.window(), [](Gtk::Widget& x) {
        return x.get_mapped() && dynamic_cast<TimerScreen*>(&x);
      }));
      return timer != nullptr;
    }));
    ASSERT_TRUE(run.tap("primary-start"));
    ASSERT_TRUE(run.showsSoon("Tempo livre"));
    ASSERT_TRUE(run.tap("Tempo livre"));
    if (width >= 700) ASSERT_TRUE(run.tap("target-start"));
    ASSERT_TRUE(run.waitFor([&] { return timer->controller().state() == TimerState::running; }));

    openHistory(run);
    Gtk::Widget* pill = nullptr;
    ASSERT_TRUE(run.waitFor([&] { return (pill = run.named("timer-pill-capsule")) != nullptr; }));
    EXPECT_GT(pill->get_allocated_width(), 40);
    ASSERT_TRUE(run.waitFor([&] {
      auto* text = run.named("timer-pill-text");
      return text && widgetText(*text).find("Estudo · ") == 0;
    }));
    shootWidths(run, "focus-history-pill-running", {width}, {"Estudo · "});

    // Paused at the timer: the pill stays, in its paused form.
    run.router().pop();
    ASSERT_TRUE(run.waitForLocation("/timer"));
    ASSERT_TRUE(run.tap("primary-pause"));
    ASSERT_TRUE(run.waitFor([&] { return timer->controller().state() == TimerState::paused; }));
    openHistory(run);
    ASSERT_TRUE(run.waitFor([&] { return run.named("timer-pill-capsule") != nullptr; }));
    EXPECT_TRUE(TimerBeacon::instance().info().value() &&
                TimerBeacon::instance().info().value()->isPaused);
    shootWidths(run, "focus-history-pill-paused", {width}, {"Estudo · "});
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, FocusHistoryPillWalk, ::testing::Values(600, 1280));

// ---- the exports

namespace fs = std::filesystem;

// The export action out of its busy form: the last export has ended.
bool exportIdle(AppRun& run) {
  if (run.named("app-bar-busy")) return false;
  Gtk::Widget* b = run.named("focus-history-export");
  return !b || !findWidget(*b, [](Gtk::Widget& w) { return dynamic_cast<Gtk::Spinner*>(&w); });
}

// "Exportar", then the format, up to the period picker.
bool exportAs(AppRun& run, bool wideBar, bool dialogs, const std::string& format) {
  if (!run.waitFor([&] { return exportIdle(run); })) return false;
  run.awaitLayout();
  if (!run.tap(wideBar ? "Exportar" : "focus-history-export")) return false;
  if (!run.showsSoon(format) || !run.tap(format)) return false;
  return run.showsSoon(dialogs ? "Selecionar período" : "Selecionar Período");
}

std::string previewContent(AppRun& run) {
  auto* view = dynamic_cast<Gtk::TextView*>(run.named("text-preview-content"));
  return view ? std::string(view->get_buffer()->get_text()) : std::string();
}

size_t filesIn(const fs::path& dir, const std::string& extension) {
  size_t n = 0;
  if (!fs::exists(dir)) return 0;
  for (const auto& e : fs::directory_iterator(dir))
    n += e.path().extension() == extension && e.file_size() > 0;
  return n;
}

fs::path firstFileIn(const fs::path& dir, const std::string& extension) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == extension) return e.path();
  return {};
}

class FocusExportAfterWheelWalk : public ::testing::TestWithParam<int> {};

// The wheel turned over the dashboard and the pointer straight onto "Exportar": the first click
// opens the format picker, whether the list has come to rest or not.
TEST_P(FocusExportAfterWheelWalk, TheFirstClickAfterTheWheelOpensThePicker) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wideBar = width >= 980;
  runApp(home, backend, "focus-export-after-wheel", walkOptions(width), [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    openHistory(run);
    ASSERT_TRUE(run.waitFor([&] { return exportIdle(run); }));
    Gtk::Widget* body = run.named(width >= 1100 ? "focus-history-wide" : "focus-history-panels");
    if (!body) body = run.named("focus-history-screen");
    ASSERT_TRUE(body);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "down" : "back up");
      ASSERT_TRUE(run.wheelAt(*body, -1, -1, round == 0 ? 4 : -4));
      Gtk::Widget* button =
          wideBar ? findWidgetByText(run.window(), "Exportar") : run.named("focus-history-export");
      ASSERT_TRUE(button);
      ASSERT_TRUE(run.clickAt(*button, button->get_allocated_width() / 2.0,
                              button->get_allocated_height() / 2.0));
      EXPECT_TRUE(run.showsSoon("Excel (XLSX)")) << "the first click after the wheel was lost";
      expectInk(run.shot("focus-export-after-wheel"));
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] { return !run.shows("Excel (XLSX)"); }));
      run.awaitLayout();
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, FocusExportAfterWheelWalk, ::testing::Values(600, 1280));

class FocusExportWalk : public ::testing::TestWithParam<int> {};

TEST_P(FocusExportWalk, ReportsCopiedACustomWorkbookAndTheFocusCardSavedAndCopied) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wideBar = width >= 980;  // the dashboard's feature bar names its action
  const bool dialogs = width >= 700;  // pickers and the card screen's keys
  const fs::path cards = home.root() / "cartas";
  fs::create_directories(cards);
  AppRunOptions options = walkOptions(width);
  options.beforeStart = [cards] {
    // The save dialog answers with a file in the walk's own folder.
    SaveCardAction::setDefaultChooserForTesting(
        [cards](std::string name) -> Task<std::optional<std::string>> {
          co_return (cards / name).string();
        });
  };
  runApp(home, backend, "focus-export", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    openHistory(run);
    auto clipboard = Gtk::Clipboard::get();

    // The week as text: the chip copies everything the terminal shows, then comes back.
    ASSERT_TRUE(exportAs(run, wideBar, dialogs, "Texto (TXT)"));
    shootWidths(run, "focus-export-period", {width}, {"Esta Semana", "Período Personalizado"});
    ASSERT_TRUE(run.tap("export-period-thisWeek"));
    ASSERT_TRUE(run.showsSoon("Preview Texto"));
    EXPECT_TRUE(run.shows("pexaro_timer_thisWeek.txt"));
    EXPECT_TRUE(run.shows("Copie o texto formatado ou compartilhe direto para outro app."));
    const std::string text = previewContent(run);
    EXPECT_NE(text.find("Sessões"), std::string::npos);
    run.awaitLayout();
    run.settle(300);
    shootWidths(run, "focus-export-text", {width}, {"Preview Texto", "Copiar conteúdo"});
    clipboard->set_text("antes");
    ASSERT_TRUE(run.tap("text-preview-chip"));
    ASSERT_TRUE(run.showsSoon("Copiado!"));
    EXPECT_EQ(clipboard->wait_for_text(), text);
    shootWidths(run, "focus-export-text-copied", {width}, {"Copiado!"});
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Copiado!"); }));
    EXPECT_TRUE(run.shows("Copiar conteúdo"));
    ASSERT_TRUE(run.tap("text-preview-close"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("text-preview-screen") == nullptr; }));

    // Today as JSON, copied by the large button: the same ordered document with its "$meta".
    ASSERT_TRUE(exportAs(run, wideBar, dialogs, "JSON"));
    ASSERT_TRUE(run.tap("export-period-today"));
    ASSERT_TRUE(run.showsSoon("Preview JSON"));
    EXPECT_TRUE(run.shows("pexaro_timer_today.json"));
    const std::string json = previewContent(run);
    run.awaitLayout();
    run.settle(300);
    shootWidths(run, "focus-export-json", {width}, {"Preview JSON"});
    clipboard->set_text("antes");
    ASSERT_TRUE(run.tap("text-preview-copy"));
    ASSERT_TRUE(run.showsSoon("Copiado!"));
    const std::string copied = clipboard->wait_for_text();
    EXPECT_EQ(copied, json);
    const auto doc = nlohmann::ordered_json::parse(copied, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << copied.substr(0, 200);
    EXPECT_EQ(doc.begin().key(), "$meta");
    ASSERT_TRUE(run.tap("text-preview-close"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("text-preview-screen") == nullptr; }));

    // A custom range: "7 dias" covers eight days, and the workbook lands in Downloads.
    ASSERT_TRUE(exportAs(run, wideBar, dialogs, "Excel (XLSX)"));
    ASSERT_TRUE(run.tap("export-period-custom"));
    ASSERT_TRUE(run.showsSoon("Resumo do intervalo"));
    EXPECT_TRUE(run.shows("Selecione um intervalo para gerar sua exportação personalizada."));
    ASSERT_TRUE(run.tap("export-preset-1"));  // "7 dias"
    ASSERT_TRUE(run.showsSoon("8 dias selecionados"));
    EXPECT_TRUE(run.shows("Selecionando data final"));
    ASSERT_TRUE(run.tap("export-custom-start"));
    ASSERT_TRUE(run.showsSoon("Selecionando data inicial"));
    EXPECT_TRUE(run.shows("8 dias selecionados")) << "a boundary card keeps the range";
    run.awaitLayout();
    run.settle(300);
    shootWidths(run, "focus-export-custom", {width}, {"Período Personalizado", "Gerar Excel"});
    ASSERT_TRUE(run.tap("export-custom-generate"));
    ASSERT_TRUE(run.waitFor([&] { return filesIn(home.downloadsDir(), ".xlsx") == 1; },
                            std::chrono::seconds(60)));
    EXPECT_TRUE(run.showsSoon("Planilha salva"));
    const std::string workbook = firstFileIn(home.downloadsDir(), ".xlsx").filename().string();
    EXPECT_NE(workbook.find("-Focus-Pexaro.xlsx"), std::string::npos) << workbook;

    // The month as the focus card: saved (Ctrl+S on wide windows) and copied through xclip.
    ASSERT_TRUE(exportAs(run, wideBar, dialogs, "Imagem"));
    ASSERT_TRUE(run.tap("export-period-thisMonth"));
    ASSERT_TRUE(run.showsSoon("Seu Modo Foco"));
    EXPECT_TRUE(run.shows("Este Mês. Seu foco em uma imagem."));
    ASSERT_TRUE(run.waitFor([&] { return run.allNamed("image-export-action").size() == 2; }))
        << "xclip is on the machine: save and copy";
    EXPECT_EQ(ImageClipboard::chosenTool(), "xclip");
    EXPECT_EQ(dialogs, run.shows("PNG de 1080 × 1920 px"));
    run.awaitLayout();
    run.settle(600);
    shootWidths(run, "focus-export-image", {width}, {"Seu Modo Foco", "Salvar PNG"});
    if (dialogs)
      ASSERT_TRUE(run.pressKey(GDK_KEY_s, GDK_CONTROL_MASK));
    else
      ASSERT_TRUE(run.tap("Salvar PNG"));
    ASSERT_TRUE(run.waitFor([&] { return filesIn(cards, ".png") == 1; }));
    ASSERT_TRUE(run.showsSoon("Salvo em "));
    EXPECT_TRUE(run.shows("Abrir pasta"));
    const fs::path saved = firstFileIn(cards, ".png");
    EXPECT_EQ(saved.filename().string().rfind("pexaro_foco_thisMonth_", 0), 0u) << saved;
    const PngPixels png = readPng(saved);
    EXPECT_EQ(png.width, 1080);
    EXPECT_EQ(png.height, 1920);
    shootWidths(run, "focus-export-image-saved", {width}, {"Salvo em "});
    clipboard->set_text("antes");
    if (dialogs)
      ASSERT_TRUE(run.pressKey(GDK_KEY_c, GDK_CONTROL_MASK));
    else
      ASSERT_TRUE(run.tap("Copiar imagem"));
    ASSERT_TRUE(run.showsSoon("Imagem copiada!"));
    const Gtk::SelectionData image = clipboard->wait_for_contents("image/png");
    const std::string bytes = image.get_data_as_string();
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    const fs::path fromClipboard = home.root() / "copiada.png";
    Glib::file_set_contents(fromClipboard.string(), bytes);
    EXPECT_EQ(readPng(fromClipboard).width, 1080);
    // Take the clipboard back, so the tool's server ends.
    clipboard->set_text("depois");
    if (dialogs)
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    else
      ASSERT_TRUE(run.tap("image-export-close"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("image-export-screen") == nullptr; }));

    // Without a clipboard tool the copy is not offered and Ctrl+C does nothing.
    ImageClipboard::setForTesting([](const std::string&) { return false; },
                                  [](const std::vector<std::string>&, int) { return false; });
    ASSERT_TRUE(exportAs(run, wideBar, dialogs, "Imagem"));
    ASSERT_TRUE(run.tap("export-period-thisWeek"));
    ASSERT_TRUE(run.showsSoon("Seu Modo Foco"));
    ASSERT_TRUE(run.waitFor([&] { return run.allNamed("image-export-action").size() == 1; }));
    run.awaitLayout();
    run.settle(300);
    EXPECT_TRUE(run.shows("Salvar PNG"));
    EXPECT_FALSE(run.shows("Copiar imagem"));
    shootWidths(run, "focus-export-image-no-clipboard", {width}, {"Salvar PNG"});
    if (dialogs) {
      ASSERT_TRUE(run.pressKey(GDK_KEY_c, GDK_CONTROL_MASK));
      run.settle(400);
      EXPECT_FALSE(run.shows("Imagem copiada!"));
      EXPECT_FALSE(run.shows("Algo deu errado."));
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    } else {
      ASSERT_TRUE(run.tap("image-export-close"));
    }
    ASSERT_TRUE(run.waitFor([&] { return run.named("image-export-screen") == nullptr; }));
    ImageClipboard::resetForTesting();
    EXPECT_TRUE(run.showsSoon("Painel do Foco"));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, FocusExportWalk, ::testing::Values(600, 1280));

// A desktop that never wrote its folder names: the workbook still lands in ~/Downloads, first
// time, and says so.
TEST(FocusExportWithoutFolderNamesWalk, TheWorkbookGoesIntoTheHomesDownloads) {
  DevBackendProcess backend;
  AppHome home;
  home.forgetFolderNames();
  runApp(home, backend, "focus-export-no-folder-names", walkOptions(1280), [&](AppRun& run) {
    ASSERT_EQ(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), nullptr)
        << "the desktop names a downloads folder after all";
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    openHistory(run);
    auto failed = run.recordShown("Não deu para exportar");
    ASSERT_TRUE(exportAs(run, true, true, "Excel (XLSX)"));
    ASSERT_TRUE(run.tap("export-period-thisWeek"));
    ASSERT_TRUE(run.waitFor([&] { return filesIn(home.downloadsDir(), ".xlsx") == 1; },
                            std::chrono::seconds(60)));
    EXPECT_TRUE(run.showsSoon("Planilha salva"));
    EXPECT_FALSE(failed->seen());

    // With no downloads folder at all, the toast names what is missing instead of a retry.
    fs::remove_all(home.downloadsDir());
    auto missing = run.recordShown("Nenhuma pasta de downloads foi encontrada.");
    ASSERT_TRUE(exportAs(run, true, true, "Excel (XLSX)"));
    ASSERT_TRUE(run.tap("export-period-thisWeek"));
    EXPECT_TRUE(run.sawSoon(*missing));
    EXPECT_FALSE(failed->seen());
  });
}

}  // namespace
}  // namespace pexaro::test
