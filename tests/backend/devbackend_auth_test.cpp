// The dev backend's auth server in-process, on a clock held still: one-time codes count only the
// misses made against them, however close together the requests come.

#include <gtest/gtest.h>

#include "auth.h"
#include "backend.h"

namespace devbackend {
namespace {

struct AuthFixture : ::testing::Test {
  std::unique_ptr<Backend> backend;
  std::unique_ptr<Auth> auth;
  void SetUp() override {
    Options options;
    options.quiet = true;
    backend = std::make_unique<Backend>(options, Registry{});
    auth = std::make_unique<Auth>(*backend);
    auth->seedDemoAccounts();
  }
  Response post(const std::string& path, const Json& body) {
    Request r;
    r.method = "POST";
    r.path = "/auth/v1/" + path;
    r.body = body.dump();
    return Response::settle(auth->handle(r, path));
  }
  std::string sendCode(const std::string& email) {
    EXPECT_EQ(post("otp", Json{{"email", email}}).status, 200);
    return auth->mailbox(email).back()["otp"].get<std::string>();
  }
  int verify(const std::string& email, const std::string& code) {
    return post("verify", Json{{"type", "email"}, {"email", email}, {"token", code}}).status;
  }
  static std::string wrong(const std::string& code) {
    return code == "000000" ? "000001" : "000000";
  }
};

TEST_F(AuthFixture, AFreshCodeIsNotChargedWithTheMissesOfTheOneBefore) {
  // Every request in the same millisecond, as on a fast machine.
  backend->freezeClock(true);
  const std::string email = "aluna@pexaro.dev";
  std::string code = sendCode(email);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(verify(email, wrong(code)), 403);
  EXPECT_EQ(verify(email, code), 403) << "five misses end a code";
  code = sendCode(email);
  // Three of its own (nine for the address, one short of its limit) leave it alive.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(verify(email, wrong(code)), 403);
  EXPECT_EQ(verify(email, code), 200);
}

TEST_F(AuthFixture, MissesAgainstAnAddressStillCountAcrossItsCodes) {
  backend->freezeClock(true);
  const std::string email = "aluno@pexaro.dev";
  // Two codes alive at once: each miss counts against both.
  std::string first = sendCode(email);
  std::string second = sendCode(email);
  std::string miss = "000000";
  while (miss == first || miss == second) ++miss.back();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(verify(email, miss), 403);
  EXPECT_EQ(verify(email, first), 403);
  EXPECT_EQ(verify(email, second), 403);
  // Ten misses within the hour close the address, whatever code comes next.
  std::string third = sendCode(email);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(verify(email, wrong(third)), 403);
  EXPECT_EQ(verify(email, third), 429);
  backend->advanceClock(3601LL * 1000);
  EXPECT_EQ(verify(email, sendCode(email)), 200);
}

}  // namespace
}  // namespace devbackend
