#pragma once
// The sign-in form's mode and fields, and the texts that follow the mode.

namespace pexaro {

enum class AuthMode { login, signup };

// The form field a validation message belongs to.
enum class AuthField { email, password };

struct AuthModeTexts {
  const char* title;
  const char* subtitle;
  const char* primaryButtonText;
  const char* footerQuestion;  // ends in a blank: the action button follows on the line
  const char* footerActionText;
  const char* googleButtonText;
};

const AuthModeTexts& authModeTexts(AuthMode mode);

inline AuthMode toggled(AuthMode mode) {
  return mode == AuthMode::login ? AuthMode::signup : AuthMode::login;
}

}  // namespace pexaro
