#pragma once
// State behind the sign-in page: mode, validation, submit, Google sign-in with cancel, loading.
// It never navigates: a new session reaches the session guard as an auth event.

#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/user/auth/models/auth_mode.h"
#include "features/user/auth/models/auth_result.h"

namespace pexaro {

class AuthService;

class AuthController : public ChangeNotifier {
 public:
  // Without a service it makes its own over the app's backend client.
  explicit AuthController(AuthMode mode, std::unique_ptr<AuthService> service = nullptr);
  ~AuthController() override;

  AuthMode mode() const { return mode_; }
  bool isLoading() const { return isLoading_; }
  bool canCancelGoogle() const { return googleInFlight_; }

  void toggleMode();
  Task<AuthResult> submit(std::string email, std::string password);
  Task<AuthResult> signInWithGoogle();
  void cancelGoogleSignIn();

  // Messages, or none when the value passes.
  static std::optional<std::string> validateEmailValue(const std::string& email);
  std::optional<std::string> validatePassword(const std::string& password) const;

 private:
  std::optional<AuthResult> validateForm(const std::string& email,
                                         const std::string& password) const;
  Task<AuthResult> login(std::string email, std::string password);
  Task<AuthResult> signup(std::string email, std::string password);
  void setLoading(bool value);

  AuthMode mode_;
  bool isLoading_ = false;
  bool googleInFlight_ = false;
  std::unique_ptr<AuthService> service_;
  LifetimeToken lifetime_;
};

// The sign-in form's address rule, shared with the recovery sheet: trimmed, at most 254 UTF-16
// units, ASCII local part and a dotted domain.
bool isAcceptedEmail(const std::string& trimmedEmail);

}  // namespace pexaro
