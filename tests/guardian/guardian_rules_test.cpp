// The guardian side's readers and texts: replies read the backend's loose typing, fail on a
// missing id or date, and the formats, picker, history lines and chart scale give the panel's
// exact words.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "features/guardian/models/guardian_records.h"
#include "features/guardian/services/guardian_panel_service.h"
#include "features/guardian/widgets/guardian_formats.h"

namespace pexaro {
namespace {

using nlohmann::json;

// The smallest reply the detail reader accepts: an id, a username and the date of the link. The
// argument is merged over the teen object, so a key given there replaces the default and other
// keys are added.
json teenDetail(json teen = json::object()) {
  json t{{"teen_id", "t1"}, {"username", "bia"}};
  t.update(teen);
  return json{{"teen", t}, {"link", {{"since", "2026-01-10T12:00:00Z"}}}};
}

TEST(GuardianRecords, SummaryKeepsObjectTeensAndFailsWithoutAnIdOrDate) {
  // The number 3 in "teens" is skipped instead of failing the whole reply, and 61.9 seconds are
  // cut to 61, not rounded to 62. The missing e-mail reads as an empty text.
  auto me = GuardianMe::fromJson(json::parse(R"({"name":"Ana","teens":[3,
      {"teen_id":"a","usage_today_seconds":61.9,"suspended":"true","since":"2026-02-01T10:00:00Z"}],
      "recently_ended":[{"username":"leo","ended_at":"2026-03-01T10:00:00Z","reason":"aged_out"}]})"));
  ASSERT_EQ(me.teens.size(), 1u);
  EXPECT_EQ(me.teens[0].usageTodaySeconds, 61);
  EXPECT_FALSE(me.teens[0].suspended);  // only the value true counts
  EXPECT_EQ(me.email, "");
  ASSERT_EQ(me.recentlyEnded.size(), 1u);
  // The date is valid here, so the missing id alone causes the failure. The next case is the
  // reverse: the id is there and the date cannot be read.
  EXPECT_THROW(GuardianMe::fromJson(json::parse(R"({"teens":[{"since":"2026-02-01T10:00:00Z"}]})")),
               std::exception);
  EXPECT_THROW(GuardianMe::fromJson(json::parse(R"({"teens":[{"teen_id":"a","since":"ontem"}]})")),
               std::exception);
  EXPECT_THROW(GuardianMe::fromJson(json::array()), std::exception);
}

TEST(GuardianRecords, TeenDetailReadsEachMemberLooselyAndTodayFromTheLastDay) {
  // A whole number sent as a float, 2011.0, is still read as the year 2011.
  json j = teenDetail({{"bracket", "14_15"}, {"birth_month", 3}, {"birth_year", 2011.0}});
  // Privacy flags count as on only for the JSON value true. The text "true" and the number 1 both
  // read as false, so loose typing never turns a flag on.
  j["privacy"] = {{"show_in_rankings", "true"}, {"show_state", 1}, {"show_heatmap", true}};
  // The bare 5 is dropped, which leaves two days. The last one is taken as today, and its null
  // seconds read as 0, so today's usage is 0 and not the 10 of the day before.
  j["usage"] = json::array(
      {{{"day", "2026-03-04"}, {"seconds", 10}}, 5, {{"day", "2026-03-05"}, {"seconds", nullptr}}});
  // An empty object is enough to mark the account as suspended; without an end date in it,
  // suspensionEndsAt stays empty.
  j["suspension"] = json::object();
  // The number 1 becomes the text "1", and the repeated "x" collapses because kinds is a set.
  j["adults"] = json::array({{{"username", "prof"}, {"kinds", {1, "x", "x"}}}});
  // Details that are not an object are replaced by one, so code that looks up keys in them can
  // rely on the type.
  j["events"] = json::array({{{"kind", "linked"}, {"at", "2026-01-10T12:00:00Z"}, {"details", 4}}});
  auto d = GuardianTeenDetail::fromJson(j);
  EXPECT_EQ(d.bracket, AgeBracket::age14to15);
  EXPECT_EQ(d.birthYear, 2011);
  EXPECT_FALSE(d.showInRankings);
  EXPECT_FALSE(d.showState);
  EXPECT_TRUE(d.showHeatmap);
  ASSERT_EQ(d.usage.size(), 2u);
  EXPECT_EQ(d.usageTodaySeconds(), 0);
  EXPECT_EQ(d.usage[1].weekday(), 4);  // 5 March 2026 is a Thursday
  EXPECT_TRUE(d.suspended);
  EXPECT_FALSE(d.suspensionEndsAt);
  EXPECT_EQ(d.adults[0].kinds, (std::set<std::string>{"1", "x"}));
  EXPECT_TRUE(d.events[0].details.is_object());
  EXPECT_FALSE(d.controls.allowAi);
  // With no usage list at all there is no last day to read, and today's usage is 0.
  EXPECT_EQ(GuardianTeenDetail::fromJson(teenDetail()).usageTodaySeconds(), 0);
  EXPECT_EQ(GuardianTeenDetail::fromJson(teenDetail({{"bracket", "?"}})).bracket,
            AgeBracket::under14);
  // This takes away the link's start date, which is required, unlike the optional members that the
  // other replies here leave out.
  json noSince = teenDetail();
  noSince.erase("link");
  EXPECT_THROW(GuardianTeenDetail::fromJson(noSince), std::exception);
}

TEST(GuardianRecords, InviteViewDefaultsAndWhenItIsOpen) {
  // An empty reply falls back to the closed state, so missing data never makes an invitation look
  // open.
  auto empty = GuardianInviteView::fromJson(json::object());
  EXPECT_EQ(empty.status, "expired");
  EXPECT_EQ(empty.account, "none");
  EXPECT_FALSE(empty.isOpen());
  EXPECT_FALSE(empty.expiresAt);
  EXPECT_TRUE(GuardianInviteView::fromJson({{"status", "pending"}}).isOpen());
  // Being pending is not enough: an account that is already linked closes the invitation as well.
  EXPECT_FALSE(
      GuardianInviteView::fromJson({{"status", "pending"}, {"teen_linked", true}}).isOpen());
  // An unreadable expiry becomes an absent one, while an unreadable link date in the guardian's
  // summary throws.
  EXPECT_FALSE(GuardianInviteView::fromJson({{"expires_at", "amanhã"}}).expiresAt);
  EXPECT_FALSE(guardianInviteTokenUsable(std::nullopt));
  // The length must be exactly 43; the cases around it try one character fewer and one more.
  EXPECT_FALSE(guardianInviteTokenUsable(std::string(42, 'a')));
  EXPECT_TRUE(guardianInviteTokenUsable(std::string(43, 'a')));
  EXPECT_FALSE(guardianInviteTokenUsable(std::string(44, 'a')));
}

TEST(GuardianRecords, MessagesForEveryCode) {
  // The last two rows share the general text: messageFor() has no sentence of its own for
  // "invalid_code". The more exact wording for a wrong sign-in code comes from verifyCode(), as
  // the service tests show.
  const std::pair<const char*, const char*> rows[] = {
      {"invalid_email", "Esse e-mail não parece certo. Confere e tenta de novo."},
      {"rate_limited", "Muitos pedidos de código seguidos. Espera um pouco e tenta de novo."},
      {"invite_not_found",
       "Esse convite não existe mais. Peça para o adolescente mandar outro pelo app."},
      {"invite_closed", "Esse convite já foi usado, recusado ou venceu. Peça um novo pelo app."},
      {"already_linked",
       "Essa conta já tem um responsável vinculado. Se não foi você, fale com o suporte."},
      {"email_is_student_account",
       "Esse e-mail já é de uma conta de aluno no Pexaro, e a conta de responsável precisa de um "
       "e-mail só dela. Peça para mandarem o convite para outro e-mail seu."},
      {"guardian_not_required",
       "Pela idade informada, essa conta não precisa mais de responsável."},
      {"consent_required", "Marque a declaração para continuar."},
      {"invalid_name", "Digite seu nome, com 2 a 80 letras."},
      {"invalid_limit", "O limite precisa ficar entre 15 minutos e 12 horas."},
      {"implausible_date", "Essa data não parece certa."},
      {"age_below_minimum",
       "O Pexaro é a partir de 12 anos. Com essa data, a conta não poderia existir."},
      {"link_not_found", "Essa conta não está mais ligada a você. Atualize o painel."},
      {"not_guardian", "Entre com a conta de responsável para continuar."},
      {"guardian_email_unavailable", "O envio de e-mail está fora do ar agora. Tenta mais tarde."},
      {"maintenance_active", "Estamos em manutenção. Volta em instantes."},
      {"network", "Sem conexão agora. Tenta de novo em instantes."},
      {"unknown", "Não deu certo agora. Tenta de novo."},
      {"invalid_code", "Não deu certo agora. Tenta de novo."},
  };
  for (const auto& [code, message] : rows)
    EXPECT_EQ(GuardianPanelService::messageFor(code), message) << code;
}

TEST(GuardianFormats, UsageLimitsAndDays) {
  // Minutes are cut, never rounded up: 3599 s is 59 min and 5400 s is 1 h 30 min. A zero minute
  // part is left out, so 3600 s is "1 h", and hours do not roll over into days. Anything under 60
  // s, negative values included, gets the "menos de 1 min" text.
  const std::pair<int64_t, const char*> usage[] = {
      {-5, "menos de 1 min"}, {0, "menos de 1 min"}, {59, "menos de 1 min"}, {60, "1 min"},
      {3540, "59 min"},       {3599, "59 min"},      {3600, "1 h"},          {5400, "1 h 30 min"},
      {7260, "2 h 1 min"},    {86400, "24 h"}};
  for (const auto& [s, text] : usage) EXPECT_EQ(guardianFormatUsage(s), text) << s;
  EXPECT_EQ(guardianFormatLimit(std::nullopt), "Sem limite");
  EXPECT_EQ(guardianFormatLimit(90), "1 h 30 min");
  EXPECT_EQ(guardianFormatDay(2026, 3, 5), "5 de março de 2026");
  // 01:30 UTC on the 6th is still the 5th at UTC−3 (tests run in Brasília time).
  const auto late = *DateTime::parseIso("2026-03-06T01:30:00Z");
  const auto f = late.toLocal().fields();
  // The expected text is built from the local fields of the same instant, so the check is that the
  // day is taken in local time and not in UTC.
  EXPECT_EQ(guardianFormatDay(late), guardianFormatDay(f.year, f.month, f.day));
  EXPECT_EQ(guardianFormatShortDay(DateTime::local(2026, 3, 5, 12)), "05/03/2026");
}

TEST(GuardianFormats, LimitPickerOptions) {
  auto labels = [](std::optional<int64_t> current) {
    std::vector<std::string> out;
    for (auto o : guardianLimitOptions(current)) out.push_back(guardianFormatLimit(o));
    return out;
  };
  const std::vector<std::string> base{"Sem limite", "30 min", "1 h", "1 h 30 min",
                                      "2 h",        "3 h",    "4 h"};
  EXPECT_EQ(labels(std::nullopt), base);
  // 60 is one of the fixed choices, so it is not listed twice. 45 is not, and it goes at the end
  // instead of being sorted in, which keeps the fixed choices in their places.
  EXPECT_EQ(labels(60), base);
  auto with45 = base;
  with45.push_back("45 min");
  EXPECT_EQ(labels(45), with45);
  EXPECT_EQ(guardianLimitOptions(45).back(), std::optional<int64_t>(45));
}

TEST(GuardianFormats, HistoryContactsReasonsAndAges) {
  auto ev = [](std::string kind, json details = json::object()) {
    GuardianLinkEvent e;
    e.kind = std::move(kind);
    e.details = std::move(details);
    return e;
  };
  EXPECT_EQ(guardianDescribeEvent(
                ev("controls_changed", {{"allow_ai", true}, {"daily_limit_minutes", 90}})),
            "Controles: Pexaro AI: liberado, limite diário: 1 h 30 min");
  // nlohmann::json sorts object keys, so the order of this literal is lost and the ranking comes
  // before the limit. A null limit is a real value, "sem limite", and an unknown key is shown as
  // it came, with its value.
  EXPECT_EQ(guardianDescribeEvent(
                ev("controls_changed",
                   {{"daily_limit_minutes", nullptr}, {"allow_rankings", false}, {"outro", "x"}})),
            "Controles: ranking: protegido, limite diário: sem limite, outro: x");
  // Fractions of a minute are cut, as with seconds in the replies.
  EXPECT_EQ(guardianDescribeEvent(ev("controls_changed", {{"daily_limit_minutes", 45.9}})),
            "Controles: limite diário: 45 min");
  EXPECT_EQ(guardianDescribeEvent(ev("controls_changed")), "Controles: ");
  EXPECT_EQ(guardianDescribeEvent(ev("linked")), "Vínculo confirmado");
  EXPECT_EQ(guardianDescribeEvent(ev("birth_date_changed")), "Data de nascimento corrigida");
  EXPECT_EQ(guardianDescribeEvent(ev("teen_suspended")), "Conta suspensa");
  // An unknown kind of event shows its raw name, so the history line is not left blank.
  EXPECT_EQ(guardianDescribeEvent(ev("novo_tipo")), "novo_tipo");
  // The words follow a fixed order whatever order the kinds are given in. An unknown kind adds
  // nothing here, while an unknown event is shown by its name.
  EXPECT_EQ(guardianContactKinds({"room", "follows", "followed_by"}),
            "segue · é seguido por · esteve na mesma sala");
  EXPECT_EQ(guardianContactKinds({"x"}), "");
  EXPECT_EQ(guardianEndedReason("aged_out"), "fez 16 anos");
  EXPECT_EQ(guardianEndedReason("birth_date"), "a data corrigida passou de 16");
  EXPECT_EQ(guardianEndedReason("admin"), "encerrado pela equipe");
  EXPECT_EQ(guardianEndedReason("guardian"), "encerrado por você");
  EXPECT_EQ(guardianAgeText(AgeBracket::under14), "12 ou 13 anos");
  EXPECT_EQ(guardianAgeText(AgeBracket::adult), "18 anos ou mais");
}

TEST(GuardianFormats, TodayLineAndTheFourteenDayChart) {
  EXPECT_EQ(guardianTodayLine(100, std::nullopt), "hoje, sem limite definido");
  // The limit is in minutes and the usage in seconds: 60 min is 3600 s, so 3599 is one second
  // short. Reaching the limit exactly already counts as used up.
  EXPECT_EQ(guardianTodayLine(3599, 60), "hoje, de 1 h por dia");
  EXPECT_TRUE(guardianLimitReached(3600, 60));
  EXPECT_EQ(guardianTodayLine(3600, 60),
            "hoje. O limite de 1 h acabou e o app está travado até amanhã.");

  std::vector<GuardianUsageDay> zero(14);
  // The scale never falls below 600 s, which keeps a chart of empty days from dividing by zero. A
  // day without use still gets a bar 3 high.
  EXPECT_EQ(guardianUsageScale(zero, std::nullopt), 600);
  EXPECT_EQ(guardianBarHeight(0, 140, 600), 3);
  EXPECT_EQ(guardianUsageSummary(zero, 60), "Nenhum uso nos últimos 14 dias.");
  EXPECT_FALSE(guardianLimitLineY(std::nullopt, 140, 600));

  std::vector<GuardianUsageDay> days(3);
  days[0].seconds = 30;
  days[1].seconds = 1200;
  // 30 of 600 s over a height of 140 gives 7. For 10 s the result is about 2.3, raised to the
  // minimum of 3, and 5000 s would pass the top, so it is capped at 140.
  EXPECT_EQ(guardianBarHeight(30, 140, 600), 7);
  EXPECT_EQ(guardianBarHeight(10, 140, 600), 3);
  EXPECT_EQ(guardianBarHeight(5000, 140, 600), 140);
  // 240 minutes over days of 20: the limit sets the scale and its line sits at the top.
  EXPECT_EQ(guardianUsageScale(days, 240), 14400);
  EXPECT_EQ(*guardianLimitLineY(240, 140, 14400), 140);
  // The mean covers days with use only: (30 + 1200) / 2 = 615 s, shown as 10 min. Counting the
  // third, empty day would give 410 s, or 6 min. The sentence about the line appears only when
  // there is a limit.
  EXPECT_EQ(guardianUsageSummary(days, 240),
            "Média de 10 min nos 2 dias com uso. A linha laranja é o limite.");
  EXPECT_EQ(guardianUsageSummary(days, std::nullopt), "Média de 10 min nos 2 dias com uso.");
  std::vector<GuardianUsageDay> brief(1);
  brief[0].seconds = 30;
  EXPECT_EQ(guardianUsageSummary(brief, std::nullopt),
            "Média de menos de 1 min nos 1 dias com uso.");
  std::string week;
  // Days run from 1 for Monday to 7 for Sunday, the same numbering in which weekday() gives 4 for
  // a Thursday.
  for (int d = 1; d <= 7; ++d) week += guardianWeekdayInitial(d);
  EXPECT_EQ(week, "STQQSSD");
}

TEST(GuardianFormats, ProtectionRowsByBracket) {
  auto detail = GuardianTeenDetail::fromJson(teenDetail({{"bracket", "under_14"}}));
  // The stored control is on, yet the row below must show it as off and locked: the age bracket
  // wins over the stored value.
  detail.controls.allowAi = true;
  detail.controls.allowRankings = true;
  auto young = guardianToggleRows(detail);
  ASSERT_EQ(young.size(), 4u);
  // The reply has no privacy member, so showInRankings is false: the guardian allows the ranking,
  // but the account has not chosen to appear.
  EXPECT_EQ(young[0].explanation, "Liberado. A conta ainda escolhe se quer aparecer.");
  EXPECT_EQ(young[1].note, "Aos 12 e 13 o estado nunca aparece; vale só o mapa.");
  EXPECT_FALSE(young[2].value);
  EXPECT_FALSE(young[2].changeable);
  EXPECT_EQ(young[2].explanation, "A Pexaro AI só abre aos 14 anos.");
  // allowAi is left as it was. Changing the bracket alone makes the same stored value show as on
  // and lets the guardian change it.
  detail.bracket = AgeBracket::age14to15;
  detail.showInRankings = true;
  auto older = guardianToggleRows(detail);
  EXPECT_EQ(older[0].explanation, "Liberado, e a conta está aparecendo.");
  EXPECT_FALSE(older[1].note);
  EXPECT_TRUE(older[2].value);
  EXPECT_TRUE(older[2].changeable);
  EXPECT_EQ(older[2].explanation, "A assistente de estudos está liberada.");
  EXPECT_EQ(older[3].explanation, "Nenhum lembrete chama a conta de volta ao app.");
}

TEST(GuardianFormats, BirthDateCodeAndResend) {
  EXPECT_EQ(guardianBirthText(3, 2012), "03/2012");
  EXPECT_EQ(guardianBirthText(std::nullopt, 2012), "Não informada");
  // For 2026 the list runs from 12 years back to 25 years back, newest first: 2014 down to 2001,
  // which is 14 entries.
  auto years = guardianBirthYears(2026);
  ASSERT_EQ(years.size(), 14u);
  EXPECT_EQ(years.front(), 2014);
  EXPECT_EQ(years.back(), 2001);
  EXPECT_EQ(guardianCodeDigits("1234 5678"), "12345678");
  // Everything but digits is dropped first, and then the text is cut to 8, so the 90 at the end is
  // lost. A shorter code is returned as it is, without padding.
  EXPECT_EQ(guardianCodeDigits(" 12a34-56 78 90"), "12345678");
  EXPECT_EQ(guardianCodeDigits("1234567"), "1234567");
  EXPECT_EQ(guardianResendLabel(1), "Reenviar em 1s");
  EXPECT_EQ(guardianResendLabel(0), "Reenviar");
}

}  // namespace
}  // namespace pexaro
