/*
 * Signs the guardian in through the visible screens, taking the code from the mailbox of the
 * backend the run itself talks to.
 */
#include "e2e/guardian_walk_steps.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {

nlohmann::json guardianMailbox(AppRun& run, const std::string& email) {
  // With exceptions off, a reply that is not JSON gives a discarded value whose is_array() is
  // false, so callers check that before indexing.
  return nlohmann::json::parse(run.backend().get("/_dev/mailbox?email=" + email), nullptr, false);
}

// A failed ASSERT returns from this function only; the calling walk still goes on to its next
// step.
void signInWithCode(AppRun& run) {
  run.router().go("/responsavel");
  ASSERT_TRUE(run.showsSoon("Sem senha: mandamos um código para o seu e-mail."));
  run.shot("guardian-login", 1500);
  auto* email = run.named("guardian-email");
  ASSERT_TRUE(email);
  ASSERT_TRUE(run.typeInto(*email, "responsavel@pexaro.dev"));
  ASSERT_TRUE(run.tap("Receber código"));
  ASSERT_TRUE(run.showsSoon("Digite o código"));
  EXPECT_TRUE(run.showsSoon("Reenviar em "));
  // Read only once the code page shows: on a second sign-in in the same run, an earlier read could
  // pick up the previous mail.
  auto mails = guardianMailbox(run, "responsavel@pexaro.dev");
  ASSERT_TRUE(mails.is_array() && !mails.empty());
  const std::string code = mails.back()["otp"].get<std::string>();
  ASSERT_EQ(code.size(), 8u);
  auto* field = run.named("guardian-code");
  ASSERT_TRUE(field);
  // A wrong code first: the boxes turn red with the message.
  ASSERT_TRUE(run.typeInto(*field, code == "11111111" ? "22222222" : "11111111"));
  ASSERT_TRUE(run.tap("Entrar"));
  EXPECT_TRUE(run.showsSoon("Código errado ou vencido. Confere o e-mail ou pede outro."));
  ASSERT_TRUE(run.typeInto(*run.named("guardian-code"), code));
  ASSERT_TRUE(run.tap("Entrar"));
  ASSERT_TRUE(run.showsSoon("@caio.souza", std::chrono::seconds(40)));
}

}  // namespace pexaro::test
