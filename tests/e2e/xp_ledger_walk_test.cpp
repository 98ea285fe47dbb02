// What the student earns, walked through the whole app against the development backend and
// checked against its rows: a question answered in the bank, a focus session timed and saved
// and a mock exam handed in each pay the XP the screen announces into the rows that credit it
// and into her total alike, and the study cycle's "Já fiz" pays none and says so; her week on the
// league and on the profile rises by what those rows paid, the profile's missions move by what she
// did, and her last league week is the profile's "semana passada". The backend's clock starts on
// Wednesday 30 December 2026 at 15:00 in Brasília, and the app's clock is set to it.

#include <gdk/gdkkeysyms.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_client.h"
#include "core/user/user_profile_service.h"
#include "core/utils/level_utils.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/walk_clock.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/pages/liga/widgets/liga_screen.h"
#include "features/pages/today/controllers/home_controller.h"
#include "features/pages/today/controllers/today_controller.h"
#include "features/pages/today/widgets/today_layouts.h"
#include "features/pages/today/widgets/today_screen.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/widgets/timer_screen.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/screens/profile_screens.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

// Wednesday 30 December 2026 at 15:00 in Brasília: a week across the year's end.
constexpr long long kWalkNowMs = 1798653600000;

template <typename Screen>
Screen* shown(AppRun& run) {
  return dynamic_cast<Screen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<Screen*>(&w) != nullptr;
  }));
}

// Today in front with its XP and days loaded, or null when it does not come within 30 s.
TodayScreen* todayLoaded(AppRun& run) {
  TodayScreen* today = nullptr;
  run.waitFor(
      [&] {
        today = shown<TodayScreen>(run);
        return today && !today->controller().home().loadingXp() &&
               !today->controller().home().dailyXp().empty();
      },
      std::chrono::seconds(30));
  return today && !today->controller().home().loadingXp() &&
                 !today->controller().home().dailyXp().empty()
             ? today
             : nullptr;
}

// The app's clock, set to the backend's (and moved back by the walk for a focus run).
WalkClock* walkClock = nullptr;
long long backendAheadMs = 0;

// Whatever opened over the page (the streak, a level reached, an emblem) is closed as a student
// closes it, by Esc on the top one, until none is left.
void closeCelebrations(AppRun& run) {
  OverlayHost* host = nullptr;
  auto anyHost = [&] {
    Gtk::Widget* page = findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && OverlayHost::of(w) != nullptr;
    });
    host = page ? OverlayHost::of(*page) : nullptr;
    return host;
  };
  if (!anyHost()) return;
  run.waitFor([&] { return host->modalCount() > 0; }, std::chrono::seconds(3));
  for (int i = 0; i < 8 && host->modalCount() > 0; ++i) {
    const int before = host->modalCount();
    EXPECT_TRUE(run.pressKey(GDK_KEY_Escape));
    run.waitFor([&] { return host->modalCount() != before; }, std::chrono::seconds(30));
    host->settleAnimations();
  }
  EXPECT_TRUE(run.waitFor([&] { return host->modalCount() == 0; }, std::chrono::seconds(30)))
      << host->modalCount() << " celebrations still open";
}

// Her XP as the rows hold it: the total on her profile row, and what each kind of row that pays
// XP credited her.
long long totalXp(AppRun& run) {
  const auto rows = run.select("user_profiles");
  return rows.size() == 1u ? rows[0].value("xp", 0LL) : -1;
}
long long sumOf(AppRun& run, const std::string& table, const char* xp,
                const nlohmann::json& equal = nlohmann::json::object()) {
  const std::string me = SupabaseClient::instance().auth().currentUser()->id;
  long long sum = 0;
  for (const auto& r : run.select(table, equal))
    if (r.value("user_id", std::string()) == me && r[xp].is_number_integer())
      sum += r[xp].get<long long>();
  return sum;
}
long long ledger(AppRun& run, const std::string& source) {
  return sumOf(run, "xp_credits", "xp", {{"source", source}});
}
long long credited(AppRun& run) {
  return sumOf(run, "question_answers", "xp_earned") + sumOf(run, "enem_answers", "xp_earned") +
         sumOf(run, "qod_bonus_awards", "xp") +
         sumOf(run, "simulation_room_members", "xp_earned", {{"status", "submitted"}}) +
         sumOf(run, "timer_focus_xp_credits", "xp") +
         sumOf(run, "timer_goal_bonus_payments", "xp") +
         sumOf(run, "profile_weekly_missions", "xp_reward", {{"is_claimed", true}}) +
         sumOf(run, "profile_xp_days", "xp") + sumOf(run, "xp_credits", "xp");
}

