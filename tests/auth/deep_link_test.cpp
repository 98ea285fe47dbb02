// E-mail links back into the app: the dev backend sends them to the app's callback link, the
// deep-link handler exchanges the code, and the session guard takes it from there (recovery mode
// and the reset screen, or a fresh sign-in). Used, expired and foreign links show one fixed
// sentence.

#include <gtest/gtest.h>

#include <glib.h>

#include <vector>

#include "auth_backend_support.h"
#include "core/app/deep_link_handler.h"
#include "core/auth/auth_service.h"
#include "core/net/soup_http_client.h"
#include "core/router/auth_guard_provider.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/plugin_channel.h"
#include "engine/plugin_channels.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runTask;

TEST(DeepLinkRules, TheSignInCallbackAndTheGuardianLinksAreTheOnlyOnesTaken) {
  const std::string invite(43, 'a');
  struct Case {
    std::string link;
    DeepLinkKind kind;
    std::string location;
  };
  const Case cases[] = {
      {"pexaro://login-callback?code=abc", DeepLinkKind::signInCallback, ""},
      {"PEXARO://Login-Callback/?code=abc", DeepLinkKind::signInCallback, ""},
      {"pexaro://login-callback#error=access_denied", DeepLinkKind::signInCallback, ""},
      {"pexaro://login-callback/../etc?code=abc", DeepLinkKind::refused, ""},
      // The guardian's pages, the token passed on as it came.
      {"pexaro://responsavel/convite?t=" + invite, DeepLinkKind::guardianInvite,
       "/responsavel/convite?t=" + invite},
      {"Pexaro://RESPONSAVEL/convite?utm=mail&t=Ab-9_z", DeepLinkKind::guardianInvite,
       "/responsavel/convite?t=Ab-9_z"},
      {"pexaro://responsavel/entrar?th=0f9e_X-1", DeepLinkKind::guardianSignIn,
       "/responsavel/entrar?th=0f9e_X-1"},
      {"pexaro://responsavel/entrar?th=%41b", DeepLinkKind::guardianSignIn,
       "/responsavel/entrar?th=Ab"},
      // Without a token the page opens and says what is missing.
      {"pexaro://responsavel/convite", DeepLinkKind::guardianInvite, "/responsavel/convite"},
      {"pexaro://responsavel/entrar?th=", DeepLinkKind::guardianSignIn, "/responsavel/entrar"},
      {"pexaro://responsavel/entrar?t=abc", DeepLinkKind::guardianSignIn, "/responsavel/entrar"},
      // Unknown routes.
      {"pexaro://responsavel?t=abc", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/painel?t=abc", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/convite/extra?t=abc", DeepLinkKind::refused, ""},
      {"pexaro://config/responsavel", DeepLinkKind::refused, ""},
      {"pexaro://sala/ABC", DeepLinkKind::refused, ""},
      {"https://responsavel/convite?t=abc", DeepLinkKind::refused, ""},
      {"http://127.0.0.1:9/responsavel/convite?t=abc", DeepLinkKind::refused, ""},
      {"https://login-callback?code=abc", DeepLinkKind::refused, ""},
      {"pexaro:login-callback?code=abc", DeepLinkKind::refused, ""},
      {"login-callback?code=abc", DeepLinkKind::refused, ""},
      {"", DeepLinkKind::refused, ""},
      // Hostile tokens: nothing may ride along into the app's location.
      {"pexaro://responsavel/convite?t=abc%26next%3D%2Fhome", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/convite?t=abc%3F%23x", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/convite?t=%3Cscript%3E", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/convite?t=a%20b", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/convite?t=a%0Ab", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/convite?t=abc%00def", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/convite?t=%zz", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/convite?t=%C3%A9", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/convite?t=one&t=two", DeepLinkKind::refused, ""},
      {"pexaro://responsavel/entrar?th=" + std::string(257, 'a'), DeepLinkKind::refused, ""},
  };
  for (const auto& c : cases) {
    const DeepLink parsed = parseDeepLink(c.link);
    EXPECT_EQ(parsed.kind, c.kind) << c.link;
    EXPECT_EQ(parsed.location, c.location) << c.link;
  }
}

