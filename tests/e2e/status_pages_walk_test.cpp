// Server-side state reaching a signed-in user through the whole app: a maintenance window that
// starts and is lifted, a suspension with its countdown and appeal, a warning read once, and the
// time-up page when the daily limit is reached.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "backend/devbackend_process.h"
#include "core/account/account_status_service.h"
#include "core/app/my_app.h"
#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/supabase/supabase_client.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/pages/home/entry_chain.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/account_suspended/account_notices.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

using std::chrono::seconds;

AuthPage* signInPage(AppRun& run) {
  return dynamic_cast<AuthPage*>(findWidget(
      run.window(), [](Gtk::Widget& w) { return w.get_mapped() && dynamic_cast<AuthPage*>(&w); }));
}

// Signs in (or up) through the sign-in page and waits for the guard's location.
void enter(AppRun& run, const std::string& email, bool signUp, const std::string& expected) {
  ASSERT_TRUE(run.waitForLocation("/auth"));
  ASSERT_TRUE(run.waitFor([&] { return signInPage(run) != nullptr; }));
  if (signUp) {
    ASSERT_TRUE(run.tap("toggle-mode"));
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Junte-se à nossa comunidade"); }));
  }
  AuthPage* page = signInPage(run);
  const std::string password = signUp ? "segredo123" : "pexaro123";
  ASSERT_TRUE(run.typeInto(page->emailField().entry(), email));
  ASSERT_TRUE(run.typeInto(page->passwordField().entry(), password));
  ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
  ASSERT_TRUE(run.waitForLocation(expected));
  // The session is on disk before the run ends, so the next start comes back signed in.
  const std::string key = SupabaseClient::instance().auth().storageKey();
  EXPECT_TRUE(run.waitFor([&] {
    return readPreferencesFile(PreferencesStore::instance().file()).contains(key);
  })) << "the session was never kept on disk";
}

std::string freshEmail(const char* who) {
  return std::string(who) + "." + std::to_string(g_get_real_time()) + "@exemplo.com.br";
}

// Where the home shell shows its entry dialogs from: inside the pages' navigator.
Gtk::Widget& pageContext(AppRun& run) {
  Gtk::Widget* nav =
      findWidget(run.window(), [](Gtk::Widget& w) { return dynamic_cast<Navigator*>(&w); });
  if (!nav) throw std::runtime_error("no navigator");
  return *nav;
}

// Both layouts of the page in front, each checked for its texts and written to PNG.
void shootBothWidths(AppRun& run, const std::string& name,
                     std::initializer_list<const char*> texts) {
  for (int width : {1280, 600}) {
    run.resize(width, 820);
    for (const char* t : texts) EXPECT_TRUE(run.shows(t)) << t << " at " << width;
    expectInk(run.shot(name));
  }
  run.resize(1280, 820);
}

TEST(StatusPagesWalk, MaintenanceWindowSendsTheUserToItsPageAndBack) {
  DevBackendProcess backend;
  AppHome home;
  const std::string email = freshEmail("manut");
  runApp(home, backend, "status", {}, [&](AppRun& run) { enter(run, email, true, "/onboarding"); });

  // The next start learns of a window that opens a few seconds later: after the first page on a
  // quick start, before it on a slow one. It would last an hour: the walk lifts it once the page
  // is checked, so no machine is too slow for the check.
  AppRunOptions options;
  options.beforeStart = [&] {
    devRpc(backend, "dev_set_maintenance",
           {{"p_scope", "full"},
            {"p_starts_in_ms", 9000},
            {"p_ends_in_ms", 3'600'000},
            {"p_title", "Estamos trocando as peças"},
            {"p_summary", "Uma atualização rápida do banco de questões."}});
  };
  runApp(home, backend, "status", options, [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/manutencao"));
    ASSERT_TRUE(run.waitFor([] { return AuthGuardProvider::instance().isInitialized(); }));
    EXPECT_TRUE(AuthGuardProvider::instance().isLoggedIn());
    shootBothWidths(run, "maintenance",
                    {"Estamos trocando as peças", "Uma atualização rápida do banco de questões."});
    // Lifted early, the page's own check brings the user back where the guard wants them.
    devRpc(backend, "dev_clear_maintenance", nlohmann::json::object());
    ASSERT_TRUE(run.tap("maintenance-retry"));
    ASSERT_TRUE(run.waitForLocation("/onboarding", seconds(20)));
    EXPECT_TRUE(run.shows("Monte seu cartão de atleta"));
    EXPECT_TRUE(AuthGuardProvider::instance().isLoggedIn());
    std::vector<std::string> v = run.visited();
    // The page's check and the router's own redirect may both lead back, through the splash.
    v.erase(std::remove(v.begin(), v.end(), "/"), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(v.end() - 2, v.end()),
              (std::vector<std::string>{"/manutencao", "/onboarding"}));
    EXPECT_EQ(std::count(v.begin(), v.end(), "/manutencao"), 1);
  });
}

