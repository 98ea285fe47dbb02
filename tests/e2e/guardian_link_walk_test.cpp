// A guardian opens her mailed links as she would on a desktop: the browser fetches the e-mail's
// web address, which hands over a "pexaro://" link; the desktop starts the program with it, and
// the program's deep-link receiver opens the invitation page or the guardian sign-in. She then
// accepts the invitation by pointer and keys. A link the app cannot open is refused with a
// message and the app goes on to sign-in.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "support/log_capture.h"

namespace pexaro::test {
namespace {

// Wednesday 30 December 2026, 15:00 in Brasília: the invitation's validity reads the same day
// whenever the walk runs.
constexpr long long kWalkNowMs = 1798653600000;

std::string pathOf(const std::string& link) {
  return link.substr(link.find('/', link.find("//") + 2));
}

// What a browser does with the e-mail's link: fetch the page and follow its hand-over into the
// app (the link of its "Abrir no Pexaro" button, the one its refresh opens).
std::string openInBrowser(const DevBackendProcess& backend, const std::string& mailLink) {
  const std::string page = backend.get(pathOf(mailLink));
  const std::string marker = "href=\"";
  const auto start = page.find(marker + "pexaro://");
  if (start == std::string::npos) return {};
  const auto from = start + marker.size();
  std::string link = page.substr(from, page.find('"', from) - from);
  for (std::size_t at; (at = link.find("&amp;")) != std::string::npos;) link.replace(at, 5, "&");
  return link;
}

std::string lastMailLink(const DevBackendProcess& backend, const std::string& email) {
  auto mails = nlohmann::json::parse(backend.get("/_dev/mailbox?email=" + email), nullptr, false);
  if (!mails.is_array() || mails.empty()) return {};
  return mails.back().value("link", "");
}

TEST(GuardianLinkWalk, TheMailedInvitationOpensTheAppAndSheAccepts) {
  DevBackendProcess backend{DevBackendProcess::at(kWalkNowMs)};
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(240);
  options.width = 600;
  // Set in the run's process, before the app starts and reads the link.
  std::string token, handed;
  std::unique_ptr<LogCapture> logs;
  options.arguments = [&]() -> std::vector<std::string> {
    logs = std::make_unique<LogCapture>();
    const std::string mail = lastMailLink(backend, "mae.da.livia@exemplo.com.br");
    token = mail.substr(mail.find("?t=") + 3);
    handed = openInBrowser(backend, mail);
    return {handed};
  };
  runApp(home, backend, "guardian-link-invite", options, [&](AppRun& run) {
    ASSERT_EQ(token.size(), 43u);
    ASSERT_EQ(handed, "pexaro://responsavel/convite?t=" + token);
    ASSERT_TRUE(
        run.showsSoon("@livia.martins quer você como responsável", std::chrono::seconds(40)));
    EXPECT_TRUE(run.waitForLocation("/responsavel/convite")) << run.location();
    ASSERT_TRUE(run.showsSoon("Convite vale até "));
    EXPECT_TRUE(run.shows("Confirmar e abrir o painel"));
    run.shot("guardian-link-invite");

    ASSERT_TRUE(run.typeInto(*run.named("guardian-name"), "Joana Martins"));
    ASSERT_TRUE(run.tapFound([&] { return run.named("guardian-consent"); }));
    shootWidths(run, "guardian-link-invite-form", {1280},
                {"@livia.martins quer você como responsável", "Joana Martins", "Termos de Uso"});
    ASSERT_TRUE(run.tap("Confirmar e abrir o painel"));
    ASSERT_TRUE(run.showsSoon("CONTAS SUPERVISIONADAS", std::chrono::seconds(40)));
    EXPECT_TRUE(run.showsSoon("@livia.martins"));
    EXPECT_TRUE(run.showsSoon("Joana Martins"));
    EXPECT_EQ(run.location(), "/responsavel");
    run.shot("guardian-link-invite-panel");
    // The splash that the start went through sent nobody to sign-in.
    for (const auto& place : run.visited()) EXPECT_NE(place.rfind("/auth", 0), 0u) << place;
    EXPECT_FALSE(logs->contains(token)) << "the token reached the log";
  });
}

TEST(GuardianLinkWalk, TheMailedSignInLinkOpensThePanel) {
  DevBackendProcess backend{DevBackendProcess::at(kWalkNowMs)};
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(180);
  std::string hash, handed;
  std::unique_ptr<LogCapture> logs;
  options.arguments = [&]() -> std::vector<std::string> {
    logs = std::make_unique<LogCapture>();
    backend.post("/guardian/login", R"({"email":"responsavel@pexaro.dev"})");
    const std::string mail = lastMailLink(backend, "responsavel@pexaro.dev");
    hash = mail.substr(mail.find("?th=") + 4);
    handed = openInBrowser(backend, mail);
    return {handed};
  };
  runApp(home, backend, "guardian-link-sign-in", options, [&](AppRun& run) {
    ASSERT_FALSE(hash.empty());
    ASSERT_EQ(handed, "pexaro://responsavel/entrar?th=" + hash);
    ASSERT_TRUE(run.showsSoon("CONTAS SUPERVISIONADAS", std::chrono::seconds(40)));
    EXPECT_TRUE(run.showsSoon("@bia.souza"));
    EXPECT_EQ(run.location(), "/responsavel");
    shootWidths(run, "guardian-link-sign-in", {1280, 600}, {"@bia.souza", "@caio.souza"});
    EXPECT_FALSE(logs->contains(hash)) << "the link's hash reached the log";
  });
}

TEST(GuardianLinkWalk, ALinkTheAppCannotOpenIsRefusedWithAMessage) {
  DevBackendProcess backend{DevBackendProcess::at(kWalkNowMs)};
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(150);
  options.arguments = [] {
    return std::vector<std::string>{"pexaro://responsavel/convite?t=%3Cb%3Ex%3C%2Fb%3E"};
  };
  runApp(home, backend, "guardian-link-refused", options, [&](AppRun& run) {
    ASSERT_TRUE(run.showsSoon("Este link não abre nada no Pexaro.", std::chrono::seconds(40)));
    EXPECT_TRUE(run.waitForLocation("/auth")) << run.location();
    EXPECT_TRUE(run.showsSoon("Esqueceu a senha?"));
    run.shot("guardian-link-refused");
    for (const auto& place : run.visited()) EXPECT_EQ(place.find("convite"), std::string::npos);
  });
}

}  // namespace
}  // namespace pexaro::test
