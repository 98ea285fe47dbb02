// The guardian panel service against pexaro-devbackend: the seeded guardian's summary and
// details, controls the backend refuses or keeps, birth dates, ended links, renames, the signed
// account deletion, the e-mailed code and link sign-in, and the invitation page's requests.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "backend/devbackend_process.h"
#include "core/net/soup_http_client.h"
#include "core/router/auth_guard_provider.h"
#include "core/services/request_signer.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/user/guardian/guardian_status_service.h"
#include "features/guardian/services/guardian_panel_service.h"
#include "support/default_servers_guard.h"
#include "support/devbackend_requests.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// Each test starts its own backend process, so changes and mails do not carry over from one test
// to the next. The service and the Supabase client are shared by the whole process, which is why
// SetUp() and TearDown() point them at this server and reset them again.
class GuardianServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GuardianStatusService::setWebBase(server_.url());
    restartClient();
  }
  void TearDown() override {
    // Pending callbacks run while the client still exists; resetting it first would let them reach
    // an instance that is gone.
    test::drainMainContext();
    SupabaseClient::resetInstance();
    test::guardDefaultServers();
  }
  // The session is kept in memory only, so a new client starts signed out. The server goes on
  // running and keeps its accounts, links and mails, so a test can change user without losing what
  // it did.
  void restartClient() {
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
  }
  void signIn(const std::string& email) {
    auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
    // A fatal assertion in a helper leaves only the helper; the test itself goes on and fails at
    // its next signed-in request.
    ASSERT_TRUE(res.user);
  }
  json mailbox(const std::string& email) {
    // Parsing with exceptions off turns an unreadable reply into a discarded value, which is not
    // an array, so callers can check the type instead of catching.
    return json::parse(server_.get("/_dev/mailbox?email=" + email), nullptr, false);
  }
  // This needs a signed-in guardian, since it searches the list that fetchMe() returns. An unknown
  // username marks the test as failed but does not stop it, and the empty id is then passed on.
  std::string teenId(const std::string& username) {
    for (const auto& t : runTask(service_.fetchMe()).teens)
      if (t.username == username) return t.teenId;
    ADD_FAILURE() << username << " is not supervised";
    return {};
  }
  // The seeded invitation's token, as its e-mailed link carries it.
  std::string inviteToken() {
    json mails = mailbox("mae.da.livia@exemplo.com.br");
    if (!mails.is_array() || mails.empty()) return {};
    const std::string link = mails.back()["link"].get<std::string>();
    const auto at = link.find('=');
    // Takes all that follows the first '=' in the link, so the token has to be its only parameter.
    // The empty text returned when there is none fails the caller's check of the length.
    return at == std::string::npos ? std::string() : link.substr(at + 1);
  }
  // The error a call failed with, "" when it succeeded.
  template <typename T>
  std::pair<std::string, std::string> failure(Task<T> task) {
    try {
      runTask(std::move(task));
    } catch (const GuardianPanelException& e) {
      return {e.error(), e.message()};
    }
    return {};
  }

  // Ages and brackets follow the year on both clocks: both stand at one instant, Tuesday 29
  // December 2026 at noon in Brasília, whatever day the suite runs.
  static constexpr long long kInstantMs = 1798556400000;
  test::FakeClock clock_{kInstantMs};
  test::DevBackendProcess server_{test::DevBackendProcess::at(kInstantMs)};
  GuardianPanelService& service_ = GuardianPanelService::instance();
};