// The guardian links go to the router without touching the backend client; a refused link says
// so, without echoing it.
TEST(DeepLinkRules, GuardianLinksNavigateAndOthersAreRefusedWithAMessage) {
  std::vector<std::string> went, errors;
  int exchanges = 0;
  DeepLinkHandler::Deps d;
  d.exchange = [&](std::string) -> Task<void> {
    ++exchanges;
    co_return;
  };
  d.navigate = [&](const std::string& location) { went.push_back(location); };
  d.showError = [&](const std::string& m) { errors.push_back(m); };
  DeepLinkHandler handler(std::move(d));
  runTask(handler.process("pexaro://responsavel/convite?t=Tok_en-1"));
  runTask(handler.process("pexaro://responsavel/entrar?th=hash"));
  EXPECT_EQ(went, (std::vector<std::string>{"/responsavel/convite?t=Tok_en-1",
                                            "/responsavel/entrar?th=hash"}));
  EXPECT_TRUE(errors.empty());
  runTask(handler.process("pexaro://responsavel/convite?t=%3Cb%3Esecret"));
  runTask(handler.process("pexaro://loja/item"));
  EXPECT_EQ(errors, (std::vector<std::string>{kUnknownLinkMessage, kUnknownLinkMessage}));
  EXPECT_EQ(went.size(), 2u);
  EXPECT_EQ(exchanges, 0);
}

class DeepLinkTest : public test::AuthBackendTest {
 protected:
  // The guard over the real backend client; the other services are left out.
  std::unique_ptr<AuthGuardProvider> makeGuard() {
    AuthGuardDeps d;
    d.currentUser = [] { return SupabaseClient::instance().auth().currentUser(); };
    d.subscribe = [](std::function<void(const AuthState&)> listener) {
      return SupabaseClient::instance().auth().onAuthStateChange(std::move(listener));
    };
    d.readPresentationSeen = [] { return std::optional<bool>(true); };
    return std::make_unique<AuthGuardProvider>(std::move(d));
  }
  DeepLinkHandler::Deps deps() {
    DeepLinkHandler::Deps d = DeepLinkHandler::production();
    auto exchange = d.exchange;
    d.exchange = [this, exchange](std::string link) -> Task<void> {
      ++exchanges_;
      co_await exchange(std::move(link));
    };
    d.showError = [this](const std::string& m) { errors_.push_back(m); };
    return d;
  }
  // Follows the e-mail's link as a browser would, up to the redirect into the app.
  std::string followMailLink(const std::string& link) {
    HttpRequest req;
    req.url = link;
    req.followRedirects = false;
    HttpResponse res = runTask(http_.send(req));
    EXPECT_EQ(res.status, 303);
    return res.headers.get("Location").value_or("");
  }

  SoupHttpClient http_;
  int exchanges_ = 0;
  std::vector<std::string> errors_;
};

TEST_F(DeepLinkTest, RecoveryLinkOpensTheResetScreenThroughTheGuard) {
  AuthService auth;
  const std::string email = freshEmail("deeplink");
  runTask(auth.signUp(email, "antiga123"));
  runTask(auth.signOut());
  auto guard = makeGuard();
  runTask(guard->initialized());
  ASSERT_FALSE(guard->isLoggedIn());

  runTask(auth.sendPasswordResetEmail(email));
  const std::string mailLink = lastMail(email)["link"].get<std::string>();
  EXPECT_NE(mailLink.find("redirect_to=pexaro%3A%2F%2Flogin-callback"), std::string::npos)
      << mailLink;
  const std::string callback = followMailLink(mailLink);
  ASSERT_EQ(callback.rfind("pexaro://login-callback?code=", 0), 0u) << callback;

  // Delivered through the plugin's stream, as the desktop's "pexaro %u" start hands it over.
  PluginEventHandler stream;
  setPluginListener([&](const std::string& channel, PluginEventHandler h) {
    EXPECT_EQ(channel, PEXARO_CHANNEL_DEEP_LINK_EVENTS);
    stream = std::move(h);
    return std::function<void()>([] {});
  });
  DeepLinkHandler handler(deps());
  handler.listen();
  ASSERT_TRUE(stream);
  stream(nlohmann::json(callback));
  ASSERT_TRUE(test::runUntil([&] { return guard->isPasswordRecovery(); }));
  EXPECT_TRUE(guard->isLoggedIn());
  EXPECT_EQ(guard->getInitialRoute(), "/reset-password");
  EXPECT_TRUE(errors_.empty());
  setPluginListener({});

  // The same link again: the code is spent.
  runTask(handler.process(callback));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_.back(), kExpiredLinkMessage);

  // The recovery session changes the password; the old one no longer works.
  EXPECT_NO_THROW(runTask(auth.updatePassword("nova-senha-1")));
  guard->clearPasswordRecovery();
  runTask(auth.signOut());
  EXPECT_NO_THROW(runTask(auth.loginWithEmail(email, "nova-senha-1")));
}

