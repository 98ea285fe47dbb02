// AuthService against the dev backend: e-mail sign-up and sign-in, refusals as Portuguese
// sentences, recovery and password change, the sign-out wipe and account deletion.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auth_backend_support.h"
#include "backend/oauth_browser.h"
#include "core/auth/auth_service.h"
#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/soup_http_client.h"
#include "core/net/url.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

// Ports the system has just handed out, instead of the app's fixed three: other tests (and other
// runs on the machine) use 8976-8978 at the same time.
LoopbackOptions systemPorts() {
  LoopbackOptions options;
  // The default list is emptied first; otherwise the new ports would be appended behind the fixed
  // ones.
  options.ports.clear();
  std::vector<GSocket*> held;  // kept bound until all three are known, so they differ
  for (int i = 0; i < 3; ++i) {
    GSocket* socket =
        g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
    // A socket that cannot be created or bound adds no port, so the list can end up shorter than
    // three.
    if (!socket) continue;
    held.push_back(socket);
    // Port 0 asks the system for a free one; its number is known after the bind, from the socket's
    // local address.
    GSocketAddress* any = g_inet_socket_address_new_from_string("127.0.0.1", 0);
    if (g_socket_bind(socket, any, FALSE, nullptr)) {
      if (GSocketAddress* local = g_socket_get_local_address(socket, nullptr)) {
        options.ports.push_back(g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local)));
        g_object_unref(local);
      }
    }
    g_object_unref(any);
  }
  // Dropping the last reference closes the socket and releases its port, so the sign-in server can
  // bind it afterwards.
  for (GSocket* socket : held) g_object_unref(socket);
  return options;
}

// Compares failures by the sentence shown to the user, and removes the sign-out hooks a test has
// added.
class AuthServiceTest : public AuthBackendTest {
 protected:
  void TearDown() override {
    // Hooks are registered through a static function, so they outlive the AuthService of the test,
    // and some capture the test's locals by reference. Left in place, a later wipe would call them
    // with dangling references.
    AuthService::clearSignOutHooksForTesting();
    AuthBackendTest::TearDown();
  }

  // The sentence the user would see for the failure of `task`, or "ok".
  template <typename T>
  std::string outcome(Task<T> task) {
    try {
      // Rethrows the failure of the task here. The value of a successful task is dropped, so "ok"
      // says no more than that nothing was thrown.
      runTask(std::move(task));
      return "ok";
    } catch (const std::exception& e) {
      return AuthService::getErrorMessage(e);
    }
  }
};

TEST_F(AuthServiceTest, SignUpAndSignInTrimTheAddressButNeverThePassword) {
  AuthService auth;
  const std::string email = freshEmail("trim");
  // The address has blanks on both sides and the password has a space at each end; the checks
  // below tell which of them were kept.
  auto created = runTask(auth.signUp("  " + email + "\t", " segredo1 "));
  ASSERT_TRUE(created.user);
  EXPECT_EQ(created.user->email, email);
  EXPECT_TRUE(auth.isLoggedIn());
  EXPECT_TRUE(auth.isEmailConfirmed());  // the dev backend confirms at once
  runTask(auth.signOut());
  EXPECT_FALSE(auth.isLoggedIn());

  // The same password without its spaces is refused, which shows that sign-up sent the spaces to
  // the backend. Had both calls trimmed it, this login would succeed.
  EXPECT_EQ(outcome(auth.loginWithEmail(email, "segredo1")), "E-mail ou senha incorretos");
  // The no-break space in front shows that trimming covers more than ASCII blanks.
  auto res = runTask(auth.loginWithEmail("\u00a0" + email + " ", " segredo1 "));
  ASSERT_TRUE(res.user);
  // The same id proves that the trimmed address led back to the first account and not to a second
  // one.
  EXPECT_EQ(auth.currentUser()->id, created.user->id);
}

