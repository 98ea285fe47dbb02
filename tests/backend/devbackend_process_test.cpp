// The test servers' databases: each server starts from the shared seed but writes only its own,
// and a server given a database of its own keeps it across starts.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "devbackend_process.h"
#include "support/devbackend_requests.h"
#include "support/temp_dir.h"

namespace {

using pexaro::test::DevBackendProcess;
using pexaro::test::devRequest;

int signUpStatus(const DevBackendProcess& server, const std::string& email) {
  return devRequest(server, "POST", "/auth/v1/signup", {},
                    nlohmann::json{{"email", email}, {"password", "segredo123"}}.dump())
      .status;
}

TEST(DevBackendProcessTest, EachServerHasTheSeedsAndADatabaseNoOtherServerWrites) {
  DevBackendProcess first;
  EXPECT_FALSE(pexaro::test::devSignIn(first, "aluna@pexaro.dev").empty());
  ASSERT_EQ(signUpStatus(first, "nova.aluna@pexaro.dev"), 200);
  EXPECT_EQ(signUpStatus(first, "nova.aluna@pexaro.dev"), 422);  // taken, in this database

  DevBackendProcess second;  // started from the same seed, after the first one wrote
  EXPECT_FALSE(pexaro::test::devSignIn(second, "aluna@pexaro.dev").empty());
  EXPECT_EQ(signUpStatus(second, "nova.aluna@pexaro.dev"), 200);
  EXPECT_EQ(signUpStatus(first, "outra.aluna@pexaro.dev"), 200);
  EXPECT_EQ(signUpStatus(second, "outra.aluna@pexaro.dev"), 200);
}

TEST(DevBackendProcessTest, AServerGivenItsOwnDatabaseFindsItAgainOnTheNextStart) {
  pexaro::test::TempDir dir;
  const std::string db = (dir.path() / "dev.sqlite3").string();
  {
    DevBackendProcess server({"--db", db});
    ASSERT_EQ(signUpStatus(server, "nova.aluna@pexaro.dev"), 200);
  }
  DevBackendProcess again({"--db", db});
  EXPECT_EQ(signUpStatus(again, "nova.aluna@pexaro.dev"), 422);
  EXPECT_FALSE(pexaro::test::devSignIn(again, "aluna@pexaro.dev").empty());
}

}  // namespace
