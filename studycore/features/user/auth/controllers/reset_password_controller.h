#pragma once
// Choosing the new password after a recovery link.

#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class AuthService;

struct ResetPasswordResult {
  bool isSuccess = false;
  std::string message;
  static ResetPasswordResult success() { return {true, "Senha atualizada com sucesso!"}; }
  static ResetPasswordResult failure(std::string message) { return {false, std::move(message)}; }
  bool operator==(const ResetPasswordResult&) const = default;
};

class ResetPasswordController : public ChangeNotifier {
 public:
  explicit ResetPasswordController(std::unique_ptr<AuthService> service = nullptr);
  ~ResetPasswordController() override;

  bool isLoading() const { return isLoading_; }
  // Both texts exactly as typed.
  Task<ResetPasswordResult> updatePassword(std::string password, std::string confirmPassword);
  static std::optional<std::string> validateConfirmPassword(const std::string& password,
                                                            const std::string& confirmPassword);
  // Leaves recovery without a new password: ends the recovery session on this device.
  Task<void> cancelAndSignOut();

 private:
  void setLoading(bool value);

  bool isLoading_ = false;
  std::unique_ptr<AuthService> service_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
