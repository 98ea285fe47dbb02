// The home shell and the Today tab through the whole app against the development backend: a
// student signs in and lands on "/hoje" at narrow and wide widths with her seeded numbers, pulls
// to refresh, opens the command palette from the keyboard and the search button, reaches the
// news and signs out; a student with nothing done yet sees the empty plan.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fmt/format.h>

#include <string>

#include "backend/devbackend_process.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/command_palette.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/today/controllers/today_controller.h"
#include "features/pages/today/widgets/today_goal_views.h"
#include "features/pages/today/widgets/today_layouts.h"
#include "features/pages/today/widgets/today_plan_views.h"
#include "features/pages/today/widgets/today_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

TodayScreen* todayOf(AppRun& run) {
  return dynamic_cast<TodayScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<TodayScreen*>(&w);
  }));
}

// Signs in and waits for the Today page with its first loads done.
TodayScreen& landOnToday(AppRun& run, const std::string& email) {
  signInAs(run, email);
  EXPECT_TRUE(run.waitForLocation("/hoje"));
  TodayScreen* today = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        today = todayOf(run);
        return today && !today->controller().snapshot().loading && today->layout();
      },
      std::chrono::seconds(20)))
      << "the Today page did not finish loading";
  if (!today) throw std::runtime_error("no Today page");
  run.settle(800);  // entrances and the ring
  return *today;
}

bool paletteOpen(AppRun& run) {
  return findWidget(run.window(), [](Gtk::Widget& w) {
           return w.get_mapped() && dynamic_cast<CommandPaletteView*>(&w);
         }) != nullptr;
}

TEST(HomeTodayWalk, StudentWithHistoryAtEveryWidth) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "home", options, [&](AppRun& run) {
    TodayScreen& today = landOnToday(run, "aluna@pexaro.dev");
    const TodaySnapshot s = today.controller().snapshot();
    EXPECT_FALSE(s.firstName.empty());
    EXPECT_GT(todayWeekSum([&] {
                std::vector<int> v;
                for (auto x : s.weekXp) v.push_back(static_cast<int>(x));
                return v;
              }()),
              0)
        << "her week has XP";
    EXPECT_FALSE(s.events.empty()) << "the calendar has coming dates";
    EXPECT_GT(s.streakDays, 0) << "she keeps a streak";

    const std::vector<std::string> texts{
        "Meta do dia",
        todayGoalLine(static_cast<int>(s.todayXp)),
        fmt::format("Nível {}", s.level),
        "Vem aí",
        s.events.empty() ? std::string("Vem aí") : s.events.front().title,
        s.headline()};
    shootWidths(run, "today", {1280, 600, 700, 1099, 1100, 979, 980}, texts);

    // The numbers behind the views are the snapshot's.
    run.resize(1280, 820);
    ASSERT_TRUE(run.waitFor([&] { return today.layout() && today.wide(); }));
    TodayGoalPanel& goal = today.layout()->goal();
    EXPECT_EQ(goal.level().pillText(), fmt::format("Nível {}", s.level));
    EXPECT_EQ(goal.level().xpText(), fmt::format("{}/{}", s.xpInLevel, s.xpForLevel));
    ASSERT_EQ(goal.bars().bars().size(), 7u);
    for (size_t i = 0; i < 7; ++i)
      EXPECT_EQ(goal.bars().bars()[i].height > 4, s.weekXp[i] > 0) << "day " << i;
    EXPECT_TRUE(goal.bars().bars()[static_cast<size_t>(s.weekdayIndex())].today);
    auto* count = dynamic_cast<Gtk::Label*>(run.named("today-streak-count"));
    ASSERT_TRUE(count);
    EXPECT_EQ(std::string(count->get_text()), std::to_string(s.streakDays));
    EXPECT_TRUE(run.shows(todayCapitalised(s.dateLabel())));

    // Pull to refresh runs one refresh and ends.
    PullToRefresh& pull = today.layout()->pull();
    pull.pullBy(160);
    pull.release();
    EXPECT_TRUE(run.waitFor([&] { return pull.refreshCount() >= 1 && !pull.refreshing(); },
                            std::chrono::seconds(30)))
        << "refreshes " << pull.refreshCount() << ", still refreshing " << pull.refreshing();
    EXPECT_EQ(pull.refreshCount(), 1);
    EXPECT_TRUE(run.shows("Meta do dia"));

    // The palette from the keyboard and from the search button.
    run.window().get_focus();
    ASSERT_TRUE(run.pressKey(GDK_KEY_k, GDK_CONTROL_MASK));
    ASSERT_TRUE(run.waitFor([&] { return paletteOpen(run); }));
    run.settle(250);
    ASSERT_TRUE(run.typeKeys("liga"));
    run.settle(150);
    expectInk(run.shot("palette"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return !paletteOpen(run); }));
    ASSERT_EQ(todayOf(run), &today) << "the Today page was made again";
    {
      auto* search = dynamic_cast<Surface*>(findWidgetByName(*today.layout(), "today-search"));
      if (!search)
        ADD_FAILURE() << "layout " << today.layout()->get_name() << " wide=" << today.wide()
                      << " window has it: "
                      << (findWidgetByName(run.window(), "today-search") != nullptr);
      ASSERT_TRUE(search);
      EXPECT_TRUE(search->get_mapped()) << "wide=" << today.wide();
      EXPECT_TRUE(search->get_child_visible());
      EXPECT_TRUE(search->tappable());
      for (Gtk::Widget* p = search; p; p = p->get_parent())
        if (!p->get_mapped() || !p->get_child_visible())
          ADD_FAILURE() << "hidden at " << G_OBJECT_TYPE_NAME(p->gobj()) << " " << p->get_name()
                        << " mapped=" << p->get_mapped()
                        << " childVisible=" << p->get_child_visible();
    }
    ASSERT_TRUE(run.tap("today-search"));
    ASSERT_TRUE(run.waitFor([&] { return paletteOpen(run); }));
    auto* view = dynamic_cast<CommandPaletteView*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<CommandPaletteView*>(&w);
    }));
    ASSERT_TRUE(view);
    // The keys go straight into the palette's field.
    ASSERT_TRUE(run.typeKeys("novidades"));
    EXPECT_EQ(view->field().get_text(), "novidades") << "the typing was lost";
    run.settle(150);
    EXPECT_TRUE(run.shows("Novidades e avisos"));
    expectInk(run.shot("palette-typed"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitForLocation("/noticias-e-avisos"));
    run.settle(600);
    // The page's own bar: its title, "Voltar" and the refresh button; Esc leaves as "Voltar" does.
    EXPECT_TRUE(run.shows("Notícias e Avisos"));
    EXPECT_TRUE(run.shows("Voltar"));
    ASSERT_TRUE(run.named("announcements-refresh"));
    EXPECT_TRUE(run.named("announcements-refresh")->get_mapped());
    expectInk(run.shot("news"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitForLocation("/hoje"));

    // The same at a narrow width, where the palette sits at the top.
    run.resize(600, 820);
    ASSERT_TRUE(run.waitFor([&] { return today.layout() && !today.wide(); }));
    run.settle(400);
    ASSERT_TRUE(run.tap("today-news"));
    ASSERT_TRUE(run.waitForLocation("/noticias-e-avisos"));
    run.settle(600);
    EXPECT_TRUE(run.shows("Notícias e Avisos"));
    expectInk(run.shot("news-narrow"));
    ASSERT_TRUE(run.tap("app-bar-back"));
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_k, GDK_CONTROL_MASK));
    ASSERT_TRUE(run.waitFor([&] { return paletteOpen(run); }));
    run.settle(250);
    expectInk(run.shot("palette"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return !paletteOpen(run); }));

    // Sign-out from the wide rail, through its confirmation.
    run.resize(1280, 820);
    run.settle(300);
    ASSERT_TRUE(run.tap("rail-logout"));
    ASSERT_TRUE(run.showsSoon("Sair da conta"));
    EXPECT_TRUE(run.shows("Tem certeza que deseja sair? Você precisará fazer login novamente."));
    run.settle(300);
    expectInk(run.shot("sign-out"));
    ASSERT_TRUE(run.tap("Cancelar"));
    run.settle(400);
    EXPECT_TRUE(AuthGuardProvider::instance().isLoggedIn()) << "Cancelar keeps her signed in";
    ASSERT_TRUE(run.tap("rail-logout"));
    ASSERT_TRUE(run.showsSoon("Sair da conta"));
    run.settle(300);
    ASSERT_TRUE(run.tap("Sair"));
    ASSERT_TRUE(run.waitForLocation("/auth"));
    EXPECT_FALSE(AuthGuardProvider::instance().isLoggedIn());
  });
}

