// "Modo Foco" through the whole app against the development backend: a stopwatch with a target
// from the chooser, pause and resume, "Concluir", the save dialog with tags and notes and the XP
// toast with its sound; a second session over the same minutes refused with the dialog kept
// open; the keys and zen mode of the desktop layout; leaving a run and finding it again.
//
// Focus runs need minutes: the app runs on a clock that starts behind the wall clock, so a
// run started "in the past" has its minutes when the clock is put right, and every instant the
// backend sees is already behind it.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/time/clock.h"
#include "core/utils/study_day.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/snapshot_fade.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/models/pomodoro_config.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/activity_selector.h"
#include "features/screens/timer/widgets/focus_rail_rules.h"
#include "features/screens/timer/widgets/timer_face.h"
#include "features/screens/timer/widgets/timer_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

// The system clock, set back by an offset the walk changes.
class WalkClock final : public Clock {
 public:
  std::int64_t nowMs() const override { return real_.nowMs() - behindMs; }
  std::int64_t steadyMs() const override { return real_.steadyMs(); }
  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> cb) override {
    return real_.schedule(delay, std::move(cb));
  }
  void cancel(TimerId id) override { real_.cancel(id); }
  std::atomic<std::int64_t> behindMs{0};

 private:
  SystemClock real_;
};

WalkClock* walkClock = nullptr;

TimerScreen* timerScreen(AppRun& run) {
  return dynamic_cast<TimerScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<TimerScreen*>(&w);
  }));
}

size_t allNamedPrefix(AppRun& run, const std::string& prefix) {
  return findAllWidgets(run.window(),
                        [&](Gtk::Widget& w) {
                          const std::string n = w.get_name();
                          return w.get_mapped() && n.rfind(prefix, 0) == 0 &&
                                 n != prefix + "grid" && n != prefix + "row";
                        })
      .size();
}

constexpr const char* kTimerTourKey = "ftour_timer_icons";

// The narrow layout's tour over the bar's buttons, on a first visit; the walks that do not look
// at it close it as a student would.
void closeTimerTour(AppRun& run) {
  ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }))
      << "a first narrow visit starts the tour";
  run.settle(300);
  for (int step = 0; step < 2; ++step) {
    ASSERT_TRUE(run.tap("coach-next"));
    run.awaitLayout();
  }
  ASSERT_TRUE(run.tap("coach-done"));
  ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; }));
}

TimerScreen& openTimer(AppRun& run, bool keepTour = false) {
  const bool tourDue = run.width() < 1024 && AppTourService::shouldShowFeatureTour(kTimerTourKey);
  run.router().push("/timer");
  EXPECT_TRUE(run.waitForLocation("/timer"));
  TimerScreen* s = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    s = timerScreen(run);
    return s && s->controller().isInitialized();
  }));
  run.awaitLayout();
  if (tourDue && !keepTour) closeTimerTour(run);
  return *s;
}

// The day's first focus session brings the streak celebration: it is closed as a student does.
AppRunOptions walkOptions(int width) {
  AppRunOptions o;
  o.width = width;
  o.height = 860;
  o.limit = std::chrono::seconds(420);
  return o;
}

// walkOptions with the walk's clock in place of the app's.
AppRunOptions clockedOptions(int width) {
  AppRunOptions o = walkOptions(width);
  o.beforeStart = [] {
    walkClock = new WalkClock;
    Clock::setInstance(walkClock);
  };
  return o;
}

// Starts a stopwatch with the 45-minute target from the chooser, `minutesAgo` minutes back: with
// 24 the run has its minutes when the clock is put right.
void startWithTarget(AppRun& run, TimerScreen& screen, int minutesAgo) {
  walkClock->behindMs = static_cast<int64_t>(minutesAgo) * 60'000;
  ASSERT_TRUE(run.tap("primary-start"));
  ASSERT_TRUE(run.showsSoon("Quanto tempo hoje?"));
  EXPECT_TRUE(run.shows("Tempo livre"));
  EXPECT_TRUE(run.shows("Outro"));
  if (run.width() >= 700) {
    EXPECT_TRUE(run.shows("Iniciar com 45 min")) << "45 is marked when nothing is suggested";
    ASSERT_TRUE(run.tap("target-preset-25"));
    ASSERT_TRUE(run.showsSoon("Iniciar com 25 min"));
    ASSERT_TRUE(run.tap("target-preset-45"));
    ASSERT_TRUE(run.showsSoon("Iniciar com 45 min"));
    ASSERT_TRUE(run.tap("target-start"));
  } else {
    ASSERT_TRUE(run.tap("target-chip-45"));
  }
  ASSERT_TRUE(run.waitFor([&] { return screen.controller().state() == TimerState::running; }));
  EXPECT_EQ(screen.controller().targetMinutes(), 45);
}

class TimerWalk : public ::testing::TestWithParam<int> {};