TEST(StatusPagesWalk, SuspendedAccountSeesItsCountdownAndAppeals) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "status", {}, [&](AppRun& run) {
    enter(run, freshEmail("susp"), true, "/onboarding");
    run.rpc("dev_suspend_me", {{"p_ends_in_ms", 3LL * 86'400'000 + 3'600'000},
                               {"p_message", "Uso de programa externo em simulados."}});
    // The next call the backend refuses names the suspension; the app checks at once.
    EXPECT_THROW(run.rpc("dev_suspended_call"), std::exception);
    ASSERT_TRUE(run.waitForLocation("/conta-suspensa", seconds(30)));
    ASSERT_TRUE(run.waitFor([&] { return run.named("suspension-countdown") != nullptr; }));
    const std::string first =
        widgetText(*findWidgetContainingText(*run.named("suspension-countdown"), "d "));
    EXPECT_EQ(first.rfind("3d ", 0), 0u) << first;
    // It ticks each second: waited for, since a busy machine may run a tick late.
    EXPECT_TRUE(run.waitFor([&] {
      Gtk::Widget* countdown = run.named("suspension-countdown");
      Gtk::Widget* text = countdown ? findWidgetContainingText(*countdown, "d ") : nullptr;
      return text && widgetText(*text) != first;
    })) << "the countdown ticks";
    shootBothWidths(run, "suspended",
                    {"volta em", "Uso de programa externo em simulados.", "Achou injusto?"});

    ASSERT_TRUE(run.tap("suspension-appeal"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("appeal-form") != nullptr; }));
    EXPECT_TRUE(run.shows("Conte o que você estava fazendo quando aconteceu."));
    auto* field = dynamic_cast<Gtk::TextView*>(run.named("appeal-field"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(run.typeInto(
        *field,
        "Eu estava fazendo o simulado sozinha, sem nenhum programa aberto além do Pexaro."));
    run.settle(200);
    expectInk(run.shot("appeal-sheet"));
    ASSERT_TRUE(run.tap("appeal-send"));
    ASSERT_TRUE(run.showsSoon("Apelação enviada. A resposta aparece aqui."));
    expectInk(run.shot("appeal-sent"));
    nlohmann::json status = run.rpc("me_account_status");
    EXPECT_NE(status.dump().find("open"), std::string::npos) << status.dump();
    EXPECT_EQ(run.location(), "/conta-suspensa");
  });
}

TEST(StatusPagesWalk, WarningIsShownOnceAfterEntry) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "status", {}, [&](AppRun& run) {
    enter(run, freshEmail("adv"), true, "/onboarding");
    run.rpc("dev_warn_me", {{"p_message", "Linguagem ofensiva no chat."}});
    runTask(AccountStatusService::instance().refresh(true));
    // What the home shell's entry dialogs ask first after the user comes in.
    auto shown = launch(AccountWarningNotice::maybeShow(pageContext(run)));
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Linguagem ofensiva no chat."); }));
    shootBothWidths(run, "warning", {"Advertência", "Linguagem ofensiva no chat.", "Fechar"});
    ASSERT_TRUE(run.tap("Fechar"));
    ASSERT_TRUE(run.waitFor([&] { return shown.done(); }));
    EXPECT_TRUE(shown.result());
    EXPECT_FALSE(runTask(AccountWarningNotice::maybeShow(pageContext(run)))) << "read once";
  });
  // Read is read: another start does not bring it back.
  runApp(home, backend, "status", {}, [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    runTask(AccountStatusService::instance().refresh(true));
    EXPECT_FALSE(runTask(AccountWarningNotice::maybeShow(pageContext(run))));
    EXPECT_FALSE(run.shows("Linguagem ofensiva no chat."));
  });
}

