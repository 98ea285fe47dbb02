/*
 * Keeps one fixed set of Portuguese texts per mode and returns a reference to it; both sets are
 * function statics, so the reference stays valid after the call and needs no copying.
 */
#include "features/user/auth/models/auth_mode.h"

namespace pexaro {

const AuthModeTexts& authModeTexts(AuthMode mode) {
  static const AuthModeTexts login{"Bem-vindo!",  "Entre para começar sua jornada",
                                   "Entrar",      "Não tem uma conta? ",
                                   "Criar conta", "Entrar com Google"};
  static const AuthModeTexts signup{"Criar Conta", "Junte-se à nossa comunidade",
                                    "Criar Conta", "Já tem uma conta? ",
                                    "Entrar",      "Criar conta com Google"};
  return mode == AuthMode::login ? login : signup;
}

}  // namespace pexaro