TEST_P(TimerWalk, StopwatchWithTargetSavedWithTagsAndNotes) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  std::shared_ptr<std::vector<std::string>> sounds;
  auto options = walkOptions(width);
  options.beforeStart = [&] {
    sounds = recordSoundEffects();
    walkClock = new WalkClock;
    Clock::setInstance(walkClock);
  };
  runApp(home, backend, "timer", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    TimerScreen& screen = openTimer(run);
    auto& c = screen.controller();
    EXPECT_EQ(screen.desktopLayout(), width >= 1024);
    shootWidths(run, "timer-idle", {width}, {"Modo Foco", "Iniciar", "Cronômetro", "Pomodoro"});
    if (width == 600) {
      // A new mode cross-fades the narrow content; the selector takes the next tap at once, and
      // the start button below (tapped next, while the last fade still runs) takes its click
      // through the fading picture.
      ASSERT_TRUE(run.tap("mode-pomodoro"));
      ASSERT_TRUE(run.waitFor([&] { return c.mode() == TimerMode::pomodoro; }));
      ASSERT_TRUE(run.tap("mode-stopwatch"));
      ASSERT_TRUE(run.waitFor([&] { return c.mode() == TimerMode::stopwatch; }));
      ASSERT_TRUE(run.tap("mode-pomodoro"));
      ASSERT_TRUE(run.waitFor([&] { return c.mode() == TimerMode::pomodoro; }));
      auto* fade = dynamic_cast<SnapshotFade*>(run.named("timer-mode-fade"));
      ASSERT_TRUE(fade);
      EXPECT_TRUE(run.waitFor([&] { return !fade->fading(); })) << "the fade must end";
      run.shot("timer-mode-pomodoro");
      ASSERT_TRUE(run.tap("mode-stopwatch"));
      ASSERT_TRUE(run.waitFor([&] { return c.mode() == TimerMode::stopwatch; }));
    }
    EXPECT_FALSE(run.shows("Descartar")) << "idle: only Iniciar";
    EXPECT_FALSE(run.shows("Concluir"));

    // The chooser, the run, the hint before the minimum.
    startWithTarget(run, screen, 24);
    EXPECT_TRUE(run.showsSoon("Pausar"));
    EXPECT_TRUE(run.showsSoon("não entra no histórico")) << "the minimum-time hint";
    if (width < 1024)
      EXPECT_TRUE(run.shows("Meta de 45 minutos"));
    else
      EXPECT_TRUE(run.shows("Meta de 45 min"));
    // The chip's new text cross-fades in: the picture shows where it comes to rest.
    EXPECT_TRUE(run.waitFor([&] { return !screen.face()->chipSwitch().fading(); }));
    run.shot("timer-running-start");
    if (width == 600) {
      // The first-run tour's phone screen (assets/screenshots/timer.png): a phone-shaped window.
      run.resize(390, 900);
      run.shot("timer-phone", 400);
      run.resize(width, 820);
    }

    // The clock put right: 24 minutes ran.
    walkClock->behindMs = 0;
    ASSERT_TRUE(run.waitFor([&] { return c.hasMinimumTime(); }));
    ASSERT_TRUE(run.showsSoon("Concluir"));
    EXPECT_FALSE(run.shows("não entra no histórico"));
    // Pause and resume; the run keeps its minutes.
    ASSERT_TRUE(run.tap("primary-pause"));
    ASSERT_TRUE(run.waitFor([&] { return c.state() == TimerState::paused; }));
    EXPECT_TRUE(run.showsSoon("Retomar"));
    EXPECT_TRUE(run.shows("PAUSADO"));
    shootWidths(run, "timer-paused", {width}, {"Retomar", "Concluir", "PAUSADO"});
    const int64_t pausedAt = c.milliseconds();
    walkClock->behindMs = -60'000;  // a minute passes while paused
    run.settle(400);
    EXPECT_EQ(c.milliseconds(), pausedAt) << "a paused run does not grow";
    walkClock->behindMs = 0;
    ASSERT_TRUE(run.tap("primary-resume"));
    ASSERT_TRUE(run.waitFor([&] { return c.state() == TimerState::running; }));

    // "Concluir", the confirmation, the save dialog.
    ASSERT_TRUE(run.tap("secondary-finish"));
    ASSERT_TRUE(run.showsSoon("Concluir esta sessão?"));
    EXPECT_TRUE(run.shows("Você estudou 24 minutos."));
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") != nullptr; }));
    run.awaitLayout();
    ASSERT_TRUE(run.showsSoon("Você estudou 24 minutos")) << "the save dialog's title";
    EXPECT_TRUE(
        run.waitFor([&] { return std::count(sounds->begin(), sounds->end(), "success.mp3") == 1; },
                    std::chrono::seconds(30)))
        << "the end of a run plays success";
    EXPECT_TRUE(run.showsSoon("24 min • +24 XP"));
    EXPECT_TRUE(run.showsSoon("Tipo de Atividade"));
    ASSERT_TRUE(run.type("tag-entry", "revisão"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitFor([&] { return run.named("tag-chip") != nullptr; }));
    ASSERT_TRUE(run.type("tag-entry", "Revisão"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    EXPECT_TRUE(run.showsSoon("Tag já adicionada"));
    ASSERT_TRUE(run.type("tag-entry", "cinemática"));  // pending: added by the save
    ASSERT_TRUE(run.type("notes-view", "Revisei MRU e MRUV."));
    // The box that links a topic opens the cycle's picker; closed without an answer (this
    // student has no cycle yet), the session stays unlinked.
    ASSERT_TRUE(run.showsSoon("Vincular a um conteúdo (opcional)"));
    ASSERT_TRUE(run.tap("save-topic-link"));
    ASSERT_TRUE(run.showsSoon("Vincular ao ciclo"));
    if (run.named("picker-dialog"))
      ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    else
      ASSERT_TRUE(run.tap("picker-close"));
    ASSERT_TRUE(run.waitFor([&] {
      return run.named("picker-sheet") == nullptr && run.named("picker-dialog") == nullptr;
    }));
    EXPECT_TRUE(run.shows("Vincular a um conteúdo (opcional)"));
    shootWidths(run, "timer-save-dialog", {width},
                {"Tags (até 5)", "Observações (opcional)", "Salvar Sessão", "Descartar"});
    ASSERT_TRUE(run.tap("save-confirm"));
    ASSERT_TRUE(run.showsSoon("Sessão salva! +24 XP"));
    closeStreakCelebration(run, "timer-streak");
    EXPECT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") == nullptr; }));
    auto rows = run.select("timer_sessions", {{"notes", "Revisei MRU e MRUV."}});
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["tags"], nlohmann::json::array({"revisão", "cinemática"}));
    EXPECT_TRUE(rows[0]["study_group_topic_id"].is_null());
    EXPECT_GE(rows[0]["duration_seconds"].get<int64_t>(), 24 * 60);
    run.shot("timer-saved");

    // The same minutes again: the backend refuses the overlap, the dialog stays with it in red.
    run.settle(600);
    startWithTarget(run, screen, 24);
    walkClock->behindMs = 0;
    ASSERT_TRUE(run.waitFor([&] { return c.hasMinimumTime(); }));
    ASSERT_TRUE(run.tap("secondary-finish"));
    ASSERT_TRUE(run.showsSoon("Concluir esta sessão?"));
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-confirm") != nullptr; }));
    ASSERT_TRUE(run.tap("save-confirm"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-notice") != nullptr; }))
        << "a refused session keeps the dialog with its reason";
    EXPECT_TRUE(run.named("save-session-dialog") != nullptr);
    run.shot("timer-save-refused");
    ASSERT_TRUE(run.tap("save-discard"));
    ASSERT_TRUE(run.showsSoon("Descartar esta sessão?"));
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    EXPECT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") == nullptr; }));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, TimerWalk, ::testing::Values(600, 900, 1280));

TEST(TimerDesktopWalk, KeysZenAndARunKeptAcrossLeavingAndRestarting) {
  DevBackendProcess backend;
  AppHome home;
  auto options = clockedOptions(1280);
  runApp(home, backend, "timer-desktop", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    TimerScreen* screen = &openTimer(run);
    EXPECT_TRUE(run.shows("Espaço"));
    EXPECT_TRUE(run.shows("modo zen"));
    // Space opens the chooser; a second start while it is open opens nothing more; Esc cancels
    // it and leaves the timer idle, ready to start again.
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.showsSoon("Quanto tempo hoje?"));
    auto* host = OverlayHost::of(*screen);
    ASSERT_NE(host, nullptr);
    spawn(screen->handleStart());
    run.settle(300);
    EXPECT_EQ(host->modalCount(), 1);
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return host->modalCount() == 0 && !screen->isStarting(); }));
    EXPECT_EQ(screen->controller().state(), TimerState::idle);
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.showsSoon("Quanto tempo hoje?"));
    ASSERT_TRUE(run.tap("Tempo livre"));
    ASSERT_TRUE(run.showsSoon("Iniciar tempo livre"));
    ASSERT_TRUE(run.tap("target-start"));
    ASSERT_TRUE(run.waitFor([&] { return screen->controller().state() == TimerState::running; }));
    EXPECT_TRUE(run.showsSoon("Tempo livre · até 2 h"));
    ASSERT_NE(screen->face(), nullptr);
    EXPECT_TRUE(screen->face()->ring()->ambient()) << "a free stopwatch turns its quarter arc";

    // Space pauses and resumes, also while a button holds the focus.
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.waitFor([&] { return screen->controller().state() == TimerState::paused; }));
    if (auto* b = run.named("primary-resume")) {
      b->set_can_focus(true);
      b->grab_focus();
    }
    ASSERT_TRUE(run.pressKey(GDK_KEY_space));
    ASSERT_TRUE(run.waitFor([&] { return screen->controller().state() == TimerState::running; }));

    // F enters zen mode: no bar, no selector; Esc leaves it.
    ASSERT_TRUE(run.pressKey(GDK_KEY_f));
    ASSERT_TRUE(run.waitFor([&] { return screen->isZen(); }));
    EXPECT_TRUE(run.showsSoon("Sair do modo zen · Esc"));
    EXPECT_FALSE(run.shows("Cronômetro"));
    EXPECT_FALSE(run.shows("Voltar"));
    EXPECT_TRUE(run.shows("sair do zen"));
    expectInk(run.shot("timer-zen"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return !screen->isZen(); }));
    EXPECT_TRUE(run.showsSoon("Voltar"));

    // Across 1024 while running: the narrow layout keeps the run, and back.
    run.resize(900, 860);
    ASSERT_TRUE(run.waitFor([&] { return !timerScreen(run)->desktopLayout(); }));
    EXPECT_EQ(timerScreen(run)->controller().state(), TimerState::running);
    EXPECT_TRUE(run.showsSoon("Tempo livre"));
    run.shot("timer-running-narrow");
    run.resize(1280, 860);
    ASSERT_TRUE(run.waitFor([&] { return timerScreen(run)->desktopLayout(); }));

    // Leaving the screen keeps the run; coming back restores it.
    const auto startedAt = *screen->controller().startedAt();
    ASSERT_TRUE(run.tap("timer-back"));
    ASSERT_TRUE(run.waitFor([&] { return run.location() != "/timer"; }));
    run.settle(400);
    screen = &openTimer(run);
    ASSERT_TRUE(run.waitFor([&] { return screen->controller().state() == TimerState::running; }))
        << "the run is restored";
    EXPECT_EQ(screen->controller().startedAt()->epochMs(), startedAt.epochMs());
  });
  // A second start of the app over the same home restarts into the run.
  auto second = walkOptions(1280);
  runApp(home, backend, "timer-desktop-restart", second, [&](AppRun& run) {
    ASSERT_TRUE(run.waitFor([&] { return AuthGuardProvider::instance().isLoggedIn(); }));
    run.settle(400);
    TimerScreen& screen = openTimer(run);
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().state() == TimerState::running; }))
        << "a restart finds the running timer";
    EXPECT_TRUE(run.showsSoon("Pausar"));
    shootWidths(run, "timer-restored", {1280}, {"Pausar", "Modo Foco"});
    // The minimal face: no ring, the time larger; a change of style redraws the open face.
    auto style = TimerStyleService::instance().config().value();
    style.faceStyle = TimerFaceStyle::minimal;
    TimerStyleService::instance().update(style);
    ASSERT_TRUE(run.waitFor([&] { return !screen.face()->ring()->get_visible(); }));
    shootWidths(run, "timer-minimal", {1280, 600}, {"Pausar"});
    style.faceStyle = TimerFaceStyle::ring;
    TimerStyleService::instance().update(style);
    ASSERT_TRUE(run.waitFor([&] { return timerScreen(run)->face()->ring()->get_visible(); }));
  });
}

