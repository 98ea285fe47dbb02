// The guardian's side through the whole app: responsavel@pexaro.dev signs in with the code the
// dev mailbox holds, sees both teens, opens one, changes the daily limit and the AI tutor (an
// out-of-range limit is refused by the backend), and an invited adult opens the invitation
// page, weighs the decline and accepts. Beside a student's window, the guardian's changes reach
// the student at her next refresh, and the student's day starts again past midnight.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/time/clock.h"
#include "core/utils/date_time.h"
#include "core/widgets/kit_dropdown.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "e2e/guardian_walk_steps.h"
#include "e2e/walk_clock.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace pexaro::test {
namespace {

namespace fs = std::filesystem;

TEST(GuardianWalk, SignsInWithTheMailedCodeAndChangesTheControls) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "guardian-panel", options, [&](AppRun& run) {
    signInWithCode(run);
    EXPECT_EQ(run.location(), "/responsavel");
    ASSERT_TRUE(run.showsSoon("CONTAS SUPERVISIONADAS"));
    EXPECT_TRUE(run.shows("@bia.souza"));
    EXPECT_TRUE(run.showsSoon("12 ou 13 anos"));
    EXPECT_TRUE(run.shows("A Pexaro AI só abre aos 14 anos."));
    run.shot("guardian-panel-bia-1280");

    // Caio, fifteen: the limit goes to an hour and a half and the AI tutor opens.
    auto tiles = run.allNamed("teen-tile");
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_TRUE(run.tapFound([&] { return run.allNamed("teen-tile").at(1); }));
    ASSERT_TRUE(run.showsSoon("14 ou 15 anos"));
    ASSERT_TRUE(run.showsSoon("hoje, de 1 h por dia"));
    ASSERT_TRUE(run.tap("1 h 30 min"));
    EXPECT_TRUE(run.showsSoon("Controles: limite diário: 1 h 30 min"));
    EXPECT_TRUE(run.showsSoon("hoje, de 1 h 30 min por dia"));
    ASSERT_TRUE(run.showsSoon("A assistente de estudos fica desligada."));
    // The card is rebuilt as the detail reloads: the switch is found afresh for the click.
    ASSERT_TRUE(run.tapFound([&] { return run.named("toggle-allow_ai"); }));
    EXPECT_TRUE(run.showsSoon("A assistente de estudos está liberada."));
    EXPECT_TRUE(run.showsSoon("Controles: Pexaro AI: liberado"));

    // The backend refuses a limit outside 15 minutes to 12 hours, whatever a client sends.
    auto me = run.rpc("guardian_me");
    const std::string caio = me["teens"][1]["teen_id"].get<std::string>();
    auto refused = run.rpc("guardian_update_controls",
                           {{"p_teen_id", caio}, {"p_controls", {{"daily_limit_minutes", 5}}}});
    EXPECT_EQ(refused, (nlohmann::json{{"ok", false}, {"error", "invalid_limit"}}));
    auto detail = run.rpc("guardian_teen_detail", {{"p_teen_id", caio}});
    EXPECT_EQ(detail["controls"]["daily_limit_minutes"], 90);
    EXPECT_EQ(detail["controls"]["allow_ai"], true);

    // The guardian renames herself, and ends Caio's supervision after confirming.
    EXPECT_TRUE(run.shows("Excluir minha conta"));
    ASSERT_TRUE(run.tapFound([&] { return run.named("guardian-rename-button"); }));
    ASSERT_TRUE(run.showsSoon("Seu nome"));
    ASSERT_TRUE(run.typeInto(*run.named("guardian-rename"), "Marta S. Souza"));
    ASSERT_TRUE(run.tap("Salvar"));
    EXPECT_TRUE(run.showsSoon("Marta S. Souza"));
    run.shot("guardian-panel-renamed");

    shootWidths(run, "guardian-panel-caio", {1280},
                {"Proteções", "Limite de tempo por dia", "Últimos 14 dias", "Histórico",
                 "Supervisão desde ", "Marta S. Souza", "Adultos com quem a conta interage",
                 "Helena Prado", "@prof.helena · segue · é seguido por"});
    // Narrow: the account chips above one column of cards.
    shootWidths(run, "guardian-panel-narrow", {600},
                {"Painel do responsável", "@bia.souza", "@caio.souza", "Tempo de uso"});
    auto chips = run.allNamed("teen-chip");
    ASSERT_EQ(chips.size(), 2u);
    ASSERT_TRUE(run.tapFound([&] { return run.allNamed("teen-chip").at(0); }));
    EXPECT_TRUE(run.showsSoon("12 ou 13 anos"));
    run.shot("guardian-panel-bia-600");

    run.resize(1280, 820);
    ASSERT_TRUE(run.tapFound([&] { return run.allNamed("teen-tile").at(1); }));
    ASSERT_TRUE(run.showsSoon("14 ou 15 anos"));
    ASSERT_TRUE(run.tap("Encerrar supervisão"));
    ASSERT_TRUE(run.showsSoon("Encerrar a supervisão?"));
    run.shot("guardian-end-link-confirm");
    auto ended = run.recordShown("Supervisão encerrada.");
    ASSERT_TRUE(run.tap("Encerrar"));
    EXPECT_TRUE(run.sawSoon(*ended));
    EXPECT_TRUE(run.waitFor([&] { return run.allNamed("teen-tile").size() == 1; }));
    EXPECT_FALSE(run.shows("@caio.souza"));
  });
}

