#include "core/supabase/auth_session.h"

#include "core/json/json_reader.h"
#include "core/supabase/backend_exception.h"

namespace pexaro {

AuthUser AuthUser::fromJson(const nlohmann::json& json) {
  try {
    if (!json.is_object()) throw BackendFormatException("user record is not an object", {});
    AuthUser u;
    u.id = readString(json, "id");
    if (u.id.empty()) throw BackendFormatException("user record without id", {});
    u.email = readOptionalString(json, "email");
    u.emailConfirmedAt = readOptionalString(json, "email_confirmed_at");
    u.lastSignInAt = readOptionalString(json, "last_sign_in_at");
    u.createdAt = readOptionalString(json, "created_at").value_or("");
    if (auto* a = readOptionalObject(json, "app_metadata")) u.appMetadata = *a;
    if (auto* m = readOptionalObject(json, "user_metadata")) u.userMetadata = *m;
    u.raw = json;
    return u;
  } catch (const JsonFormatException& e) {
    throw BackendFormatException("bad user record: " + e.detail(), {});
  }
}

AuthSession AuthSession::fromJson(const nlohmann::json& json, std::int64_t nowMs) {
  try {
    if (!json.is_object()) throw BackendFormatException("session is not an object", {});
    AuthSession s;
    s.accessToken = readString(json, "access_token");
    s.refreshToken = readString(json, "refresh_token");
    if (s.accessToken.empty() || s.refreshToken.empty())
      throw BackendFormatException("session without tokens", {});
    s.tokenType = readOptionalString(json, "token_type").value_or("bearer");
    s.expiresIn = readOptionalInt(json, "expires_in").value_or(0);
    auto at = readOptionalInt(json, "expires_at");
    s.expiresAt = at ? *at : nowMs / 1000 + s.expiresIn;
    s.user = AuthUser::fromJson(readObject(json, "user"));
    return s;
  } catch (const JsonFormatException& e) {
    throw BackendFormatException("bad session: " + e.detail(), {});
  }
}

nlohmann::json AuthSession::toJson() const {
  return nlohmann::json{{"access_token", accessToken},   {"token_type", tokenType},
                        {"expires_in", expiresIn},       {"expires_at", expiresAt},
                        {"refresh_token", refreshToken}, {"user", user.toJson()}};
}

const char* authChangeEventName(AuthChangeEvent e) {
  switch (e) {
    case AuthChangeEvent::initialSession:
      return "INITIAL_SESSION";
    case AuthChangeEvent::signedIn:
      return "SIGNED_IN";
    case AuthChangeEvent::signedOut:
      return "SIGNED_OUT";
    case AuthChangeEvent::tokenRefreshed:
      return "TOKEN_REFRESHED";
    case AuthChangeEvent::userUpdated:
      return "USER_UPDATED";
    case AuthChangeEvent::passwordRecovery:
      return "PASSWORD_RECOVERY";
  }
  return "?";
}

}  // namespace pexaro
