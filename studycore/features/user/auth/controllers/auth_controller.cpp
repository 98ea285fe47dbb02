/*
 * Validates sign-in input, runs the service calls as coroutines and reports each outcome as an
 * AuthResult. submit() checks the form, raises the loading flag, awaits login() or signup() by
 * mode, maps any exception to a message and lowers the flag. Since the controller can be destroyed
 * during an await, coroutines that touch members afterwards first ask an observer of lifetime_
 * whether it still exists.
 */
#include "features/user/auth/controllers/auth_controller.h"

#include <glib.h>

#include "core/auth/auth_service.h"
#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

GRegex* emailPattern() {
  static GRegex* re = g_regex_new(
      "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
      "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$",
      GRegexCompileFlags(G_REGEX_OPTIMIZE | G_REGEX_DOLLAR_ENDONLY), GRegexMatchFlags(0), nullptr);
  return re;
}

}  // namespace

// Does not trim, so callers must: a leading space fails the pattern.
bool isAcceptedEmail(const std::string& email) {
  if (email.empty() || utf16Length(email) > 254) return false;
  return g_regex_match(emailPattern(), email.c_str(), GRegexMatchFlags(0), nullptr);
}

AuthController::AuthController(AuthMode mode, std::unique_ptr<AuthService> service)
    : mode_(mode), service_(service ? std::move(service) : std::make_unique<AuthService>()) {}

AuthController::~AuthController() {
  // Coroutines still suspended then see their observer as false and leave the members alone.
  lifetime_.invalidate();
}

void AuthController::toggleMode() {
  mode_ = toggled(mode_);
  notifyListeners();
}

void AuthController::setLoading(bool value) {
  if (isLoading_ == value) return;
  isLoading_ = value;
  notifyListeners();
}

std::optional<std::string> AuthController::validateEmailValue(const std::string& email) {
  const std::string trimmed = trimUnicode(email);
  if (trimmed.empty()) return "Por favor, digite seu e-mail";
  // Tested before isAcceptedEmail, which also refuses this length but would give the less precise
  // message.
  if (utf16Length(trimmed) > 254) return "E-mail muito longo";
  if (!isAcceptedEmail(trimmed)) return "E-mail inválido";
  return std::nullopt;
}

std::optional<std::string> AuthController::validatePassword(const std::string& password) const {
  if (password.empty()) return "Por favor, digite sua senha";
  // Login skips the length rule and leaves shorter passwords to the backend. Units are UTF-16, so
  // three emoji of two units each pass.
  if (mode_ == AuthMode::signup && utf16Length(password) < 6)
    return "A senha deve ter no mínimo 6 caracteres";
  return std::nullopt;
}

std::optional<AuthResult> AuthController::validateForm(const std::string& email,
                                                       const std::string& password) const {
  if (auto m = validateEmailValue(email)) return AuthResult::failure(*m, AuthField::email);
  if (auto m = validatePassword(password)) return AuthResult::failure(*m, AuthField::password);
  return std::nullopt;
}

Task<AuthResult> AuthController::submit(std::string email, std::string password) {
  const std::string trimmed = trimUnicode(email);
  if (auto invalid = validateForm(trimmed, password)) co_return *invalid;
  auto alive = lifetime_.observer();
  setLoading(true);
  AuthResult result;
  std::exception_ptr failure;
  try {
    if (mode_ == AuthMode::login)
      result = co_await login(trimmed, password);
    else
      result = co_await signup(trimmed, password);
  } catch (...) {
    failure = std::current_exception();
  }
  // Must precede any member access after the await. The exception was only stored above, so a
  // failure in a destroyed controller also ends as cancelled.
  if (!alive) co_return AuthResult::cancelled();
  // The mapping never throws, so loading always ends here.
  if (failure) result = AuthResult::failure(AuthService::getErrorMessage(failure));
  setLoading(false);
  co_return result;
}

Task<AuthResult> AuthController::login(std::string email, std::string password) {
  AuthResponse res = co_await service_->loginWithEmail(std::move(email), std::move(password));
  if (!res.user) co_return AuthResult::failure("Não foi possível fazer login. Tente novamente.");
  co_return AuthResult::success("Login realizado com sucesso!");
}

Task<AuthResult> AuthController::signup(std::string email, std::string password) {
  // Needs its own observer because service_ is read again after the await.
  auto alive = lifetime_.observer();
  AuthResponse res = co_await service_->signUp(std::move(email), std::move(password));
  if (!res.user) co_return AuthResult::failure("Não foi possível criar a conta. Tente novamente.");
  if (!alive) co_return AuthResult::cancelled();
  if (!service_->isEmailConfirmed())
    co_return AuthResult::success("Conta criada! Verifique seu e-mail para confirmar", true, true);
  co_return AuthResult::success("Conta criada com sucesso!");
}

Task<AuthResult> AuthController::signInWithGoogle() {
  auto alive = lifetime_.observer();
  // Set before setLoading, and cleared before it below, so that listeners it notifies read the
  // matching canCancelGoogle().
  googleInFlight_ = true;
  setLoading(true);
  AuthResult result;
  try {
    bool ok = co_await service_->loginWithGoogle();
    result = ok ? AuthResult::success("Pronto, você entrou!")
                : AuthResult::failure("Não foi possível autenticar com Google.");
  } catch (...) {
    std::string message = AuthService::getErrorMessage(std::current_exception());
    // Cancelling is recognised by this exact text, so it must stay equal to the message
    // getErrorMessage returns.
    result = message == "Login cancelado" ? AuthResult::cancelled() : AuthResult::failure(message);
  }
  if (!alive) co_return AuthResult::cancelled();
  googleInFlight_ = false;
  setLoading(false);
  co_return result;
}

void AuthController::cancelGoogleSignIn() {
  // Changes no flags here; the pending signInWithGoogle clears them when its await ends.
  service_->cancelGoogleLogin();
}

}  // namespace pexaro
