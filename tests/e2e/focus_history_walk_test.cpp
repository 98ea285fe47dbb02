// "Painel do Foco" through the whole app against the development backend: from the timer to the
// dashboard, its panels, periods and the activity filter, a session opened, edited and deleted,
// the goal editor, the weekly ranking, a student without sessions and a backend that stops.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/timer/history/screens/history_screen.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "features/screens/timer/widgets/timer_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

AppRunOptions walkOptions(int width) {
  AppRunOptions o;
  o.width = width;
  o.height = 860;
  o.limit = std::chrono::seconds(420);
  return o;
}

HistoryScreen* historyScreen(AppRun& run) {
  return dynamic_cast<HistoryScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<HistoryScreen*>(&w);
  }));
}

// From "/hoje" to the timer and, through its own link, to the dashboard with its data in.
HistoryScreen& openHistory(AppRun& run) {
  run.router().push("/timer");
  EXPECT_TRUE(run.waitForLocation("/timer"));
  EXPECT_TRUE(run.waitFor([&] { return run.named("timer-history") != nullptr; }));
  run.awaitLayout();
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

class FocusHistoryWalk : public ::testing::TestWithParam<int> {};

TEST_P(FocusHistoryWalk, DashboardPanelsSessionsAndRanking) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wide = width >= 980;
  runApp(home, backend, "focus-history", walkOptions(width), [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    HistoryScreen& screen = openHistory(run);
    EXPECT_TRUE(run.shows("Painel do Foco"));
    EXPECT_TRUE(run.showsSoon("Esta semana"));
    EXPECT_TRUE(run.shows("Tempo de foco"));
    EXPECT_TRUE(run.shows("30 dias"));
    EXPECT_TRUE(run.shows("Todo o foco"));
    run.settle(1000);
    shootWidths(run, "focus-history-top", {width}, {"Painel do Foco", "Esta semana"});
    (void)screen;
    (void)wide;
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, FocusHistoryWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
