// The study cycle's home through the whole app against the development backend: the demo student
// comes to "/ciclo-de-estudos" from Practice after twelve days away and is greeted back once; the
// wheel, the block to study now and "HOJE" show; a block is completed with "Já fiz" (the day's
// first study, so the streak is celebrated) and undone,
// another skipped; the check-in is answered; today's minutes are set; the preferences, the
// archived list and "Como funciona" open; a passed exam date asks once what comes next. The
// block to study now opens Modo Foco timed against its minutes, after Pomodoro was used last.
// The second demo account starts its first cycle from the setup.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/widgets/card_surface.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/models/pomodoro_config.h"
#include "features/screens/timer/widgets/timer_screen.h"
#include "support/devbackend_requests.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

StudyCycleScreen* cycleScreen(AppRun& run) {
  return dynamic_cast<StudyCycleScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<StudyCycleScreen*>(&w);
  }));
}

// Topics the state holds as learned: a "Dominei" answer makes one.
int learnedTopics(StudyCycleScreen& screen) {
  const auto& state = screen.cycle().state();
  int n = 0;
  if (state)
    for (const auto& g : state->groups)
      for (const auto& s : g.allSubjects)
        for (const auto& t : s.topics) n += t.isLearned();
  return n;
}

int modals(AppRun& run) {
  StudyCycleScreen* screen = cycleScreen(run);
  OverlayHost* host = screen ? OverlayHost::of(*screen) : nullptr;
  return host ? host->modalCount() : 0;
}

class StudyCycleWalk : public ::testing::TestWithParam<int> {};

