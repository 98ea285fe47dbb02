#include "core/prefs/preferences_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "data_test_support.h"

namespace pexaro {
namespace {

using test_data::ScratchDir;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::filesystem::path& p, const std::string& s) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

TEST(PreferencesStore, TypedValuesSurviveAReload) {
  ScratchDir dir;
  auto file = dir.path() / "app" / "preferences.json";
  {
    PreferencesStore p(file);
    EXPECT_TRUE(p.setBool("b", true));
    EXPECT_TRUE(p.setInt("i", -9007199254740993LL));
    EXPECT_TRUE(p.setDouble("d", 2.0));
    EXPECT_TRUE(p.setString("s", "olá"));
    EXPECT_TRUE(p.setStringList("l", {"a", "", "ç"}));
    EXPECT_TRUE(p.setString("gone", "x"));
    EXPECT_TRUE(p.remove("gone"));
  }
  PreferencesStore p(file);
  EXPECT_EQ(p.getBool("b"), true);
  EXPECT_EQ(p.getInt("i"), -9007199254740993LL);
  EXPECT_EQ(p.getDouble("d"), 2.0);
  EXPECT_EQ(p.getString("s"), "olá");
  EXPECT_EQ(p.getStringList("l"), (std::vector<std::string>{"a", "", "ç"}));
  EXPECT_FALSE(p.containsKey("gone"));
  EXPECT_EQ(p.keys(), (std::vector<std::string>{"b", "i", "d", "s", "l"}));

  // A read of another kind gives none: integer and real stay apart.
  EXPECT_FALSE(p.getInt("d"));
  EXPECT_FALSE(p.getDouble("i"));
  EXPECT_FALSE(p.getString("b"));
  EXPECT_FALSE(p.getStringList("s"));
  EXPECT_FALSE(p.getBool("missing"));

  EXPECT_TRUE(p.clear());
  EXPECT_TRUE(p.flush());
  EXPECT_TRUE(PreferencesStore(file).keys().empty());
}

// A store moved to another file is the same object (services keep a reference to it): what was
// pending goes to the old file, the new one is read, and memory only writes nothing, so a folder
// that has gone is never made again.
TEST(PreferencesStore, MovesToAnotherFileWithoutMakingAGoneFolderAgain) {
  ScratchDir dir;
  const auto first = dir.path() / "one" / "preferences.json";
  const auto second = dir.path() / "two" / "preferences.json";
  writeFile(second, R"({"theme":"dark"})");
  PreferencesStore p(first);
  EXPECT_TRUE(p.setString("name", "Ana"));
  p.moveToFile(second);
  EXPECT_EQ(p.file(), second);
  EXPECT_EQ(PreferencesStore(first).getString("name"), "Ana");
  EXPECT_FALSE(p.containsKey("name"));
  EXPECT_EQ(p.getString("theme"), "dark");

  // Its folder removed, then memory only: later changes make no folder again.
  EXPECT_TRUE(p.setString("theme", "light"));
  EXPECT_TRUE(p.flush());
  std::filesystem::remove_all(second.parent_path());
  p.moveToFile({});
  EXPECT_TRUE(p.keys().empty());
  EXPECT_TRUE(p.setBool("later", true));
  EXPECT_TRUE(p.flush());
  EXPECT_EQ(p.getBool("later"), true);
  EXPECT_FALSE(std::filesystem::exists(second.parent_path()));

  // Back on a file, writes go there again.
  p.moveToFile(first);
  EXPECT_EQ(p.getString("name"), "Ana");
  EXPECT_TRUE(p.setInt("n", 3));
  EXPECT_TRUE(p.flush());
  EXPECT_EQ(PreferencesStore(first).getInt("n"), 3);
}

TEST(PreferencesStore, FileIsPrivateAndWrittenAtomically) {
  ScratchDir dir;
  auto file = dir.path() / "preferences.json";
  PreferencesStore p(file);
  p.setString("token_like", "x");
  ASSERT_TRUE(p.flush());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  EXPECT_EQ(readFile(file), R"({"token_like":"x"})");
  EXPECT_FALSE(p.setDouble("nan", std::nan("")));  // JSON cannot hold it
  EXPECT_FALSE(p.containsKey("nan"));
}

TEST(PreferencesStore, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  const char* bad[] = {R"({"a":1,"b":)", "[1,2]", "\xff\xfe garbage", "", R"("text")"};
  for (const char* content : bad) {
    ScratchDir dir;
    auto file = dir.path() / "preferences.json";
    writeFile(file, content);
    PreferencesStore p(file);
    EXPECT_TRUE(p.keys().empty()) << content;
    ASSERT_TRUE(p.setAside()) << content;
    EXPECT_EQ(readFile(*p.setAside()), content);  // kept for inspection, not lost
    EXPECT_TRUE(p.setInt("fresh", 1));
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(PreferencesStore(file).getInt("fresh"), 1);
  }
}

TEST(PreferencesStore, UnwritableFolderKeepsValuesInMemory) {
  ScratchDir dir;
  auto blocker = dir.path() / "blocker";
  writeFile(blocker, "a file where the folder should be");
  PreferencesStore p(blocker / "preferences.json");
  EXPECT_FALSE(p.setString("k", "v"));
  EXPECT_EQ(p.getString("k"), "v");
  EXPECT_FALSE(p.flush());
}

TEST(PreferencesStore, ABurstOfChangesIsWrittenInFewWritesInOrder) {
  ScratchDir dir;
  auto file = dir.path() / "preferences.json";
  constexpr int kKeys = 3000;
  {
    PreferencesStore p(file);
    for (int i = 0; i < kKeys; ++i) {
      EXPECT_TRUE(p.setInt("k" + std::to_string(i), i));
      EXPECT_TRUE(p.setString("last", std::to_string(i)));
    }
    p.remove("k0");
    ASSERT_TRUE(p.flush());
    // One write per change was 2 * kKeys + 1 rewrites of a growing file.
    EXPECT_LT(p.fileWrites(), static_cast<std::uint64_t>(kKeys) / 5);
    EXPECT_GE(p.fileWrites(), 1u);
    EXPECT_EQ(PreferencesStore(file).getString("last"), std::to_string(kKeys - 1));
    const auto writes = p.fileWrites();
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.fileWrites(), writes) << "nothing pending, nothing written";
    // The last change before closing reaches the file without an explicit flush.
    p.setString("last", "closing");
  }
  PreferencesStore reopened(file);
  EXPECT_EQ(reopened.getString("last"), "closing");
  EXPECT_FALSE(reopened.containsKey("k0"));
  EXPECT_EQ(reopened.getInt("k2999"), 2999);
  EXPECT_EQ(reopened.keys().size(), static_cast<std::size_t>(kKeys));
}

}  // namespace
}  // namespace pexaro
