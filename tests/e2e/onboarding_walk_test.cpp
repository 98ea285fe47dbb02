// A new account's road through the whole app: sign-up, the six onboarding steps, leaving in the
// middle and coming back to the draft, completing, and the location the guard chooses next.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "backend/devbackend_process.h"
#include "core/app/app_router.h"
#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/redirect_rules.h"
#include "core/supabase/supabase_client.h"
#include "core/widgets/kit_dropdown.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/services/onboarding_draft_service.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/widgets/onboarding_screen.h"
#include "features/user/onboarding/widgets/preparing_profile_screen.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

// The visible step page, found by its name (the page view may still be moving to it).
Gtk::Widget* stepPage(AppRun& run, const char* name) {
  run.waitFor([&] { return run.named(name) != nullptr; }, std::chrono::seconds(20));
  return run.named(name);
}

// A page fills in on the main loop after it is shown; give it a moment on a busy machine.
void expectTexts(AppRun& run, std::initializer_list<const char*> texts) {
  for (const char* t : texts) EXPECT_TRUE(run.showsSoon(t)) << t << " at " << run.width();
}

class OnboardingWalk : public ::testing::TestWithParam<int> {
 protected:
  // "Passo N de 6" on the desktop frame, "<short name> · N de 6" on the narrow one.
  std::string stepLabel(int n, const char* shortName) const {
    return desktop() ? "Passo " + std::to_string(n) + " de 6"
                     : std::string(shortName) + " · " + std::to_string(n) + " de 6";
  }
  bool desktop() const { return GetParam() >= 820; }
  AppRunOptions options() const {
    AppRunOptions o;
    o.width = GetParam();
    o.height = 860;
    return o;
  }
  std::string out() const { return "onboarding"; }
};

// What a screen reader says for the shown widget of that name.
std::string spokenName(AppRun& run, std::string_view name) {
  Gtk::Widget* w = run.named(name);
  if (!w) return "<none>";
  const char* spoken = atk_object_get_name(gtk_widget_get_accessible(w->gobj()));
  return spoken ? spoken : "";
}

