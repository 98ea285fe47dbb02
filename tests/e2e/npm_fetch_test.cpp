// The build's npm fetches without network: a fetch that hangs is stopped at its time limit and
// fails naming the package and the folder that would provide it, and that folder, once filled,
// serves the tarball without npm.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pexaro_tree_paths.h"
#include "support/temp_dir.h"

namespace pexaro::test {
namespace {

namespace fs = std::filesystem;

class NpmFetch : public ::testing::Test {
 protected:
  // An npm that never answers, as one without network waits on the registry, and notes each call.
  void SetUp() override {
    const fs::path npm = dir_.write("npm",
                                    "#!/usr/bin/env bash\n"
                                    "echo called >> \"$(dirname \"$0\")/npm-calls\"\n"
                                    "exec sleep 600\n");
    fs::permissions(npm, fs::perms::owner_all);
  }
  // Runs pexaro_npm_pack in a `cmake -P` script; the exit status and what it printed.
  std::pair<int, std::string> fetch(const std::string& cacheDir) {
    const fs::path script =
        dir_.write("fetch.cmake", "include(\"" + std::string(PEXARO_SOURCE_DIR) +
                                      "/cmake/PexaroNpm.cmake\")\n"
                                      "pexaro_npm_pack(SPEC @scope/pacote@1.2.3 DEST \"" +
                                      (dir_.path() / "out").string() + "\" NPM \"" +
                                      (dir_.path() / "npm").string() +
                                      "\" OUT_VAR got)\n"
                                      "message(STATUS \"got ${got}\")\n");
    const std::string cmd = "cmake -DPEXARO_NPM_TIMEOUT=1 -DPEXARO_NPM_CACHE_DIR=\"" + cacheDir +
                            "\" -P \"" + script.string() + "\" > \"" +
                            (dir_.path() / "log").string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    return {status, dir_.read("log")};
  }
  TempDir dir_{"pexaro-npm-fetch"};
};

TEST_F(NpmFetch, AFetchWithoutAnswerStopsAtItsLimitNamingThePackageAndTheRemedy) {
  auto [status, log] = fetch("");
  EXPECT_NE(status, 0) << log;
  EXPECT_NE(log.find("Could not fetch the npm package @scope/pacote@1.2.3"), std::string::npos)
      << log;
  EXPECT_NE(log.find("within 1 s"), std::string::npos) << log;
  EXPECT_NE(log.find("npm pack @scope/pacote@1.2.3"), std::string::npos) << log;
  EXPECT_NE(log.find("scope-pacote-1.2.3.tgz"), std::string::npos) << "the file to provide";
  EXPECT_NE(log.find("-DPEXARO_NPM_CACHE_DIR="), std::string::npos) << log;
  // Every package the build fetches, in one command, so an offline build goes round once
  // (CMake wraps the message: its lines are read joined).
  std::string joined;
  for (char c : log) {
    if (c == '\n' || c == ' ') {
      if (!joined.empty() && joined.back() != ' ') joined += ' ';
    } else {
      joined += c;
    }
  }
  EXPECT_NE(joined.find("`npm pack @scope/pacote@1.2.3 @expo-google-fonts/poppins@0.4.1 "
                        "lucide-static@1.62.0 @fortawesome/fontawesome-free@6.7.2 "
                        "character-entities@2.0.2 commonmark-spec@0.31.2`"),
            std::string::npos)
      << log;
  EXPECT_TRUE(dir_.exists("npm-calls"));
}

TEST_F(NpmFetch, TheCacheFolderTheMessageNamesServesTheTarballWithoutNpm) {
  dir_.write("cache/scope-pacote-1.2.3.tgz", "tarball");
  auto [status, log] = fetch((dir_.path() / "cache").string());
  EXPECT_EQ(status, 0) << log;
  EXPECT_NE(log.find("got " + (dir_.path() / "out" / "scope-pacote-1.2.3.tgz").string()),
            std::string::npos)
      << log;
  EXPECT_EQ(dir_.read("out/scope-pacote-1.2.3.tgz"), "tarball");
  EXPECT_FALSE(dir_.exists("npm-calls")) << "npm was not asked";
}

}  // namespace
}  // namespace pexaro::test