TEST(TimerOfflineWalk, SavedOnTheDeviceThenUploadedWhenTheAppStartsAgain) {
  DevBackendProcess backend;
  AppHome home;
  auto options = clockedOptions(900);
  runApp(home, backend, "timer-offline", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    TimerScreen& screen = openTimer(run);
    auto& c = screen.controller();
    startWithTarget(run, screen, 24);
    walkClock->behindMs = 0;
    ASSERT_TRUE(run.waitFor([&] { return c.hasMinimumTime(); }));
    ASSERT_TRUE(run.tap("secondary-finish"));
    ASSERT_TRUE(run.showsSoon("Concluir esta sessão?"));
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-confirm") != nullptr; }));
    ASSERT_TRUE(run.type("notes-view", "Sem internet na biblioteca."));
    // The sessions table stops answering: the 8 s limit keeps the session on the device.
    run.backend().post("/_dev/stall", R"({"path": "/rest/v1/timer_sessions", "every_ms": 0})");
    ASSERT_TRUE(run.tap("save-confirm"));
    ASSERT_TRUE(run.showsSoon("Sessão guardada no aparelho. Vai quando a conexão voltar.",
                              std::chrono::seconds(30)));
    EXPECT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") == nullptr; }));
    closeStreakCelebration(run, "timer-streak");
    EXPECT_EQ(TimerSyncService().pendingIds().size(), 1u);
    run.shot("timer-saved-offline");
    run.backend().post("/_dev/stall", R"({"path": "/rest/v1/timer_sessions", "every_ms": null})");
    EXPECT_TRUE(run.select("timer_sessions", {{"notes", "Sem internet na biblioteca."}}).empty());
  });
  // The next start of the app sends what waited on the device.
  runApp(home, backend, "timer-offline-restart", walkOptions(900), [&](AppRun& run) {
    ASSERT_TRUE(run.waitFor([&] { return AuthGuardProvider::instance().isLoggedIn(); }));
    ASSERT_TRUE(run.waitFor(
        [&] {
          run.settle(300);
          return run.select("timer_sessions", {{"notes", "Sem internet na biblioteca."}}).size() ==
                 1;
        },
        std::chrono::seconds(30)))
        << "the pending session uploads at start-up";
    EXPECT_TRUE(TimerSyncService().pendingIds().empty());
  });
}

