/*
 * Changes the password, or abandons the change by signing out. Both coroutines raise the loading
 * flag, await the service and lower the flag only if the controller still exists, which they learn
 * from an observer of lifetime_ taken before the await.
 */
#include "features/user/auth/controllers/reset_password_controller.h"

#include "core/auth/auth_service.h"
#include "core/log/log.h"
#include "core/text/utf16.h"

namespace pexaro {

ResetPasswordController::ResetPasswordController(std::unique_ptr<AuthService> service)
    : service_(service ? std::move(service) : std::make_unique<AuthService>()) {}

ResetPasswordController::~ResetPasswordController() {
  lifetime_.invalidate();
}

void ResetPasswordController::setLoading(bool value) {
  if (isLoading_ == value) return;
  isLoading_ = value;
  notifyListeners();
}

std::optional<std::string> ResetPasswordController::validateConfirmPassword(
    const std::string& password, const std::string& confirmPassword) {
  if (confirmPassword.empty()) return "Por favor, confirme a nova senha";
  if (confirmPassword != password) return "As senhas não coincidem";
  return std::nullopt;
}

Task<ResetPasswordResult> ResetPasswordController::updatePassword(std::string password,
                                                                  std::string confirmPassword) {
  std::optional<std::string> invalid;
  const std::size_t length = utf16Length(password);
  // The first failing rule supplies the message, and the confirmation is compared only once the
  // password itself passes. Lengths of 6 and 72 UTF-16 units are accepted, 5 and 73 refused.
  if (password.empty())
    invalid = "Por favor, digite a nova senha";
  else if (length < 6)
    invalid = "A senha deve ter no mínimo 6 caracteres";
  else if (length > 72)
    invalid = "A senha deve ter no máximo 72 caracteres";
  else
    invalid = validateConfirmPassword(password, confirmPassword);
  if (invalid) co_return ResetPasswordResult::failure(*invalid);

  auto alive = lifetime_.observer();
  setLoading(true);
  ResetPasswordResult result = ResetPasswordResult::success();
  try {
    // Moved because this is its last use; validation has already read it.
    co_await service_->updatePassword(std::move(password));
  } catch (...) {
    // Replaces the success assumed above; the error becomes a result and does not reach the caller
    // as an exception.
    result = ResetPasswordResult::failure(AuthService::getErrorMessage(std::current_exception()));
  }
  if (alive) setLoading(false);
  co_return result;
}

Task<void> ResetPasswordController::cancelAndSignOut() {
  auto alive = lifetime_.observer();
  setLoading(true);
  try {
    // A standard exception here is logged and goes no further, so the caller carries on as after a
    // normal sign-out.
    co_await service_->signOut();
  } catch (const std::exception& e) {
    // Local data and session are already gone; the backend forgets it on its own.
    debugLog("🔐 ResetPassword.cancel: backend sign-out failed: {}", e.what());
  }
  if (alive) setLoading(false);
}

}  // namespace pexaro