TEST(GuardianWalk, TheInvitedAdultOpensTheInvitationAndAccepts) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(240);
  options.width = 600;
  runApp(home, backend, "guardian-invite", options, [&](AppRun& run) {
    auto mails = guardianMailbox(run, "mae.da.livia@exemplo.com.br");
    ASSERT_TRUE(mails.is_array() && !mails.empty());
    const std::string link = mails.back()["link"].get<std::string>();
    const std::string token = link.substr(link.find('=') + 1);
    ASSERT_EQ(token.size(), 43u);
    LogCapture logs;
    run.router().go("/responsavel/convite?t=" + token);
    ASSERT_TRUE(run.showsSoon("@livia.martins quer você como responsável"));
    // The token leaves the location once read: no later navigation or log line carries it.
    EXPECT_TRUE(run.waitFor([&] { return run.location() == "/responsavel/convite"; }))
        << run.location();
    EXPECT_TRUE(run.showsSoon("Convite vale até "));
    run.shot("guardian-invite-600");

    // Weighing the decline, then keeping the invitation.
    ASSERT_TRUE(run.tap("Não reconheço este convite"));
    ASSERT_TRUE(run.showsSoon("Não reconhece este convite?"));
    ASSERT_TRUE(run.tap("Cancelar"));
    ASSERT_TRUE(run.waitFor([&] { return !run.shows("Não reconhece este convite?"); }));

    // The form refuses a short name and a missing tick before sending anything.
    ASSERT_TRUE(run.typeInto(*run.named("guardian-name"), "J"));
    ASSERT_TRUE(run.tap("Confirmar e abrir o painel"));
    EXPECT_TRUE(run.showsSoon("Digite seu nome."));
    ASSERT_TRUE(run.typeInto(*run.named("guardian-name"), "Joana Martins"));
    ASSERT_TRUE(run.tap("Confirmar e abrir o painel"));
    EXPECT_TRUE(run.showsSoon("Marque a declaração para continuar."));
    ASSERT_TRUE(run.tapFound([&] { return run.named("guardian-consent"); }));
    shootWidths(run, "guardian-invite-form", {1280}, {"Convite vale até ", "Termos de Uso"});
    ASSERT_TRUE(run.tap("Confirmar e abrir o painel"));
    ASSERT_TRUE(run.showsSoon("@livia.martins", std::chrono::seconds(40)));
    ASSERT_TRUE(run.showsSoon("Joana Martins"));
    EXPECT_TRUE(run.showsSoon("14 ou 15 anos"));
    EXPECT_EQ(run.location(), "/responsavel");
    run.shot("guardian-invite-accepted-1280");
    EXPECT_FALSE(logs.contains(token)) << "the token reached the log";
    EXPECT_GT(logs.lines().size(), 0u);
  });
}

TEST(GuardianWalk, TheMailedLinkSignsInAndAnIncompleteOneSaysSo) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(180);
  runApp(home, backend, "guardian-link", options, [&](AppRun& run) {
    run.router();
    run.router().go("/responsavel/entrar");
    ASSERT_TRUE(run.showsSoon("Link incompleto."));
    run.shot("guardian-link-incomplete");
    ASSERT_TRUE(run.tap("Entrar com o e-mail"));
    ASSERT_TRUE(run.showsSoon("Sem senha: mandamos um código para o seu e-mail."));

    run.backend().post("/guardian/login", R"({"email":"responsavel@pexaro.dev"})");
    auto mails = guardianMailbox(run, "responsavel@pexaro.dev");
    ASSERT_TRUE(mails.is_array() && !mails.empty());
    const std::string hash = mails.back()["token_hash"].get<std::string>();
    LogCapture logs;
    run.router().go("/responsavel/entrar?th=" + hash);
    ASSERT_TRUE(run.showsSoon("CONTAS SUPERVISIONADAS", std::chrono::seconds(40)));
    EXPECT_EQ(run.location(), "/responsavel");
    EXPECT_FALSE(logs.contains(hash)) << "the link's hash reached the log";
  });
}

// The clock of this run's process (each window runs in its own), moved ahead by the walk (the
// student's night passing).
WalkClock* walkClock = nullptr;

