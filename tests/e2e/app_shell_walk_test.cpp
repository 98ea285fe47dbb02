// Start-up and sign-in through the whole app: splash, sign-up, the guard's route, sign-out with
// its wipe, a second start from disk, and the browser sign-in through the loopback callback.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <string>

#include "backend/devbackend_process.h"
#include "core/app/my_app.h"
#include "core/auth/auth_service.h"
#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/url.h"
#include "core/router/auth_guard_provider.h"
#include "core/supabase/supabase_client.h"
#include "e2e/app_run.h"
#include "e2e/browser_stand_in.h"
#include "e2e/e2e_checks.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

AuthPage* authPageOf(AppRun& run) {
  return dynamic_cast<AuthPage*>(findWidget(
      run.window(), [](Gtk::Widget& w) { return w.get_mapped() && dynamic_cast<AuthPage*>(&w); }));
}

bool isGold(int r, int g, int b) {
  return r > 190 && g > 150 && b < 140 && r > b + 60;
}

// The splash as drawn: its dark page, the gold wordmark in the middle and the version label in
// the bottom-right corner.
void checkSplashShot(const std::filesystem::path& file) {
  PngPixels px = readPng(file);
  ASSERT_GT(px.width, 0);
  EXPECT_EQ(px.at(4, 4) & 0xFFFFFF, 0x1A1A1Au) << "page colour";
  const int w = px.width, h = px.height;
  EXPECT_GT(px.count(w / 4, h / 4, 3 * w / 4, 3 * h / 4, isGold), 400) << "gold wordmark";
  EXPECT_EQ(px.count(0, 0, w, h / 5, isGold), 0) << "nothing gold along the top";
  EXPECT_GT(px.count(w - 110, h - 40, w, h,
                     [](int r, int g, int b) { return r > 60 && r == g && g == b; }),
            20)
      << "the version label";
}

void checkSignInTexts(AppRun& run, bool signUp) {
  for (const char* t :
       signUp ? std::vector<const char*>{"Criar Conta", "Junte-se à nossa comunidade",
                                         "Criar conta com Google", "Já tem uma conta? "}
              : std::vector<const char*>{"Bem-vindo!", "Entre para começar sua jornada",
                                         "Entrar com Google", "Esqueceu a senha?",
                                         "Não tem uma conta? "})
    EXPECT_TRUE(run.shows(t)) << t << " at " << run.width();
  EXPECT_TRUE(run.shows("E-mail"));
  EXPECT_TRUE(run.shows("Sou mãe, pai ou responsável"));
}

// Both layouts of the page at its current mode: side by side above 900, one column below.
void shootBothLayouts(AppRun& run, const std::string& name, bool signUp) {
  for (int width : {1280, 700}) {
    run.resize(width, 820);
    AuthPage* page = authPageOf(run);
    ASSERT_TRUE(page);
    // The layout follows the width once the window has settled (a busy machine takes longer).
    EXPECT_TRUE(
        run.waitFor([&] { return page->wideLayout() == (width > 900); }, std::chrono::seconds(30)))
        << width;
    run.settle(300);
    checkSignInTexts(run, signUp);
    expectInk(run.shot(name));
  }
  run.resize(1280, 820);
}

void markAccountBoxes() {
  for (const std::string& name : HiveDB::boxNames())
    BoxStore::instance().box(name)->put("e2e-marca", BoxValue(std::string("antes de sair")));
}

void expectAccountBoxesEmpty(const char* when) {
  for (const std::string& name : HiveDB::boxNames()) {
    auto box = BoxStore::instance().box(name);
    ASSERT_TRUE(box) << name;
    EXPECT_EQ(box->length(), 0u) << name << " " << when;
  }
}