TEST(TimerBreakLimitWalk, ALongBreakOpensTheDialogWithItsLimitInsteadOfAnUpload) {
  DevBackendProcess backend;
  AppHome home;
  auto options = clockedOptions(1280);
  runApp(home, backend, "timer-break-limit", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    TimerScreen& screen = openTimer(run);
    auto& c = screen.controller();
    c.setActivity("pausa");  // the activity selector comes with the side panels
    walkClock->behindMs = 35 * 60'000;
    ASSERT_TRUE(run.tap("primary-start"));
    ASSERT_TRUE(run.showsSoon("Quanto tempo hoje?"));
    ASSERT_TRUE(run.tap("Tempo livre"));
    ASSERT_TRUE(run.tap("target-start"));
    ASSERT_TRUE(run.waitFor([&] { return c.state() == TimerState::running; }));
    walkClock->behindMs = 0;
    ASSERT_TRUE(run.waitFor([&] { return run.named("secondary-finish") != nullptr; }));
    ASSERT_TRUE(run.tap("secondary-finish"));
    ASSERT_TRUE(run.showsSoon("Concluir esta sessão?"));
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    // Over 30 minutes a break would be refused: the dialog says so before anything is sent.
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") != nullptr; }));
    EXPECT_TRUE(run.showsSoon("Pausa acima de 30 minutos não entra no histórico."));
    EXPECT_TRUE(run.named("save-limit-warning") != nullptr);
    ASSERT_TRUE(run.tap("save-confirm"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-notice") != nullptr; }));
    EXPECT_TRUE(run.select("timer_sessions").empty()) << "nothing was uploaded";
    run.shot("timer-break-limit");
    // As study time it may be saved.
    ASSERT_TRUE(run.tap("activity-chip-estudo"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-limit-warning") == nullptr; }));
    ASSERT_TRUE(run.tap("save-confirm"));
    ASSERT_TRUE(run.showsSoon("Sessão salva! +35 XP"));
    auto rows = run.select("timer_sessions");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["activity_type"], "estudo");
  });
}

// What Today's "Estudar agora" pushes: the topic, "estudo" and the minutes that close its goal.
TEST(TimerTopicWalk, TheNextStepsTopicAndTargetAndADamagedLinkIgnored) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "timer-topic", walkOptions(600), [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    putAwayEntryDialogs(run);
    // A damaged link opens the timer without it.
    run.router().push("/timer", nlohmann::ordered_json{{"studyTopic", {{"topicId", 5}}},
                                                       {"targetMinutes", "quarenta"}});
    ASSERT_TRUE(run.waitFor([&] { return timerScreen(run) != nullptr; }));
    EXPECT_FALSE(timerScreen(run)->controller().studyTopic());
    EXPECT_EQ(run.named("study-topic-banner"), nullptr);
    run.router().pop();
    ASSERT_TRUE(run.waitForLocation("/hoje"));

    nlohmann::ordered_json topic = {{"topicId", "cin-1"},      {"topicName", "Cinemática"},
                                    {"subjectName", "Física"}, {"groupId", "g1"},
                                    {"groupLabel", "Exatas"},  {"colorHex", "#29B6F6"}};
    // The narrow first visit's tour, left unfinished by the visit before, comes again.
    const bool tourDue = AppTourService::shouldShowFeatureTour(kTimerTourKey);
    run.router().push(
        "/timer", nlohmann::ordered_json{{"studyTopic", topic},
                                         {"activityKey", "estudo"},
                                         {"targetMinutes", NextActionService::targetMinutes(40)}});
    TimerScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      screen = timerScreen(run);
      return screen && screen->controller().isInitialized();
    }));
    run.awaitLayout();
    if (tourDue) closeTimerTour(run);
    ASSERT_TRUE(run.showsSoon("Estudando pelo ciclo"));
    EXPECT_TRUE(run.shows("Física › Cinemática"));
    shootWidths(run, "timer-topic", {600, 900}, {"Estudando pelo ciclo", "Física › Cinemática"});
    run.resize(600, 860);
    ASSERT_TRUE(run.tap("primary-start"));
    ASSERT_TRUE(run.showsSoon("Fechar a meta do ciclo"));
    EXPECT_TRUE(run.shows("40 min para zerar o déficit deste conteúdo"));
    run.shot("timer-topic-chooser");
    ASSERT_TRUE(run.tap("Fechar a meta do ciclo"));
    ASSERT_TRUE(run.waitFor([&] { return screen->controller().state() == TimerState::running; }));
    EXPECT_EQ(screen->controller().targetMinutes(), 40);
    // While it runs the link is fixed: no way to clear it.
    ASSERT_TRUE(run.waitFor([&] { return run.named("study-topic-clear") == nullptr; }));
    EXPECT_TRUE(run.shows("Estudando pelo ciclo"));
    ASSERT_TRUE(run.tap("timer-discard"));
    ASSERT_TRUE(run.waitFor([&] { return screen->controller().state() == TimerState::idle; }));
    // Idle again, the banner opens the cycle's picker; closed without a choice, the link stays.
    ASSERT_TRUE(run.tap("study-topic-banner"));
    ASSERT_TRUE(run.showsSoon("Vincular ao ciclo"));
    ASSERT_TRUE(run.showsSoon("Você ainda não tem conteúdos no ciclo")) << "this student has none";
    ASSERT_TRUE(run.tap("picker-close"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("picker-sheet") == nullptr; }));
    EXPECT_TRUE(screen->controller().studyTopic());
    // And the link can be cleared.
    ASSERT_TRUE(run.tap("study-topic-clear"));
    ASSERT_TRUE(run.waitFor([&] { return !screen->controller().studyTopic(); }));
    EXPECT_TRUE(run.waitFor([&] { return run.named("study-topic-banner") == nullptr; }));
    // Linked again, "Remover vínculo" in the picker removes it.
    screen->controller().setStudyTopic(StudyTopicRef::fromJson(topic));
    ASSERT_TRUE(run.waitFor([&] { return run.named("study-topic-banner") != nullptr; }));
    ASSERT_TRUE(run.tap("study-topic-banner"));
    ASSERT_TRUE(run.tap("picker-remove"));
    ASSERT_TRUE(run.waitFor([&] { return !screen->controller().studyTopic(); }));
    EXPECT_TRUE(run.waitFor([&] { return run.named("study-topic-banner") == nullptr; }));
  });
}

