// The sign-in, recovery and reset controllers over a backend client on an in-process fake auth
// server: validation tables, what reaches the backend, results and the loading flag.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "backend/fake_http_client.h"
#include "core/auth/auth_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "features/user/auth/controllers/auth_controller.h"
#include "features/user/auth/controllers/forgot_password_controller.h"
#include "features/user/auth/controllers/reset_password_controller.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

using nlohmann::json;

// An unconfirmed user lacks the email_confirmed_at key altogether, rather than carrying it as
// null.
json fakeUser(bool confirmed) {
  json u{{"id", "u-1"}, {"email", "aluna@exemplo.com"}, {"created_at", "2025-01-01T00:00:00Z"}};
  if (confirmed) u["email_confirmed_at"] = "2025-01-01T00:00:00Z";
  return u;
}

// The flag reaches only the nested user, so a reply can carry tokens and still describe an
// unconfirmed address.
json fakeSession(bool confirmed = true) {
  return json{{"access_token", "a"},
              {"refresh_token", "r"},
              {"expires_in", 3600},
              {"token_type", "bearer"},
              {"user", fakeUser(confirmed)}};
}

// Tests vary the code and the status, and expect the controllers to answer with their own
// Portuguese sentence instead of this message.
HttpResponse authError(int status, const char* code, const char* message) {
  return FakeHttpClient::json(status, json{{"error_code", code}, {"msg", message}}.dump());
}

class ControllersTest : public ::testing::Test {
 protected:
  // Each test gets a new fake, client and in-memory session, so neither recorded requests nor a
  // sign-in carry over from one test to the next.
  void SetUp() override {
    http_ = std::make_shared<FakeHttpClient>();
    client_ = std::make_unique<SupabaseClient>(SupabaseOptions{
        "http://127.0.0.1:9", "key", http_, std::make_shared<MemorySessionStorage>(), nullptr});
    // Registered for every test because signing out is a step in several of them, both directly
    // through the client and through cancelAndSignOut.
    http_->on("POST", "/auth/v1/logout",
              [](const HttpRequest&) { return FakeHttpClient::json(204, ""); });
  }

  // A service whose browser step answers `opens`.
  std::unique_ptr<AuthService> service(bool opens = true) {
    // Port 0: any free port, as no browser ever calls back here.
    return std::make_unique<AuthService>(*client_, LoopbackOptions{{0}},
                                         [opens](std::string) { return answer(opens); });
  }
  // A coroutine of its own, taking the value as a parameter: parameters are copied into the
  // coroutine frame, while a lambda coroutine would read its captures through a closure that may
  // be gone when it resumes.
  static Task<bool> answer(bool value) { co_return value; }

  // Needs at least one recorded request with a JSON body. It reads the newest one, so call it
  // before anything else, such as a sign-out, sends another.
  json lastBody() const { return json::parse(http_->requests.back().body); }

  // Shared with the client, which lets a test add replies and read the recorded requests after the
  // client is built.
  std::shared_ptr<FakeHttpClient> http_;
  // Services are built on this object. Controllers are locals of the test body, so they are
  // destroyed before the fixture releases it.
  std::unique_ptr<SupabaseClient> client_;
};

TEST_F(ControllersTest, EmailRuleOfTheSignInForm) {
  const std::string local64(64, 'a');
  const std::string longDomain = std::string(185, 'b') + ".com";  // 64 + 1 + 189 = 254
  struct Case {
    std::string email;
    const char* expected;  // nullptr: accepted
  };
  // The two long addresses sit on either side of the limit: 254 characters pass, and the extra "b"
  // makes 255, which gets the length message rather than the invalid one. Outer blanks are
  // trimmed, so blanks alone count as empty, but a line break inside the address is refused.
  const std::vector<Case> cases = {
      {"", "Por favor, digite seu e-mail"},
      {"   \t", "Por favor, digite seu e-mail"},
      {"  aluna@exemplo.com  ", nullptr},
      {"aluna+olimpiada@exemplo.com.br", nullptr},
      {"o'brien@exemplo.museum", nullptr},
      {local64 + "@" + longDomain, nullptr},
      {local64 + "@b" + longDomain, "E-mail muito longo"},
      {"aluna@localhost", "E-mail inválido"},
      {"aluna@-exemplo.com", "E-mail inválido"},
      {"aluna..x@exemplo.com", "E-mail inválido"},
      {"aluna@exemplo.com\nx", "E-mail inválido"},
      {"joão@exemplo.com", "E-mail inválido"},
      {"sem-arroba", "E-mail inválido"},
  };
  // An accepted address yields an empty optional, so the null rows need their own branch instead
  // of a comparison with a null pointer.
  for (const auto& c : cases) {
    auto got = AuthController::validateEmailValue(c.email);
    if (c.expected)
      EXPECT_EQ(got, c.expected) << c.email;
    else
      EXPECT_FALSE(got) << c.email << ": " << got.value_or("");
  }
}