// Milliseconds from `nowMs` to a minute past the next midnight in Brasília (UTC-3).
std::int64_t pastBrasiliaMidnight(std::int64_t nowMs) {
  constexpr std::int64_t kDay = 86'400'000, kOffset = 3 * 3'600'000;
  return kDay - (nowMs - kOffset) % kDay + 60'000;
}

// The guardian's window: Beatriz's rankings allowed and her limit cut to 30 minutes (each seen by
// the student's window at its next refresh), her birth date corrected, the narrow panel pulled to
// refresh, the guardian leaving, coming back and deleting her account.
void guardianSide(AppRun& run, const fs::path& dir) {
  signInWithCode(run);
  ASSERT_TRUE(run.showsSoon("12 ou 13 anos"));
  // The two windows take turns: one types and clicks while the other waits.
  putWalkStep(dir, "guardian-in");
  awaitWalkStep(run, dir, "student-locked", std::chrono::seconds(150));
  ASSERT_TRUE(run.tapFound([&] { return run.named("toggle-allow_rankings"); }));
  EXPECT_TRUE(run.showsSoon("Controles: ranking: liberado"));
  putWalkStep(dir, "rankings");
  awaitWalkStep(run, dir, "student-switch", std::chrono::seconds(240));

  // Her 40 minutes today are past the new limit.
  ASSERT_TRUE(run.tap("30 min"));
  EXPECT_TRUE(run.showsSoon("Controles: limite diário: 30 min"));
  EXPECT_TRUE(run.showsSoon("O limite de 30 min acabou e o app está travado até amanhã."));
  putWalkStep(dir, "limit");

  // The birth year one earlier: thirteen becomes fourteen, the link stays.
  ASSERT_TRUE(run.tap("Corrigir"));
  ASSERT_TRUE(run.showsSoon("Corrigir a data de nascimento"));
  run.shot("guardian-birth-dialog");
  ASSERT_TRUE(run.tapFound([&] { return run.named("birth-year"); }));
  const std::string year = std::to_string(DateTime::now().fields().year - 14);
  ASSERT_TRUE(run.tap(year));
  ASSERT_TRUE(run.waitFor([&] {
    auto* field = dynamic_cast<KitDropdown*>(run.named("birth-year"));
    return field && field->shownText() == year;
  }));
  auto corrected = run.recordShown("Data corrigida.");
  ASSERT_TRUE(run.tap("Salvar"));
  EXPECT_TRUE(run.sawSoon(*corrected));
  EXPECT_TRUE(run.showsSoon("14 ou 15 anos"));
  EXPECT_TRUE(run.showsSoon("Data de nascimento corrigida"));
  EXPECT_TRUE(run.shows("@bia.souza"));

  // Narrow: the one column pulled down reloads the panel.
  run.resize(600, 820);
  ASSERT_TRUE(run.showsSoon("Painel do responsável"));
  ASSERT_TRUE(run.showsSoon("Tempo de uso"));
  EXPECT_TRUE(pullToRefresh(run));
  EXPECT_TRUE(run.showsSoon("Data de nascimento corrigida"));
  run.shot("guardian-panel-pulled");
  run.resize(1280, 820);
  ASSERT_TRUE(run.showsSoon("CONTAS SUPERVISIONADAS"));

  // The student's night goes by first (the account deletion would end her link), on this
  // window's clock too: the signed deletion carries the time.
  const std::string night = awaitWalkStep(run, dir, "student-done", std::chrono::seconds(240));
  walkClock->aheadMs += std::stoll(night.empty() ? "0" : night);
  ASSERT_TRUE(run.tap("Sair"));
  ASSERT_TRUE(run.showsSoon("Sem senha: mandamos um código para o seu e-mail."));
  EXPECT_EQ(run.location(), "/responsavel");
  EXPECT_FALSE(run.shows("CONTAS SUPERVISIONADAS"));

  signInWithCode(run);
  ASSERT_TRUE(run.tap("Excluir minha conta"));
  ASSERT_TRUE(run.showsSoon("Excluir a conta de responsável?"));
  run.shot("guardian-delete-confirm");
  // Cancelling sends nothing.
  ASSERT_TRUE(run.tap("Cancelar"));
  ASSERT_TRUE(run.waitFor([&] { return !run.shows("Excluir a conta de responsável?"); }));
  EXPECT_TRUE(run.shows("CONTAS SUPERVISIONADAS"));
  ASSERT_TRUE(run.tap("Excluir minha conta"));
  ASSERT_TRUE(run.showsSoon("Excluir a conta de responsável?"));
  ASSERT_TRUE(run.tap("Excluir"));
  ASSERT_TRUE(
      run.showsSoon("Sem senha: mandamos um código para o seu e-mail.", std::chrono::seconds(40)));
  EXPECT_EQ(run.location(), "/responsavel");
  // The account is gone and its links with it.
  auto status =
      devRpcAs(run.backend(), "bia@pexaro.dev", "me_guardian_status", nlohmann::json::object());
  EXPECT_TRUE(status["link"].is_null()) << status.dump();
}

