// The student's guardian page and rows as texts: limits, reasons, the controls list, the linked
// and invitation cards, which cards show, and the "Responsável" row.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/user/guardian/guardian_status_service.h"
#include "features/user/settings/teen_guardian_rules.h"

namespace pexaro {
namespace {

namespace tg = teen_guardian;
using nlohmann::json;

TeenGuardianStatus parse(const json& j) {
  return TeenGuardianStatus::fromJson(j);
}

const json kLink = {{"guardian_name", "Marta Souza"},
                    {"guardian_email_masked", "re***@pexaro.dev"},
                    {"since", "2026-11-21T15:00:00Z"}};
const json kInvite = {{"email_masked", "ma***@exemplo.com.br"},
                      {"expires_at", "2026-12-24T15:00:00Z"},
                      {"sends_left", 1}};

TEST(TeenGuardianRules, LimitsAndReasonsReadAsSentences) {
  EXPECT_EQ(tg::minutesText(std::nullopt), "sem limite");
  EXPECT_EQ(tg::minutesText(45), "45 min por dia");
  EXPECT_EQ(tg::minutesText(120), "2 h por dia");
  EXPECT_EQ(tg::minutesText(90), "1 h 30 min por dia");
  EXPECT_EQ(tg::endedReasonText("birth_date"),
            "Seu responsável corrigiu a data de nascimento e a supervisão terminou.");
  EXPECT_EQ(tg::endedReasonText("guardian"), "Seu responsável encerrou a supervisão.");
  EXPECT_EQ(tg::endedReasonText("algo_novo"), "A supervisão terminou.");
  EXPECT_EQ(tg::endedReasonText(std::nullopt), "A supervisão terminou.");
}

TEST(TeenGuardianRules, ControlsListByBracketAndLimit) {
  MinorControls c;
  c.supervised = true;
  c.rankings = true;
  c.dailyLimitMinutes = 90;
  auto rows = tg::controlRows(c, true);
  ASSERT_EQ(rows.size(), 4u) << "no Pexaro AI row under 14";
  EXPECT_EQ(rows[0].value, "você escolhe se aparece");
  EXPECT_TRUE(rows[0].on);
  EXPECT_EQ(rows[1].value, "ficam escondidos");
  EXPECT_EQ(rows[3].label, "Tempo de uso");
  EXPECT_EQ(rows[3].value, "1 h 30 min por dia");
  EXPECT_FALSE(rows[3].on) << "a limit shows the grey mark";
  rows = tg::controlRows(c, false);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2].label, "Pexaro AI");
  EXPECT_EQ(rows[2].value, "desligada");
  c.dailyLimitMinutes.reset();
  EXPECT_EQ(tg::controlRows(c, false)[4].value, "sem limite");
  EXPECT_TRUE(tg::controlRows(c, false)[4].on);
  c.supervised = false;
  EXPECT_EQ(tg::controlRows(c, false)[4].value, "não é contado");
}

TEST(TeenGuardianRules, LinkedAndInvitationCards) {
  auto s = parse({{"required", true},
                  {"controls", {{"supervised", true}, {"daily_limit_minutes", 90}}},
                  {"link", kLink},
                  {"usage_today_seconds", 659}});
  EXPECT_EQ(tg::linkedLine(*s.link).rfind("Marta Souza (re***@pexaro.dev) é o seu responsável no "
                                          "Pexaro desde ",
                                          0),
            0u);
  EXPECT_EQ(tg::linkedUsageLine(s), "Hoje você usou 10 min de 1 h 30 min por dia.");
  auto bare = parse({{"required", true},
                     {"link", {{"since", "2026-11-21T15:00:00Z"}, {"guardian_name", nullptr}}}});
  EXPECT_EQ(tg::linkedLine(*bare.link).find('('), std::string::npos);
  EXPECT_EQ(bare.link->guardianName, "Responsável");
  EXPECT_FALSE(tg::linkedUsageLine(bare)) << "no limit, no third line";

  auto invited = parse({{"required", true}, {"invite", kInvite}});
  EXPECT_EQ(tg::inviteText(*invited.invite, "24/12/2026"),
            "Mandamos o link para ma***@exemplo.com.br. Ele vale até 24/12/2026. Peça para o seu "
            "responsável abrir e confirmar (olhe o spam também).");
  json failed = kInvite;
  failed["email_failed"] = true;
  failed.erase("sends_left");
  auto f = parse({{"required", true}, {"invite", failed}});
  EXPECT_EQ(f.invite->sendsLeft, 0);
  EXPECT_EQ(tg::inviteText(*f.invite, "24/12/2026"),
            "O e-mail para ma***@exemplo.com.br não saiu. Toque em reenviar.");
}