TEST_F(AuthServiceTest, AnAccountWaitingForItsConfirmationLinkCannotSignInYet) {
  // Has to come before the sign-up, since the flag makes the backend hold new accounts back until
  // their link is followed.
  restartServer({"--confirm-email"});
  AuthService auth;
  const std::string email = freshEmail("confirm");
  auto created = runTask(auth.signUp(email, "segredo1"));
  ASSERT_TRUE(created.user);
  // A user without a session is how a sign-up that still waits for confirmation looks to the
  // caller.
  EXPECT_FALSE(created.session);
  EXPECT_FALSE(auth.isLoggedIn());
  EXPECT_FALSE(auth.isEmailConfirmed());
  EXPECT_EQ(outcome(auth.loginWithEmail(email, "segredo1")), "Confirme seu e-mail antes de entrar");
  auto mail = lastMail(email);
  ASSERT_TRUE(mail.is_object());
  EXPECT_EQ(mail["kind"], "signup");
  const std::string link = mail["link"].get<std::string>();
  // The link is absolute while the helper takes a path, so everything before "/auth/v1/" is cut
  // off.
  server_->get(link.substr(link.find("/auth/v1/")));  // the user follows the link
  // Same address and password as in the refused attempt, so the followed link is what made the
  // difference.
  EXPECT_EQ(outcome(auth.loginWithEmail(email, "segredo1")), "ok");
  EXPECT_TRUE(auth.isEmailConfirmed());
}

