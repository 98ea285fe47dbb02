/*
 * Puts account operations on top of the Supabase client: sign-up, password and Google login,
 * sign-out, account deletion and the Portuguese messages shown for failures. Google login waits
 * for a loopback callback while the browser is open, then turns the callback URL into a session; a
 * shared cancellation source lets cancelGoogleLogin() and the destructor end that wait. Leaving an
 * account also wipes local data and runs the registered hooks. Sign-out wipes before it calls the
 * client, whereas deletion wipes only once the server call has succeeded.
 */
#include "core/auth/auth_service.h"

#include <glib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/db/hive_db.h"
#include "core/log/log.h"
#include "core/net/http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/open_url_launcher.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

constexpr const char* kDeleteConfirmation = "UDAMFKK XXMDF WTAVI";

struct SignOutHook {
  std::string name;
  std::function<void()> run;
};

// Later subsystems add theirs when they start: the AI unlock service's celebration flags, the
// simulation statistics memory, the focus cockpit and the focus dashboard.
std::vector<SignOutHook>& signOutHooks() {
  // One list for the whole process, shared by all service instances and built on first use, so a
  // subsystem can register before any AuthService exists.
  static std::vector<SignOutHook> hooks;
  return hooks;
}

// Turns a failure to open the browser into false, so the login flow gets an answer rather than an
// exception.
Task<bool> openInDesktopBrowser(std::string url) {
  try {
    co_await openURL(url);
    co_return true;
  } catch (const std::exception& e) {
    debugLog("⚠️ AuthService: browser not opened: {}", e.what());
    co_return false;
  }
}

// Lowers only A to Z; the bytes of accented UTF-8 letters pass through unchanged. GLib allocates
// the result, hence the g_free after copying.
std::string lowerAscii(const std::string& text) {
  gchar* l = g_ascii_strdown(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(l);
  g_free(l);
  return out;
}

// The text a failure is searched by: transport failures name their kind, as the words of the
// table expect.
std::string failureText(const std::exception& error) {
  // The prefixes are what getErrorMessage looks for: a tls failure becomes "network error
  // (socket): ..." and ends up as the connection message, whatever its own text says about the
  // network. Errors of other types keep their what().
  if (const auto* http = dynamic_cast<const HttpError*>(&error)) {
    switch (http->kind()) {
      case HttpError::Kind::connection:
      case HttpError::Kind::closed:
      case HttpError::Kind::protocol:
      case HttpError::Kind::tls:
      case HttpError::Kind::tooLarge:
        return std::string("network error (socket): ") + http->what();
      case HttpError::Kind::timeout:
        return std::string("timeout: ") + http->what();
      case HttpError::Kind::cancelled:
        return std::string("cancelled: ") + http->what();
    }
  }
  return error.what();
}

// Goes from the most specific source to the least: the loopback's own message, the error code, the
// exact message text, then a generic sentence. Codes come before texts because wording can vary
// for the same code.
std::string authMessage(const AuthException& e) {
  static const std::pair<const char*, const char*> byCode[] = {
      {"pexaro_desktop_login_canceled", "Login cancelado"},
      {"signup_disabled", "O cadastro está fechado no momento. Tente mais tarde."},
      {"email_exists", "Este e-mail já está cadastrado"},
      {"user_already_exists", "Este e-mail já está cadastrado"},
      {"email_not_confirmed", "Confirme seu e-mail antes de entrar"},
      {"invalid_credentials", "E-mail ou senha incorretos"},
      {"weak_password", "Senha fraca. Use ao menos 6 caracteres e misture letras e números"},
      {"over_email_send_rate_limit", "Muitas tentativas seguidas. Espere um pouco e tente de novo"},
      {"over_request_rate_limit", "Muitas tentativas seguidas. Espere um pouco e tente de novo"},
      {"same_password", "A nova senha deve ser diferente da atual"},
      {"validation_failed", "Confira os dados e tente novamente"},
  };
  // Loopback failures already carry a text meant for the user, so it is passed on as it is.
  if (e.code() == loopback::kCode) return e.message();
  for (const auto& [code, message] : byCode)
    if (e.code() == code) return message;
  static const std::pair<const char*, const char*> byMessage[] = {
      {"invalid login credentials", "E-mail ou senha incorretos"},
      {"email not confirmed", "Por favor, confirme seu e-mail antes de fazer login"},
      {"user already registered", "Este e-mail já está cadastrado"},
      {"password should be at least 6 characters", "A senha deve ter no mínimo 6 caracteres"},
      {"invalid email", "E-mail inválido"},
      {"user not found", "Usuário não encontrado"},
      {"same password", "A nova senha deve ser diferente da atual"},
  };
  // The whole lowered message must equal a key, so new keys have to be written in lower case.
  // "Invalid login credentials" matches; the same words with anything after them do not.
  const std::string lowered = lowerAscii(e.message());
  for (const auto& [text, message] : byMessage)
    if (lowered == text) return message;
  // Messages about configuration are shown in full instead of being replaced by the generic
  // sentence.
  if (e.message().find("configuração") != std::string::npos) return e.message();
  return "Não foi possível concluir. Tente novamente.";
}

}  // namespace