TEST(TimerPomodoroWalk, WorkSavedThenTheBreakSavesItselfAndTheNextFocusWaits) {
  DevBackendProcess backend;
  AppHome home;
  std::shared_ptr<std::vector<std::string>> sounds;
  auto options = walkOptions(1280);
  options.beforeStart = [&] {
    sounds = recordSoundEffects();
    walkClock = new WalkClock;
    Clock::setInstance(walkClock);
  };
  runApp(home, backend, "timer-pomodoro", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    TimerScreen& screen = openTimer(run);
    auto& c = screen.controller();
    // Short test lengths: 5 minutes of focus, a 1-minute break.
    c.updatePomodoroConfig(PomodoroConfig{5, 1, 15, 4});
    ASSERT_TRUE(run.tap("mode-pomodoro"));
    ASSERT_TRUE(run.waitFor([&] { return c.mode() == TimerMode::pomodoro; }));
    EXPECT_TRUE(run.showsSoon("Foco · 1 de 4"));
    EXPECT_TRUE(run.shows("FOCO"));

    // Pomodoro starts without a chooser; its last seconds are counted down.
    walkClock->behindMs = 300'000;
    ASSERT_TRUE(run.tap("primary-start"));
    ASSERT_TRUE(run.waitFor([&] { return c.state() == TimerState::running; }));
    EXPECT_FALSE(run.shows("Quanto tempo hoje?"));
    walkClock->behindMs = 8'000;
    ASSERT_TRUE(run.showsSoon("Finalizando em")) << "the warning of the last 10 s";
    run.shot("timer-pomodoro-warning");
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-session-dialog") != nullptr; }))
        << "the work phase ends in the save dialog";
    EXPECT_TRUE(run.showsSoon("Você estudou 5 minutos"));
    EXPECT_EQ(std::count(sounds->begin(), sounds->end(), "success.mp3"), 1);
    walkClock->behindMs = 0;
    ASSERT_TRUE(run.tap("save-confirm"));
    ASSERT_TRUE(run.showsSoon("Sessão salva! +5 XP"));
    closeStreakCelebration(run, "timer-streak");
    // The break starts by itself.
    ASSERT_TRUE(run.waitFor([&] { return c.state() == TimerState::running; }));
    EXPECT_EQ(c.pomodoroSession().currentPhase, PomodoroPhase::shortBreak);
    EXPECT_TRUE(run.showsSoon("Pausa Curta começou"));
    EXPECT_TRUE(run.showsSoon("Pausa Curta"));
    run.shot("timer-pomodoro-break");
    // The device clock a little ahead: the break ends and is saved without a dialog.
    walkClock->behindMs = -55'000;
    ASSERT_TRUE(run.showsSoon("Pausa registrada"));
    EXPECT_TRUE(run.showsSoon("Pronto para o próximo foco. É só apertar Iniciar."));
    EXPECT_EQ(run.named("save-session-dialog"), nullptr);
    EXPECT_EQ(c.state(), TimerState::idle);
    EXPECT_EQ(c.pomodoroSession().currentPhase, PomodoroPhase::work);
    EXPECT_TRUE(run.showsSoon("Foco · 2 de 4"));
    auto breaks = run.select("timer_sessions", {{"activity_type", "pausa"}});
    EXPECT_EQ(breaks.size(), 1u) << breaks.dump();
    auto work = run.select("timer_sessions", {{"mode", "pomodoro"}, {"activity_type", "estudo"}});
    EXPECT_EQ(work.size(), 1u) << work.dump();
    shootWidths(run, "timer-pomodoro-next", {1280}, {"Foco · 2 de 4", "Iniciar"});
  });
}

// The cockpit beside the dial: the side panel's rails at 1280, the narrow strip at 600, both
// following a running session; the goal editor as a dialog or a sheet, saving a preset.
class TimerCockpitWalk : public ::testing::TestWithParam<int> {};

TEST_P(TimerCockpitWalk, RailsFollowTheRunAndTheGoalEditorSaves) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool wide = width >= 1024;
  auto options = clockedOptions(width);
  runApp(home, backend, "timer-cockpit", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    TimerScreen& screen = openTimer(run);
    if (wide) {
      ASSERT_TRUE(run.waitFor([&] { return run.named("timer-side-race") != nullptr; }));
      EXPECT_TRUE(run.shows("de foco hoje"));
      EXPECT_TRUE(run.shows("Corrida da semana"));
      EXPECT_TRUE(run.shows("ranking nacional de tempo de foco"));
      EXPECT_TRUE(run.shows("Meta da semana"));
      EXPECT_TRUE(run.shows("Editar meta")) << "the demo student has a goal of 10h";
      EXPECT_TRUE(run.shows("sessões"));
      EXPECT_FALSE(run.shows("focando"));
    } else {
      ASSERT_TRUE(run.waitFor([&] { return run.named("focus-mobile-strip") != nullptr; }));
      EXPECT_TRUE(run.shows("na semana") || run.shows("Fora do ranking") || run.shows("Ranking"));
      EXPECT_TRUE(run.shows("% da meta") || run.shows("meta batida"));
    }
    run.awaitLayout();
    shootWidths(run, "timer-cockpit-idle", {width}, {"Modo Foco"});

    // The Pomodoro settings: a preset, "Restaurar", then "Salvar" hands the lengths over.
    ASSERT_TRUE(run.tap(wide ? "timer-pomodoro-settings" : "timer-settings"));
    ASSERT_TRUE(run.showsSoon("Configuração Pomodoro"));
    EXPECT_TRUE(run.shows("Ciclos até Pausa Longa"));
    EXPECT_TRUE(run.shows("4 ciclos"));
    // Read inside the panel: the cockpit behind it may show today's minutes ("50 min").
    auto panelShows = [&](const char* text) {
      Gtk::Widget* panel = run.named("pomodoro-panel");
      return panel && findWidgetContainingText(*panel, text) != nullptr;
    };
    ASSERT_TRUE(run.tap("pomodoro-preset-50/10"));
    ASSERT_TRUE(run.waitFor([&] { return panelShows("50 min"); }));
    EXPECT_TRUE(panelShows("10 min"));
    ASSERT_TRUE(run.tap("pomodoro-reset"));
    ASSERT_TRUE(run.waitFor([&] { return panelShows("25 min"); }));
    EXPECT_FALSE(panelShows("50 min"));
    ASSERT_TRUE(run.tap("pomodoro-preset-50/10"));
    ASSERT_TRUE(run.waitFor([&] { return panelShows("50 min"); }));
    run.awaitLayout();
    shootWidths(run, "timer-pomodoro-settings", {width}, {"Restaurar", "Salvar", "50/10"});
    ASSERT_TRUE(run.tap("pomodoro-save"));
    ASSERT_TRUE(run.showsSoon("Configurações salvas com sucesso!"));
    EXPECT_EQ(screen.controller().pomodoroSession().config.workMinutes, 50);
    EXPECT_EQ(screen.controller().pomodoroSession().config.breakMinutes, 10);
    EXPECT_TRUE(run.waitFor([&] { return run.named("pomodoro-panel") == nullptr; }));

    // A run going: the live marker and the running note (wide), the strip counting it (narrow).
    startWithTarget(run, screen, 12);
    walkClock->behindMs = 0;
    ASSERT_TRUE(
        run.waitFor([&] { return screen.controller().liveFocusSecondsNotifier().value() > 600; }));
    if (wide) {
      EXPECT_TRUE(run.showsSoon("focando"));
      EXPECT_TRUE(run.shows("A sessão em andamento entra no ranking quando você salvar."));
    }
    run.awaitLayout();
    shootWidths(run, "timer-cockpit-running", {width}, {"Pausar"});

    // The goal editor: a dialog from 700 wide, a sheet below.
    ASSERT_TRUE(run.tap(wide ? "focus-hero-goal" : "focus-strip-goal"));
    ASSERT_TRUE(run.showsSoon("Meta semanal de estudo"));
    EXPECT_TRUE(run.shows("Pausa e descanso não contam"));
    EXPECT_TRUE(run.shows("Remover meta"));
    if (width >= 700) {
      EXPECT_TRUE(run.shows("≈ 1h26 por dia"));
      EXPECT_TRUE(run.shows("86 min/dia"));
    }
    ASSERT_TRUE(run.tap("goal-preset-15"));
    ASSERT_TRUE(run.showsSoon("15h"));
    if (width >= 700) EXPECT_TRUE(run.showsSoon("≈ 2h09 por dia"));
    run.awaitLayout();
    shootWidths(run, "timer-goal-editor", {width}, {"Salvar meta", "15h"});
    ASSERT_TRUE(run.tap("goal-save"));
    ASSERT_TRUE(run.showsSoon("Meta semanal atualizada"));
    auto goals = run.select("timer_weekly_goals", {});
    ASSERT_EQ(goals.size(), 1u) << goals.dump();
    EXPECT_EQ(goals[0]["goal_minutes"], 900);
    EXPECT_TRUE(run.waitFor([&] { return run.named("goal-editor") == nullptr; }));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, TimerCockpitWalk, ::testing::Values(600, 1280));