// The student's window: the locked rankings row, her next refreshes bringing the allowed rankings
// (the row a switch again) and the shorter limit (the time-up page), then the night passing on
// her clock and the backend's zeroing the day.
void studentSide(AppRun& run, const fs::path& dir) {
  devRpcAs(run.backend(), "bia@pexaro.dev", "dev_guardian_set_usage_today", {{"p_seconds", 2400}});
  awaitWalkStep(run, dir, "guardian-in", std::chrono::seconds(150));
  openSettings(run, "bia@pexaro.dev");
  ASSERT_TRUE(run.tap("config-sidebar:Privacidade"));
  ASSERT_TRUE(run.showsSoon("Seu responsável deixou isso protegido. Ele muda no painel dele."));
  putWalkStep(dir, "student-locked");
  awaitWalkStep(run, dir, "rankings", std::chrono::seconds(240));

  // Opening her guardian page refreshes the status.
  ASSERT_TRUE(run.tap("Aparecer em rankings"));
  ASSERT_TRUE(run.waitForLocation("/config/responsavel"));
  EXPECT_TRUE(run.showsSoon("você escolhe se aparece"));
  run.shot("student-guardian-page");
  run.router().go("/config");
  ASSERT_TRUE(run.waitForLocation("/config"));
  ASSERT_TRUE(run.tap("config-sidebar:Privacidade"));
  ASSERT_TRUE(run.showsSoon("Exibir seu perfil nos rankings de XP e timer"));
  EXPECT_FALSE(run.shows("Seu responsável deixou isso protegido."));
  auto rankings = [&] {
    return dynamic_cast<Gtk::Switch*>(run.named("config-switch:Aparecer em rankings"));
  };
  ASSERT_TRUE(rankings());
  EXPECT_FALSE(rankings()->get_active());
  run.reveal(*rankings());
  run.awaitLayout();
  ASSERT_TRUE(run.clickAt(*rankings(), rankings()->get_allocated_width() / 2.0,
                          rankings()->get_allocated_height() / 2.0));
  EXPECT_TRUE(run.waitFor([&] { return rankings() && rankings()->get_active(); }));
  run.shot("student-rankings-allowed");
  putWalkStep(dir, "student-switch");

  awaitWalkStep(run, dir, "limit", std::chrono::seconds(240));
  run.router().go("/config/responsavel");
  ASSERT_TRUE(run.waitForLocation("/tempo-esgotado"));
  ASSERT_TRUE(run.showsSoon("O tempo de hoje acabou"));
  EXPECT_TRUE(run.shows("Marta Souza definiu 30 minutos de Pexaro por dia."));
  run.shot("student-time-up");

  // A minute past midnight in Brasília on both clocks: the next tick starts a new day.
  const std::int64_t ahead = pastBrasiliaMidnight(Clock::instance().nowMs());
  run.backend().post("/_dev/clock", nlohmann::json{{"advance_ms", ahead}}.dump());
  walkClock->aheadMs += ahead;
  EXPECT_TRUE(run.waitForLocation("/hoje", std::chrono::seconds(90))) << run.location();
  // Yesterday's 40 minutes are gone; at most a chunk counted since midnight.
  auto status =
      devRpcAs(run.backend(), "bia@pexaro.dev", "me_guardian_status", nlohmann::json::object());
  ASSERT_TRUE(status["usage_today_seconds"].is_number_integer()) << status.dump();
  EXPECT_LE(status["usage_today_seconds"].get<int>(), 330) << status.dump();
  putWalkStep(dir, "student-done", std::to_string(ahead));
}

TEST(GuardianTogetherWalk, TheStudentSeesTheGuardiansChangesAtHerNextRefresh) {
  DevBackendProcess backend;
  AppHome guardianHome, studentHome;
  TempDir steps("pexaro-guardian-steps");
  const fs::path dir = steps.path();
  AppRunPlan guardian{
      &guardianHome, "guardian-together", {}, [dir](AppRun& r) { guardianSide(r, dir); }};
  AppRunPlan student{
      &studentHome, "guardian-together-student", {}, [dir](AppRun& r) { studentSide(r, dir); }};
  for (auto* p : {&guardian, &student}) p->options.limit = std::chrono::seconds(560);
  for (auto* p : {&guardian, &student})
    p->options.beforeStart = [] {
      walkClock = new WalkClock;
      Clock::setInstance(walkClock);
    };
  EXPECT_TRUE(runAppsTogether(backend, {guardian, student}));
}

}  // namespace
}  // namespace pexaro::test