TEST_P(StudyCycleWalk, TheHomeItsBlocksAndItsPrompts) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(480);
  // Twelve days away from the cycle, set before the app reads anything of it.
  options.beforeStart = [&backend] {
    const std::string token = devSignIn(backend, "aluna@pexaro.dev");
    ASSERT_EQ(devRequest(backend, "POST", "/rest/v1/rpc/dev_cycle_set_last_activity", token,
                         R"({"p_days_ago": 12})")
                  .status,
              200);
  };
  runApp(home, backend, "study-cycle-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    ASSERT_TRUE(tapShellTab(run, "Praticar"));
    ASSERT_TRUE(run.waitForLocation("/praticar"));
    ASSERT_TRUE(run.tap("Ciclo de Estudos"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    StudyCycleScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      screen = cycleScreen(run);
      return screen && screen->cycle().state() && screen->blocks().blocks();
    }));

    // Twelve days away with blocks pending: greeted once.
    ASSERT_TRUE(run.showsSoon("Que bom te ver de volta"));
    EXPECT_TRUE(run.shows("Faz 12 dias que você não estudava por aqui."));
    run.shot("study-cycle-welcome-" + w);
    ASSERT_TRUE(run.tap("welcome-continue"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Que bom te ver de volta"); }));
    // The seeded check-in opens its sheet once the greeting is gone, not over it.
    ASSERT_TRUE(run.showsSoon("Como você saiu desse conteúdo?"));
    EXPECT_FALSE(run.shows("Que bom te ver de volta"));
    run.shot("study-cycle-checkin-" + w);
    ASSERT_TRUE(run.tap("checkin-yes"));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0; }));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Uma pergunta rápida"); }));

    // The home: the round, the block to study now and today.
    ASSERT_TRUE(run.waitFor([&] { return run.named("cycle-now-card") != nullptr; }));
    shootWidths(run, "study-cycle", {width},
                {"Ciclo de Estudos", "RODADA 3", "HOJE", "Já fiz", "SUA RODADA", "SEUS CICLOS",
                 "OBMEP 2ª fase", "ENEM"});
    EXPECT_EQ(screen->wide(), width >= 980);
    EXPECT_EQ(screen->welcomeChecks(), 1);

    // "Já fiz" completes the block now; the toast's "Desfazer" brings it back.
    const int doneBefore =
        static_cast<int>(run.select("study_cycle_blocks", {{"status", "done"}}).size());
    ASSERT_TRUE(run.tap("cycle-now-done"));
    ASSERT_TRUE(run.showsSoon("registrados"));
    EXPECT_TRUE(run.showsSoon("XP só conta com o cronômetro."))
        << "done without the timer, the block pays no XP and says so";
    run.shot("study-cycle-done-" + w);
    ASSERT_TRUE(run.waitFor([&] {
      return static_cast<int>(run.select("study_cycle_blocks", {{"status", "done"}}).size()) ==
             doneBefore + 1;
    }));
    // The day's first study: the streak is celebrated over the page, and put away first.
    closeStreakCelebration(run, "study-cycle-streak");
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0; }));
    ASSERT_TRUE(run.tap("Desfazer"));
    ASSERT_TRUE(run.waitFor([&] {
      return static_cast<int>(run.select("study_cycle_blocks", {{"status", "done"}}).size()) ==
             doneBefore;
    }));

    // Skipping the block now sends it to the end of the queue.
    // The card's menu opens once the undo's writes are over and the card is drawn again.
    ASSERT_TRUE(run.waitFor([&] { return !screen->blocks().busy(); }));
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      auto* more = dynamic_cast<Surface*>(run.named("cycle-now-more"));
      return more && more->tappable() ? more : nullptr;
    }));
    ASSERT_TRUE(run.tap("Deixar pro fim da fila"));
    run.shot("study-cycle-skipping-" + w, 400);
    ASSERT_TRUE(run.showsSoon("Bloco f"));  // to the queue's end, or out of the round
    run.shot("study-cycle-skip-" + w);
    ASSERT_TRUE(run.waitFor([&] { return !screen->blocks().busy(); }));

    // Today's minutes.
    ASSERT_TRUE(run.tap("today-override"));
    ASSERT_TRUE(run.tap("today-minutes-60"));
    ASSERT_TRUE(run.waitFor([&] {
      auto today = screen->blocks().today();
      return today && today->todayOverride == 60;
    }));

    // The menu: preferences, the archived list (none yet) and how it works.
    const std::string menu = width >= 1024 ? "cycle-desktop-menu" : "cycle-menu";
    ASSERT_TRUE(run.tap(menu));
    {
      // The entries in their order, each row 48 high.
      const std::vector<std::string> order =
          width >= 1024
              ? std::vector<std::string>{"Biblioteca de ciclos", "Como funciona", "Preferências",
                                         "Arquivados", "Atualizar"}
              : std::vector<std::string>{"Meus horários", "Novo ciclo", "Biblioteca de ciclos",
                                         "Preferências",  "Arquivados", "Como funciona"};
      ASSERT_TRUE(run.showsSoon(order.back()));
      run.awaitLayout();
      int lastY = -1;
      for (const std::string& entry : order) {
        Gtk::Widget* label = findWidget(run.window(), [&](Gtk::Widget& w) {
          auto* l = dynamic_cast<Gtk::Label*>(&w);
          if (!l || !w.get_mapped() || l->get_text() != entry) return false;
          for (Gtk::Widget* a = w.get_parent(); a; a = a->get_parent())
            if (dynamic_cast<Gtk::Popover*>(a)) return true;
          return false;
        });
        ASSERT_TRUE(label) << entry;
        Gtk::Widget* row = label;
        while (row && !dynamic_cast<Gtk::Button*>(row)) row = row->get_parent();
        ASSERT_TRUE(row) << entry;
        EXPECT_GE(row->get_allocated_height(), 48) << entry;
        int x = 0, y = 0;
        row->translate_coordinates(*row->get_toplevel(), 0, 0, x, y);
        EXPECT_GT(y, lastY) << entry << " out of order";
        lastY = y;
      }
      run.shot("study-cycle-menu-" + w);
    }
    ASSERT_TRUE(run.tap("Preferências"));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 1; }));
    run.shot("study-cycle-preferences-" + w);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0; }));
    ASSERT_TRUE(run.tap(menu));
    ASSERT_TRUE(run.tap("Arquivados"));
    ASSERT_TRUE(run.showsSoon("Você não tem ciclos arquivados."));
    ASSERT_TRUE(run.tap(menu));
    ASSERT_TRUE(run.tap("Como funciona"));
    ASSERT_TRUE(run.showsSoon("Como o Ciclo funciona"));
    EXPECT_TRUE(run.shows("Não deu tempo? Nada se perde"));
    run.shot("study-cycle-how-" + w);
    if (width >= 700)
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    else
      ASSERT_TRUE(run.tap("cycle-how-ok"));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0; }));

    // The study windows from the bar, and how the round divides from its hero.
    if (width >= 1024) {
      ASSERT_TRUE(run.tap("Horários"));
    } else {
      ASSERT_TRUE(run.tap(menu));
      ASSERT_TRUE(run.tap("Meus horários"));
    }
    ASSERT_TRUE(run.showsSoon("Quando você estuda?"));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 1; }));
    run.shot("study-cycle-windows-" + w);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0; }));
    ASSERT_TRUE(run.tap("Como se divide"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("cycle-distribution") != nullptr; }));
    EXPECT_TRUE(run.showsSoon("Quanto da rodada vai para cada matéria, e por quê."));
    run.shot("study-cycle-distribution-" + w, 300);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0; }));

    // An exam date three days gone: the banner asks once what comes next.
    run.rpc("dev_cycle_pass_exam", {{"p_label", "OBMEP 2ª fase"}, {"p_days_ago", 3}});
    runTask(screen->refreshAll());
    Gtk::Widget* alerts = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      alerts = run.named("cycle-alerts");
      auto* box = dynamic_cast<Gtk::Box*>(alerts);
      return box && !box->get_children().empty();
    }));
    run.reveal(*alerts);
    ASSERT_TRUE(run.showsSoon("OBMEP 2ª fase: Sua prova foi dia"));
    run.shot("study-cycle-deadline-banner-" + w);
    const StudyCycleGroup* obmep = screen->cycle().state()->groupById(
        run.select("study_cycle_groups", {{"label", "OBMEP 2ª fase"}})[0]["id"].get<std::string>());
    ASSERT_TRUE(obmep && obmep->deadlinePassed);
    ASSERT_TRUE(run.tap("deadline-banner-" + obmep->id));
    ASSERT_TRUE(run.showsSoon("E agora?"));
    EXPECT_TRUE(run.shows("Passei pra próxima fase"));
    run.shot("study-cycle-deadline-" + w);
    ASSERT_TRUE(run.tap("deadline-nodate"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("OBMEP 2ª fase: Sua prova foi dia"); }));
    EXPECT_EQ(screen->welcomeChecks(), 1);
  });
}