TEST_P(OnboardingWalk, NewAccountWalksAllStepsLeavesAndComesBack) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  const std::string stamp = uniqueStamp();
  const std::string email = "onb." + stamp + "@exemplo.com.br";
  const std::string handle = "ana_" + stamp.substr(stamp.size() - 6);

  // First start: sign up, fill the first three steps, close the app at the fourth.
  runApp(home, backend, out(), options(), [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/auth"));
    EXPECT_EQ(run.width(), width);
    ASSERT_TRUE(run.waitFor([&] { return mappedOf<AuthPage>(run) != nullptr; }));
    ASSERT_TRUE(run.tap("toggle-mode"));
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Junte-se à nossa comunidade"); }));
    AuthPage* auth = mappedOf<AuthPage>(run);
    ASSERT_TRUE(run.typeInto(auth->emailField().entry(), email));
    ASSERT_TRUE(run.typeInto(auth->passwordField().entry(), "segredo123"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    ASSERT_TRUE(run.waitFor([&] { return mappedOf<OnboardingScreen>(run) != nullptr; }));
    OnboardingScreen* screen = mappedOf<OnboardingScreen>(run);
    OnboardingController& c = screen->controller();
    ASSERT_TRUE(run.waitFor([&] { return !c.states().empty() && !c.olympics().empty(); }));
    EXPECT_TRUE(
        run.waitFor([&] { return screen->desktop() == desktop(); }, std::chrono::seconds(30)));

    auto* identity = dynamic_cast<IdentityStep*>(stepPage(run, "step-identity"));
    ASSERT_TRUE(identity);
    expectTexts(run,
                {"Monte seu cartão de atleta", "Nome no cartão", "Seu @", "Quando você nasceu"});
    EXPECT_TRUE(run.showsSoon(stepLabel(1, "Você")));
    expectInk(run.shot("step1-empty"));
    ASSERT_TRUE(run.typeInto(identity->nameEntry(), "Ana Maria"));
    // A too-short @ turns its caption and label red (seen in the shot).
    ASSERT_TRUE(run.typeInto(identity->userEntry(), "an"));
    EXPECT_TRUE(run.showsSoon("Mínimo de 3 caracteres"));
    expectInk(run.shot("step1-username-error"));
    // A double click (a word selected) leaves the keys in the field: the press GDK adds for the
    // second click is not taken by the field's own gestures and bubbles up to the page.
    {
      Gtk::Entry& field = identity->userEntry();
      GdkRectangle area{};
      gtk_entry_get_text_area(field.gobj(), &area);
      ASSERT_TRUE(run.doubleClickAt(field, area.x + 6, area.y + area.height / 2.0));
      EXPECT_TRUE(run.waitFor([&] { return field.is_focus(); }))
          << "the @ field lost the keys to a double click";
    }
    ASSERT_TRUE(run.typeInto(identity->userEntry(), handle));
    identity->monthBox().choose(4);
    identity->yearBox().choose(2008);
    // The username check answers from the dev backend after its debounce.
    ASSERT_TRUE(run.waitFor([&] { return c.canGoForward(); }));
    EXPECT_TRUE(run.showsSoon("Livre. Esse @ é seu."));
    expectInk(run.shot("step1-filled"));
    screen->forward();
    run.settle(400);

    ASSERT_TRUE(stepPage(run, "step-state"));
    expectTexts(run, {"Por qual estado você compete?", "NORDESTE"});
    ASSERT_TRUE(run.tap("Bahia"));
    EXPECT_TRUE(run.waitFor([&] { return run.shows("Competindo por Bahia (BA)"); }));
    EXPECT_TRUE(run.showsSoon(stepLabel(2, "Estado")));
    expectInk(run.shot("step2"));
    EXPECT_EQ(spokenName(run, "state-tile-BA"), "Bahia");
    screen->forward();
    run.settle(400);

    ASSERT_TRUE(stepPage(run, "step-olympics"));
    expectTexts(run, {"Em quais você vai brilhar?", "0 marcadas"});
    ASSERT_TRUE(run.tap("Olimpíada Brasileira de Física"));
    ASSERT_TRUE(run.tap("Olimpíada Brasileira de Informática"));
    EXPECT_TRUE(run.waitFor([&] { return run.shows("2 marcadas"); }));
    expectInk(run.shot("step3"));
    screen->forward();
    run.settle(400);
    ASSERT_EQ(c.currentStep(), 3);
    ASSERT_TRUE(stepPage(run, "step-experience"));
    // The draft holds the step before the app closes, and the preferences file holds the draft:
    // its writer thread may still be behind on a busy machine.
    ASSERT_TRUE(run.waitFor([] {
      const auto draft = OnboardingDraftService().load();
      return draft && draft->page == 3;
    }));
    EXPECT_TRUE(PreferencesStore::instance().flush());
  });

  // Second start: the session and the draft come back; finish the wizard.
  runApp(home, backend, out(), options(), [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    EXPECT_EQ(run.visited(), (std::vector<std::string>{"/", "/onboarding"}));
    ASSERT_TRUE(run.waitFor([&] { return mappedOf<OnboardingScreen>(run) != nullptr; }));
    OnboardingScreen* screen = mappedOf<OnboardingScreen>(run);
    OnboardingController& c = screen->controller();
    ASSERT_TRUE(run.waitFor([&] { return c.currentStep() == 3; }));
    EXPECT_TRUE(run.showsSoon("Você parou no passo 4. Seguimos de lá.")) << "the restore message";
    EXPECT_EQ(c.data().name, "Ana Maria");
    EXPECT_EQ(c.data().username, handle);
    EXPECT_EQ(c.data().selectedOlympics.size(), 2u);
    run.settle(300);

    ASSERT_TRUE(stepPage(run, "step-experience"));
    expectTexts(run, {"Em que degrau você está?"});
    EXPECT_TRUE(run.showsSoon(stepLabel(4, "Nível")));
    ASSERT_TRUE(run.tap("Já medalhei. Já subi no pódio"));
    EXPECT_TRUE(
        run.waitFor([&] { return run.shows("Medalhista! Então pode esperar questão pesada."); }));
    expectInk(run.shot("step4"));
    EXPECT_EQ(spokenName(run, "level-tile-advanced"), "Já medalhei. Já subi no pódio");
    screen->forward();
    run.settle(400);

    ASSERT_TRUE(stepPage(run, "step-goals"));
    ASSERT_TRUE(run.tap("Turbinar o vestibular"));
    ASSERT_TRUE(run.tap("Subir no pódio"));
    EXPECT_TRUE(run.waitFor([&] { return run.shows("2 de 5"); }));
    expectInk(run.shot("step5"));
    EXPECT_EQ(spokenName(run, "goal-tile-university"), "Turbinar o vestibular");
    screen->forward();
    run.settle(400);

    ASSERT_TRUE(stepPage(run, "step-daily-time"));
    expectTexts(run, {"Mais escolhido"});
    ASSERT_TRUE(run.tap("Intensivo, 1 a 2 horas por dia"));
    EXPECT_TRUE(run.waitFor([&] { return run.shows("Tudo pronto, Ana. É só concluir."); }));
    EXPECT_TRUE(run.showsSoon(stepLabel(6, "Meta")));
    expectInk(run.shot("step6"));
    EXPECT_EQ(spokenName(run, "plan-tile-60+"), "Intensivo, 1 a 2 horas por dia");

    screen->forward();
    ASSERT_TRUE(run.waitFor([&] { return screen->preparing() != nullptr; }));
    EXPECT_TRUE(run.waitFor([&] { return run.shows("Quase lá, Ana!"); }));
    expectInk(run.shot("preparing"));
    ASSERT_TRUE(
        run.waitFor([&] { return run.location() != "/onboarding"; }, std::chrono::seconds(40)))
        << "the wizard did not hand over to the app";
    // Completed: the start page sends the student on to the home page.
    ASSERT_TRUE(AuthGuardProvider::instance().userProfile());
    EXPECT_TRUE(AuthGuardProvider::instance().userProfile()->onboardingCompleted);
    RedirectSnapshot now = takeRedirectSnapshot(AppRouterSources::shared());
    EXPECT_EQ(decideRedirect("/onboarding", now).location, std::optional<std::string>("/hoje"));
    EXPECT_EQ(AuthGuardProvider::instance().getInitialRoute(), "/hoje");
    EXPECT_TRUE(run.waitForLocation("/hoje", std::chrono::seconds(30)));
    // The birth date given a minute ago is no birthday.
    run.settle(1500);
    EXPECT_FALSE(run.shows("Você completou")) << "no age celebration after onboarding";

    auto q = SupabaseClient::instance().from("user_profiles");
    q.select("onboarding_completed,username,daily_time")
        .eq("user_id", *AuthGuardProvider::instance().userId());
    auto rows = runTask(q.execute()).data;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["onboarding_completed"], true);
    EXPECT_EQ(rows[0]["username"], handle);
  });

  // Third start: a completed account never sees the wizard again.
  runApp(home, backend, out(), options(), [&](AppRun& run) {
    ASSERT_TRUE(run.waitFor([&] { return AuthGuardProvider::instance().isInitialized(); }));
    EXPECT_EQ(AuthGuardProvider::instance().getInitialRoute(), "/hoje");
    ASSERT_TRUE(run.waitForLocation("/hoje"));  // past the splash
    for (const std::string& l : run.visited()) EXPECT_NE(l, "/onboarding");
    EXPECT_FALSE(mappedOf<OnboardingScreen>(run));
    EXPECT_FALSE(run.shows("Você completou")) << "nor at the next start";
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, OnboardingWalk, ::testing::Values(1280, 600),
                         [](const auto& info) { return info.param >= 820 ? "Wide" : "Narrow"; });

}  // namespace
}  // namespace pexaro::test