// With confirmation on, the sign-up e-mail's link comes back the same way and signs the new
// account in; the guard then sends it to the onboarding.
TEST_F(DeepLinkTest, ConfirmationLinkSignsTheNewAccountIn) {
  restartServer({"--confirm-email"});
  AuthService auth;
  const std::string email = freshEmail("confirmlink");
  auto created = runTask(auth.signUp(email, "segredo1"));
  ASSERT_FALSE(created.session);
  auto guard = makeGuard();
  runTask(guard->initialized());
  ASSERT_FALSE(guard->isLoggedIn());

  const std::string mailLink = lastMail(email)["link"].get<std::string>();
  EXPECT_NE(mailLink.find("redirect_to=pexaro%3A%2F%2Flogin-callback"), std::string::npos);
  const std::string callback = followMailLink(mailLink);
  ASSERT_EQ(callback.rfind("pexaro://login-callback?code=", 0), 0u) << callback;
  DeepLinkHandler handler(deps());
  runTask(handler.process(callback));
  EXPECT_TRUE(errors_.empty());
  ASSERT_TRUE(test::runUntil([&] { return guard->isLoggedIn() && !guard->handlingEvents(); }));
  EXPECT_FALSE(guard->isPasswordRecovery());
  EXPECT_EQ(guard->getInitialRoute(), "/onboarding");
  EXPECT_TRUE(auth.isEmailConfirmed());
}

TEST_F(DeepLinkTest, SpentAndForeignLinksShowOneFixedSentence) {
  AuthService auth;
  const std::string email = freshEmail("spent");
  runTask(auth.signUp(email, "antiga123"));
  runTask(auth.signOut());
  runTask(auth.sendPasswordResetEmail(email));
  const std::string mailLink = lastMail(email)["link"].get<std::string>();
  followMailLink(mailLink);
  // The e-mail's link a second time: the server sends the app an error instead of a code.
  const std::string spent = followMailLink(mailLink);
  EXPECT_NE(spent.find("error_code=otp_expired"), std::string::npos) << spent;

  DeepLinkHandler handler(deps());
  runTask(handler.process(spent));
  runTask(handler.process(
      "pexaro://login-callback?error=x&error_description=%3Cb%3EConta%20roubada%3C%2Fb%3E"));
  runTask(handler.process("pexaro://login-callback?code=nao-existe"));
  EXPECT_EQ(errors_, std::vector<std::string>(3, kExpiredLinkMessage));
  EXPECT_EQ(exchanges_, 3);
  EXPECT_FALSE(SupabaseClient::instance().auth().currentUser());

  // Not the callback: nothing is exchanged, and the app says it cannot open the link.
  runTask(handler.process("https://exemplo.com/login-callback?code=abc"));
  runTask(handler.process("pexaro://sala/ABC"));
  EXPECT_EQ(exchanges_, 3);
  ASSERT_EQ(errors_.size(), 5u);
  EXPECT_EQ(errors_[3], kUnknownLinkMessage);
  EXPECT_EQ(errors_[4], kUnknownLinkMessage);
}

}  // namespace
}  // namespace pexaro