void signInByEmail(AppRun& run, const std::string& email, const std::string& password) {
  AuthPage* page = authPageOf(run);
  ASSERT_TRUE(page);
  ASSERT_TRUE(run.typeInto(page->emailField().entry(), email));
  ASSERT_TRUE(run.typeInto(page->passwordField().entry(), password));
  ASSERT_TRUE(run.pressKey(GDK_KEY_Return));  // Enter submits
}

// A store folder that exists but whose box will not open: the start-up page names the folder, the
// file and what to do, and doing it and pressing "Tentar novamente" starts the app.
TEST(AppShellWalk, ADamagedLocalStoreIsNamedAndItsRemedyWorks) {
  DevBackendProcess backend;
  AppHome home;
  std::filesystem::create_directories(home.boxDir());
  const auto damaged = home.boxDir() / "timer_sessions.sqlite";
  {
    std::ofstream out(damaged, std::ios::binary);
    out << std::string(8192, 'x');
  }
  runApp(home, backend, "shell-damaged-store", {}, [&](AppRun& run) {
    ASSERT_TRUE(run.waitFor([&] { return run.app().failed(); }));
    const std::string text = "Não foi possível abrir o armazenamento local na pasta " +
                             home.boxDir().string() +
                             ": o arquivo timer_sessions.sqlite está danificado. Com o Pexaro "
                             "fechado, mova esse arquivo para fora da pasta (o Pexaro cria outro "
                             "vazio) e tente de novo.";
    for (int width : {1280, 600}) {
      run.resize(width, 720);
      ASSERT_TRUE(run.showsSoon(text)) << width;
      EXPECT_FALSE(run.shows("Verifique sua conexão com a internet")) << width;
      expectInk(run.shot("startup-damaged-store-" + std::to_string(width)));
    }
    std::filesystem::rename(damaged, home.root() / "timer_sessions.sqlite.antigo");
    ASSERT_TRUE(run.tap("Tentar novamente"));
    ASSERT_TRUE(run.waitFor([&] { return run.app().router() != nullptr; }));
    EXPECT_FALSE(run.app().failed());
  });
}