// The right alternative of an olympiad question, from the seed's key.
std::string rightAlternative(const std::string& questionId) {
  static const nlohmann::json bank = [] {
    std::ifstream in(std::string(PEXARO_SOURCE_DIR) +
                     "/tools/devbackend/data/questions/olympiad_questions.json");
    return nlohmann::json::parse(in);
  }();
  for (const auto& q : bank["questions"]) {
    if (q["id"] != questionId) continue;
    for (const auto& a : q["alternatives"])
      if (a["correct"].get<bool>()) return a["id"].get<std::string>();
  }
  return {};
}

struct Missions {
  std::map<std::string, long long> progress, target;
};
Missions missionsOf(ProfileScreen& me) {
  Missions out;
  for (const auto& m : me.controller().showcase->missions->missions) {
    out.progress[m.triggerType] = m.progress;
    out.target[m.triggerType] = m.targetValue;
  }
  return out;
}

ProfileScreen* openProfile(AppRun& run, const std::function<bool(ProfileScreen&)>& ready) {
  EXPECT_TRUE(tapShellTab(run, "Você"));
  EXPECT_TRUE(run.waitForLocation("/eu"));
  ProfileScreen* me = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        me = shown<ProfileScreen>(run);
        return me && me->controller().showcase && !me->controller().loading &&
               me->controller().showcase->week && me->controller().showcase->missions && ready(*me);
      },
      std::chrono::seconds(60)));
  return me;
}

LigaScreen* leagueLoaded(AppRun& run) {
  LigaScreen* liga = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    return (liga = shown<LigaScreen>(run)) && liga->page() && liga->page()->snapshot().summary;
  }));
  return liga;
}

