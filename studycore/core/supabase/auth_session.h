#pragma once
// The signed-in user and session as the auth protocol sends them.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pexaro {

struct AuthUser {
  std::string id;
  std::optional<std::string> email;
  std::optional<std::string> emailConfirmedAt;
  std::optional<std::string> lastSignInAt;
  std::string createdAt;
  nlohmann::json appMetadata = nlohmann::json::object();
  nlohmann::json userMetadata = nlohmann::json::object();
  nlohmann::json raw = nlohmann::json::object();  // the whole record as sent

  // Throws BackendFormatException for a record of the wrong shape.
  static AuthUser fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const { return raw; }
  bool operator==(const AuthUser&) const = default;
};

struct AuthSession {
  std::string accessToken;
  std::string refreshToken;
  std::string tokenType = "bearer";
  std::int64_t expiresIn = 0;
  std::int64_t expiresAt = 0;  // epoch seconds
  AuthUser user;

  // `nowMs` fills expires_at when the reply carries only expires_in.
  static AuthSession fromJson(const nlohmann::json& json, std::int64_t nowMs);
  nlohmann::json toJson() const;
  bool isExpired(std::int64_t nowMs, std::int64_t marginMs = 0) const {
    return expiresAt * 1000 - marginMs <= nowMs;
  }
  bool operator==(const AuthSession&) const = default;
};

enum class AuthChangeEvent {
  initialSession,
  signedIn,
  signedOut,
  tokenRefreshed,
  userUpdated,
  passwordRecovery,
};

const char* authChangeEventName(AuthChangeEvent event);

struct AuthState {
  AuthChangeEvent event = AuthChangeEvent::initialSession;
  std::optional<AuthSession> session;
};

}  // namespace pexaro
