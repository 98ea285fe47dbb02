// The student's side of guardian supervision through the whole app: a supervised student reads
// her guardian and limit at "/config/responsavel", a 14-year-old resends, cancels and sends her
// invitation there, and a used-up day leads to the time-up page.

#include <gtest/gtest.h>

#include <gtkmm/switch.h>
#include <gtkmm/window.h>

#include <chrono>
#include <string>

#include "backend/devbackend_process.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/guardian_walk_steps.h"
#include "features/user/settings/screens/teen_guardian_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

AppRunOptions guardianWalkOptions(int width) {
  AppRunOptions o;
  o.width = width;
  o.height = 860;
  o.limit = std::chrono::seconds(300);
  return o;
}

// The settings, then at the walk's width the guardian page from the "Responsável" row whose
// subtitle is `rowText`.
void openGuardianPage(AppRun& run, const std::string& email, const std::string& rowText,
                      int width) {
  openSettings(run, email);
  if (::testing::Test::HasFatalFailure()) return;
  run.resize(width, 860);
  ASSERT_TRUE(run.showsSoon(rowText));
  ASSERT_TRUE(run.tap(rowText));
  ASSERT_TRUE(run.waitForLocation("/config/responsavel"));
}

// The guardian keeps her out of the rankings: the switch is locked with the note, and the row
// leads to the guardian page.
TEST(TeenGuardianSettingsWalk, TheRankingsRowIsLockedAndLeadsToTheGuardianPage) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "teen-guardian-rankings", guardianWalkOptions(1280), [&](AppRun& run) {
    openSettings(run, "bia@pexaro.dev");
    ASSERT_TRUE(run.tap("config-sidebar:Privacidade"));
    ASSERT_TRUE(run.showsSoon("Seu responsável deixou isso protegido. Ele muda no painel dele."));
    auto* sw = dynamic_cast<Gtk::Switch*>(run.named("config-switch:Aparecer em rankings"));
    ASSERT_TRUE(sw);
    EXPECT_FALSE(sw->get_active());
    run.settle(300);
    shootWidths(run, "teen-guardian-rankings-locked", {1280},
                {"Aparecer em rankings", "Seu responsável deixou isso protegido."});
    ASSERT_TRUE(run.tap("Aparecer em rankings"));
    ASSERT_TRUE(run.waitForLocation("/config/responsavel"));
    EXPECT_TRUE(run.showsSoon("Sua conta é supervisionada"));
  });
}

class TeenGuardianWalk : public ::testing::TestWithParam<int> {};

TEST_P(TeenGuardianWalk, ASupervisedStudentSeesHerGuardianAndLimit) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "teen-guardian-linked", guardianWalkOptions(1280), [&](AppRun& run) {
    openGuardianPage(run, "bia@pexaro.dev", "Supervisionada por Marta Souza", width);
    ASSERT_TRUE(run.showsSoon("Sua conta é supervisionada"));
    EXPECT_TRUE(run.shows("Marta Souza (re***@pexaro.dev) é o seu responsável no Pexaro desde"));
    EXPECT_TRUE(run.shows("min de 1 h por dia."));
    EXPECT_TRUE(run.shows("O que vale agora"));
    EXPECT_TRUE(run.shows("você não aparece"));
    EXPECT_EQ(run.named("teen-control:Pexaro AI"), nullptr) << "no AI row under 14";
    EXPECT_NE(run.named("teen-control:Rankings"), nullptr);
    EXPECT_TRUE(run.shows("Quer mudar alguma coisa?"));
    run.settle(300);
    shootWidths(run, "teen-guardian-linked", {width},
                {"Sua conta é supervisionada", "Tempo de uso", "Quer mudar alguma coisa?"});
  });
}