// The block's "…" clicked by a hand that comes straight from the dialog it just closed: the
// first click opens the block's menu, whatever the dialog was and however it went.
TEST(StudyCycleMenuAfterDialogWalk, TheFirstClickOnTheBlocksMenuOpensIt) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1280;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  // Twelve days away, so the greeting is the first dialog the hand comes from.
  options.beforeStart = [&backend] {
    const std::string token = devSignIn(backend, "aluna@pexaro.dev");
    ASSERT_EQ(devRequest(backend, "POST", "/rest/v1/rpc/dev_cycle_set_last_activity", token,
                         R"({"p_days_ago": 12})")
                  .status,
              200);
  };
  runApp(home, backend, "study-cycle-menu-after-dialog", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    run.router().go("/ciclo-de-estudos");
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    StudyCycleScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      screen = cycleScreen(run);
      return screen && screen->cycle().state() && screen->blocks().blocks();
    }));
    auto menuRightAway = [&](const char* after) {
      SCOPED_TRACE(after);
      // The "…" the page shows now: a write that was running when the card was built (the
      // check-in's answer) leaves it disabled until the card is made again with the answer.
      CardSurface* more = nullptr;
      ASSERT_TRUE(run.waitFor([&] {
        more = dynamic_cast<CardSurface*>(run.named("cycle-now-more"));
        return more && more->tappable();
      }));
      ASSERT_TRUE(handClick(run, *more));
      EXPECT_TRUE(run.showsSoon("Deixar pro fim da fila"))
          << "the first click on the menu was lost";
      run.shot(std::string("study-cycle-menu-after-") + after);
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
      ASSERT_TRUE(run.waitFor([&] { return !run.shows("Deixar pro fim da fila"); }));
    };
    // The greeting after twelve days away, closed by its button.
    ASSERT_TRUE(run.showsSoon("Que bom te ver de volta"));
    ASSERT_TRUE(run.tap("welcome-continue"));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0 || run.shows("Uma pergunta rápida"); }));
    // The check-in sheet that follows, answered.
    ASSERT_TRUE(run.showsSoon("Como você saiu desse conteúdo?"));
    ASSERT_TRUE(run.tap("checkin-yes"));
    // Its answer sent, it closes by itself; the hand goes as soon as it starts to fade, once the
    // state the answer changed (the topic now learned) has come in and drawn the home again.
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0; }));
    ASSERT_TRUE(run.waitFor([&] { return learnedTopics(*screen) > 0; }));
    run.awaitLayout();
    menuRightAway("checkin");
    // The preferences dialog, closed with Esc.
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0; }));
    ASSERT_TRUE(run.tap("cycle-desktop-menu"));
    ASSERT_TRUE(run.tap("Preferências"));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 1; }));
    run.awaitLayout();
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    menuRightAway("preferences");
    // The block's own editor, opened from that menu and closed with Esc, the pointer still
    // where the menu was.
    ASSERT_TRUE(run.tap("cycle-now-more"));
    ASSERT_TRUE(run.tap("Editar bloco"));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 1; }));
    run.awaitLayout();
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    menuRightAway("editor");
  });
}