// From Practice to the study cycle, its blocks loaded (the seeded check-in, which asks first,
// answered): its card of the block to study now shown.
void openCycleNowCard(AppRun& run) {
  run.router().go("/praticar");
  ASSERT_TRUE(run.waitForLocation("/praticar"));
  ASSERT_TRUE(run.tap("Ciclo de Estudos"));
  ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
  StudyCycleScreen* cycle = nullptr;
  ASSERT_TRUE(run.waitFor(
      [&] { return (cycle = shown<StudyCycleScreen>(run)) && cycle->blocks().blocks(); }));
  if (run.showsSoon("Como você saiu desse conteúdo?", std::chrono::seconds(10))) {
    ASSERT_TRUE(run.tap("checkin-yes"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Como você saiu desse conteúdo?"); }));
  }
  ASSERT_TRUE(run.waitFor([&] { return run.named("cycle-now-card") != nullptr; }));
}

// The walk's options: its size, its time limit, and the app's clock set to the backend's.
AppRunOptions walkOptions(DevBackendProcess& backend, int width, std::chrono::seconds limit) {
  AppRunOptions options;
  options.width = width;
  options.height = 720;
  options.limit = limit;
  options.beforeStart = [&backend] {
    walkClock = new WalkClock;
    backendAheadMs = backend.clockAheadMs().value();
    walkClock->aheadMs = backendAheadMs;
    Clock::setInstance(walkClock);
  };
  return options;
}

class XpLedgerWalk : public ::testing::TestWithParam<int> {};

TEST_P(XpLedgerWalk, WhatSheEarnsIsCreditedAndEveryScreenAgrees) {
  DevBackendProcess backend{DevBackendProcess::at(kWalkNowMs)};
  AppHome home;
  const int width = GetParam();
  AppRunOptions options = walkOptions(backend, width, std::chrono::seconds(600));
  runApp(home, backend, "xp-ledger-" + std::to_string(width), options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // Today's bar of the day's XP, before.
    TodayScreen* today = todayLoaded(run);
    ASSERT_TRUE(today);
    const DailyXpPoint todayBefore = today->controller().home().dailyXp().back();
    auto todayXp = [&]() -> std::optional<long long> {
      today = shown<TodayScreen>(run);
      if (!today || today->controller().home().loadingXp()) return std::nullopt;
      for (const auto& p : today->controller().home().dailyXp())
        if (p.day == todayBefore.day) return p.xp;
      return std::nullopt;
    };
    // Her XP that no row of this walk explains (older history): it stays as it is throughout.
    const long long unexplained = totalXp(run) - credited(run);
    auto creditedMatchesTotal = [&](const char* step) {
      EXPECT_EQ(totalXp(run) - credited(run), unexplained)
          << "after " << step << ": the total moved by other than what the rows credited";
    };

    // The league's week and her profile before.
    ASSERT_TRUE(tapShellTab(run, "Liga"));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    LigaScreen* liga = leagueLoaded(run);
    ASSERT_TRUE(liga);
    ASSERT_TRUE(run.tap("liga-scope-nacional"));
    const long long weekBefore = liga->page()->snapshot().summary->weekXp;
    const long long creditedBefore = credited(run);
    ProfileScreen* me = openProfile(run, [](ProfileScreen&) { return true; });
    ASSERT_TRUE(me);
    EXPECT_EQ(me->controller().showcase->week->xp, weekBefore);
    const Missions missionsBefore = missionsOf(*me);
    const long long focusWeekBefore = me->controller().showcase->week->focusSeconds;
    const long long goalBefore = sumOf(run, "timer_goal_bonus_payments", "xp");
    const long long emblemsBefore = ledger(run, "achievement");

    // 1. A question of the bank answered right.
    run.router().push("/questions");
    ASSERT_TRUE(run.waitForLocation("/questions"));
    QuestionsScreen* bank = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          bank = shown<QuestionsScreen>(run);
          return bank && !bank->olympiadController().isLoading() &&
                 !bank->olympiadController().questions().empty();
        },
        std::chrono::seconds(30)));
    run.awaitLayout();
    if (CoachMarkTour::active(run.window()) ||
        run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; },
                    std::chrono::seconds(3)))
      ASSERT_TRUE(walkTourToItsEnd(run));
    int pick = -1;
    std::string questionId, right;
    const auto& qs = bank->olympiadController().questions();
    for (size_t i = 0; i < qs.size() && pick < 0; ++i)
      if (!(right = rightAlternative(qs[i]->id)).empty()) {
        pick = static_cast<int>(i);
        questionId = qs[i]->id;
      }
    ASSERT_GE(pick, 0) << "the feed holds a question with a key";
    const long long answersBefore = sumOf(run, "question_answers", "xp_earned");
    const long long streakBefore = ledger(run, "daily_streak");
    // On a narrow window she reads the bank as a list (its display setting), where each card
    // holds its own "Confirmar".
    if (run.width() < 700) {
      bank->display().setMobileViewMode(QuestionsViewMode::list);
      run.awaitLayout();
    }
    run.shot("xp-ledger-bank");
    ASSERT_TRUE(answerThroughTheCard(run, *bank, pick, right)) << "pick " << pick;
    ASSERT_TRUE(run.waitFor(
        [&] {
          const auto st = bank->olympiadController().getAnswerState(questionId);
          return st.isConfirmed && st.result;
        },
        std::chrono::seconds(30)));
    const long long shownXp =
        bank->olympiadController().getAnswerState(questionId).result->xp_earned;
    EXPECT_GT(shownXp, 0) << "a right answer pays";
    EXPECT_EQ(sumOf(run, "question_answers", "xp_earned") - answersBefore, shownXp)
        << "the answer's XP is in its row";
    closeCelebrations(run);
    run.shot("xp-ledger-answer");
    if (run.width() < 700) bank->display().setMobileViewMode(QuestionsViewMode::page);
    creditedMatchesTotal("the answer");

    // 2. A focus session timed and saved: started 26 minutes back on the app's clock, so that it
    // has its minutes when the clock is put right.
    run.router().push("/timer");
    ASSERT_TRUE(run.waitForLocation("/timer"));
    TimerScreen* timer = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] { return (timer = shown<TimerScreen>(run)) && timer->controller().isInitialized(); }));
    run.awaitLayout();
    if (run.waitFor([&] { return CoachMarkTour::active(run.window()) != nullptr; },
                    std::chrono::seconds(3)))
      ASSERT_TRUE(walkTourToItsEnd(run));
    ASSERT_TRUE(run.waitFor([&] { return FocusCockpitService::instance().value().has_value(); }));
    const auto cockpitBefore = FocusCockpitService::instance().value();
    const long long focusXpBefore = sumOf(run, "timer_focus_xp_credits", "xp");
    walkClock->aheadMs = backendAheadMs - 26 * 60'000;
    ASSERT_TRUE(run.tap("primary-start"));
    if (run.showsSoon("Quanto tempo hoje?", std::chrono::seconds(5)))
      ASSERT_TRUE(run.tap(run.width() >= 700 ? "target-start" : "target-chip-45"));
    auto& tc = timer->controller();
    ASSERT_TRUE(run.waitFor([&] { return tc.state() == TimerState::running; }));
    walkClock->aheadMs = backendAheadMs;
    ASSERT_TRUE(run.waitFor([&] { return tc.hasMinimumTime(); }));
    ASSERT_TRUE(run.tap("secondary-finish"));
    ASSERT_TRUE(run.showsSoon("Concluir esta sessão?"));
    ASSERT_TRUE(run.tap("custom-dialog-primary"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("save-confirm") != nullptr; }));
    run.awaitLayout();
    ASSERT_TRUE(run.tap("save-confirm"));
    ASSERT_TRUE(
        run.waitFor([&] { return sumOf(run, "timer_focus_xp_credits", "xp") > focusXpBefore; },
                    std::chrono::seconds(30)))
        << "the saved session's XP is in the focus ledger";
    const long long focusXp = sumOf(run, "timer_focus_xp_credits", "xp") - focusXpBefore;
    EXPECT_TRUE(run.showsSoon("Sessão salva! +" + std::to_string(focusXp) + " XP"))
        << "the toast says what the ledger credited";
    closeCelebrations(run);
    run.shot("xp-ledger-focus");
    creditedMatchesTotal("the focus session");
    ASSERT_TRUE(run.waitFor(
        [&] {
          const auto c = FocusCockpitService::instance().value();
          return c && c->week.focusSeconds > cockpitBefore->week.focusSeconds;
        },
        std::chrono::seconds(60)))
        << "the timer's week took the session";
    const long long sessionSeconds = FocusCockpitService::instance().value()->week.focusSeconds -
                                     cockpitBefore->week.focusSeconds;
    EXPECT_GE(sessionSeconds, 25 * 60);

    // 3. "Já fiz" on the cycle's block to study now.
    // The timer and the bank were pushed over the tabs: back to Practice.
    ASSERT_NO_FATAL_FAILURE(openCycleNowCard(run));
    const long long blocksBefore = ledger(run, "study_block");
    ASSERT_TRUE(run.tap("cycle-now-done"));
    ASSERT_TRUE(run.showsSoon("registrados"));
    run.shot("xp-ledger-done");
    // Done without the timer, the block pays no XP, and says so.
    EXPECT_TRUE(run.showsSoon("XP só conta com o cronômetro."))
        << "the block announces that the timer alone pays XP";
    closeCelebrations(run);
    EXPECT_EQ(ledger(run, "study_block"), blocksBefore);
    creditedMatchesTotal("the cycle block");
    // The day's streak paid once, by the first of these.
    EXPECT_LE(ledger(run, "daily_streak") - streakBefore, 10);

    // 4. A mock exam of three questions, answered and handed in.
    nlohmann::json config = {{"simulation_type", "olympiad"},
                             {"title", "Treino OBMEP · revisão"},
                             {"question_count", 3},
                             {"duration_seconds", 1800},
                             {"max_members", 1},
                             {"mode", "classic"},
                             {"order", "random"},
                             {"olympiad_id", "5bffd467-4c2d-5407-bc86-e1db227f4023"},
                             {"level", 0},
                             {"stage", 0}};
    nlohmann::json created = run.rpc("create_room", {{"p_config", config}});
    ASSERT_EQ(created.value("success", false), true) << created.dump();
    const std::string room = created.value("room_id", "");
    run.rpc("dev_sim_start_now", {{"p_room_id", room}});
    const std::string examRoute = "/simulations/exam/" + room;
    run.router().push(examRoute);
    SimulationExamScreen* exam = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      return (exam = shown<SimulationExamScreen>(run)) && exam->controller() &&
             exam->controller()->total() == 3;
    }));
    run.awaitLayout();
    SimulationExamController& ec = *exam->controller();
    // Each question brought into view (the side panel's cell on the wide list, the arrow key on
    // the narrow page), then answered by its letter's key, as the exam's keys answer the question
    // in view.
    ASSERT_TRUE(exam->layout() != SimulationExamScreen::Layout::mobileList);
    const bool wideExam = exam->layout() != SimulationExamScreen::Layout::mobilePage;
    for (int i = 0; i < ec.total(); ++i) {
      const std::string id = ec.questions()[static_cast<size_t>(i)]->id;
      if (wideExam) {
        ASSERT_TRUE(run.tap("exam-panel-cell-" + std::to_string(i + 1)));
        ASSERT_TRUE(run.waitFor([&] { return !exam->scrolling(); }));
      } else if (i > 0) {
        ASSERT_TRUE(run.pressKey(GDK_KEY_Right));
      }
      ASSERT_TRUE(run.waitFor([&] { return ec.index() == i; })) << "question " << i;
      run.awaitLayout();
      // The right alternative's letter, from the seed's key: an exam pays by its right answers.
      const std::string key = rightAlternative(id);
      const auto& alts = ec.questions()[static_cast<size_t>(i)]->alternatives;
      unsigned letter = 0;
      while (letter < alts.size() && alts[letter].id != key) ++letter;
      ASSERT_LT(letter, alts.size()) << "question " << i << " has its key among its alternatives";
      ASSERT_TRUE(run.pressKey(GDK_KEY_a + letter));
      ASSERT_TRUE(run.waitFor([&] { return ec.draft(id) == key; }))
          << "question " << i << " in view: " << ec.index();
    }
    if (run.showsSoon("Entendi", std::chrono::seconds(5))) ASSERT_TRUE(run.tap("Entendi"));
    run.awaitLayout();
    if (run.width() < 1024) {
      ASSERT_TRUE(run.tap("Detalhes da prova"));
      ASSERT_TRUE(run.showsSoon("Detalhes da Prova"));
      ASSERT_TRUE(run.tap("Finalizar Simulado"));
    } else {
      ASSERT_TRUE(run.tap("Finalizar simulado"));
    }
    ASSERT_TRUE(run.showsSoon("Finalizar simulado?"));
    const long long examsXpBefore =
        sumOf(run, "simulation_room_members", "xp_earned", {{"status", "submitted"}});
    ASSERT_TRUE(run.tap("Enviar respostas"));
    ASSERT_TRUE(run.waitFor(
        [&] {
          return sumOf(run, "simulation_room_members", "xp_earned",
                       {{"status", "submitted"}, {"room_id", room}}) > 0;
        },
        std::chrono::seconds(40)))
        << "the exam handed in pays in its member row";
    const long long examXp =
        sumOf(run, "simulation_room_members", "xp_earned", {{"status", "submitted"}}) -
        examsXpBefore;
    ASSERT_TRUE(run.waitFor([&] { return run.location() != examRoute; }, std::chrono::seconds(40)));
    EXPECT_TRUE(run.showsSoon("+" + std::to_string(examXp) + " XP", std::chrono::seconds(40)))
        << "the result shows what the row credited";
    closeCelebrations(run);
    run.shot("xp-ledger-exam");
    creditedMatchesTotal("the exam");

    // Everything she did paid into rows of this week: her week on every screen rose by that.
    const long long paid = credited(run) - creditedBefore;
    // An emblem her steps reached pays what its toast names, in its own ledger line.
    EXPECT_EQ(paid, shownXp + focusXp + examXp + ledger(run, "daily_streak") - streakBefore +
                        sumOf(run, "timer_goal_bonus_payments", "xp") - goalBefore +
                        ledger(run, "achievement") - emblemsBefore)
        << "no row paid what no screen announced";

    // The league: on the wide page "Atualizar" reloads once 30 s have gone by since the board's
    // last load; the narrow page has no such button, and its week is checked on the profile.
    run.router().go("/liga");  // the result was pushed over the tabs
    ASSERT_TRUE(run.waitForLocation("/liga"));
    if (run.named("liga-refresh")) {
      const auto user = SupabaseClient::instance().auth().currentUser();
      ASSERT_TRUE(user);
      const std::string board =
          RankingService::boardKey("nacional", "week", std::nullopt, user->id);
      ASSERT_TRUE(
          run.waitFor([&] { return CacheService().canRefresh(board); }, std::chrono::seconds(60)));
      ASSERT_TRUE(run.tap("liga-refresh"));
      ASSERT_TRUE(run.waitFor(
          [&] {
            liga = shown<LigaScreen>(run);
            return liga && liga->page() && liga->page()->snapshot().summary &&
                   liga->page()->snapshot().summary->weekXp == weekBefore + paid;
          },
          std::chrono::seconds(30)));
    }
    liga = leagueLoaded(run);
    ASSERT_TRUE(liga);
    const LeagueSummary summary = *liga->page()->snapshot().summary;
    ASSERT_FALSE(summary.history.empty());
    // The wide page shows the past weeks beside the board; the narrow one far below it.
    if (width >= 980) EXPECT_TRUE(run.showsSoon("Suas últimas semanas"));
    run.shot("xp-ledger-liga");

    // Her profile: the same total and week, last week's XP as the league's, and the missions
    // moved by what she did.
    // Her own page is kept fresh for two minutes, and this walk may come back within them: she
    // pulls it down, as a student does to see it anew.
    me = openProfile(run, [](ProfileScreen&) { return true; });
    ASSERT_TRUE(me);
    auto upToDate = [&] {
      me = shown<ProfileScreen>(run);
      return me && me->controller().showcase && !me->controller().loading &&
             me->controller().showcase->week && me->controller().showcase->missions &&
             me->controller().showcase->week->xp == weekBefore + paid;
    };
    if (!upToDate()) {
      run.awaitLayout();
      ASSERT_TRUE(pullToRefresh(run));
    }
    ASSERT_TRUE(run.waitFor(upToDate, std::chrono::seconds(60)))
        << "the profile's week: " << me->controller().showcase->week->xp << ", expected "
        << weekBefore + paid;
    const auto& doc = *me->controller().showcase;
    EXPECT_EQ(doc.identity.xp, totalXp(run));
    EXPECT_EQ(doc.week->prevXp, summary.history.front().xp);
    const Missions after = missionsOf(*me);
    auto moved = [&](const std::string& trigger, long long by) {
      ASSERT_TRUE(after.progress.count(trigger)) << trigger;
      EXPECT_EQ(after.progress.at(trigger),
                std::min(after.target.at(trigger), missionsBefore.progress.at(trigger) + by))
          << trigger;
    };
    // The bank's answer and the exam's three: a question answered in a mock exam is answered.
    moved("questions_answered", 1 + 3);
    moved("correct_answers", 1 + 3);
    moved("simulations_completed", 1);
    moved("focus_seconds", sessionSeconds);
    // A day studied is a day that earned XP, as her week counts its active days.
    EXPECT_EQ(after.progress.at("active_days"),
              std::min<long long>(after.target.at("active_days"), doc.week->activeDays));
    EXPECT_EQ(doc.week->focusSeconds - focusWeekBefore, sessionSeconds)
        << "the profile's week and the timer's took the same session";
    long long handedIn = 0;
    for (const auto& m : run.select("simulation_room_members", {{"status", "submitted"}}))
      if (m.value("finished_at", std::string()) >= doc.missions->weekStart.toUtc().toIso())
        ++handedIn;
    for (const auto& m : doc.missions->missions)
      if (m.triggerType == "simulations_completed") {
        EXPECT_EQ(m.progress, std::min<long long>(m.targetValue, handedIn));
        EXPECT_EQ(m.isCompleted, handedIn >= m.targetValue);
      }
    EXPECT_TRUE(run.showsSoon("Resgatar"));
    run.shot("xp-ledger-profile");

    // Today's bar of the day took the same XP (all of it earned today). The page keeps what it
    // loaded for a while: she pulls it down to see it anew.
    ASSERT_TRUE(tapShellTab(run, "Hoje"));
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // The page made anew on this visit is laid out, not left blank.
    EXPECT_TRUE(run.waitFor([&] {
      TodayScreen* t = shown<TodayScreen>(run);
      TodayLayout* l = t ? t->layout() : nullptr;
      return l && l->get_mapped() && l->get_allocated_width() > 1;
    })) << "Today's layout was never placed: a blank page";
    if (!run.waitFor([&] { return todayXp() == todayBefore.xp + paid; }, std::chrono::seconds(5))) {
      run.awaitLayout();
      ASSERT_TRUE(pullToRefresh(run));
    }
    EXPECT_TRUE(
        run.waitFor([&] { return todayXp() == todayBefore.xp + paid; }, std::chrono::seconds(60)))
        << "Today's bar: " << todayXp().value_or(-1) << ", expected " << todayBefore.xp + paid
        << " (emblems paid " << ledger(run, "achievement") - emblemsBefore << ")";
    run.awaitLayout();
    run.shot("xp-ledger-today", 1500);
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, XpLedgerWalk, ::testing::Values(600, 1280));

