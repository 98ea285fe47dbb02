#pragma once
// The auth REST protocol under /auth/v1/: users with hashed passwords, expiring access tokens,
// rotating refresh tokens, PKCE, mails with one-time codes (printed, and kept for tests).

#include <optional>
#include <string>

#include "backend.h"
#include "http.h"

namespace devbackend {

struct AccessCheck {
  std::optional<std::string> userId;  // a verified user
  bool anonymous = false;             // the publishable key itself
  std::string error;                  // "JWT expired" etc. when neither
  std::string errorCode;
  std::string sessionId;  // the token's "session_id" claim
};

class Auth {
 public:
  explicit Auth(Backend& backend);
  void seedDemoAccounts();

  Response handle(const Request& request, const std::string& path);
  // Reads "Authorization: Bearer ..." (or the given token) against the publishable key and the
  // signing secret.
  AccessCheck check(const std::string& bearer) const;
  // check(), and the token's session must still exist: the auth endpoints refuse a signed-out
  // session's token, while the data API takes it until it expires.
  AccessCheck checkSession(const std::string& bearer) const;

  // Test hooks.
  Json mailbox(const std::string& email) const;

 private:
  Response signup(const Request& r);
  Response token(const Request& r);
  Response logout(const Request& r);
  Response recover(const Request& r);
  Response otp(const Request& r);
  Response verifyPost(const Request& r);
  Response verifyGet(const Request& r);
  Response user(const Request& r);
  Response updateUser(const Request& r);
  Response authorize(const Request& r);
  Response authorizeForm(const Request& r);
  Response applyUserUpdate(const std::string& userId, const Json& body);
  // Runs `work` off the loop; what it returns answers on the loop with the usual error mapping.
  Response offload(std::function<std::function<Response()>()> work);
  Response guarded(const std::function<Response()>& handler);

  // `passwordHash` empty: an account without a password (one-time codes only).
  std::optional<std::string> createUser(const std::string& email, const std::string& passwordHash,
                                        const Json& userMetadata, const Json& appMetadata,
                                        bool confirmed);
  Json userJson(const std::string& userId) const;
  Json issueSession(const std::string& userId, std::string sessionId = {});
  std::string issueRefreshToken(const std::string& sessionId, const std::string& userId);
  std::optional<std::string> userIdByEmail(const std::string& email) const;
  std::string createFlowCode(const std::string& userId, const std::string& challenge,
                             const std::string& method, const std::string& kind);
  void sendMail(const std::string& email, const std::string& kind, const std::string& challenge,
                const std::string& method, const std::string& redirectTo);
  bool allowedRedirect(const std::string& url) const;

  Backend& b_;
};

Response authError(int status, const std::string& code, const std::string& message);

}  // namespace devbackend