// An empty password is refused in both modes, but the six-character minimum applies to sign-up
// alone: "1" passes for login, while "12345" fails for sign-up.
TEST_F(ControllersTest, PasswordRuleDependsOnTheMode) {
  AuthController login(AuthMode::login, service());
  AuthController signup(AuthMode::signup, service());
  EXPECT_EQ(login.validatePassword(""), "Por favor, digite sua senha");
  EXPECT_EQ(signup.validatePassword(""), "Por favor, digite sua senha");
  EXPECT_FALSE(login.validatePassword("1"));
  EXPECT_EQ(signup.validatePassword("12345"), "A senha deve ter no mínimo 6 caracteres");
  EXPECT_FALSE(signup.validatePassword("123456"));
  EXPECT_FALSE(signup.validatePassword(std::string(500, 'x')));  // no upper limit here
  // The rule reads the mode at the time of the call, so a controller built for login refuses
  // "12345" once toggled.
  login.toggleMode();
  EXPECT_EQ(login.mode(), AuthMode::signup);
  EXPECT_EQ(login.validatePassword("12345"), "A senha deve ter no mínimo 6 caracteres");
}

TEST_F(ControllersTest, InvalidFormsAreRefusedBeforeAnyRequest) {
  struct Case {
    AuthMode mode;
    const char* email;
    const char* password;
    const char* message;
    AuthField focus;
  };
  // With both fields empty the address is reported, which fixes the order of the checks: address
  // first, then password. The focus names the field that failed.
  const std::vector<Case> cases = {
      {AuthMode::login, "", "", "Por favor, digite seu e-mail", AuthField::email},
      {AuthMode::login, "aluna@exemplo", "x", "E-mail inválido", AuthField::email},
      {AuthMode::login, "aluna@exemplo.com", "", "Por favor, digite sua senha",
       AuthField::password},
      {AuthMode::signup, "aluna@exemplo.com", "12345", "A senha deve ter no mínimo 6 caracteres",
       AuthField::password},
  };
  for (const auto& c : cases) {
    AuthController controller(c.mode, service());
    int notified = 0;
    auto sub = controller.addListener([&] { ++notified; });
    AuthResult r = runTask(controller.submit(c.email, c.password));
    EXPECT_EQ(r, AuthResult::failure(c.message, c.focus)) << c.email;
    // No notification at all means the loading flag is not even raised for a refused form.
    EXPECT_EQ(notified, 0);
  }
  // Checked once after the loop, so it covers all the cases, and also shows that building the
  // client and the services sends nothing.
  EXPECT_TRUE(http_->requests.empty());
}

TEST_F(ControllersTest, LoginSendsTheTrimmedAddressAndThePasswordAsTyped) {
  http_->on("POST", "/auth/v1/token",
            [](const HttpRequest&) { return FakeHttpClient::json(200, fakeSession().dump()); });
  AuthController controller(AuthMode::login, service());
  std::vector<bool> loading;
  // Records the flag at each notification. The expected {true, false} therefore allows exactly two
  // notifications, and a repeated one would fail the test.
  auto sub = controller.addListener([&] { loading.push_back(controller.isLoading()); });
  AuthResult r = runTask(controller.submit("  aluna@exemplo.com ", " x "));
  EXPECT_EQ(r, AuthResult::success("Login realizado com sucesso!"));
  EXPECT_EQ(lastBody()["email"], "aluna@exemplo.com");
  // Blanks may belong to a password, so unlike the address it must arrive untouched.
  EXPECT_EQ(lastBody()["password"], " x ");
  EXPECT_EQ(loading, (std::vector<bool>{true, false}));
}

TEST_F(ControllersTest, SignUpResultFollowsTheConfirmation) {
  struct Case {
    json reply;
    AuthResult expected;
  };
  // The second reply carries tokens but an unconfirmed user, and still expects the confirmation
  // message. The outcome thus depends on the user's confirmation, not on whether a session came
  // back.
  const std::vector<Case> cases = {
      {fakeUser(false),
       AuthResult::success("Conta criada! Verifique seu e-mail para confirmar", true, true)},
      {fakeSession(false),
       AuthResult::success("Conta criada! Verifique seu e-mail para confirmar", true, true)},
      {fakeSession(true), AuthResult::success("Conta criada com sucesso!")},
  };
  for (const auto& c : cases) {
    // The reply is copied into the handler, so it does not depend on the loop variable.
    http_->once("POST", "/auth/v1/signup", [reply = c.reply](const HttpRequest&) {
      return FakeHttpClient::json(200, reply.dump());
    });
    AuthController controller(AuthMode::signup, service());
    EXPECT_EQ(runTask(controller.submit("aluna@exemplo.com", "segredo1")), c.expected)
        << c.reply.dump();
    // A case that was given a session would otherwise leave the client signed in for whatever runs
    // next.
    runTask(client_->auth().signOut());
  }
}