// The side panel of a session linked to the cycle: the cycle card first and no banner in the
// timer panel, the week hero and the records whose chase lines count the running seconds; zen
// mode's line under the dial; below 1040 the banner goes back into the timer panel.
TEST(TimerSidePanelWalk, CycleCardWeekHeroRecordsAndTheZenLine) {
  DevBackendProcess backend;
  AppHome home;
  auto options = clockedOptions(1280);
  runApp(home, backend, "timer-side-panel", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    nlohmann::ordered_json topic = {{"topicId", "cin-1"},      {"topicName", "Cinemática"},
                                    {"subjectName", "Física"}, {"groupId", "g1"},
                                    {"groupLabel", "Exatas"},  {"colorHex", "#29B6F6"}};
    run.router().push("/timer", nlohmann::ordered_json{{"studyTopic", topic}});
    TimerScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      screen = timerScreen(run);
      return screen && screen->controller().isInitialized();
    }));
    ASSERT_TRUE(run.waitFor([&] { return run.named("timer-side-records") != nullptr; }));
    run.awaitLayout();
    // The cards in their order, the cycle's first.
    auto cardOrder = [&] {
      std::vector<std::string> names;
      Gtk::Widget* side = run.named("timer-side-panel");
      if (!side) return names;
      for (auto* w : findAllWidgets(*side, [](Gtk::Widget& w) {
             const std::string n = w.get_name();
             return n.rfind("timer-side-", 0) == 0 && n != "timer-side-panel" && w.get_mapped();
           }))
        names.push_back(w->get_name());
      return names;
    };
    EXPECT_EQ(cardOrder(),
              (std::vector<std::string>{"timer-side-cycle", "timer-side-today", "timer-side-goal",
                                        "timer-side-race", "timer-side-records"}));
    EXPECT_TRUE(run.shows("Estudando pelo Ciclo"));
    EXPECT_NE(run.named("study-topic-banner-dense"), nullptr);
    auto panelBanner = [&] {
      Gtk::Widget* panel = run.named("timer-panel");
      return panel ? findWidget(*panel,
                                [](Gtk::Widget& w) {
                                  return w.get_mapped() && w.get_name() == "study-topic-banner";
                                })
                   : nullptr;
    };
    EXPECT_EQ(panelBanner(), nullptr) << "beside the side panel the banner is its cycle card";
    // The week hero, not a line of text: its ring, its total and the goal button.
    EXPECT_NE(run.named("focus-week-hero"), nullptr);
    EXPECT_NE(run.named("focus-goal-ring"), nullptr);
    EXPECT_TRUE(run.shows("Editar meta"));
    EXPECT_TRUE(run.shows("Recordes"));
    EXPECT_TRUE(run.shows("Melhor dia"));
    EXPECT_TRUE(run.shows("Melhor semana"));
    // The race card's last line is last week's national race: her place among every student
    // ranked then, as the cockpit's rows give it.
    const nlohmann::json last = run.rpc("get_focus_cockpit")["last_week"];
    ASSERT_TRUE(last.contains("position") && last.contains("participants")) << last.dump();
    const std::string lastLine =
        "Semana passada: " + std::to_string(last["position"].get<long long>()) + "º de " +
        std::to_string(last["participants"].get<long long>());
    EXPECT_TRUE(run.showsSoon(lastLine)) << lastLine;
    shootWidths(run, "timer-side-idle", {1280}, {"Estudando pelo Ciclo", "Recordes", lastLine},
                1200);

    // A run going: the hero's total and the chase lines count it.
    startWithTarget(run, *screen, 12);
    walkClock->behindMs = 0;
    ASSERT_TRUE(
        run.waitFor([&] { return screen->controller().liveFocusSecondsNotifier().value() > 600; }));
    auto labelText = [&](const char* name) {
      auto* l = dynamic_cast<Gtk::Label*>(run.named(name));
      return l ? std::string(l->get_text()) : std::string();
    };
    EXPECT_TRUE(run.waitFor([&] {
      auto c = FocusCockpitService::instance().value();
      const int64_t live = screen->controller().liveFocusSecondsNotifier().value();
      return c && labelText("focus-week-total") == formatStudyDuration(c->week.focusSeconds + live);
    })) << labelText("focus-week-total");
    EXPECT_TRUE(run.waitFor([&] {
      auto c = FocusCockpitService::instance().value();
      const int64_t live = screen->controller().liveFocusSecondsNotifier().value();
      const int64_t today = c ? c->today.focusSeconds + live : 0;
      if (!c || !c->records.bestDay) return false;
      const std::string want =
          c->records.bestDay->seconds < today
              ? std::string("Recorde batido hoje!")
              : "faltam " + formatStudyDuration(c->records.bestDay->seconds - today + 60) + " hoje";
      return labelText("focus-record-chase") == want;
    })) << labelText("focus-record-chase");
    EXPECT_EQ(run.named("study-topic-clear"), nullptr) << "the link is fixed while it runs";
    run.awaitLayout();
    shootWidths(run, "timer-side-running", {1280}, {"Pausar", "Recordes"}, 1200);
    // The wheel over the side panel brings its last card, the records, into view.
    if (auto* side = run.named("timer-side-panel")) {
      ASSERT_TRUE(run.wheelAt(*side, -1, -1, 15));
      run.awaitLayout();
      run.shot("timer-side-records");
    }

    // Zen: the line under the dial, from the cockpit and the running seconds.
    ASSERT_TRUE(run.pressKey(GDK_KEY_f));
    ASSERT_TRUE(run.waitFor([&] { return screen->isZen(); }));
    EXPECT_EQ(run.named("timer-side-panel"), nullptr);
    EXPECT_EQ(run.named("study-topic-banner"), nullptr);
    EXPECT_TRUE(run.waitFor([&] {
      auto c = FocusCockpitService::instance().value();
      const int64_t live = screen->controller().liveFocusSecondsNotifier().value();
      return c && labelText("timer-zen-context") == timer_ui::zenContextLine(*c, live);
    })) << labelText("timer-zen-context");
    EXPECT_TRUE(run.shows("Hoje "));
    EXPECT_TRUE(run.shows("   ·   Meta ")) << "the demo student has a goal";
    run.awaitLayout();
    expectInk(run.shot("timer-zen-context"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return !screen->isZen(); }));

    // 1039 wide: the desktop layout without the side panel, the banner back in the timer panel.
    run.resize(1039, 860);
    ASSERT_TRUE(run.waitFor([&] { return panelBanner() != nullptr; }));
    EXPECT_TRUE(timerScreen(run)->desktopLayout());
    EXPECT_EQ(run.named("timer-side-cycle"), nullptr);
    run.shot("timer-side-none-1039");
    run.resize(1040, 860);
    ASSERT_TRUE(run.waitFor([&] { return run.named("timer-side-cycle") != nullptr; }));
    EXPECT_EQ(panelBanner(), nullptr);
  });
}