TEST(TeenGuardianRules, MalformedRequiredTimesFailTheWholeReply) {
  EXPECT_THROW(parse({{"required", true}, {"link", {{"since", "ontem"}}}}), std::invalid_argument);
  EXPECT_THROW(parse({{"required", true}, {"invite", {{"email_masked", "x"}}}}),
               std::invalid_argument);
  // Members of the wrong shape read as absent.
  auto s =
      parse({{"required", "sim"}, {"controls", 3}, {"link", "x"}, {"usage_today_seconds", 12.9}});
  EXPECT_FALSE(s.required);
  EXPECT_FALSE(s.controls);
  EXPECT_FALSE(s.link);
  EXPECT_EQ(s.usageTodaySeconds, 12);
}

TEST(TeenGuardianRules, WhichCardsShowAndTheSettingsRow) {
  using SC = tg::StatusCard;
  using AC = tg::ActionCard;
  struct Case {
    json reply;
    std::vector<SC> status;
    std::vector<AC> actions;
    std::optional<std::string> rowTitle, rowSubtitle;
  } cases[] = {
      {{{"required", false}}, {SC::notRequired}, {}, std::nullopt, std::nullopt},
      {{{"required", false}, {"last_ended", {{"reason", "aged_out"}}}},
       {SC::notRequired},
       {},
       "Responsável",
       "A supervisão terminou"},
      {{{"required", true}},
       {SC::controls},
       {AC::invite, AC::why},
       "Responsável",
       "Ligue sua conta a um responsável"},
      {{{"required", true}, {"invite", kInvite}},
       {SC::controls},
       {AC::invite, AC::why},
       "Responsável",
       "Convite enviado para ma***@exemplo.com.br"},
      {{{"required", true}, {"last_ended", {{"reason", "guardian"}}}},
       {SC::ended, SC::controls},
       {AC::invite, AC::why},
       "Responsável",
       "Ligue sua conta a um responsável"},
      {{{"required", true}, {"link", kLink}},
       {SC::linked, SC::controls},
       {AC::change},
       "Conta supervisionada",
       "Supervisionada por Marta Souza"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    auto s = parse(c.reply);
    EXPECT_EQ(tg::statusCards(s), c.status);
    EXPECT_EQ(tg::actionCards(s), c.actions);
    auto row = tg::sectionRow(s);
    EXPECT_EQ(row ? std::optional(row->title) : std::nullopt, c.rowTitle);
    EXPECT_EQ(row ? std::optional(row->subtitle) : std::nullopt, c.rowSubtitle);
  }
  EXPECT_FALSE(tg::sectionRow(std::nullopt));
  EXPECT_FALSE(tg::desktopLayout(979));
  EXPECT_TRUE(tg::desktopLayout(980));
}

TEST(TeenGuardianRules, InvitationErrorMessagesRowByRow) {
  struct Case {
    const char* code;
    const char* message;
  } cases[] = {
      {"invalid_email", "Esse e-mail não parece certo. Confere e tenta de novo."},
      {"guardian_email_is_yours", "Esse é o e-mail da sua conta. Coloca o do seu responsável."},
      {"guardian_email_blocked",
       "Esse endereço pediu para não receber convites do Pexaro. Usa outro e-mail do seu "
       "responsável."},
      {"already_linked", "Sua conta já tem um responsável vinculado."},
      {"guardian_not_required", "Pela sua idade, você não precisa de responsável vinculado."},
      {"rate_limited_user", "Você já mandou muitos convites hoje. Tenta de novo amanhã."},
      {"rate_limited_email", "Esse e-mail já recebeu muitos convites hoje. Tenta de novo amanhã."},
      {"resend_unavailable",
       "Espera um pouquinho para reenviar. Se já reenviou 2 vezes, manda um convite novo."},
      {"email_send_failed", "Não conseguimos mandar o e-mail agora. Tenta reenviar daqui a pouco."},
      {"guardian_email_unavailable", "O envio de e-mail está fora do ar agora. Tenta mais tarde."},
      {"account_suspended", "Sua conta está suspensa e não pode mandar convites agora."},
      {"maintenance_active", "Estamos em manutenção. Volta em instantes."},
      {"network", "Sem conexão agora. Tenta de novo em instantes."},
      {"invalid_session", "Sua sessão expirou. Entra de novo para continuar."},
      {"unauthorized", "Sua sessão expirou. Entra de novo para continuar."},
      {"unknown", "Não deu para mandar o convite agora. Tenta de novo."},
      {"", "Não deu para mandar o convite agora. Tenta de novo."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GuardianStatusService::messageFor(c.code), c.message) << c.code;
  EXPECT_EQ(guardianLockNote(true),
            "Seu responsável deixou isso protegido. Ele muda no painel dele.");
  EXPECT_EQ(guardianLockNote(false),
            "Fica protegido até você ligar a conta a um responsável, em Configurações, "
            "Responsável.");
}

}  // namespace
}  // namespace pexaro