TEST(AppShellWalk, SignUpSignOutAndSignInAgainFromDisk) {
  DevBackendProcess backend;
  AppHome home;
  const std::string email = "walk." + std::to_string(g_get_real_time()) + "@exemplo.com.br";
  const std::string password = "segredo123";
  AppRunOptions options;
  options.splash = true;

  // First start on a fresh machine: splash, sign-in page, sign-up, the guard's route, sign-out.
  runApp(home, backend, "shell", options, [&](AppRun& run) {
    // The splash is built with the root, once the start-up steps are done; its minimum counts
    // from then, even when a loaded machine maps it later.
    ASSERT_TRUE(run.waitFor([&] { return run.app().router() != nullptr; }));
    const auto splashBuilt = run.sinceStart();
    ASSERT_TRUE(run.waitFor([&] { return run.named("splash-screen") != nullptr; }));
    // The wordmark has come in; the picture is taken at once, so it is the splash's.
    run.waitFor([&] { return run.sinceStart() - splashBuilt > std::chrono::milliseconds(800); });
    const auto shotFile = run.shot("splash", 0);
    ASSERT_EQ(run.location(), "/");
    checkSplashShot(shotFile);

    ASSERT_TRUE(run.waitForLocation("/auth"));
    EXPECT_GE((run.sinceStart() - splashBuilt).count(), 2400) << "the splash's minimum";
    EXPECT_EQ(run.visited(), (std::vector<std::string>{"/", "/auth"}));
    ASSERT_TRUE(run.waitFor([&] { return authPageOf(run) != nullptr; }));
    shootBothLayouts(run, "sign-in", false);

    ASSERT_TRUE(run.tap("toggle-mode"));
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Junte-se à nossa comunidade"); }));
    run.settle(500);
    shootBothLayouts(run, "sign-up", true);
    signInByEmail(run, email, password);
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Conta criada com sucesso!"); }));
    // A new account has no profile with onboarding done: the guard sends it to the wizard.
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    EXPECT_TRUE(AuthGuardProvider::instance().isLoggedIn());
    EXPECT_EQ(AuthGuardProvider::instance().getInitialRoute(), "/onboarding");
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Monte seu cartão de atleta"); }));
    expectInk(run.shot("onboarding-after-sign-up"));

    const std::string sessionKey = SupabaseClient::instance().auth().storageKey();
    EXPECT_TRUE(readPreferencesFile(home.preferencesFile()).contains(sessionKey))
        << "the session is kept on disk";
    markAccountBoxes();
    const nlohmann::json before = readPreferencesFile(home.preferencesFile());

    runTask(AuthService().signOut());
    ASSERT_TRUE(run.waitForLocation("/auth"));
    EXPECT_FALSE(AuthGuardProvider::instance().isLoggedIn());
    ASSERT_TRUE(run.waitFor([&] { return authPageOf(run) != nullptr; }));
    expectAccountBoxesEmpty("after the sign-out");
    nlohmann::json prefs = readPreferencesFile(home.preferencesFile());
    EXPECT_FALSE(prefs.contains(sessionKey));
    // Every key the store held is gone. (A reply still on its way may write its own cache entry
    // afterwards; that is not the wipe's.)
    for (const auto& [key, value] : before.items())
      EXPECT_FALSE(prefs.contains(key)) << key << " survived the sign-out";
  });

  // Second start: nothing is signed in on disk; the stored account signs in by e-mail.
  runApp(home, backend, "shell", options, [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/auth"));
    EXPECT_EQ(run.visited(), (std::vector<std::string>{"/", "/auth"}));
    expectAccountBoxesEmpty("when opened again");
    ASSERT_TRUE(run.waitFor([&] { return authPageOf(run) != nullptr; }));
    signInByEmail(run, email, password);
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Login realizado com sucesso!"); }));
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    EXPECT_EQ(SupabaseClient::instance().auth().currentSession()->user.email, email);
  });

  // Third start: the session kept on disk goes straight past the sign-in page; after signing
  // out, the same account comes back through the browser and the loopback callback.
  std::shared_ptr<std::vector<BrowserVisit>> visits;
  AppRunOptions third;
  third.beforeStart = [&] { visits = installBrowserStandIn(email, password); };
  runApp(home, backend, "shell", third, [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    EXPECT_EQ(run.visited(), (std::vector<std::string>{"/", "/onboarding"}));
    EXPECT_TRUE(AuthGuardProvider::instance().isLoggedIn());
    EXPECT_EQ(AuthGuardProvider::instance().getInitialRoute(), "/onboarding");

    runTask(AuthService().signOut());
    ASSERT_TRUE(run.waitForLocation("/auth"));
    ASSERT_TRUE(run.waitFor([&] { return authPageOf(run) != nullptr; }));
    ASSERT_TRUE(run.tap("google-button"));
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    ASSERT_EQ(visits->size(), 1u);
    const BrowserVisit& visit = visits->front();
    EXPECT_NE(visit.authorizeUrl.find("provider=google"), std::string::npos);
    const QueryParams query =
        parseQuery(visit.authorizeUrl.substr(visit.authorizeUrl.find('?') + 1));
    const std::string* redirect = findParam(query, "redirect_to");
    ASSERT_TRUE(redirect) << visit.authorizeUrl;
    EXPECT_EQ(redirect->rfind("http://127.0.0.1:897", 0), 0u) << *redirect;
    EXPECT_NE(redirect->find("/callback?state="), std::string::npos) << *redirect;
    ASSERT_TRUE(run.waitFor([&] { return !visit.tabPage.empty(); }));
    EXPECT_NE(visit.tabPage.find("Tudo certo!"), std::string::npos) << visit.tabPage;
    EXPECT_EQ(SupabaseClient::instance().auth().currentSession()->user.email, email);
  });
}

}  // namespace
}  // namespace pexaro::test
