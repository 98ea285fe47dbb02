#pragma once
// Client of the auth REST protocol under /auth/v1/: sign-up and sign-in, PKCE, refresh, sign-out,
// recovery, user updates and one-time codes, with the session kept in a SessionStorage and an
// auth-state stream that replays its latest event to each new listener.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/net/http_client.h"
#include "core/net/url.h"
#include "core/supabase/auth_session.h"

namespace pexaro {

class SessionStorage;
class Timer;

struct AuthResponse {
  std::optional<AuthSession> session;  // none when the server withholds it (unconfirmed e-mail)
  std::optional<AuthUser> user;
};

struct UserAttributes {
  std::optional<std::string> email;
  std::optional<std::string> password;
  std::optional<nlohmann::json> data;  // user metadata, merged by the server
};

enum class OtpType { signup, recovery, magiclink, email, emailChange, invite };

enum class SignOutScope { global, local, others };

// Handle of one auth-state listener; removing it (or destroying it) stops the calls.
class AuthSubscription {
 public:
  AuthSubscription() = default;
  AuthSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  AuthSubscription(AuthSubscription&& o) noexcept : cancel_(std::move(o.cancel_)) {
    o.cancel_ = nullptr;
  }
  AuthSubscription& operator=(AuthSubscription&& o) noexcept {
    if (this != &o) {
      cancel();
      cancel_ = std::move(o.cancel_);
      o.cancel_ = nullptr;
    }
    return *this;
  }
  ~AuthSubscription() { cancel(); }
  void cancel() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  std::function<void()> cancel_;
};

class AuthClient {
 public:
  // Refreshes this long before the access token expires.
  static constexpr std::int64_t kRefreshMarginMs = 30'000;

  AuthClient(std::string baseUrl, std::string publishableKey, std::shared_ptr<HttpClient> http,
             std::shared_ptr<SessionStorage> storage, std::string storageKey);
  ~AuthClient();
  AuthClient(const AuthClient&) = delete;
  AuthClient& operator=(const AuthClient&) = delete;

  // Restores the stored session (refreshing it when it has expired) and emits the initial event.
  Task<void> initialize();

  const std::optional<AuthSession>& currentSession() const { return session_; }
  std::optional<AuthUser> currentUser() const;
  const std::string& storageKey() const { return storageKey_; }

  // The listener first receives the latest event (when there is one), then every later one.
  AuthSubscription onAuthStateChange(std::function<void(const AuthState&)> listener);

  // With `emailRedirectTo`, the confirmation e-mail's link returns there with a code for
  // exchangeCodeForSession (PKCE).
  Task<AuthResponse> signUp(std::string email, std::string password,
                            nlohmann::json data = nlohmann::json::object(),
                            std::optional<std::string> emailRedirectTo = std::nullopt);
  Task<AuthResponse> signInWithPassword(std::string email, std::string password);
  // Magic link / e-mail code; no session until verifyOtp or the link's code exchange.
  Task<void> signInWithOtp(std::string email, bool shouldCreateUser = true,
                           std::optional<std::string> redirectTo = std::nullopt);
  // Authorisation address for a provider, with a fresh PKCE challenge; the verifier is kept for
  // exchangeCodeForSession.
  std::string getOAuthSignInUrl(const std::string& provider, const std::string& redirectTo,
                                const std::map<std::string, std::string>& queryParams = {});
  Task<AuthSession> exchangeCodeForSession(std::string authCode);
  // Takes a callback address: its "code" is exchanged; its "error" becomes an AuthException.
  Task<AuthSession> getSessionFromUrl(std::string url);
  Task<AuthSession> refreshSession();
  // Local session and stored data are cleared first-hand, even when the server call fails (that
  // failure is rethrown afterwards).
  Task<void> signOut(SignOutScope scope = SignOutScope::local);
  Task<void> resetPasswordForEmail(std::string email,
                                   std::optional<std::string> redirectTo = std::nullopt);
  Task<AuthUser> updateUser(UserAttributes attributes);
  Task<AuthResponse> verifyOtp(OtpType type, std::string email, std::string token);
  Task<AuthResponse> verifyOtpTokenHash(OtpType type, std::string tokenHash);
  // The server's current record of the signed-in user.
  Task<AuthUser> getUser();

  // A valid access token, refreshed first when it expires within the margin; none when signed
  // out.
  Task<std::optional<std::string>> validAccessToken();
  // After a 401 from another service: refresh once (shared by concurrent callers).
  Task<std::optional<std::string>> refreshAfterUnauthorized(std::string rejectedToken);

  // Called with the new access token (or none) whenever it changes.
  std::function<void(const std::optional<std::string>&)> onAccessTokenChanged;

 private:
  struct Shared;
  Task<nlohmann::json> call(std::string method, std::string path, nlohmann::json body,
                            std::optional<std::string> bearer, QueryParams query = {});
  void setSession(AuthSession session, AuthChangeEvent event);
  void clearSession();
  void emit(AuthChangeEvent event);
  void persist();
  void scheduleAutoRefresh();
  Task<AuthSession> doRefresh(std::string refreshToken);
  std::string newCodeChallenge();
  std::int64_t nowMs() const;

  std::string baseUrl_;
  std::string key_;
  std::shared_ptr<HttpClient> http_;
  std::shared_ptr<SessionStorage> storage_;
  std::string storageKey_;
  std::optional<AuthSession> session_;
  std::optional<AuthState> lastState_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<Timer> refreshTimer_;
  // The client can be destroyed (sign-out resets it) while a request waits on the network.
  LifetimeToken lifetime_;
};

}  // namespace pexaro