TimerScreen* timerScreenOf(AppRun& run) {
  return dynamic_cast<TimerScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<TimerScreen*>(&w);
  }));
}

// The whole number in a label of `widget` ("Estudar 50 min", "Continuar 12 min").
int minutesShownIn(Gtk::Widget& widget) {
  int minutes = 0;
  findWidget(widget, [&](Gtk::Widget& w) {
    auto* label = dynamic_cast<Gtk::Label*>(&w);
    if (!label) return false;
    const std::string t = label->get_text();
    const auto digit = t.find_first_of("0123456789");
    if (digit == std::string::npos) return false;
    minutes = std::stoi(t.substr(digit));
    return true;
  });
  return minutes;
}

class StudyCycleTimerWalk : public ::testing::TestWithParam<int> {};

// The student last timed a Pomodoro of 5 minutes; "Estudar N min" on the block to study now
// still opens Modo Foco linked to the block, on the stopwatch, and the chooser's first offer,
// taken, runs it against the block's minutes.
TEST_P(StudyCycleTimerWalk, TheBlockToStudyNowIsTimedAgainstItsMinutes) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "study-cycle-timer-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    // Pomodoro, chosen on the timer's own selector, is the last mode used. A first narrow visit
    // shows the timer's tour after the first frame, maybe well after the page is laid out on a
    // loaded machine: whether it is due is read before, and the walk waits for it.
    const bool tourDue = width < 1024 && AppTourService::shouldShowFeatureTour("ftour_timer_icons");
    run.router().push("/timer");
    ASSERT_TRUE(run.waitForLocation("/timer"));
    TimerScreen* timer = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      timer = timerScreenOf(run);
      return timer && timer->controller().isInitialized();
    }));
    run.awaitLayout();
    if (tourDue) {
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }));
      run.awaitLayout();
      ASSERT_TRUE(run.tap("coach-next"));
      ASSERT_TRUE(run.tap("coach-next"));
      ASSERT_TRUE(run.tap("coach-done"));
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; }));
    }
    timer->controller().updatePomodoroConfig(PomodoroConfig{5, 5, 15, 4});
    ASSERT_TRUE(run.tap("mode-pomodoro"));
    ASSERT_TRUE(run.waitFor([&] { return timer->controller().mode() == TimerMode::pomodoro; }));

    run.router().go("/ciclo-de-estudos");
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    StudyCycleScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      screen = cycleScreen(run);
      return screen && screen->cycle().state() && screen->blocks().blocks();
    }));
    // She studied in the cycle this morning: no greeting, the check-in waiting opens.
    ASSERT_TRUE(run.showsSoon("Como você saiu desse conteúdo?"));
    EXPECT_FALSE(run.shows("Que bom te ver de volta"));
    ASSERT_TRUE(run.tap("checkin-yes"));
    ASSERT_TRUE(run.waitFor([&] { return modals(run) == 0; }));
    Gtk::Widget* study = nullptr;
    // The study button of the block to study now.
    auto nowStudy = [&]() -> Gtk::Widget* {
      Gtk::Widget* card = run.named("cycle-now-card");
      return card ? findWidget(*card,
                               [](Gtk::Widget& w) {
                                 return w.get_mapped() && w.get_name() == "cycle-study-button";
                               })
                  : nullptr;
    };
    ASSERT_TRUE(run.waitFor([&] { return (study = nowStudy()) != nullptr; }));
    const int minutes = std::clamp(minutesShownIn(*study), 5, 120);
    ASSERT_GT(minutes, 5);
    run.shot("study-cycle-timer-now-" + w);
    ASSERT_TRUE(run.tapFound(nowStudy));

    ASSERT_TRUE(run.waitForLocation("/timer"));
    ASSERT_TRUE(run.waitFor([&] {
      timer = timerScreenOf(run);
      return timer && timer->controller().isInitialized();
    }));
    run.awaitLayout();
    TimerController& c = timer->controller();
    EXPECT_EQ(c.mode(), TimerMode::stopwatch);
    ASSERT_TRUE(c.studyTopic());
    EXPECT_EQ(c.suggestedTargetMinutes(), minutes);
    EXPECT_TRUE(run.shows("Cronômetro"));
    run.shot("study-cycle-timer-open-" + w);
    ASSERT_TRUE(run.tap("primary-start"));
    ASSERT_TRUE(run.showsSoon("Fechar a meta do ciclo"));
    EXPECT_TRUE(run.shows(std::to_string(minutes) + " min para zerar o déficit deste conteúdo"));
    run.shot("study-cycle-timer-chooser-" + w);
    if (width >= 700) {
      ASSERT_TRUE(run.showsSoon("Iniciar com " + std::to_string(minutes) + " min"));
      ASSERT_TRUE(run.tap("target-start"));
    } else {
      ASSERT_TRUE(run.tap("Fechar a meta do ciclo"));
    }
    ASSERT_TRUE(run.waitFor([&] { return c.state() == TimerState::running; }));
    EXPECT_EQ(c.targetMinutes(), minutes);
    EXPECT_TRUE(run.showsSoon("Meta de " + std::to_string(minutes)));
    run.shot("study-cycle-timer-running-" + w);
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, StudyCycleTimerWalk, ::testing::Values(600, 1280));

