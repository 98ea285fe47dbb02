// What the student earns, walked through the whole app against the development backend and
// checked against its rows: the study cycle's "Já fiz" pays the XP it announces into her total,
// her week on the league and the profile alike (the day's streak XP with it, from its own ledger
// line); the profile's missions carry the week's exams handed in, and her last league week is the
// profile's "semana passada".

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>

#include "backend/devbackend_process.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_client.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/pages/liga/widgets/liga_screen.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/screens/profile_screens.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

template <typename Screen>
Screen* shown(AppRun& run) {
  return dynamic_cast<Screen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<Screen*>(&w) != nullptr;
  }));
}

bool modalsGone(AppRun& run) {
  StudyCycleScreen* screen = shown<StudyCycleScreen>(run);
  OverlayHost* host = screen ? OverlayHost::of(*screen) : nullptr;
  return !host || host->modalCount() == 0;
}

// Her XP as the rows hold it: the total on her profile row, and what the ledger's lines of a
// source paid.
long long totalXp(AppRun& run) {
  const auto rows = run.select("user_profiles");
  return rows.size() == 1u ? rows[0].value("xp", 0LL) : -1;
}
long long ledger(AppRun& run, const std::string& source) {
  long long xp = 0;
  for (const auto& r : run.select("xp_credits", {{"source", source}})) xp += r.value("xp", 0LL);
  return xp;
}

class XpLedgerWalk : public ::testing::TestWithParam<int> {};

TEST_P(XpLedgerWalk, WhatACycleBlockPaysIsEverywhere) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string w = std::to_string(width);
  AppRunOptions options;
  options.width = width;
  options.height = 720;
  options.limit = std::chrono::seconds(360);
  runApp(home, backend, "xp-ledger-" + w, options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));

    // The league's week before: the figure every screen names.
    ASSERT_TRUE(tapShellTab(run, "Liga"));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    LigaScreen* liga = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      return (liga = shown<LigaScreen>(run)) && liga->page() && liga->page()->snapshot().summary;
    }));
    ASSERT_TRUE(run.tap("liga-scope-nacional"));
    const long long weekBefore = liga->page()->snapshot().summary->weekXp;
    const long long totalBefore = totalXp(run);
    const long long paidBefore = ledger(run, "study_block") + ledger(run, "daily_streak");

    // "Já fiz" on the block to study now.
    ASSERT_TRUE(tapShellTab(run, "Praticar"));
    ASSERT_TRUE(run.waitForLocation("/praticar"));
    ASSERT_TRUE(run.tap("Ciclo de Estudos"));
    ASSERT_TRUE(run.waitForLocation("/ciclo-de-estudos"));
    StudyCycleScreen* cycle = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] { return (cycle = shown<StudyCycleScreen>(run)) && cycle->blocks().blocks(); }));
    // The seeded check-in asks first.
    ASSERT_TRUE(run.showsSoon("Como você saiu desse conteúdo?"));
    ASSERT_TRUE(run.tap("checkin-yes"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Como você saiu desse conteúdo?"); }));
    ASSERT_TRUE(run.waitFor([&] { return run.named("cycle-now-card") != nullptr; }));
    ASSERT_TRUE(run.tap("cycle-now-done"));
    ASSERT_TRUE(run.showsSoon("registrados"));
    run.shot("xp-ledger-done");
    ASSERT_TRUE(run.waitFor([&] { return ledger(run, "study_block") > 0; }));
    closeStreakCelebration(run, "xp-ledger-streak");
    const long long paid = ledger(run, "study_block") + ledger(run, "daily_streak") - paidBefore;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(totalXp(run), totalBefore + paid);

    // Back to Practice by the app bar, then the league: its week rose by what the ledger paid.
    ASSERT_TRUE(run.waitFor([&] { return modalsGone(run); }));
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      for (const char* name : {"app-bar-voltar", "app-bar-back"})
        for (Gtk::Widget* b : run.allNamed(name))
          if (b->get_mapped()) return b;
      return nullptr;
    }));
    ASSERT_TRUE(run.waitForLocation("/praticar"));
    ASSERT_TRUE(tapShellTab(run, "Liga"));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    // On the wide page "Atualizar" reloads once 30 s have gone by since the board's last load;
    // the narrow page has no such button, and its week is checked on the profile below.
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
    ASSERT_TRUE(run.waitFor([&] {
      return (liga = shown<LigaScreen>(run)) && liga->page() && liga->page()->snapshot().summary;
    }));
    const LeagueSummary summary = *liga->page()->snapshot().summary;
    ASSERT_FALSE(summary.history.empty());
    // The wide page shows the past weeks beside the board; the narrow one far below it.
    if (width >= 980) EXPECT_TRUE(run.showsSoon("Suas últimas semanas"));
    run.shot("xp-ledger-liga");

    // Her profile: the same total and week, last week's XP as the league's, and the exam
    // mission done by the exams she handed in this week.
    ASSERT_TRUE(tapShellTab(run, "Você"));
    ASSERT_TRUE(run.waitForLocation("/eu"));
    ProfileScreen* me = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          me = shown<ProfileScreen>(run);
          return me && me->controller().showcase && !me->controller().loading &&
                 me->controller().showcase->week &&
                 me->controller().showcase->week->xp == weekBefore + paid;
        },
        std::chrono::seconds(60)));
    const auto& doc = *me->controller().showcase;
    EXPECT_EQ(doc.identity.xp, totalXp(run));
    EXPECT_EQ(doc.week->prevXp, summary.history.front().xp);
    ASSERT_TRUE(doc.missions);
    long long handedIn = 0;
    for (const auto& m : run.select("simulation_room_members", {{"status", "submitted"}}))
      if (m.value("finished_at", std::string()) >= doc.missions->weekStart.toUtc().toIso())
        ++handedIn;
    bool examMission = false;
    for (const auto& m : doc.missions->missions)
      if (m.triggerType == "simulations_completed") {
        examMission = true;
        EXPECT_EQ(m.progress, std::min<long long>(m.targetValue, handedIn));
        EXPECT_EQ(m.isCompleted, handedIn >= m.targetValue);
      }
    EXPECT_TRUE(examMission);
    EXPECT_TRUE(run.showsSoon("Resgatar"));
    run.shot("xp-ledger-profile");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, XpLedgerWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