TEST_P(TeenGuardianWalk, AnInvitationIsResentCancelledAndSentAgain) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "teen-guardian-invite", guardianWalkOptions(1280), [&](AppRun& run) {
    openGuardianPage(run, "livia@pexaro.dev", "Convite enviado para ma***@exemplo.com.br", width);
    ASSERT_TRUE(run.showsSoon("Mandamos o link para ma***@exemplo.com.br"));
    EXPECT_TRUE(run.shows("Como sua conta está"));
    EXPECT_TRUE(run.shows("Por que isso existe"));
    shootWidths(run, "teen-guardian-invite-pending", {width}, {"Convite enviado", "Reenviar"});
    if (width > 980) {
      // One column up to 979, two from 980.
      auto* page = dynamic_cast<TeenGuardianScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
        return dynamic_cast<TeenGuardianScreen*>(&w) != nullptr;
      }));
      ASSERT_TRUE(page);
      run.resize(979, 860);
      EXPECT_TRUE(run.waitFor([&] { return !page->desktop(); }));
      run.settle(300);
      shootWidths(run, "teen-guardian-invite-pending", {979}, {"Convite enviado"});
      run.resize(980, 860);
      EXPECT_TRUE(run.waitFor([&] { return page->desktop(); }));
      run.settle(300);
      shootWidths(run, "teen-guardian-invite-pending", {980}, {"Convite enviado"});
      run.resize(width, 860);
    }
    ASSERT_TRUE(run.tap("teen-guardian-button:Reenviar"));
    EXPECT_TRUE(run.showsSoon("Convite reenviado."));
    ASSERT_TRUE(run.showsSoon("Reenvios esgotados")) << "the seeded invitation had one resend";
    ASSERT_TRUE(run.tap("teen-guardian-button:Cancelar convite"));
    EXPECT_TRUE(run.showsSoon("Convite cancelado."));
    ASSERT_TRUE(run.showsSoon("Ligar ao seu responsável"));
    shootWidths(run, "teen-guardian-invite-form", {width}, {"Mandar convite"});
    // An address without "@" never leaves the app.
    ASSERT_TRUE(run.type("guardian-invite-email", "pai.da.livia"));
    ASSERT_TRUE(run.tap("teen-guardian-button:Mandar convite"));
    EXPECT_TRUE(run.showsSoon("Digite um e-mail válido."));
    ASSERT_TRUE(run.type("guardian-invite-email", "pai.da.livia@exemplo.com.br"));
    ASSERT_TRUE(run.tap("teen-guardian-button:Mandar convite"));
    EXPECT_TRUE(run.showsSoon("Convite enviado. Agora é com o seu responsável."));
    ASSERT_TRUE(run.showsSoon("Mandamos o link para pa***@exemplo.com.br"));
    run.settle(300);
    shootWidths(run, "teen-guardian-invite-sent", {width},
                {"Mandamos o link para pa***@exemplo.com.br", "Usar outro e-mail"});
  });
}

// Wednesday 30 December 2026, 15:00 in Brasília: the day's usage set at the start is still the
// day's when she signs in (at the real clock a walk that crosses midnight finds a new day).
constexpr long long kTimeUpWalkNowMs = 1798653600000;

TEST_P(TeenGuardianWalk, AUsedUpDayLeadsToTheTimeUpPage) {
  DevBackendProcess backend{DevBackendProcess::at(kTimeUpWalkNowMs)};
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "teen-guardian-time-up", guardianWalkOptions(width), [&](AppRun& run) {
    devRpcAs(backend, "caio@pexaro.dev", "dev_guardian_set_usage_today", {{"p_seconds", 3600}});
    signInAs(run, "caio@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/tempo-esgotado"));
    ASSERT_TRUE(run.showsSoon("O tempo de hoje acabou"));
    EXPECT_TRUE(run.shows("Marta Souza definiu 1 hora de Pexaro por dia."));
    run.settle(300);
    shootWidths(run, "teen-guardian-time-up", {width}, {"O tempo de hoje acabou"});
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, TeenGuardianWalk, ::testing::Values(600, 1280));

}  // namespace
}  // namespace pexaro::test