// The second demo account has no cycle: the setup leads to its first group's own screen.
TEST(StudyCycleSetupWalk, TheSecondAccountStartsItsFirstGroup) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 1280;
  options.height = 860;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "study-cycle-setup", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/ciclo-de-estudos");
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("setup-main") != nullptr; }));
    shootWidths(run, "study-cycle-setup", {600, 1280}, {"Ciclo de Estudos"});
    ASSERT_TRUE(run.tap("setup-main"));
    // How to build it: this account may not use the AI tutor, so its card is not offered.
    ASSERT_TRUE(run.showsSoon("Como você quer montar?"));
    EXPECT_EQ(run.named("cycle-start-ai"), nullptr);
    ASSERT_TRUE(run.tap("cycle-start-blank"));
    ASSERT_TRUE(run.showsSoon("Novo grupo de estudo"));
    ASSERT_TRUE(run.type("group-name", "Vestibular UFMG"));
    ASSERT_TRUE(run.tap("group-save"));
    // A first group with no study times asks for them; the editor starts from the sign-up's
    // daily time.
    ASSERT_TRUE(run.showsSoon("Quando você estuda?"));
    run.shot("study-cycle-setup-windows", 300);
    ASSERT_TRUE(run.tap("window-save"));
    // The new group opens on its own screen, ready for its first subject.
    const auto created = run.select("study_cycle_groups", {{"label", "Vestibular UFMG"}});
    ASSERT_EQ(created.size(), 1u);
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos/" + created[0]["id"].get<std::string>()));
    ASSERT_TRUE(run.showsSoon("Vestibular UFMG"));
    ASSERT_TRUE(run.showsSoon("Monte a estrutura deste grupo"));
    run.shot("study-cycle-setup-after");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, StudyCycleWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