AuthService::AuthService() : AuthService(SupabaseClient::instance()) {}

AuthService::AuthService(SupabaseClient& client, LoopbackOptions loopback, BrowserLauncher browser)
    : client_(client), loopback_(std::move(loopback)), browser_(std::move(browser)) {
  // An empty launcher is replaced here, so loginWithGoogle can call browser_ without checking it.
  if (!browser_) browser_ = openInDesktopBrowser;
}

AuthService::~AuthService() {
  // The wait may resume inline; it must not touch this instance any more.
  lifetime_.invalidate();
  if (pendingGoogleLogin_) pendingGoogleLogin_->cancel();
}

std::optional<AuthUser> AuthService::currentUser() const {
  return client_.auth().currentUser();
}

bool AuthService::isLoggedIn() const {
  return currentUser().has_value();
}

bool AuthService::isEmailConfirmed() const {
  auto user = currentUser();
  return user && user->emailConfirmedAt.has_value();
}

AuthSubscription AuthService::authStateChanges(std::function<void(const AuthState&)> listener) {
  return client_.auth().onAuthStateChange(std::move(listener));
}

Task<AuthResponse> AuthService::signUp(std::string email, std::string password) {
  // Only the email is trimmed. The password goes on untouched, since spaces can be part of it.
  co_return co_await client_.auth().signUp(trimUnicode(email), std::move(password),
                                           nlohmann::json::object(),
                                           std::string(kSignInCallbackLink));
}

Task<AuthResponse> AuthService::loginWithEmail(std::string email, std::string password) {
  co_return co_await client_.auth().signInWithPassword(trimUnicode(email), std::move(password));
}

Task<bool> AuthService::loginWithGoogle() {
  auto cancel = std::make_shared<CancellationSource>();
  pendingGoogleLogin_ = cancel;
  // What is needed after the wait is copied into locals, because the service may be destroyed
  // meanwhile. The client itself must still exist when the wait ends.
  SupabaseClient* client = &client_;
  BrowserLauncher browser = browser_;
  auto alive = lifetime_.observer();
  // The launch step may outlive nothing but the wait, so it holds copies, not `this`.
  LoopbackLaunch launch = [client, browser](std::string redirect) -> Task<bool> {
    // Asks Google to show the account chooser even when the browser already has a signed-in
    // account.
    std::map<std::string, std::string> extra{{"prompt", "select_account"}};
    std::string url = client->auth().getOAuthSignInUrl("google", redirect, extra);
    // A plain return: this lambda is not a coroutine but hands over the launcher's Task, so its
    // own captures are not needed once it has returned.
    return browser(std::move(url));
  };
  std::string callback;
  // Held back rather than thrown at once, so the pending slot is cleared after a failed or
  // cancelled wait as well as after a successful one.
  std::exception_ptr failure;
  try {
    callback = co_await awaitGoogleLoopbackCallback(cancel->token(), std::move(launch), loopback_);
  } catch (...) {
    failure = std::current_exception();
  }
  // `alive` is tested first because the member may no longer exist. The comparison leaves the slot
  // alone when a newer login has put its own source there.
  if (alive && pendingGoogleLogin_ == cancel) pendingGoogleLogin_.reset();
  if (failure) std::rethrow_exception(failure);
  // The slot is already empty at this point, so cancelGoogleLogin() covers the wait for the
  // browser but not this exchange. A failure here goes to the caller.
  co_await client->auth().getSessionFromUrl(callback);
  co_return true;
}

