// The guardian's side through the whole app: responsavel@pexaro.dev signs in with the code the
// dev mailbox holds, sees both teens, opens one, changes the daily limit and the AI tutor (an
// out-of-range limit is refused by the backend), and an invited adult opens the invitation
// page, weighs the decline and accepts.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <string>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "support/log_capture.h"

namespace pexaro::test {
namespace {

nlohmann::json mailbox(AppRun& run, const std::string& email) {
  return nlohmann::json::parse(run.backend().get("/_dev/mailbox?email=" + email), nullptr, false);
}

void signInWithCode(AppRun& run) {
  run.router().go("/responsavel");
  ASSERT_TRUE(run.showsSoon("Sem senha: mandamos um código para o seu e-mail."));
  run.shot("guardian-login", 1500);
  auto* email = run.named("guardian-email");
  ASSERT_TRUE(email);
  ASSERT_TRUE(run.typeInto(*email, "responsavel@pexaro.dev"));
  ASSERT_TRUE(run.tap("Receber código"));
  ASSERT_TRUE(run.showsSoon("Digite o código"));
  EXPECT_TRUE(run.showsSoon("Reenviar em "));
  auto mails = mailbox(run, "responsavel@pexaro.dev");
  ASSERT_TRUE(mails.is_array() && !mails.empty());
  const std::string code = mails.back()["otp"].get<std::string>();
  ASSERT_EQ(code.size(), 8u);
  auto* field = run.named("guardian-code");
  ASSERT_TRUE(field);
  // A wrong code first: the boxes turn red with the message.
  ASSERT_TRUE(run.typeInto(*field, code == "11111111" ? "22222222" : "11111111"));
  ASSERT_TRUE(run.tap("Entrar"));
  EXPECT_TRUE(run.showsSoon("Código errado ou vencido. Confere o e-mail ou pede outro."));
  ASSERT_TRUE(run.typeInto(*run.named("guardian-code"), code));
  ASSERT_TRUE(run.tap("Entrar"));
  ASSERT_TRUE(run.showsSoon("@caio.souza", std::chrono::seconds(40)));
}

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
                 "Supervisão desde ", "Marta S. Souza"});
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
    auto mails = mailbox(run, "mae.da.livia@exemplo.com.br");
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
    auto mails = mailbox(run, "responsavel@pexaro.dev");
    ASSERT_TRUE(mails.is_array() && !mails.empty());
    const std::string hash = mails.back()["token_hash"].get<std::string>();
    LogCapture logs;
    run.router().go("/responsavel/entrar?th=" + hash);
    ASSERT_TRUE(run.showsSoon("CONTAS SUPERVISIONADAS", std::chrono::seconds(40)));
    EXPECT_EQ(run.location(), "/responsavel");
    EXPECT_FALSE(logs.contains(hash)) << "the link's hash reached the log";
  });
}

}  // namespace
}  // namespace pexaro::test