// Every figure of hers follows the ledger at once, whatever screen caused the credit: after "Já
// fiz" on the cycle and a mission claimed on her profile, Today's level and days, the league's
// week and the profile's week and best day show the rows' figures within a second of her
// opening each screen, with no pull and no restart.
class FiguresFollowWalk : public ::testing::TestWithParam<int> {};

// Her days' XP as the backend answers them now, read through the app's own definition.
std::vector<DailyXpPoint> rowsDailyXp(AppRun& run) {
  std::vector<DailyXpPoint> out;
  for (const auto& row : run.rpc("get_my_daily_xp", {{"p_days", 14}}))
    out.push_back(DailyXpPoint::fromJson(Json::parse(row.dump())));
  return out;
}

TEST_P(FiguresFollowWalk, EveryScreenShowsTheRowsFigureAtOnce) {
  DevBackendProcess backend{DevBackendProcess::at(kWalkNowMs)};
  AppHome home;
  const int width = GetParam();
  AppRunOptions options = walkOptions(backend, width, std::chrono::seconds(420));
  const std::string tag = "figures-" + std::to_string(width);
  runApp(home, backend, tag, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    TodayScreen* today = todayLoaded(run);
    ASSERT_TRUE(today);
    // Each screen visited once before, so that each holds a copy the earns make stale.
    ASSERT_TRUE(tapShellTab(run, "Liga"));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    ASSERT_TRUE(leagueLoaded(run));
    ASSERT_TRUE(openProfile(run, [](ProfileScreen&) { return true; }));

    // What a screen must show, from the rows, and how long it may take: a second.
    const auto aSecond = std::chrono::milliseconds(1000);
    auto rowsWeek = [&] { return run.rpc("get_my_league_summary").value("week_xp", -1LL); };
    auto todayFollows = [&](const char* after) {
      ASSERT_TRUE(tapShellTab(run, "Hoje"));
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      const long long xp = totalXp(run);
      const auto rows = rowsDailyXp(run);
      const long long day = DailyXpSeries::todayXp(rows);
      long long week = 0;
      for (const auto& p : DailyXpSeries::currentWeek(rows)) week += p.xp;
      TodaySnapshot s;
      const bool follows = run.waitFor(
          [&] {
            today = shown<TodayScreen>(run);
            if (!today) return false;
            s = today->controller().snapshot();
            long long shownWeek = 0;
            for (auto v : s.weekXp) shownWeek += v;
            return s.level == LevelUtils::levelFromXp(xp) &&
                   s.xpInLevel == LevelUtils::xpInCurrentLevel(xp) && s.todayXp == day &&
                   shownWeek == week;
          },
          aSecond);
      run.shot(tag + "-today-" + after);
      EXPECT_TRUE(follows) << "after " << after << ": Today shows level " << s.level << " · "
                           << s.xpInLevel << ", today " << s.todayXp << "; rows: level "
                           << LevelUtils::levelFromXp(xp) << " · "
                           << LevelUtils::xpInCurrentLevel(xp) << ", today " << day << ", week "
                           << week;
    };
    auto leagueFollows = [&](const char* after) {
      ASSERT_TRUE(tapShellTab(run, "Liga"));
      ASSERT_TRUE(run.waitForLocation("/liga"));
      const long long week = rowsWeek();
      long long shownWeek = -1;
      const bool follows = run.waitFor(
          [&] {
            LigaScreen* liga = shown<LigaScreen>(run);
            if (!liga || !liga->page() || !liga->page()->snapshot().summary) return false;
            shownWeek = liga->page()->snapshot().summary->weekXp;
            return shownWeek == week;
          },
          aSecond);
      run.shot(tag + "-liga-" + after);
      EXPECT_TRUE(follows) << "after " << after << ": the league's week " << shownWeek << ", rows "
                           << week;
    };
    auto profileFollows = [&](const char* after) {
      EXPECT_TRUE(tapShellTab(run, "Você"));
      EXPECT_TRUE(run.waitForLocation("/eu"));
      const long long week = rowsWeek();
      const long long xp = totalXp(run);
      long long shownWeek = -1, shownXp = -1;
      const bool follows = run.waitFor(
          [&] {
            ProfileScreen* me = shown<ProfileScreen>(run);
            if (!me || !me->controller().showcase || !me->controller().showcase->week) return false;
            shownWeek = me->controller().showcase->week->xp;
            shownXp = me->controller().showcase->identity.xp;
            return shownWeek == week && shownXp == xp;
          },
          aSecond);
      run.shot(tag + "-profile-" + after);
      EXPECT_TRUE(follows) << "after " << after << ": the profile's week " << shownWeek
                           << " and total " << shownXp << ", rows " << week << " and " << xp;
    };

    // 1. "Já fiz" on the cycle's block to study now.
    ASSERT_NO_FATAL_FAILURE(openCycleNowCard(run));
    const long long blocksBefore = ledger(run, "study_block") + ledger(run, "daily_streak");
    ASSERT_TRUE(run.tap("cycle-now-done"));
    ASSERT_TRUE(run.showsSoon("registrados"));
    ASSERT_TRUE(run.waitFor([&] {
      return ledger(run, "study_block") + ledger(run, "daily_streak") > blocksBefore;
    })) << "the block or the day's streak paid";
    closeCelebrations(run);
    run.router().go("/hoje");
    todayFollows("block");
    leagueFollows("block");
    profileFollows("block");

    // 2. A mission claimed on her profile, where one is ready.
    ProfileScreen* me = shown<ProfileScreen>(run);
    ASSERT_TRUE(me);
    run.awaitLayout();
    if (run.named("mission-claim")) {
      const long long claimedBefore =
          sumOf(run, "profile_weekly_missions", "xp_reward", {{"is_claimed", true}});
      ASSERT_TRUE(run.tap("mission-claim"));
      ASSERT_TRUE(run.waitFor([&] {
        return sumOf(run, "profile_weekly_missions", "xp_reward", {{"is_claimed", true}}) >
               claimedBefore;
      }));
      closeCelebrations(run);
      profileFollows("claim");
      todayFollows("claim");
      leagueFollows("claim");
    } else {
      ADD_FAILURE() << "the seed has no mission ready to claim for this walk";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, FiguresFollowWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