TEST_F(ControllersTest, BackendFailuresBecomeToastsWithoutFocusAndEndLoading) {
  struct Case {
    HttpResponse reply;
    const char* message;
  };
  // The last reply is not JSON and so has no error code to look up, which leads to the generic
  // sentence.
  const std::vector<Case> cases = {
      {authError(400, "invalid_credentials", "Invalid login credentials"),
       "E-mail ou senha incorretos"},
      {authError(400, "email_not_confirmed", "Email not confirmed"),
       "Confirme seu e-mail antes de entrar"},
      {authError(429, "over_request_rate_limit", "Too many"),
       "Muitas tentativas seguidas. Espere um pouco e tente de novo"},
      {FakeHttpClient::json(502, "<html>"), "Não foi possível concluir. Tente novamente."},
  };
  for (const auto& c : cases) {
    http_->once("POST", "/auth/v1/token", [reply = c.reply](const HttpRequest&) { return reply; });
    AuthController controller(AuthMode::login, service());
    EXPECT_EQ(runTask(controller.submit("aluna@exemplo.com", "x")), AuthResult::failure(c.message));
    // The flag has to drop on failure as well, or the form would stay busy after the error.
    EXPECT_FALSE(controller.isLoading());
  }
}

TEST_F(ControllersTest, GoogleCancelIsSilentAndAFailureIsShown) {
  AuthController controller(AuthMode::login, service());
  // Launched rather than run to its end, because the flow stays pending until it is cancelled. The
  // loop is then turned until cancelling is offered.
  auto task = launch(controller.signInWithGoogle());
  ASSERT_TRUE(runUntil([&] { return controller.canCancelGoogle(); }));
  EXPECT_TRUE(controller.isLoading());
  std::vector<std::pair<bool, bool>> seen;  // (loading, cancel offered) at each notification
  // Added only once the flow is waiting, so the notifications of its start are not in the list.
  auto sub = controller.addListener(
      [&] { seen.emplace_back(controller.isLoading(), controller.canCancelGoogle()); });
  controller.cancelGoogleSignIn();
  ASSERT_TRUE(runUntil([&] { return task.done(); }));
  EXPECT_EQ(task.result(), AuthResult::cancelled());
  // One notification with both flags already down: a listener never sees loading ended while
  // cancel is still offered, or the reverse.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, false}}));

  // Here the browser step answers false, so the flow ends at once with a visible failure instead
  // of waiting to be cancelled.
  AuthController noBrowser(AuthMode::login, service(false));
  EXPECT_EQ(runTask(noBrowser.signInWithGoogle()), AuthResult::failure(loopback::kBrowserFailure));
  EXPECT_FALSE(noBrowser.isLoading());
  EXPECT_FALSE(noBrowser.canCancelGoogle());
}

TEST_F(ControllersTest, RecoveryAddressRuleAcceptsWhatSignInAccepts) {
  struct Case {
    const char* email;
    const char* expected;
  };
  // The incomplete domain is refused here with a longer sentence than the one on the sign-in form,
  // so the two messages are not interchangeable.
  const std::vector<Case> cases = {
      {"", "Por favor, digite seu e-mail"},
      {"aluna+pexaro@exemplo.com", nullptr},
      {"aluna@exemplo.online", nullptr},
      {" aluna@exemplo.com.br ", nullptr},
      {"aluna@exemplo", "E-mail inválido. Verifique e tente novamente"},
  };
  for (const auto& c : cases) {
    auto got = ForgotPasswordController::validateEmail(c.email);
    if (c.expected)
      EXPECT_EQ(got, c.expected) << c.email;
    else
      EXPECT_FALSE(got) << c.email;
    // Every address the sign-in form takes is taken here too.
    if (!AuthController::validateEmailValue(c.email)) {
      // The check runs one way only: an address refused at sign-in, such as "aluna@exemplo", skips
      // it.
      EXPECT_FALSE(got) << c.email;
    }
  }
}