// A suspension lifted with her username reset: on her next tab the notice asks her to choose a
// new one, and "Escolher username" opens the profile editor over the page.
TEST(StatusPagesWalk, ReturnNoticeWithUsernameResetOpensTheEditor) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "status", {}, [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/auth"));
    ASSERT_TRUE(run.waitFor([&] { return signInPage(run) != nullptr; }));
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.rpc("dev_suspend_me", {{"p_ends_in_ms", 86'400'000LL}, {"p_username_reset", true}});
    run.rpc("dev_lift_my_suspensions",
            {{"p_kind", "error"}, {"p_message", "Revisamos e foi engano."}});
    runTask(AccountStatusService::instance().refresh(true));
    ASSERT_TRUE(AccountStatusService::instance().returnNotice());
    // The account notices get their chance on every tab change of the home shell, but a change
    // made while the shell's first chain of entry dialogs still runs (its wait, the update
    // check) starts no second one: the tab changes once that chain has ended, or has shown the
    // notice itself.
    ASSERT_TRUE(run.waitFor([&] {
      auto* shell =
          dynamic_cast<MainNavigationScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
            return w.get_mapped() && dynamic_cast<MainNavigationScreen*>(&w) != nullptr;
          }));
      return run.shows("Escolher username") ||
             (shell && shell->entryChain() && !shell->entryChain()->running());
    }));
    run.router().go("/praticar");
    ASSERT_TRUE(run.showsSoon("Escolher username", seconds(20)));
    EXPECT_TRUE(run.shows("O seu username foi trocado durante a suspensão."));
    expectInk(run.shot("returned-username-reset"));
    ASSERT_TRUE(run.tap("Escolher username"));
    ASSERT_TRUE(run.waitForLocation("/eu/edit", seconds(20)));
    EXPECT_FALSE(AccountStatusService::instance().returnNotice()) << "acknowledged";
    run.settle(400);
    expectInk(run.shot("returned-editor"));
  });
}

// A supervised student ten seconds short of her guardian's hour: the usage tracker's first tick
// uses them up and the time-up page takes over from wherever she is.
TEST(StatusPagesWalk, TimeUpPageAppearsWhenTheLimitIsReached) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  runApp(home, backend, "status", options, [&](AppRun& run) {
    devRpcAs(backend, "caio@pexaro.dev", "dev_guardian_set_usage_today", {{"p_seconds", 3590}});
    ASSERT_TRUE(run.waitForLocation("/auth"));
    ASSERT_TRUE(run.waitFor([&] { return signInPage(run) != nullptr; }));
    signInAs(run, "caio@pexaro.dev");
    ASSERT_TRUE(run.waitFor([&] { return AuthGuardProvider::instance().isLoggedIn(); }));
    ASSERT_TRUE(AuthGuardProvider::instance().userProfile());
    ASSERT_TRUE(AuthGuardProvider::instance().userProfile()->onboardingCompleted);
    run.router().go("/noticias-e-avisos");
    ASSERT_TRUE(run.waitForLocation("/noticias-e-avisos"));

    ASSERT_TRUE(run.waitForLocation("/tempo-esgotado", std::chrono::seconds(90)));
    shootBothWidths(run, "time-up",
                    {"O tempo de hoje acabou", "Marta Souza definiu 1 hora de Pexaro por dia.",
                     "Conferir de novo", "Sair da conta"});
    // Nowhere else is open while the limit holds.
    run.router().go("/noticias-e-avisos");
    EXPECT_EQ(run.location(), "/tempo-esgotado");
  });
}

}  // namespace
}  // namespace pexaro::test