// How far both clocks must move on for the last `spanMs` to lie in this week (Sunday 00:00 on the
// Brasília clock): a save in the first hour of a Sunday would otherwise date its start last week.
std::int64_t intoThisWeekMs(std::int64_t spanMs) {
  constexpr std::int64_t kDay = 86'400'000, kOffset = -3LL * 3'600'000;
  const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  const std::int64_t day = (now + kOffset) / kDay;
  const std::int64_t sunday = (day - ((day % 7 + 7 + 4) % 7)) * kDay - kOffset;
  return std::max<std::int64_t>(0, sunday + spanMs - now);
}

// A saved session that closes the week's goal brings its celebration after the streak's.
TEST(TimerGoalCelebrationWalk, ASaveThatReachesTheWeeklyGoalIsCelebrated) {
  DevBackendProcess backend;
  AppHome home;
  auto options = walkOptions(1280);
  const std::int64_t ahead = intoThisWeekMs(65 * 60'000);
  options.beforeStart = [&] {
    walkClock = new WalkClock;
    walkClock->behindMs = -ahead;
    if (ahead > 0) backend.post("/_dev/clock", "{\"advance_ms\": " + std::to_string(ahead) + "}");
    Clock::setInstance(walkClock);
  };
  runApp(home, backend, "timer-goal-celebration", options, [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    TimerScreen& screen = openTimer(run);
    ASSERT_TRUE(run.waitFor([&] { return run.named("focus-hero-goal") != nullptr; }));
    // A goal of 1 h through the editor's slider at its minimum.
    ASSERT_TRUE(run.tap("focus-hero-goal"));
    ASSERT_TRUE(run.showsSoon("Meta semanal de estudo"));
    auto* slider = dynamic_cast<Gtk::Scale*>(run.named("goal-slider"));
    ASSERT_NE(slider, nullptr);
    // A press on the trough takes the focus; Home brings the thumb to its minimum.
    ASSERT_TRUE(run.clickAt(*slider, slider->get_allocated_width() / 4.0,
                            slider->get_allocated_height() / 2.0));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Home));
    ASSERT_TRUE(run.showsSoon("≈ 9min por dia"));
    ASSERT_TRUE(run.tap("goal-save"));
    ASSERT_TRUE(run.showsSoon("Meta semanal atualizada"));
    ASSERT_TRUE(run.waitFor([&] {
      auto c = FocusCockpitService::instance().value();
      return c && c->week.goalMinutes == 60;
    }));

    // An hour and a minute of free time, finished and saved.
    walkClock->behindMs = 61 * 60'000 - ahead;
    ASSERT_TRUE(run.tap("primary-start"));
    ASSERT_TRUE(run.showsSoon("Quanto tempo hoje?"));
    ASSERT_TRUE(run.tap("Tempo livre"));
    ASSERT_TRUE(run.tap("target-start"));
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().state() == TimerState::running; }));
    walkClock->behindMs = -ahead;
    ASSERT_TRUE(run.waitFor([&] { return screen.controller().hasMinimumTime(); }));
    ASSERT_TRUE(run.tap("secondary-finish"));
    ASSERT_TRUE(run.showsSoon("Concluir esta sessão?"));
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-confirm") != nullptr; }));
    ASSERT_TRUE(run.tap("save-confirm"));
    closeStreakCelebration(run, "timer-streak", "Meta da semana batida!");
    run.shot("timer-goal-celebrated");
  });
}

// The activity pill opens the selector (a sheet of two columns below 700, a dialog of three
// above), a tap chooses after the tile shows it; the form creates activities with its icons,
// colours and preview up to the limit of six; the style sheet applies each choice at once; the
// first narrow visit walks the tour once. Screenshots of each at the walk's width.
class TimerSheetsWalk : public ::testing::TestWithParam<int> {};