TEST_F(ControllersTest, RecoveryAnswersNeverTellWhetherAnAccountExists) {
  struct Case {
    HttpResponse reply;
    ForgotPasswordResult expected;
  };
  // An unknown user gives the same success as a real send, while a rate limit or a server error is
  // still reported.
  const std::vector<Case> cases = {
      {FakeHttpClient::json(200, "{}"), ForgotPasswordResult::success()},
      {authError(404, "user_not_found", "User not found"), ForgotPasswordResult::success()},
      {authError(429, "over_email_send_rate_limit", "Email rate limit exceeded"),
       ForgotPasswordResult::failure("Muitas tentativas. Aguarde alguns minutos")},
      {authError(500, "unexpected_failure", "boom"),
       ForgotPasswordResult::failure("Erro ao enviar e-mail. Tente novamente")},
  };
  for (const auto& c : cases) {
    http_->once("POST", "/auth/v1/recover",
                [reply = c.reply](const HttpRequest&) { return reply; });
    ForgotPasswordController controller(service());
    EXPECT_EQ(runTask(controller.sendRecoveryEmail(" aluna@exemplo.com ")), c.expected);
    // The blanks around the typed address are gone by the time it is sent.
    EXPECT_EQ(lastBody()["email"], "aluna@exemplo.com");
    EXPECT_FALSE(controller.isLoading());
  }
  ForgotPasswordController controller(service());
  // The fake still holds the requests of the cases above, so the test compares counts instead of
  // expecting an empty list.
  const auto before = http_->requests.size();
  EXPECT_EQ(runTask(controller.sendRecoveryEmail("")),
            ForgotPasswordResult::failure("Por favor, digite seu e-mail"));
  EXPECT_EQ(http_->requests.size(), before);
}

TEST_F(ControllersTest, NewPasswordRules) {
  // The longest accepted length and the first refused one.
  const std::string p72(72, 'a'), p73(73, 'a');
  struct Case {
    std::string password, confirm;
    const char* expected;  // nullptr: sent
  };
  // Each refused row breaks one rule while passing those before it: "12345" is confirmed
  // correctly, so only its length can fail. The trailing blank in "segredo1 " counts as a
  // mismatch, as neither field is trimmed.
  const std::vector<Case> cases = {
      {"", "", "Por favor, digite a nova senha"},
      {"12345", "12345", "A senha deve ter no mínimo 6 caracteres"},
      {p73, p73, "A senha deve ter no máximo 72 caracteres"},
      {"segredo1", "", "Por favor, confirme a nova senha"},
      {"segredo1", "segredo1 ", "As senhas não coincidem"},
      {p72, p72, nullptr},
  };
  http_->on("PUT", "/auth/v1/user",
            [](const HttpRequest&) { return FakeHttpClient::json(200, fakeUser(true).dump()); });
  http_->on("POST", "/auth/v1/verify",
            [](const HttpRequest&) { return FakeHttpClient::json(200, fakeSession().dump()); });
  // Opens the recovery session that the password change needs. It has to follow the verify handler
  // registered above.
  runTask(client_->auth().verifyOtp(OtpType::recovery, "aluna@exemplo.com", "123456"));
  for (const auto& c : cases) {
    ResetPasswordController controller(service());
    const auto before = http_->requests.size();
    auto r = runTask(controller.updatePassword(c.password, c.confirm));
    if (c.expected) {
      EXPECT_EQ(r, ResetPasswordResult::failure(c.expected)) << c.password.size();
      // A refusal by these rules is local, so the request count stays as it was.
      EXPECT_EQ(http_->requests.size(), before);
    } else {
      EXPECT_EQ(r, ResetPasswordResult::success());
      EXPECT_EQ(lastBody()["password"], c.password);
    }
  }
}

TEST_F(ControllersTest, NewPasswordRefusalsAndCancellingRecovery) {
  http_->on("POST", "/auth/v1/verify",
            [](const HttpRequest&) { return FakeHttpClient::json(200, fakeSession().dump()); });
  // Answers the first change only, which reaches the backend because the password passes the local
  // rules. The same_password code is what selects the sentence expected below.
  http_->once("PUT", "/auth/v1/user", [](const HttpRequest&) {
    return authError(422, "same_password", "New password should be different");
  });
  runTask(client_->auth().verifyOtp(OtpType::recovery, "aluna@exemplo.com", "123456"));
  ResetPasswordController controller(service());
  EXPECT_EQ(runTask(controller.updatePassword("segredo1", "segredo1")),
            ResetPasswordResult::failure("A nova senha deve ser diferente da atual"));
  // Ends the recovery session, using the logout reply from SetUp.
  runTask(controller.cancelAndSignOut());
  EXPECT_FALSE(client_->auth().currentSession());
  EXPECT_FALSE(controller.isLoading());
  // Without the recovery session the change is refused with the generic sentence.
  EXPECT_EQ(runTask(controller.updatePassword("segredo2", "segredo2")),
            ResetPasswordResult::failure("Não foi possível concluir. Tente novamente."));
}

}  // namespace
}  // namespace pexaro::test
