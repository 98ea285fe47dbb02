#pragma once
// What a sign-in action tells the page: which toast, for how long, which field to focus and
// whether to clear the form.

#include <optional>
#include <string>

#include "features/user/auth/models/auth_mode.h"

namespace pexaro {

struct AuthResult {
  bool isSuccess = false;
  std::string message;  // empty only when silent
  std::optional<AuthField> focusField;
  bool requiresEmailConfirmation = false;
  bool shouldClearForm = false;
  bool silent = false;  // a cancelled Google sign-in: the page shows nothing

  static AuthResult success(std::string message, bool requiresEmailConfirmation = false,
                            bool shouldClearForm = false) {
    return AuthResult{
        true, std::move(message), std::nullopt, requiresEmailConfirmation, shouldClearForm, false};
  }
  static AuthResult failure(std::string message,
                            std::optional<AuthField> focusField = std::nullopt) {
    return AuthResult{false, std::move(message), focusField, false, false, false};
  }
  static AuthResult cancelled() { return AuthResult{false, {}, std::nullopt, false, false, true}; }

  bool operator==(const AuthResult&) const = default;
};

}  // namespace pexaro
