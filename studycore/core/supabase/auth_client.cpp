#include "core/supabase/auth_client.h"

#include "core/utils/unicode_trim.h"

#include <sys/random.h>

#include "core/async/single_flight.h"
#include "core/async/timer.h"
#include "core/crypto/digest.h"
#include "core/json/json_reader.h"
#include "core/log/log.h"
#include "core/net/url.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/session_storage.h"
#include "core/time/clock.h"

namespace pexaro {

using nlohmann::json;

struct AuthClient::Shared {
  std::map<std::uint64_t, std::function<void(const AuthState&)>> listeners;
  std::uint64_t nextId = 1;
  SingleFlight<int, AuthSession> refresh;
};

namespace {

constexpr std::chrono::milliseconds kAuthTimeout{30000};
constexpr std::chrono::milliseconds kRetryRefreshAfter{10000};

const char* otpTypeName(OtpType t) {
  switch (t) {
    case OtpType::signup:
      return "signup";
    case OtpType::recovery:
      return "recovery";
    case OtpType::magiclink:
      return "magiclink";
    case OtpType::email:
      return "email";
    case OtpType::emailChange:
      return "email_change";
    case OtpType::invite:
      return "invite";
  }
  return "email";
}

std::string randomVerifier() {
  return randomBase64Url(42);
}

std::string textOrFallback(const json& j, const char* key, const std::string& fallback) {
  if (j.is_object() && j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
  return fallback;
}

// A refresh refused by the server (4xx) ends the session; a transport failure or 5xx does not.
bool refreshRefused(const AuthException& e) {
  return e.status() && *e.status() >= 400 && *e.status() < 500;
}

}  // namespace

AuthClient::AuthClient(std::string baseUrl, std::string publishableKey,
                       std::shared_ptr<HttpClient> http, std::shared_ptr<SessionStorage> storage,
                       std::string storageKey)
    : baseUrl_(std::move(baseUrl)),
      key_(std::move(publishableKey)),
      http_(std::move(http)),
      storage_(std::move(storage)),
      storageKey_(std::move(storageKey)),
      shared_(std::make_shared<Shared>()),
      refreshTimer_(std::make_unique<Timer>()) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

AuthClient::~AuthClient() = default;

std::int64_t AuthClient::nowMs() const {
  return Clock::instance().nowMs();
}

std::optional<AuthUser> AuthClient::currentUser() const {
  if (!session_) return std::nullopt;
  return session_->user;
}

AuthSubscription AuthClient::onAuthStateChange(std::function<void(const AuthState&)> listener) {
  auto id = shared_->nextId++;
  shared_->listeners.emplace(id, listener);
  std::weak_ptr<Shared> weak = shared_;
  if (lastState_) listener(*lastState_);
  return AuthSubscription([weak, id] {
    if (auto s = weak.lock()) s->listeners.erase(id);
  });
}

void AuthClient::emit(AuthChangeEvent event) {
  lastState_ = AuthState{event, session_};
  debugLog("🔐 AuthClient: {}", authChangeEventName(event));
  auto listeners = shared_->listeners;
  auto state = *lastState_;
  for (auto& [id, fn] : listeners) {
    // A listener may have removed a later one.
    if (shared_->listeners.count(id)) fn(state);
  }
}

void AuthClient::persist() {
  try {
    if (session_)
      storage_->write(storageKey_, session_->toJson().dump());
    else
      storage_->remove(storageKey_);
  } catch (const std::exception& e) {
    debugLog("⚠️ AuthClient.persist: {}", e.what());
  }
}

void AuthClient::setSession(AuthSession session, AuthChangeEvent event) {
  bool tokenChanged = !session_ || session_->accessToken != session.accessToken;
  session_ = std::move(session);
  persist();
  scheduleAutoRefresh();
  if (tokenChanged && onAccessTokenChanged) onAccessTokenChanged(session_->accessToken);
  emit(event);
}

void AuthClient::clearSession() {
  bool had = session_.has_value();
  session_.reset();
  refreshTimer_->cancel();
  persist();
  try {
    storage_->remove(storageKey_ + "-code-verifier");
  } catch (...) {
  }
  if (had && onAccessTokenChanged) onAccessTokenChanged(std::nullopt);
}

void AuthClient::scheduleAutoRefresh() {
  refreshTimer_->cancel();
  if (!session_) return;
  std::int64_t due = session_->expiresAt * 1000 - kRefreshMarginMs - nowMs();
  std::weak_ptr<Shared> weak = shared_;
  refreshTimer_->start(std::chrono::milliseconds(std::max<std::int64_t>(0, due)), [this, weak] {
    if (weak.expired() || !session_) return;
    spawn([](AuthClient* self, std::weak_ptr<Shared> w) -> Task<void> {
      try {
        co_await self->refreshSession();
      } catch (const AuthException& e) {
        if (w.expired()) co_return;
        if (!refreshRefused(e) && self->session_)
          self->refreshTimer_->start(kRetryRefreshAfter, [self] { self->scheduleAutoRefresh(); });
        throw;
      } catch (const HttpError&) {
        if (w.expired()) co_return;
        if (self->session_)
          self->refreshTimer_->start(kRetryRefreshAfter, [self] { self->scheduleAutoRefresh(); });
        throw;
      }
    }(this, weak));
  });
}

Task<json> AuthClient::call(std::string method, std::string path, json body,
                            std::optional<std::string> bearer, QueryParams query) {
  HttpRequest req;
  req.method = method;
  req.url = appendQuery(baseUrl_ + "/auth/v1/" + path, query);
  req.headers.set("apikey", key_);
  req.headers.set("Authorization", "Bearer " + (bearer ? *bearer : key_));
  req.headers.set("Content-Type", "application/json;charset=UTF-8");
  req.headers.set("Accept", "application/json");
  req.headers.set("X-Client-Info", "pexaro-cpp");
  if (!body.is_null()) req.body = body.dump();
  req.timeout = kAuthTimeout;
  auto alive = lifetime_.observer();
  std::shared_ptr<HttpClient> http = http_;
  HttpResponse res = co_await http->send(std::move(req));
  // Destroyed while the reply was on its way: every caller (refresh, sign-in...) would go on to
  // touch this client, so the reply ends here.
  if (!alive) throw HttpError(HttpError::Kind::cancelled, "auth client closed");
  json parsed = res.body.empty() ? json() : parseJsonOrDiscarded(res.body);
  if (!res.ok()) {
    if (parsed.is_discarded() || !parsed.is_object())
      throw AuthException("Resposta inesperada do servidor (" + std::to_string(res.status) + ")",
                          "unexpected_failure", res.status);
    std::string code = textOrFallback(parsed, "error_code", textOrFallback(parsed, "error", ""));
    std::string message = textOrFallback(
        parsed, "msg",
        textOrFallback(
            parsed, "message",
            textOrFallback(parsed, "error_description", "HTTP " + std::to_string(res.status))));
    throw AuthException(message, code, res.status);
  }
  if (parsed.is_discarded())
    throw BackendFormatException("auth reply is not valid JSON", res.status);
  co_return parsed;
}

Task<void> AuthClient::initialize() {
  std::optional<std::string> stored;
  try {
    stored = storage_->read(storageKey_);
  } catch (const std::exception& e) {
    debugLog("⚠️ AuthClient.initialize: storage unreadable: {}", e.what());
  }
  if (stored) {
    json j = parseJsonOrDiscarded(*stored);
    try {
      session_ = AuthSession::fromJson(j, nowMs());
    } catch (const BackendException&) {
      debugLog("⚠️ AuthClient.initialize: stored session unreadable, dropped");
      session_.reset();
      persist();
    }
  }
  if (session_ && session_->isExpired(nowMs(), kRefreshMarginMs)) {
    auto alive = lifetime_.observer();
    try {
      co_await refreshSession();
    } catch (const AuthException& e) {
      if (!alive) throw;
      if (refreshRefused(e)) {
        debugLog("🔐 AuthClient.initialize: stored session refused ({})", e.code());
        clearSession();
      }
    } catch (const std::exception& e) {
      if (!alive) throw;
      // Offline start: keep the session; the next call refreshes.
      debugLog("⚠️ AuthClient.initialize: refresh failed: {}", e.what());
    }
  }
  if (session_) {
    scheduleAutoRefresh();
    if (onAccessTokenChanged) onAccessTokenChanged(session_->accessToken);
  }
  emit(AuthChangeEvent::initialSession);
}

Task<AuthSession> AuthClient::doRefresh(std::string refreshToken) {
  try {
    json body{{"refresh_token", refreshToken}};
    QueryParams q{{"grant_type", "refresh_token"}};
    json reply = co_await call("POST", "token", std::move(body), std::nullopt, std::move(q));
    AuthSession s = AuthSession::fromJson(reply, nowMs());
    setSession(s, AuthChangeEvent::tokenRefreshed);
    co_return s;
  } catch (const AuthException& e) {
    if (refreshRefused(e) && session_ && session_->refreshToken == refreshToken) {
      debugLog("🔐 AuthClient.refresh refused ({}): signing out", e.code());
      clearSession();
      emit(AuthChangeEvent::signedOut);
    }
    throw;
  }
}

Task<AuthSession> AuthClient::refreshSession() {
  if (!session_) throw AuthSessionMissingException();
  std::string token = session_->refreshToken;
  // Factory and task are named: GCC 12 mishandles lambda temporaries inside co_await.
  std::function<Task<AuthSession>()> factory = [this, token] { return doRefresh(token); };
  Task<AuthSession> shared = shared_->refresh.run(0, std::move(factory));
  co_return co_await std::move(shared);
}

Task<std::optional<std::string>> AuthClient::validAccessToken() {
  if (!session_) co_return std::nullopt;
  if (!session_->isExpired(nowMs(), kRefreshMarginMs)) co_return session_->accessToken;
  auto alive = lifetime_.observer();
  try {
    AuthSession s = co_await refreshSession();
    co_return s.accessToken;
  } catch (const AuthException& e) {
    if (!alive || refreshRefused(e)) throw;
    if (session_ && !session_->isExpired(nowMs())) co_return session_->accessToken;
    throw;
  } catch (const HttpError&) {
    if (!alive) throw;
    // Still inside the margin: the old token works a little longer.
    if (session_ && !session_->isExpired(nowMs())) co_return session_->accessToken;
    throw;
  }
}

Task<std::optional<std::string>> AuthClient::refreshAfterUnauthorized(std::string rejectedToken) {
  if (!session_) co_return std::nullopt;
  if (session_->accessToken != rejectedToken) co_return session_->accessToken;
  AuthSession s = co_await refreshSession();
  co_return s.accessToken;
}

Task<AuthResponse> AuthClient::signUp(std::string email, std::string password, json data,
                                      std::optional<std::string> emailRedirectTo) {
  json body1 = json{{"email", trimAscii(email)}, {"password", password}, {"data", data}};
  QueryParams query0;
  if (emailRedirectTo) {
    query0.emplace_back("redirect_to", *emailRedirectTo);
    body1["code_challenge"] = newCodeChallenge();
    body1["code_challenge_method"] = "s256";
  }
  json reply = co_await call("POST", "signup", std::move(body1), std::nullopt, std::move(query0));
  AuthResponse out;
  if (reply.is_object() && reply.contains("access_token")) {
    AuthSession s = AuthSession::fromJson(reply, nowMs());
    out.user = s.user;
    out.session = s;
    setSession(s, AuthChangeEvent::signedIn);
  } else {
    // Confirmation pending: the reply is the user alone.
    out.user =
        AuthUser::fromJson(reply.is_object() && reply.contains("user") ? reply["user"] : reply);
  }
  co_return out;
}

Task<AuthResponse> AuthClient::signInWithPassword(std::string email, std::string password) {
  json body2 = json{{"email", trimAscii(email)}, {"password", password}};
  QueryParams query3{{"grant_type", "password"}};
  json reply = co_await call("POST", "token", std::move(body2), std::nullopt, std::move(query3));
  AuthSession s = AuthSession::fromJson(reply, nowMs());
  setSession(s, AuthChangeEvent::signedIn);
  co_return AuthResponse{s, s.user};
}

std::string AuthClient::newCodeChallenge() {
  std::string verifier = randomVerifier();
  storage_->write(storageKey_ + "-code-verifier", verifier);
  return base64UrlEncode(sha256Raw(verifier));
}

Task<void> AuthClient::signInWithOtp(std::string email, bool shouldCreateUser,
                                     std::optional<std::string> redirectTo) {
  std::string challenge = newCodeChallenge();
  QueryParams q;
  if (redirectTo) q.emplace_back("redirect_to", *redirectTo);
  json body4 = json{{"email", trimAscii(email)},
                    {"create_user", shouldCreateUser},
                    {"data", json::object()},
                    {"code_challenge", challenge},
                    {"code_challenge_method", "s256"}};
  co_await call("POST", "otp", std::move(body4), std::nullopt, q);
}

std::string AuthClient::getOAuthSignInUrl(const std::string& provider,
                                          const std::string& redirectTo,
                                          const std::map<std::string, std::string>& queryParams) {
  std::string challenge = newCodeChallenge();
  QueryParams q{{"provider", provider}, {"redirect_to", redirectTo}};
  for (const auto& [k, v] : queryParams) q.emplace_back(k, v);
  q.emplace_back("code_challenge", challenge);
  q.emplace_back("code_challenge_method", "s256");
  return appendQuery(baseUrl_ + "/auth/v1/authorize", q);
}

Task<AuthSession> AuthClient::exchangeCodeForSession(std::string authCode) {
  std::optional<std::string> stored = storage_->read(storageKey_ + "-code-verifier");
  if (!stored || stored->empty())
    throw AuthException("PKCE code verifier not found in storage", "pkce_verifier_missing");
  std::string verifier = *stored;
  bool recovery = false;
  if (auto slash = verifier.find('/'); slash != std::string::npos) {
    recovery = verifier.substr(slash + 1) == "recovery";
    verifier = verifier.substr(0, slash);
  }
  json body5 = json{{"auth_code", authCode}, {"code_verifier", verifier}};
  QueryParams query6{{"grant_type", "pkce"}};
  json reply = co_await call("POST", "token", std::move(body5), std::nullopt, std::move(query6));
  storage_->remove(storageKey_ + "-code-verifier");
  AuthSession s = AuthSession::fromJson(reply, nowMs());
  setSession(s, recovery ? AuthChangeEvent::passwordRecovery : AuthChangeEvent::signedIn);
  co_return s;
}

Task<AuthSession> AuthClient::getSessionFromUrl(std::string url) {
  std::string query, fragment;
  auto hash = url.find('#');
  if (hash != std::string::npos) {
    fragment = url.substr(hash + 1);
    url = url.substr(0, hash);
  }
  auto q = url.find('?');
  if (q != std::string::npos) query = url.substr(q + 1);
  QueryParams params = parseQuery(query);
  for (auto& p : parseQuery(fragment)) params.push_back(std::move(p));
  const std::string* error = findParam(params, "error");
  const std::string* description = findParam(params, "error_description");
  if (error || description) {
    const std::string* code = findParam(params, "error_code");
    throw AuthException(description ? *description : *error,
                        code ? *code : (error ? *error : std::string()));
  }
  if (const std::string* code = findParam(params, "code"))
    co_return co_await exchangeCodeForSession(*code);
  throw AuthException("No code detected in the callback address", "invalid_request");
}

Task<void> AuthClient::signOut(SignOutScope scope) {
  std::optional<std::string> token;
  if (session_) token = session_->accessToken;
  bool had = session_.has_value();
  clearSession();
  if (had) emit(AuthChangeEvent::signedOut);
  if (!token) co_return;
  const char* scopeName = scope == SignOutScope::global   ? "global"
                          : scope == SignOutScope::others ? "others"
                                                          : "local";
  try {
    QueryParams query7{{"scope", scopeName}};
    co_await call("POST", "logout", json(), token, std::move(query7));
  } catch (const AuthException& e) {
    // The server no longer knows the session: signed out all the same.
    if (e.status() && (*e.status() == 401 || *e.status() == 403 || *e.status() == 404)) co_return;
    throw;
  }
}

Task<void> AuthClient::resetPasswordForEmail(std::string email,
                                             std::optional<std::string> redirectTo) {
  std::string challenge = newCodeChallenge();
  // Marks the verifier so that the code exchange reports a recovery.
  auto verifier = storage_->read(storageKey_ + "-code-verifier");
  if (verifier) storage_->write(storageKey_ + "-code-verifier", *verifier + "/recovery");
  QueryParams q;
  if (redirectTo) q.emplace_back("redirect_to", *redirectTo);
  json body8 = json{{"email", trimAscii(email)},
                    {"code_challenge", challenge},
                    {"code_challenge_method", "s256"}};
  co_await call("POST", "recover", std::move(body8), std::nullopt, q);
}

Task<AuthUser> AuthClient::updateUser(UserAttributes attributes) {
  auto token = co_await validAccessToken();
  if (!token) throw AuthSessionMissingException();
  json body = json::object();
  if (attributes.email) body["email"] = *attributes.email;
  if (attributes.password) body["password"] = *attributes.password;
  if (attributes.data) body["data"] = *attributes.data;
  json reply = co_await call("PUT", "user", body, token);
  AuthUser user = AuthUser::fromJson(reply);
  if (session_) {
    AuthSession s = *session_;
    s.user = user;
    setSession(s, AuthChangeEvent::userUpdated);
  }
  co_return user;
}

Task<AuthResponse> AuthClient::verifyOtp(OtpType type, std::string email, std::string token) {
  json body9 = json{{"type", otpTypeName(type)}, {"email", trimAscii(email)}, {"token", token}};
  json reply = co_await call("POST", "verify", std::move(body9), std::nullopt);
  AuthSession s = AuthSession::fromJson(reply, nowMs());
  setSession(
      s, type == OtpType::recovery ? AuthChangeEvent::passwordRecovery : AuthChangeEvent::signedIn);
  co_return AuthResponse{s, s.user};
}

Task<AuthResponse> AuthClient::verifyOtpTokenHash(OtpType type, std::string tokenHash) {
  json body10 = json{{"type", otpTypeName(type)}, {"token_hash", tokenHash}};
  json reply = co_await call("POST", "verify", std::move(body10), std::nullopt);
  AuthSession s = AuthSession::fromJson(reply, nowMs());
  setSession(
      s, type == OtpType::recovery ? AuthChangeEvent::passwordRecovery : AuthChangeEvent::signedIn);
  co_return AuthResponse{s, s.user};
}

Task<AuthUser> AuthClient::getUser() {
  auto token = co_await validAccessToken();
  if (!token) throw AuthSessionMissingException();
  json reply;
  bool unauthorized = false;
  try {
    reply = co_await call("GET", "user", json(), token);
  } catch (const AuthException& e) {
    if (!(e.status() && *e.status() == 401)) throw;
    unauthorized = true;
  }
  if (unauthorized) {
    token = co_await refreshAfterUnauthorized(*token);
    if (!token) throw AuthSessionMissingException();
    reply = co_await call("GET", "user", json(), token);
  }
  AuthUser user = AuthUser::fromJson(reply);
  if (session_ && session_->user != user) {
    session_->user = user;
    persist();
  }
  co_return user;
}

}  // namespace pexaro
