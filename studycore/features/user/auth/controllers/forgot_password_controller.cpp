/*
 * Sends the recovery e-mail and turns the outcome into a sentence for the user. sendRecoveryEmail
 * validates, raises the loading flag, awaits the service and passes any exception to parseError,
 * which may decide that the failure is to be shown as success.
 */
#include "features/user/auth/controllers/forgot_password_controller.h"

#include <glib.h>

#include "core/auth/auth_service.h"
#include "core/net/http_client.h"
#include "core/utils/unicode_trim.h"
#include "features/user/auth/controllers/auth_controller.h"

namespace pexaro {

ForgotPasswordController::ForgotPasswordController(std::unique_ptr<AuthService> service)
    : service_(service ? std::move(service) : std::make_unique<AuthService>()) {}

ForgotPasswordController::~ForgotPasswordController() {
  lifetime_.invalidate();
}

void ForgotPasswordController::setLoading(bool value) {
  if (isLoading_ == value) return;
  isLoading_ = value;
  notifyListeners();
}

std::optional<std::string> ForgotPasswordController::validateEmail(const std::string& email) {
  const std::string trimmed = trimUnicode(email);
  if (trimmed.empty()) return "Por favor, digite seu e-mail";
  if (!isAcceptedEmail(trimmed)) return "E-mail inválido. Verifique e tente novamente";
  return std::nullopt;
}

std::optional<std::string> ForgotPasswordController::parseError(std::exception_ptr error) {
  std::string text;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const HttpError& e) {
    // The prefix makes every HttpError match the "network" test below, whatever its own text,
    // unless it contains "not found".
    text = std::string("network error: ") + e.what();
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  gchar* l = g_ascii_strdown(text.c_str(), -1);
  const std::string lower(l);
  g_free(l);
  // Tested first, so it wins over the other matches. A null or non-standard exception leaves the
  // text empty and falls through to the general sentence.
  if (lower.find("not found") != std::string::npos) return std::nullopt;
  if (lower.find("network") != std::string::npos) return "Erro de conexão. Verifique sua internet";
  if (lower.find("rate limit") != std::string::npos)
    return "Muitas tentativas. Aguarde alguns minutos";
  return "Erro ao enviar e-mail. Tente novamente";
}

Task<ForgotPasswordResult> ForgotPasswordController::sendRecoveryEmail(std::string email) {
  if (auto invalid = validateEmail(email)) co_return ForgotPasswordResult::failure(*invalid);
  auto alive = lifetime_.observer();
  setLoading(true);
  // Starts as success, so when parseError returns none the result simply stays that way.
  ForgotPasswordResult result = ForgotPasswordResult::success();
  try {
    co_await service_->sendPasswordResetEmail(trimUnicode(email));
  } catch (...) {
    if (auto message = parseError(std::current_exception()))
      result = ForgotPasswordResult::failure(*message);
  }
  // Only the flag needs the controller; the result lives in the coroutine and is returned even if
  // the controller is gone.
  if (alive) setLoading(false);
  co_return result;
}

}  // namespace pexaro
