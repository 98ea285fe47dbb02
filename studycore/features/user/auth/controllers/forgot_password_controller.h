#pragma once
// Asking for the password-recovery e-mail.

#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class AuthService;

struct ForgotPasswordResult {
  bool isSuccess = false;
  std::string message;
  static ForgotPasswordResult success() {
    return {true, "E-mail de recuperação enviado! Verifique sua caixa de entrada"};
  }
  static ForgotPasswordResult failure(std::string message) { return {false, std::move(message)}; }
  bool operator==(const ForgotPasswordResult&) const = default;
};

class ForgotPasswordController : public ChangeNotifier {
 public:
  explicit ForgotPasswordController(std::unique_ptr<AuthService> service = nullptr);
  ~ForgotPasswordController() override;

  bool isLoading() const { return isLoading_; }
  Task<ForgotPasswordResult> sendRecoveryEmail(std::string email);

  // Accepts every address the sign-in form accepts.
  static std::optional<std::string> validateEmail(const std::string& email);
  // The failure's sentence; none when the failure must look like a success (the backend said
  // the address has no account, which nobody may learn from here).
  static std::optional<std::string> parseError(std::exception_ptr error);

 private:
  void setLoading(bool value);

  bool isLoading_ = false;
  std::unique_ptr<AuthService> service_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