TEST_P(TimerSheetsWalk, SelectorFormStyleSheetAndTheTour) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const bool dialog = width >= 700;
  auto options = clockedOptions(width);
  runApp(home, backend, "timer-sheets", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.settle(400);
    TimerScreen& screen = openTimer(run, true);
    if (width < 1024) {
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; }));
      // Ranking, history, then settings: "Entendi" only on the last step.
      ASSERT_TRUE(run.showsSoon("Veja sua posição entre todos os estudantes desta semana."));
      EXPECT_FALSE(run.shows("Entendi"));
      run.settle(400);
      expectInk(run.shot("timer-tour-ranking-" + std::to_string(width)));
      ASSERT_TRUE(run.tap("coach-next"));
      ASSERT_TRUE(
          run.showsSoon("Veja gráficos e estatísticas detalhadas de todos os seus estudos."));
      EXPECT_TRUE(run.shows("Anterior"));
      run.settle(400);
      expectInk(run.shot("timer-tour-history-" + std::to_string(width)));
      ASSERT_TRUE(run.tap("coach-next"));
      ASSERT_TRUE(run.showsSoon("Personalize seu Pomodoro: duração das sessões, pausas e ciclos."));
      run.settle(400);
      expectInk(run.shot("timer-tour-" + std::to_string(width)));
      ASSERT_TRUE(run.tap("coach-done"));
      ASSERT_TRUE(run.waitFor([&] { return CoachMarkTour::active(run.window()) == nullptr; }));
      EXPECT_FALSE(AppTourService::shouldShowFeatureTour(kTimerTourKey));
      // Once seen, a second visit shows no tour.
      run.router().pop();
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      openTimer(run);
      run.settle(600);
      EXPECT_EQ(CoachMarkTour::active(run.window()), nullptr);
    } else {
      run.settle(400);
      EXPECT_EQ(CoachMarkTour::active(run.window()), nullptr) << "no tour on the desktop layout";
    }
    TimerScreen* now = timerScreen(run);
    ASSERT_TRUE(now);
    TimerScreen& timer = *now;
    (void)screen;

    // The selector: every activity, the current one highlighted, the tapped one chosen.
    ASSERT_TRUE(run.tap("timer-activity-card"));
    ASSERT_TRUE(run.showsSoon("Qual é a sua atividade?"));
    EXPECT_TRUE(run.shows("Isso ajuda a organizar seu histórico"));
    EXPECT_TRUE(run.named(dialog ? "activity-selector-dialog" : "activity-selector-sheet"));
    run.awaitLayout();
    shootWidths(run, "timer-activity-selector", {width}, {"Qual é a sua atividade?", "Treino"});
    ASSERT_TRUE(run.tap(dialog ? "activity-card-treino" : "activity-option-treino"));
    ASSERT_TRUE(run.waitFor([&] { return timer.controller().selectedActivity() == "treino"; }));
    ASSERT_TRUE(run.waitFor([&] { return run.named("activity-selector-grid") == nullptr; }));
    ASSERT_TRUE(timer.activityCard());
    EXPECT_EQ(timer.activityCard()->item().label, "Treino");

    // Two activities of her own through the form: the catalogue then holds six.
    const char* names[] = {"Leitura", "Violão"};
    const char* icons[] = {"activity-icon-music", "activity-icon-palette"};
    const char* colours[] = {"activity-colour-14B8A6", "activity-colour-EC4899"};
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(run.tap("timer-activity-card"));
      ASSERT_TRUE(run.showsSoon("Qual é a sua atividade?"));
      ASSERT_TRUE(run.tap("activity-add"));
      ASSERT_TRUE(run.waitFor([&] { return run.named("activity-name") != nullptr; }));
      ASSERT_TRUE(run.showsSoon("Nova atividade"));
      ASSERT_TRUE(run.type("activity-name", names[i]));
      ASSERT_TRUE(run.tap(icons[i]));
      ASSERT_TRUE(run.tap(colours[i]));
      ASSERT_TRUE(run.waitFor([&] {
        auto* l = run.named("activity-preview-label");
        return l && widgetText(*l) == names[i];
      }));
      if (i == 0) {
        EXPECT_EQ(allNamedPrefix(run, "activity-icon-"), 36u);
        EXPECT_EQ(allNamedPrefix(run, "activity-colour-"), 18u);
        run.awaitLayout();
        shootWidths(run, "timer-activity-form", {width}, {"Nova atividade", "Leitura", "Salvar"});
      }
      ASSERT_TRUE(run.tap("activity-save"));
      ASSERT_TRUE(run.waitFor([&] { return run.named("activity-name") == nullptr; }));
    }
    auto rows = run.select("user_activities", {});
    ASSERT_EQ(rows.size(), 2u) << rows.dump();
    EXPECT_EQ(rows[0]["label"], "Leitura");
    EXPECT_EQ(rows[0]["icon_name"], "music");
    EXPECT_EQ(rows[0]["color_hex"], "#14B8A6");
    EXPECT_EQ(UserActivityService::instance().totalCount(), 6u);

    // At six the add tile stays and tells the limit; the selector stays open.
    ASSERT_TRUE(run.tap("timer-activity-card"));
    ASSERT_TRUE(run.showsSoon("Leitura"));
    EXPECT_TRUE(run.shows("Violão"));
    ASSERT_TRUE(run.tap("activity-add"));
    ASSERT_TRUE(run.showsSoon("Limite de 6 atividades atingido."));
    EXPECT_TRUE(run.named("activity-selector-grid"));
    run.awaitLayout();
    shootWidths(run, "timer-activity-limit", {width}, {"Limite de 6 atividades atingido."});
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    ASSERT_TRUE(run.waitFor([&] { return run.named("activity-selector-grid") == nullptr; }));
    EXPECT_EQ(timer.controller().selectedActivity(), "treino") << "dismissed: nothing changes";

    // The style sheet: each face, accent and direction applies at once, the face behind too.
    auto& style = TimerStyleService::instance();
    ASSERT_TRUE(run.tap("timer-style-button"));
    ASSERT_TRUE(run.showsSoon("Estilo do Timer"));
    EXPECT_TRUE(run.shows("Fica salvo neste aparelho"));
    ASSERT_TRUE(run.tap("timer-face-minimal"));
    EXPECT_TRUE(
        run.waitFor([&] { return style.config().value().faceStyle == TimerFaceStyle::minimal; }));
    for (const char* accent : {"Roxo", "Dourado", "Ciano", "Azul", "Verde", "Rosa", "Automático"}) {
      ASSERT_TRUE(run.tap(std::string("timer-accent-") + accent)) << accent;
    }
    EXPECT_EQ(style.config().value().accentPreset, TimerAccentPreset::automatic);
    ASSERT_TRUE(run.tap("timer-count-up"));
    EXPECT_EQ(style.config().value().pomodoroDirection, PomodoroCountDirection::countUp);
    run.awaitLayout();
    shootWidths(run, "timer-style-sheet", {width}, {"Estilo do Timer", "Automático", "Concluído"});
    ASSERT_TRUE(run.tap("timer-face-ring"));
    ASSERT_TRUE(run.tap("timer-count-down"));
    ASSERT_TRUE(run.tap("timer-style-done"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("timer-style-done") == nullptr; }));
    EXPECT_EQ(style.config().value().faceStyle, TimerFaceStyle::ring);

    // A run going: the pill is dimmed and opens nothing.
    startWithTarget(run, timer, 1);
    ASSERT_TRUE(run.waitFor([&] { return !timer.activityCard()->enabled(); }));
    auto* pill = timer.activityCard();
    EXPECT_FALSE(pill->tappable());
    EXPECT_EQ(pill->cursorName(), "not-allowed");
    // A click where it is drawn, as a person would try.
    ASSERT_TRUE(
        run.clickAt(*pill, pill->get_allocated_width() / 2.0, pill->get_allocated_height() / 2.0));
    run.settle(400);
    EXPECT_FALSE(run.shows("Qual é a sua atividade?"));
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, TimerSheetsWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