TEST(HomeTodayWalk, StudentWithNothingYetSeesTheEmptyPlan) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  runApp(home, backend, "home-empty", options, [&](AppRun& run) {
    TodayScreen& today = landOnToday(run, "aluno@pexaro.dev");
    // The plan follows the study cycle once its state has come.
    ASSERT_TRUE(run.waitFor([&] {
      const auto steps = today.controller().snapshot().steps;
      return !steps.empty() && steps.front().kind == TodayStepKind::setupCycle;
    }));
    const TodaySnapshot s = today.controller().snapshot();
    // Nothing done yet: no XP, no streak; with no study cycle the plan asks for one first, and
    // the day's question is the only other step the bank gives everyone.
    EXPECT_EQ(s.todayXp, 0);
    EXPECT_EQ(s.streakDays, 0);
    EXPECT_EQ(s.doneCount(), 0);
    EXPECT_EQ(s.level, 1) << "a new student starts at level 1";
    ASSERT_FALSE(s.steps.empty());
    EXPECT_EQ(s.steps.front().kind, TodayStepKind::setupCycle) << s.steps.front().title;
    for (size_t i = 1; i < s.steps.size(); ++i)
      EXPECT_EQ(s.steps[i].kind, TodayStepKind::qod) << s.steps[i].title;
    std::vector<std::string> texts{s.headline(), "Meta do dia", "Monte seu Ciclo de Estudos",
                                   "Nada ainda. A Questão do Dia já rende 20."};
    if (s.requiredCount() == 0) texts.push_back("Bora começar o dia.");
    shootWidths(run, "today-empty", {1280, 600}, texts);
    EXPECT_EQ(today.layout()->plan().rowCount(), static_cast<int>(s.steps.size()));
  });
}

}  // namespace
}  // namespace pexaro::test