void AuthService::cancelGoogleLogin() {
  if (pendingGoogleLogin_ && !pendingGoogleLogin_->cancelled()) pendingGoogleLogin_->cancel();
}

bool AuthService::googleLoginPending() const {
  // Still true after a cancel until the waiting coroutine has resumed and cleared the slot.
  return pendingGoogleLogin_ != nullptr;
}

Task<void> AuthService::sendPasswordResetEmail(std::string email) {
  co_await client_.auth().resetPasswordForEmail(trimUnicode(email),
                                                std::string(kSignInCallbackLink));
}

Task<AuthUser> AuthService::updatePassword(std::string password) {
  // Only the password is set; the other attributes keep their default values.
  UserAttributes attributes;
  attributes.password = std::move(password);
  co_return co_await client_.auth().updateUser(std::move(attributes));
}

// A standard exception from the preferences or from a hook is logged and the wipe goes on. Hooks
// run last, in the order they were added, so they must not count on finding account data still
// stored.
void AuthService::wipeLocalData() {
  try {
    PreferencesStore& prefs = PreferencesStore::instance();
    prefs.clear();
  } catch (const std::exception& e) {
    debugLog("⚠️ AuthService.wipe: preferences: {}", e.what());
  }
  CacheService::wipeAll();
  HiveDB::instance().wipeAccountData();
  // A hook may add hooks; run the ones present now.
  auto hooks = signOutHooks();
  for (const auto& hook : hooks) {
    try {
      hook.run();
    } catch (const std::exception& e) {
      debugLog("⚠️ AuthService.wipe: {}: {}", hook.name, e.what());
    }
  }
}

Task<void> AuthService::signOut() {
  // Runs before the first suspension, so local data is wiped even if the client's sign-out then
  // fails; that failure still reaches the caller.
  wipeLocalData();
  co_await client_.auth().signOut();
}

Task<void> AuthService::deleteOwnAccount() {
  // Without a session the call would go out with an empty bearer; it fails here instead.
  if (!currentUser()) throw AuthException("not_authenticated", "not_authenticated");
  nlohmann::json params{{"p_confirmation", kDeleteConfirmation}};
  // An exception here leaves the coroutine before the wipe, so a refused deletion keeps the local
  // data and the session.
  co_await client_.rpc("fn_delete_own_account", std::move(params));
  wipeLocalData();
  // The account is gone by now and the server may reject its session. Such a failure is only
  // logged, so the caller still sees the deletion as done.
  try {
    co_await client_.auth().signOut();
  } catch (const std::exception& e) {
    debugLog("🔐 AuthService.deleteOwnAccount: sign-out after deletion: {}", e.what());
  }
}

std::string AuthService::getErrorMessage(const std::exception& error) {
  if (const auto* auth = dynamic_cast<const AuthException*>(&error)) return authMessage(*auth);
  const std::string text = lowerAscii(failureText(error));
  // Cancellation is tested before the other words: "cancelled: socket closed" gives "Login
  // cancelado", not the connection message. Both spellings are accepted.
  if (text.find("canceled") != std::string::npos || text.find("cancelled") != std::string::npos)
    return "Login cancelado";
  if (text.find("network") != std::string::npos || text.find("socket") != std::string::npos)
    return "Erro de conexão. Verifique sua internet";
  if (text.find("timeout") != std::string::npos)
    return "Tempo de conexão esgotado. Tente novamente";
  return "Ocorreu um erro. Tente novamente";
}

std::string AuthService::getErrorMessage(std::exception_ptr error) {
  try {
    // A null pointer throws nothing and falls through to the generic message. Catching by
    // reference keeps the dynamic type, which the other overload needs for its casts.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return getErrorMessage(e);
  } catch (...) {
  }
  return "Ocorreu um erro. Tente novamente";
}

void AuthService::addSignOutHook(std::string name, std::function<void()> hook) {
  // The name serves only to label a failure in the log. Adding the same name twice keeps both
  // hooks, and both run.
  signOutHooks().push_back({std::move(name), std::move(hook)});
}

void AuthService::clearSignOutHooksForTesting() {
  signOutHooks().clear();
}

}  // namespace pexaro
