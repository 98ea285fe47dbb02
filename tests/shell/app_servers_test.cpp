// The backend address a run takes from the environment, and the services that move with it.

#include "core/app/app_servers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app/app_startup.h"

namespace pexaro {
namespace {

AppServers devBuild() {
  AppServers s;
  s.backend = {"http://127.0.0.1:54321", "dev-publishable-key"};
  s.dataApiUrl = "http://127.0.0.1:54321/data";
  s.avatarUrl = "http://127.0.0.1:54321/avatars";
  s.aiUrl = "http://127.0.0.1:54321";
  s.guardianWebOrigin = "http://127.0.0.1:54321";
  s.downloadHost = "http://127.0.0.1:54321/downloads";
  s.webOrigin = "http://127.0.0.1:54321";
  return s;
}

TEST(AppServers, AnotherBackendTakesTheServicesOnTheBuiltOriginAlong) {
  const AppServers s = withBackendUrl(devBuild(), "http://127.0.0.1:54400/");
  EXPECT_EQ(s.backend.url, "http://127.0.0.1:54400");
  EXPECT_EQ(s.backend.publishableKey, "dev-publishable-key");
  EXPECT_EQ(s.dataApiUrl, "http://127.0.0.1:54400/data");
  EXPECT_EQ(s.avatarUrl, "http://127.0.0.1:54400/avatars");
  EXPECT_EQ(s.aiUrl, "http://127.0.0.1:54400");
  EXPECT_EQ(s.guardianWebOrigin, "http://127.0.0.1:54400");
  EXPECT_EQ(s.downloadHost, "http://127.0.0.1:54400/downloads");
  EXPECT_EQ(s.webOrigin, "http://127.0.0.1:54400");
}

TEST(AppServers, ServicesOfTheirOwnStayWhereTheBuildPutThem) {
  AppServers built = devBuild();
  built.backend.url = "https://projeto.exemplo.com.br";
  built.dataApiUrl = "https://dados.exemplo.com.br";
  // Same host, another port: another origin.
  built.aiUrl = "https://projeto.exemplo.com.br:8443";
  // A prefix of the origin's text that is not the origin.
  built.avatarUrl = "https://projeto.exemplo.com.br.outro.net/avatars";
  built.downloadHost = "https://projeto.exemplo.com.br/downloads";
  const AppServers s = withBackendUrl(built, "http://localhost:9000");
  EXPECT_EQ(s.backend.url, "http://localhost:9000");
  EXPECT_EQ(s.dataApiUrl, "https://dados.exemplo.com.br");
  EXPECT_EQ(s.aiUrl, "https://projeto.exemplo.com.br:8443");
  EXPECT_EQ(s.avatarUrl, "https://projeto.exemplo.com.br.outro.net/avatars");
  EXPECT_EQ(s.downloadHost, "http://localhost:9000/downloads");
}

TEST(AppServers, AnAddressThatIsNotABackendsIsRefusedNamingTheVariable) {
  for (const char* bad :
       {"127.0.0.1:54322", "localhost:54322", "54322", "ftp://127.0.0.1:21", "http://",
        "http://127.0.0.1:54322/rest/v1", "http://127.0.0.1:1?x=1", "http://127.0.0.1:1#a",
        "http://eu:senha@127.0.0.1:1", "http://127.0.0.1:porta", "  "}) {
    try {
      withBackendUrl(devBuild(), bad);
      ADD_FAILURE() << "accepted \"" << bad << "\"";
    } catch (const StartupProblem& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("PEXARO_BACKEND_URL"), std::string::npos) << text;
      EXPECT_NE(text.find(std::string("\"") + bad + "\""), std::string::npos) << text;
      EXPECT_NE(text.find("http://127.0.0.1:54322"), std::string::npos) << "the right form";
    }
  }
}

TEST(AppServers, AnUnsetOrEmptyVariableKeepsTheBuildsBackend) {
  const AppServers built = AppServers::fromBuild();
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    const AppServers s = appServersFromEnvironment(value);
    EXPECT_EQ(s.backend.url, built.backend.url);
    EXPECT_EQ(s.dataApiUrl, built.dataApiUrl);
    EXPECT_EQ(s.downloadHost, built.downloadHost);
  }
  EXPECT_EQ(appServersFromEnvironment("http://127.0.0.1:1").backend.url, "http://127.0.0.1:1");
}

}  // namespace
}  // namespace pexaro
