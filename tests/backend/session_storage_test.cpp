#include "core/supabase/session_storage.h"

#include "core/prefs/preferences_store.h"
#include "core/supabase/preferences_session_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace pexaro {
namespace {

TEST(FileSessionStorage, WritesOwnerOnlyFileAtomicallyAndSurvivesGarbage) {
  test::TempDir dir;
  std::string path = (std::filesystem::path(dir.path()) / "auth" / "session.json").string();
  FileSessionStorage storage(path);
  EXPECT_FALSE(storage.read("k"));
  storage.write("k", "secret-token");
  storage.write("other", "x");

  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_EQ(FileSessionStorage(path).read("k"), "secret-token");

  storage.remove("k");
  EXPECT_FALSE(storage.read("k"));
  EXPECT_EQ(storage.read("other"), "x");

  std::ofstream(path, std::ios::trunc) << "{\"k\": \"trunc";
  EXPECT_FALSE(storage.read("k"));
  storage.write("k", "v");
  EXPECT_EQ(storage.read("k"), "v");
}

TEST(PreferencesSessionStorage, SessionLivesInThePreferencesAndGoesWithTheirWipe) {
  test::TempDir dir;
  auto file = std::filesystem::path(dir.path()) / "preferences.json";
  {
    PreferencesStore prefs(file);
    PreferencesSessionStorage storage(prefs);
    storage.write("sb-session", "{\"access_token\":\"t\"}");
    prefs.setBool("onboarding_done", true);
  }
  PreferencesStore reopened(file);
  PreferencesSessionStorage storage(reopened);
  EXPECT_EQ(storage.read("sb-session"), "{\"access_token\":\"t\"}");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  reopened.clear();  // the sign-out wipe of every preference key
  EXPECT_FALSE(storage.read("sb-session"));
  storage.write("sb-session", "x");
  storage.remove("sb-session");
  ASSERT_TRUE(reopened.flush());
  EXPECT_FALSE(PreferencesStore(file).containsKey("sb-session"));
}

}  // namespace
}  // namespace pexaro

#include "core/supabase/backend_config.h"

namespace pexaro {
namespace {

TEST(BackendConfig, BuildValuesDecodeFromTheirConfigureTimeBase64) {
  // The default development build points at the local dev backend.
  BackendConfig c = BackendConfig::fromBuild();
  EXPECT_EQ(c.url.rfind("http", 0), 0u);
  EXPECT_FALSE(c.publishableKey.empty());
  // One, two and three byte tails, and non-ASCII text.
  EXPECT_EQ(BackendConfig::decode("aHR0cDovL2E=", "YQ==").url, "http://a");
  EXPECT_EQ(BackendConfig::decode("aHR0cDovL2FiLw==", "YWI=").url, "http://ab");
  EXPECT_EQ(BackendConfig::decode("w6k=", "YWJj").publishableKey, "abc");
  EXPECT_THROW(BackendConfig::decode("not base64!", "YQ=="), std::invalid_argument);
  EXPECT_THROW(BackendConfig::decode("/w==", "YQ=="), std::invalid_argument);  // 0xFF
}

}  // namespace
}  // namespace pexaro
