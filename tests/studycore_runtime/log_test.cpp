#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/log.h"
#include "support/log_capture.h"

namespace pexaro {
namespace {

class LogTest : public ::testing::Test {
 protected:
  test::LogCapture capture_;
  const std::vector<std::string>& lines_ = capture_.lines();
};

TEST_F(LogTest, LinesKeepTheCallersTagAndFormat) {
  debugLog("🔄 ProfileService.refresh: start");
  debugLog("📊 CacheService.get: {} hits, key={}", 3, "profile_v2_u1");
  debugLog("literal {braces} without arguments");
  ASSERT_EQ(lines_.size(), 3u);
  EXPECT_EQ(lines_[0], "🔄 ProfileService.refresh: start");
  EXPECT_EQ(lines_[1], "📊 CacheService.get: 3 hits, key=profile_v2_u1");
  EXPECT_EQ(lines_[2], "literal {braces} without arguments");
}

TEST_F(LogTest, DisabledLogWritesNothing) {
  setDebugLogEnabled(false);
  debugLog("🔄 hidden");
  debugLog("🔄 hidden {}", 1);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(LogTest, SecretsNeverReachTheLog) {
  const std::string jwt =
      "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSJ9.dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
  debugLog("🔐 AuthService: Authorization: Bearer {}", "sk-live-123/abc=");
  debugLog("🔐 session {} stored", jwt);
  debugLog("🔐 refresh_token={}", redact("r3fr3sh"));
  ASSERT_EQ(lines_.size(), 3u);
  EXPECT_EQ(lines_[0], "🔐 AuthService: Authorization: Bearer <redacted>");
  EXPECT_EQ(lines_[1], "🔐 session <redacted> stored");
  EXPECT_EQ(lines_[2], "🔐 refresh_token=<redacted>");
  EXPECT_EQ(redact(""), "<empty>");
  // Ordinary text that merely resembles the shapes is left alone.
  EXPECT_EQ(scrubSecrets("eyJ.only one dot"), "eyJ.only one dot");
  EXPECT_EQ(scrubSecrets("bearer of news"), "bearer of news");
}

}  // namespace
}  // namespace pexaro