TEST_F(AuthServiceTest, BackendRefusalsBecomeTheirSentences) {
  AuthService auth;
  const std::string email = freshEmail("refusals");
  // The account has to exist for the "wrong password" and "address taken" cases, and the sign-out
  // leaves no session for the last case to use.
  runTask(auth.signUp(email, "segredo1"));
  runTask(auth.signOut());
  struct Case {
    const char* what;
    // A closure, so the request is made inside the loop, right at its own check, and not while the
    // table is being built.
    std::function<std::string()> run;
    const char* expected;
  };
  // The cases share one AuthService and all end in a refusal, so none leaves a session behind;
  // "password change signed out" depends on that. A wrong password and an unknown account give the
  // same sentence, so the reply does not tell which addresses are registered.
  const std::vector<Case> cases = {
      {"wrong password", [&] { return outcome(auth.loginWithEmail(email, "outra-senha")); },
       "E-mail ou senha incorretos"},
      {"unknown account",
       [&] { return outcome(auth.loginWithEmail(freshEmail("nobody"), "segredo1")); },
       "E-mail ou senha incorretos"},
      {"address taken", [&] { return outcome(auth.signUp(email, "segredo2")); },
       "Este e-mail já está cadastrado"},
      {"short password", [&] { return outcome(auth.signUp(freshEmail("short"), "12345")); },
       "Senha fraca. Use ao menos 6 caracteres e misture letras e números"},
      {"malformed address", [&] { return outcome(auth.signUp("sem-arroba", "segredo1")); },
       "Confira os dados e tente novamente"},
      {"password change signed out", [&] { return outcome(auth.updatePassword("segredo9")); },
       "Não foi possível concluir. Tente novamente."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST_F(AuthServiceTest, RecoveryMailThenNewPassword) {
  AuthService auth;
  const std::string email = freshEmail("recovery");
  runTask(auth.signUp(email, "antiga123"));
  runTask(auth.signOut());

  // Sent with blanks around the address; the mail is then looked up under the plain one, so it
  // arrives there only if the address was trimmed.
  runTask(auth.sendPasswordResetEmail("  " + email + " "));
  auto mail = lastMail(email);
  ASSERT_TRUE(mail.is_object());
  EXPECT_EQ(mail["kind"], "recovery");
  // Unknown addresses get the same silent success, so nobody learns who has an account.
  EXPECT_EQ(outcome(auth.sendPasswordResetEmail(freshEmail("ghost"))), "ok");

  std::vector<AuthChangeEvent> events;
  // Added after the sign-up and sign-out. The checks look at the last event received, so one
  // delivered earlier would not disturb them.
  auto sub = auth.authStateChanges([&](const AuthState& s) { events.push_back(s.event); });
  // The code from the mail opens the recovery session; without a session, updatePassword is
  // refused.
  runTask(SupabaseClient::instance().auth().verifyOtp(OtpType::recovery, email,
                                                      mail["otp"].get<std::string>()));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), AuthChangeEvent::passwordRecovery);

  // The refusal leaves the recovery session usable, as the next call changes the password with it.
  EXPECT_EQ(outcome(auth.updatePassword("antiga123")), "A nova senha deve ser diferente da atual");
  EXPECT_EQ(outcome(auth.updatePassword("nova-senha-1")), "ok");
  EXPECT_EQ(events.back(), AuthChangeEvent::userUpdated);
  runTask(auth.signOut());
  // Trying both passwords after a sign-out shows that the backend itself replaced the old one.
  EXPECT_EQ(outcome(auth.loginWithEmail(email, "antiga123")), "E-mail ou senha incorretos");
  EXPECT_EQ(outcome(auth.loginWithEmail(email, "nova-senha-1")), "ok");
}

TEST_F(AuthServiceTest, SignOutWipesStoresInOrderBeforeTheBackendSignOut) {
  AuthService auth;
  runTask(auth.signUp(freshEmail("wipe"), "segredo1"));
  auto& prefs = PreferencesStore::instance();
  // Something is put into each store checked below, so that finding them empty means the wipe did
  // it.
  prefs.setBool("presentation_seen", true);
  prefs.setString("profile_v2_x", "{}");
  CacheService cache;
  cache.set(nlohmann::json{{"a", 1}}, "dashboard");
  HiveDB::instance().config().put("pomodoro", BoxValue(25));
  HiveDB::instance().activities().put("today", BoxValue(std::string("x")));
  // The session is itself saved in the preferences, so wiping them also removes the saved sign-in.
  ASSERT_TRUE(prefs.containsKey(SupabaseClient::instance().auth().storageKey()));

  std::vector<std::string> seen;
  // Takes a snapshot from inside signOut, at the moment the hooks run: the stores are already
  // empty, but the session is still in memory because the backend sign-out comes after the hooks.
  // That sign-out needs the session to end it on the server.
  AuthService::addSignOutHook("probe", [&] {
    seen.push_back(prefs.keys().empty() ? "prefs empty" : "prefs left");
    seen.push_back(cache.getAllKeys().empty() ? "cache empty" : "cache left");
    seen.push_back(HiveDB::instance().config().length() == 0 &&
                           HiveDB::instance().activities().length() == 0
                       ? "boxes empty"
                       : "boxes left");
    seen.push_back(auth.isLoggedIn() ? "session still there" : "session gone");
  });
  // Copied now, because after signOut there is no current session left to read it from.
  auto refresh = SupabaseClient::instance().auth().currentSession()->refreshToken;
  runTask(auth.signOut());
  // Comparing the whole list also checks that the hook ran exactly once: a second run would add
  // four more entries.
  EXPECT_EQ(seen, (std::vector<std::string>{"prefs empty", "cache empty", "boxes empty",
                                            "session still there"}));
  EXPECT_FALSE(auth.isLoggedIn());
  EXPECT_TRUE(prefs.keys().empty());
  // An empty optional means the entry is gone, which a stored false would not show.
  EXPECT_FALSE(prefs.getBool("presentation_seen").has_value());
  // The backend ended the session too: its refresh token no longer works.
  std::string reply = server_->post(
      "/auth/v1/token?grant_type=refresh_token&apikey=" + std::string(DevBackendProcess::kKey),
      nlohmann::json{{"refresh_token", refresh}}.dump());
  EXPECT_NE(reply.find("refresh_token_already_used"), std::string::npos) << reply;
}

TEST_F(AuthServiceTest, ABackendSignOutFailureComesAfterTheWipe) {
  AuthService auth;
  runTask(auth.signUp(freshEmail("offline"), "segredo1"));
  PreferencesStore::instance().setBool("presentation_seen", true);
  // The account had to be created first; from here on the sign-out request finds nobody to connect
  // to.
  server_.reset();  // the backend is gone
  // The failure still reaches the caller, but by then the local data and the session are gone, as
  // the next two checks show.
  EXPECT_EQ(outcome(auth.signOut()), "Erro de conexão. Verifique sua internet");
  EXPECT_FALSE(PreferencesStore::instance().containsKey("presentation_seen"));
  EXPECT_FALSE(auth.isLoggedIn());
}

TEST_F(AuthServiceTest, AWipeHookThatThrowsDoesNotStopTheOthers) {
  int ran = 0;
  // The exception must not leave wipeLocalData either, or the test would fail at that call before
  // reaching the count.
  AuthService::addSignOutHook("broken", [] { throw std::runtime_error("boom"); });
  AuthService::addSignOutHook("next", [&] { ++ran; });
  AuthService::wipeLocalData();
  EXPECT_EQ(ran, 1);
}

TEST_F(AuthServiceTest, DeletingTheAccountRemovesItAndWipes) {
  AuthService auth;
  const std::string email = freshEmail("delete");
  runTask(auth.signUp(email, "segredo1"));
  PreferencesStore::instance().setBool("presentation_seen", true);
  runTask(auth.deleteOwnAccount());
  EXPECT_FALSE(auth.isLoggedIn());
  EXPECT_FALSE(PreferencesStore::instance().containsKey("presentation_seen"));
  // With the saved session removed too, there is nothing from which a later start could restore
  // the sign-in.
  EXPECT_FALSE(
      PreferencesStore::instance().containsKey(SupabaseClient::instance().auth().storageKey()));
  // The right password now gets the sentence of an unknown account. The failed login also leaves
  // the client signed out, which the next part needs.
  EXPECT_EQ(outcome(auth.loginWithEmail(email, "segredo1")), "E-mail ou senha incorretos");
  // Signed out, the deletion is refused and nothing is wiped.
  PreferencesStore::instance().setBool("kept", true);
  // Any failure will do here; which one it is gets checked by its code at the end.
  EXPECT_NE(outcome(auth.deleteOwnAccount()), "ok");
  EXPECT_TRUE(PreferencesStore::instance().getBool("kept").value_or(false));
  // That refusal is local: with the backend gone it is still "not signed in", never a call
  // sent with an empty bearer.
  server_.reset();
  // Caught by hand because the sentence from outcome() would hide the code. An attempted request
  // would fail with a connection error instead, so this code shows that the session is checked
  // first.
  try {
    runTask(auth.deleteOwnAccount());
    ADD_FAILURE() << "deleted without a session";
  } catch (const AuthException& e) {
    EXPECT_EQ(e.code(), "not_authenticated");
  }
}

// Takes the url by value so the coroutine owns it: it is spawned and carries on after the launcher
// has returned. The string behind tab has to live until the page is written there.
Task<void> browseInto(std::string url, std::string* tab) {
  *tab = co_await signInThroughBrowser(url, "aluna@pexaro.dev", "pexaro123");
}

// Wraps a ready value in a task, so that the launcher lambdas stay ordinary functions. A lambda
// that is itself a coroutine reads its captures through the lambda object, which would then have
// to outlive it.
Task<bool> answer(bool value) {
  co_return value;
}

TEST_F(AuthServiceTest, GoogleSignInCompletesThroughTheLoopbackCallback) {
  std::string authorizeUrl, tab;
  // Starts the browser's part in the background and answers true at once: the answer means
  // "opened", not "signed in".
  AuthService auth(SupabaseClient::instance(), systemPorts(), [&](std::string url) {
    authorizeUrl = url;
    spawn(browseInto(url, &tab));
    return answer(true);
  });
  std::vector<AuthChangeEvent> events;
  auto sub = auth.authStateChanges([&](const AuthState& s) { events.push_back(s.event); });
  EXPECT_TRUE(runTask(auth.loginWithGoogle()));
  EXPECT_FALSE(auth.googleLoginPending());
  EXPECT_EQ(auth.currentUser()->email, "aluna@pexaro.dev");
  EXPECT_EQ(events.back(), AuthChangeEvent::signedIn);
  // The login can finish before the browser has read its result page, so the page is waited for;
  // this also keeps tab alive until it is written.
  runUntil([&] { return !tab.empty(); });
  EXPECT_NE(tab.find("Tudo certo!"), std::string::npos);
  QueryParams q = parseQuery(authorizeUrl.substr(authorizeUrl.find('?') + 1));
  EXPECT_EQ(*findParam(q, "provider"), "google");
  EXPECT_EQ(*findParam(q, "prompt"), "select_account");
  // A search from the end limited to position 0 matches just at the start, so this is a prefix
  // test that leaves the port open.
  EXPECT_EQ(findParam(q, "redirect_to")->rfind("http://127.0.0.1:", 0), 0u);
}

TEST_F(AuthServiceTest, CancellingTheGoogleWaitIsReportedAsCancelled) {
  // The launcher claims success but no browser follows, so the login stays pending until it is
  // cancelled.
  AuthService auth(SupabaseClient::instance(), systemPorts(),
                   [](std::string) { return answer(true); });
  auto task = launch(auth.loginWithGoogle());
  // Cancelling has an effect just while a login is pending, so the test waits for that state
  // first.
  runUntil([&] { return auth.googleLoginPending(); });
  auth.cancelGoogleLogin();
  ASSERT_TRUE(runUntil([&] { return task.done(); }));
  EXPECT_EQ(AuthService::getErrorMessage(task.error()), "Login cancelado");
  EXPECT_FALSE(auth.googleLoginPending());
  EXPECT_FALSE(auth.isLoggedIn());
  auth.cancelGoogleLogin();  // nothing pending: nothing happens
}

}  // namespace
}  // namespace pexaro::test
