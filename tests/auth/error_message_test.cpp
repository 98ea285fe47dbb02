// The one Portuguese sentence shown for any sign-in failure.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/auth/auth_service.h"
#include "core/net/http_client.h"
#include "core/supabase/backend_exception.h"

namespace pexaro::test {
namespace {

// The code is looked at first, then the message. "pexaro_desktop_login" is special: its message is
// shown as it came, while the cancelled variant ignores its message, here "whatever".
TEST(AuthErrorMessage, AuthFailuresByCodeThenMessage) {
  struct Case {
    const char* code;
    const char* message;
    const char* expected;
  };
  // The message must match as a whole: "Invalid login credentials." with its final dot falls
  // through to the general sentence. The text about missing configuration is passed on unchanged,
  // and there case matters, as the variant in capitals shows. The code "email_not_confirmed" and
  // the bare message "email not confirmed" lead to two different sentences.
  const std::vector<Case> cases = {
      {"pexaro_desktop_login_canceled", "whatever", "Login cancelado"},
      {"pexaro_desktop_login", "O login demorou demais e foi cancelado. Tente de novo.",
       "O login demorou demais e foi cancelado. Tente de novo."},
      {"signup_disabled", "", "O cadastro está fechado no momento. Tente mais tarde."},
      {"email_exists", "", "Este e-mail já está cadastrado"},
      {"user_already_exists", "", "Este e-mail já está cadastrado"},
      {"email_not_confirmed", "Email not confirmed", "Confirme seu e-mail antes de entrar"},
      {"invalid_credentials", "", "E-mail ou senha incorretos"},
      // The code wins over a message that has its own sentence.
      {"weak_password", "Password should be at least 6 characters",
       "Senha fraca. Use ao menos 6 caracteres e misture letras e números"},
      {"over_email_send_rate_limit", "",
       "Muitas tentativas seguidas. Espere um pouco e tente de novo"},
      {"over_request_rate_limit", "",
       "Muitas tentativas seguidas. Espere um pouco e tente de novo"},
      {"same_password", "", "A nova senha deve ser diferente da atual"},
      {"validation_failed", "", "Confira os dados e tente novamente"},
      // No code, or one without a sentence: the whole message, case ignored.
      {"", "Invalid LOGIN credentials", "E-mail ou senha incorretos"},
      {"", "email not confirmed", "Por favor, confirme seu e-mail antes de fazer login"},
      {"", "User already registered", "Este e-mail já está cadastrado"},
      {"", "Password should be at least 6 characters", "A senha deve ter no mínimo 6 caracteres"},
      {"", "Invalid email", "E-mail inválido"},
      {"unknown_code", "User not found", "Usuário não encontrado"},
      {"", "Same password", "A nova senha deve ser diferente da atual"},
      {"", "Invalid login credentials.", "Não foi possível concluir. Tente novamente."},
      {"", "Falta configuração do provedor Google", "Falta configuração do provedor Google"},
      {"", "Falta CONFIGURAÇÃO", "Não foi possível concluir. Tente novamente."},
      {"", "", "Não foi possível concluir. Tente novamente."},
  };
  // AuthException takes the message first and the code second, the reverse of the table's columns.
  for (const auto& c : cases)
    EXPECT_EQ(AuthService::getErrorMessage(AuthException(c.message, c.code)), c.expected)
        << c.code << " / " << c.message;
}

TEST(AuthErrorMessage, OtherFailuresBySearchingTheirText) {
  struct Case {
    // An exception_ptr can hold unrelated types in one table, even the thrown int 42, which has no
    // text to search and gets the general sentence.
    std::exception_ptr error;
    const char* expected;
  };
  auto plain = [](const char* text) { return std::make_exception_ptr(std::runtime_error(text)); };
  // The text is the same for all kinds, so a different sentence can come from the kind alone:
  // connection and tls share one, timeout has its own.
  auto http = [](HttpError::Kind kind) {
    return std::make_exception_ptr(HttpError(kind, "Could not connect"));
  };
  // For plain exceptions a part of the text is enough. "Canceled" and "cancelled" both count as a
  // cancelled login, and "TimeoutException after 30 s" is recognised with its extra words. A text
  // with no known part, such as "disk full", gets the general sentence.
  const std::vector<Case> cases = {
      {plain("Operation was Canceled"), "Login cancelado"},
      {plain("activity is cancelled"), "Login cancelado"},
      {plain("SocketException: refused"), "Erro de conexão. Verifique sua internet"},
      {plain("Network is unreachable"), "Erro de conexão. Verifique sua internet"},
      {plain("TimeoutException after 30 s"), "Tempo de conexão esgotado. Tente novamente"},
      {plain("disk full"), "Ocorreu um erro. Tente novamente"},
      {http(HttpError::Kind::connection), "Erro de conexão. Verifique sua internet"},
      {http(HttpError::Kind::tls), "Erro de conexão. Verifique sua internet"},
      {http(HttpError::Kind::timeout), "Tempo de conexão esgotado. Tente novamente"},
      {std::make_exception_ptr(42), "Ocorreu um erro. Tente novamente"},
  };
  for (const auto& c : cases) EXPECT_EQ(AuthService::getErrorMessage(c.error), c.expected);
}

}  // namespace
}  // namespace pexaro::test