TEST_F(GuardianServiceTest, TheSeededGuardianSeesBothTeensTheirDetailAndTheEndedLink) {
  signIn("responsavel@pexaro.dev");
  auto me = runTask(service_.fetchMe());
  EXPECT_EQ(me.name, "Marta Souza");
  ASSERT_EQ(me.teens.size(), 2u);
  EXPECT_EQ(me.teens[0].username, "bia.souza");
  EXPECT_EQ(me.teens[1].username, "caio.souza");
  ASSERT_EQ(me.recentlyEnded.size(), 1u);
  EXPECT_EQ(me.recentlyEnded[0].reason, "aged_out");

  auto bia = runTask(service_.fetchTeen(me.teens[0].teenId));
  EXPECT_EQ(bia.bracket, AgeBracket::under14);
  EXPECT_EQ(bia.usage.size(), 14u);
  // 1260 s is 21 minutes, well inside the daily limit of 60 checked next.
  EXPECT_EQ(bia.usageTodaySeconds(), 1260);
  EXPECT_EQ(bia.controls.dailyLimitMinutes, 60);
  EXPECT_FALSE(bia.controls.allowAi);
  EXPECT_TRUE(bia.birthYear.has_value());
  ASSERT_FALSE(bia.events.empty());
  // The adults each follows or is followed by in the last 90 days, with their latest date.
  auto caio = runTask(service_.fetchTeen(me.teens[1].teenId));
  auto contacts = [](const GuardianTeenDetail& d) {
    std::map<std::string, std::set<std::string>> out;
    for (const auto& a : d.adults) {
      // Checked for every adult because the date is dereferenced without a test further down.
      EXPECT_TRUE(a.lastAt) << a.username;
      out[a.username] = a.kinds;
    }
    return out;
  };
  using Kinds = std::map<std::string, std::set<std::string>>;
  EXPECT_EQ(contacts(bia), (Kinds{{"prof.helena", {"followed_by"}}}));
  EXPECT_EQ(contacts(caio), (Kinds{{"prof.helena", {"follows", "followed_by"}}}));
  // Fatal, because the next check indexes the first adult and would read past the end of an empty
  // list.
  ASSERT_EQ(caio.adults.size(), 1u);
  // The later of his two follows: hers, 12 days ago.
  EXPECT_NEAR(static_cast<double>(kInstantMs - caio.adults[0].lastAt->epochMs()), 12.0 * 86'400'000,
              60'000.0);

  // A student is no guardian; an account outside the guardian's links is not found.
  restartClient();
  signIn("aluna@pexaro.dev");
  EXPECT_EQ(failure(service_.fetchMe()).first, "not_guardian");
  restartClient();
  signIn("responsavel@pexaro.dev");
  // Comparing the pair checks the code and the text shown for it together. The id is well formed
  // but belongs to no link of this guardian.
  EXPECT_EQ(
      failure(service_.fetchTeen("00000000-0000-0000-0000-000000000000")),
      std::make_pair(std::string("link_not_found"),
                     std::string("Essa conta não está mais ligada a você. Atualize o painel.")));
}

TEST_F(GuardianServiceTest, TheBackendKeepsLimitsAndTheAiGateWhateverTheClientSends) {
  signIn("responsavel@pexaro.dev");
  const std::string bia = teenId("bia.souza"), caio = teenId("caio.souza");
  struct Row {
    std::string teen;
    json controls;
    std::string error;
  };
  // The rows run in order on one backend, and accepted changes stay. 14 and 721 sit just outside
  // the allowed 15 to 720 minutes, and the text "90" is refused although it reads as a number.
  // null removes the limit. Two controls in one request are refused even though each is valid
  // alone, so every change has to be sent by itself.
  const Row rows[] = {
      {caio, {{"daily_limit_minutes", 14}}, "invalid_limit"},
      {caio, {{"daily_limit_minutes", 721}}, "invalid_limit"},
      {caio, {{"daily_limit_minutes", "90"}}, "invalid_limit"},
      {caio, {{"daily_limit_minutes", 15}}, ""},
      {caio, {{"daily_limit_minutes", 720}}, ""},
      {caio, {{"daily_limit_minutes", nullptr}}, ""},
      {caio, {{"allow_ai", true}}, ""},
      {bia, {{"allow_ai", true}}, "ai_under_14"},
      {caio, {{"allow_ai", true}, {"allow_rankings", true}}, "invalid_controls"},
      {caio, {{"is_admin", true}}, "invalid_controls"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(failure(service_.updateControls(r.teen, r.controls)).first, r.error) << r.controls;
  EXPECT_EQ(failure(service_.updateControls(caio, {{"daily_limit_minutes", 5}})).second,
            "O limite precisa ficar entre 15 minutos e 12 horas.");
  auto kept = runTask(service_.updateControls(caio, {{"daily_limit_minutes", 90}}));
  EXPECT_EQ(kept.dailyLimitMinutes, 90);
  // Still on from the accepted allow_ai row above: setting the limit does not touch the other
  // controls.
  EXPECT_TRUE(kept.allowAi);
  auto detail = runTask(service_.fetchTeen(caio));
  EXPECT_EQ(detail.controls.dailyLimitMinutes, 90);
  // The newest event comes first, and its details hold only the control that changed.
  EXPECT_EQ(detail.events.front().kind, "controls_changed");
  EXPECT_EQ(detail.events.front().details, (json{{"daily_limit_minutes", 90}}));
  // The refused change for the younger teen must have left nothing behind.
  EXPECT_FALSE(runTask(service_.fetchTeen(bia)).controls.allowAi);
}

TEST_F(GuardianServiceTest, BirthDatesEndedLinksAndNames) {
  signIn("responsavel@pexaro.dev");
  const std::string bia = teenId("bia.souza"), caio = teenId("caio.souza");
  // The clock stands at the end of December 2026, so every birthday in January of that year has
  // passed and the ages below are exact: year - 14 is 2012 and gives 14.
  const int year = DateTime::now().fields().year;
  // The year alone would give a valid age, so the month 13 is what gets this refused.
  EXPECT_EQ(failure(service_.setTeenBirthDate(bia, 13, year - 13)).first, "implausible_date");
  EXPECT_EQ(failure(service_.setTeenBirthDate(bia, 1, year - 10)).second,
            "O Pexaro é a partir de 12 anos. Com essa data, a conta não poderia existir.");
  // false means the link goes on: at 14 the account moves to the next bracket but still needs a
  // guardian. The change below makes the other teen 17, which ends that link and returns true.
  EXPECT_FALSE(runTask(service_.setTeenBirthDate(bia, 1, year - 14)));
  EXPECT_EQ(runTask(service_.fetchTeen(bia)).bracket, AgeBracket::age14to15);
  EXPECT_TRUE(runTask(service_.setTeenBirthDate(caio, 1, year - 17)));
  EXPECT_EQ(runTask(service_.fetchMe()).teens.size(), 1u);

  runTask(service_.endLink(bia));
  auto me = runTask(service_.fetchMe());
  EXPECT_TRUE(me.teens.empty());
  // The seeded ended link, the one ended by the birth date and the one just ended by hand make
  // three.
  EXPECT_EQ(me.recentlyEnded.size(), 3u);
  EXPECT_EQ(failure(service_.endLink(bia)).first, "link_not_found");

  EXPECT_EQ(failure(service_.updateName(" ")).second, "Digite seu nome, com 2 a 80 letras.");
  runTask(service_.updateName("Marta S. Souza"));
  EXPECT_EQ(runTask(service_.fetchMe()).name, "Marta S. Souza");
}

TEST_F(GuardianServiceTest, AccountDeletionIsSignedAndNeverSentWithoutASession) {
  // Nobody has signed in yet, so there is no session to take a token from.
  EXPECT_EQ(failure(service_.deleteAccount()).first, "unauthorized");

  signIn("responsavel@pexaro.dev");
  const std::string token = SupabaseClient::instance().auth().currentSession()->accessToken;
  // Dumped once and kept as text, because the signature covers the exact bytes: what is signed and
  // what is sent must be the same string.
  const std::string body = json{{"confirmation", GuardianPanelService::kDeletePhrase}}.dump();
  auto headers = RequestSigner::sign(token, body, "POST", "/guardian/account/delete");
  // The signature covers the body and the path; without a bearer nothing is authorised.
  EXPECT_EQ(
      test::devRequest(server_, "POST", "/guardian/account/delete", token, body + " ", headers)
          .status,
      403);
  // The token, body and path are the right ones here; just the two values in front of them differ
  // from a signature made now, and that is enough for a refusal.
  auto stale = RequestSigner::signWith("0", 1, token, body, "POST", "/guardian/account/delete");
  EXPECT_EQ(
      test::devRequest(server_, "POST", "/guardian/account/delete", token, body, stale).status,
      403);
  EXPECT_EQ(test::devRequest(server_, "POST", "/guardian/account/delete", "", body, headers).status,
            401);
  // Signed correctly for its own body, so it gets past the signature check and is refused for the
  // wrong phrase, with 400 instead of 403. None of these attempts may delete the account, which
  // the real call below still needs.
  const std::string other = json{{"confirmation", "sim"}}.dump();
  EXPECT_EQ(test::devRequest(server_, "POST", "/guardian/account/delete", token, other,
                             RequestSigner::sign(token, other, "POST", "/guardian/account/delete"))
                .status,
            400);

  runTask(service_.deleteAccount());
  // Without a new client the old session would still be there; signing in again is what proves
  // that the account is gone.
  restartClient();
  EXPECT_THROW(runTask(SupabaseClient::instance().auth().signInWithPassword(
                   "responsavel@pexaro.dev", "pexaro123")),
               std::exception);
}

TEST_F(GuardianServiceTest, TheEmailedCodeAndLinkSignTheGuardianIn) {
  EXPECT_EQ(failure(service_.requestLoginCode("sem-arroba")).second,
            "Esse e-mail não parece certo. Confere e tenta de novo.");
  // A student's address gets no code, and the reply does not tell.
  EXPECT_EQ(failure(service_.requestLoginCode("aluna@pexaro.dev")).first, "");
  EXPECT_TRUE(mailbox("aluna@pexaro.dev").empty());

  runTask(service_.requestLoginCode("  responsavel@pexaro.dev "));
  json mails = mailbox("responsavel@pexaro.dev");
  ASSERT_EQ(mails.size(), 1u);
  const std::string code = mails[0]["otp"].get<std::string>();
  ASSERT_EQ(code.size(), 8u);
  EXPECT_EQ(
      failure(service_.verifyCode("responsavel@pexaro.dev",
                                  code == "12345678" ? "87654321" : "12345678")),
      std::make_pair(std::string("invalid_code"),
                     std::string("Código errado ou vencido. Confere o e-mail ou pede outro.")));
  // The failed try has not used up the code, and spaces around both values and the letter case of
  // the address do not matter.
  runTask(service_.verifyCode("  Responsavel@PEXARO.dev ", " " + code + " "));
  EXPECT_TRUE(isGuardianUser(SupabaseClient::instance().auth().currentUser()));

  restartClient();
  runTask(service_.requestLoginCode("responsavel@pexaro.dev"));
  // The mailbox still holds the first mail, so the newest one is taken from the end.
  const std::string hash =
      mailbox("responsavel@pexaro.dev").back()["token_hash"].get<std::string>();
  runTask(service_.verifyTokenHash(hash));
  EXPECT_TRUE(isGuardianUser(SupabaseClient::instance().auth().currentUser()));
  restartClient();
  // The hash worked once just above; using it again is refused, so a link signs in a single time.
  EXPECT_EQ(failure(service_.verifyTokenHash(hash)).first, "invalid_link");

  // Five requests in a row are served; the sixth is refused.
  for (int i = 0; i < 3; ++i) runTask(service_.requestLoginCode("responsavel@pexaro.dev"));
  EXPECT_EQ(failure(service_.requestLoginCode("responsavel@pexaro.dev")).second,
            "Muitos pedidos de código seguidos. Espera um pouco e tenta de novo.");
}

TEST_F(GuardianServiceTest, PublicRepliesWithoutACodeOrWithoutANetwork) {
  // A reply without an `error` text, and no server at all.
  GuardianStatusService::setWebBase(server_.url() + "/nada");
  EXPECT_EQ(
      failure(service_.requestLoginCode("responsavel@pexaro.dev")),
      std::make_pair(std::string("unknown"), std::string("Não deu certo agora. Tenta de novo.")));
  // Port 1 on the local machine has no listener, so the connection itself fails and the code is
  // "network", not "unknown".
  GuardianStatusService::setWebBase("http://127.0.0.1:1");
  EXPECT_EQ(failure(service_.viewInvite(std::string(43, 'a'))),
            std::make_pair(std::string("network"),
                           std::string("Sem conexão agora. Tenta de novo em instantes.")));
}

TEST_F(GuardianServiceTest, AnInvitationIsViewedAcceptedAndThenClosed) {
  const std::string token = inviteToken();
  ASSERT_EQ(token.size(), 43u);
  auto view = runTask(service_.viewInvite(token));
  EXPECT_EQ(view.status, "pending");
  EXPECT_EQ(view.username, "livia.martins");
  EXPECT_EQ(view.account, "none");
  EXPECT_TRUE(view.isOpen());
  EXPECT_FALSE(view.consentText.empty());
  // Dropping the first character and adding one keeps the length at 43, so this is a well-formed
  // token that matches no invitation, not a malformed one.
  EXPECT_EQ(failure(service_.viewInvite(token.substr(1) + "x")).first, "invite_not_found");
  // A refused name does not use up the invitation: the same token is accepted right after.
  EXPECT_EQ(failure(service_.acceptInvite("J", token)).second,
            "Digite seu nome, com 2 a 80 letras.");

  // Accepting returns a hash instead of a session; the new guardian is signed in only once
  // verifyTokenHash() has taken it. The spaces around the name are trimmed before it is stored.
  auto hash = runTask(service_.acceptInvite("  Joana Martins ", token));
  ASSERT_TRUE(hash);
  runTask(service_.verifyTokenHash(*hash));
  EXPECT_TRUE(isGuardianUser(SupabaseClient::instance().auth().currentUser()));
  auto me = runTask(service_.fetchMe());
  EXPECT_EQ(me.name, "Joana Martins");
  ASSERT_EQ(me.teens.size(), 1u);
  EXPECT_EQ(me.teens[0].username, "livia.martins");
  auto detail = runTask(service_.fetchTeen(me.teens[0].teenId));
  // A new link starts with the strictest value for the AI and with no daily limit, until the
  // guardian changes them.
  EXPECT_FALSE(detail.controls.allowAi);
  EXPECT_EQ(detail.controls.dailyLimitMinutes, std::nullopt);

  // A used token can still be viewed, so the page can tell what happened to the invitation, but it
  // can no longer be accepted or declined.
  auto after = runTask(service_.viewInvite(token));
  EXPECT_EQ(after.status, "accepted");
  EXPECT_TRUE(after.teenLinked);
  EXPECT_EQ(failure(service_.acceptInvite("Joana", token)).first, "invite_closed");
  EXPECT_EQ(failure(service_.declineInvite(token)).second,
            "Esse convite já foi usado, recusado ou venceu. Peça um novo pelo app.");
}

TEST_F(GuardianServiceTest, ADeclinedInvitationIsClosed) {
  const std::string token = inviteToken();
  runTask(service_.declineInvite(token));
  EXPECT_EQ(runTask(service_.viewInvite(token)).status, "declined");
  // Declining leaves the invitation readable with its own status, and it cannot be reopened by
  // accepting it afterwards.
  EXPECT_FALSE(runTask(service_.viewInvite(token)).isOpen());
  EXPECT_EQ(failure(service_.acceptInvite("Joana", token)).first, "invite_closed");
}

}  // namespace
}  // namespace pexaro
