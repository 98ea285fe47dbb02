#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/platform/desktop_glue.h"
#include "core/platform/downloads_folder.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

struct GlueFixture : ::testing::Test {
  std::set<std::string> installed;
  std::vector<std::string> looked;
  std::vector<std::vector<std::string>> started;
  std::vector<std::string> stdinSeen;
  // The file behind each descriptor handed to a tool: its name and how many names it still has.
  std::vector<std::string> fileSeen;
  std::vector<nlink_t> linksSeen;

  // Forgets the kept answer and what was recorded.
  void SetUp() override {
    looked.clear();
    started.clear();
    stdinSeen.clear();
    fileSeen.clear();
    linksSeen.clear();
    ImageClipboard::setForTesting(
        [this](const std::string& tool) {
          looked.push_back(tool);
          return installed.count(tool) > 0;
        },
        [this](const std::vector<std::string>& argv, int fd) {
          started.push_back(argv);
          std::string data(64, '\0');
          ssize_t n = pread(fd, data.data(), data.size(), 0);
          stdinSeen.push_back(n > 0 ? data.substr(0, static_cast<size_t>(n)) : "");
          std::error_code ec;
          fileSeen.push_back(
              std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string());
          struct stat st {};
          linksSeen.push_back(fstat(fd, &st) == 0 ? st.st_nlink : 99);
          return true;
        });
  }
  void TearDown() override {
    ImageClipboard::resetForTesting();
    unsetenv("WAYLAND_DISPLAY");
  }
};

TEST_F(GlueFixture, ToolOrderFollowsWaylandAndTheAnswerIsKept) {
  installed = {"wl-copy", "xclip"};
  setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  EXPECT_TRUE(runTask(ImageClipboard::isSupported()));
  EXPECT_EQ(ImageClipboard::chosenTool(), "wl-copy");

  SetUp();
  setenv("WAYLAND_DISPLAY", "", 1);  // set but empty counts as unset
  EXPECT_TRUE(runTask(ImageClipboard::isSupported()));
  EXPECT_EQ(ImageClipboard::chosenTool(), "xclip");

  SetUp();
  installed.clear();
  EXPECT_FALSE(runTask(ImageClipboard::isSupported()));
  EXPECT_EQ(looked, (std::vector<std::string>{"xclip", "wl-copy"}));
  installed = {"xclip"};  // installed later: the answer stays
  EXPECT_FALSE(runTask(ImageClipboard::isSupported()));
  EXPECT_FALSE(runTask(ImageClipboard::copyPng("png")));
  EXPECT_TRUE(started.empty());
}

TEST_F(GlueFixture, CopyFeedsTheImageOnStdinAndRemovesTheFile) {
  installed = {"xclip"};
  EXPECT_TRUE(runTask(ImageClipboard::copyPng("\x89PNG-bytes")));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xclip", "-selection", "clipboard", "-t",
                                                  "image/png", "-i"}));
  EXPECT_EQ(stdinSeen[0], "\x89PNG-bytes");
  // The tool reads a card file that no longer has a name in the temporary folder. (Only this
  // file is checked: other tests, run in parallel, write cards there too.)
  EXPECT_NE(fileSeen[0].find("pexaro_carta_"), std::string::npos) << fileSeen[0];
  EXPECT_EQ(linksSeen[0], 0u) << fileSeen[0];

  SetUp();
  installed = {"wl-copy"};
  setenv("WAYLAND_DISPLAY", "wayland-1", 1);
  EXPECT_TRUE(runTask(ImageClipboard::copyPng("x")));
  EXPECT_EQ(started[0], (std::vector<std::string>{"wl-copy", "--type", "image/png"}));
}

TEST(StoryShare, TempFileIsPrivateAndTheShareRefused) {
  auto a = runTask(InstagramStoryShare::writeTempPngFile("abc"));
  auto b = runTask(InstagramStoryShare::writeTempPngFile("abc"));
  EXPECT_NE(a, b);
  struct stat st {};
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(a.find("pexaro_carta_"), std::string::npos);
  std::filesystem::remove(a);
  std::filesystem::remove(b);
  try {
    runTask(InstagramStoryShare::shareToStory("/tmp/x.png"));
    ADD_FAILURE() << "the story share must fail";
  } catch (const UnsupportedOperation& e) {
    EXPECT_STREQ(e.what(), "Compartilhar no Instagram Stories só é suportado no Android.");
  }
}

TEST(GallerySave, NamesAreCheckedAndASecondSaveReplaces) {
  test::TempDir dir;
  GallerySaver::setDownloadsDirForTesting(dir.path().string());
  auto first = runTask(GallerySaver::saveImageBytes("one", "carta pexaro's"));
  ASSERT_TRUE(first.saved);
  auto second = runTask(GallerySaver::saveImageBytes("two", "carta pexaro's"));
  ASSERT_TRUE(second.saved);
  EXPECT_EQ(first.path, second.path);
  EXPECT_EQ(dir.read("carta pexaro's.png"), "two");
  for (const char* bad : {"", "..", "../fora", "a/b", "a\\b", "linha\nnova"}) {
    auto r = runTask(GallerySaver::saveImageBytes("x", bad));
    EXPECT_FALSE(r.saved) << bad;
    EXPECT_FALSE(r.path);
  }
  // Other files keep their own extension, which is no path either.
  auto pxa = runTask(GallerySaver::saveFileBytes("{}", "ENEM", "pxa"));
  ASSERT_TRUE(pxa.saved);
  EXPECT_EQ(pxa.path, dir.file("ENEM.pxa").string());
  EXPECT_EQ(dir.read("ENEM.pxa"), "{}");
  for (const char* bad : {"", "p/x", "..", "a.b", "extensao9"})
    EXPECT_FALSE(runTask(GallerySaver::saveFileBytes("x", "ok", bad)).saved) << bad;
  GallerySaver::setDownloadsDirForTesting(std::nullopt);
  const SaveImageResult nowhere = runTask(GallerySaver::saveImageBytes("x", "ok"));
  EXPECT_FALSE(nowhere.saved);
  EXPECT_TRUE(nowhere.noFolder) << "no folder must read apart from a refused name";
  EXPECT_FALSE(runTask(GallerySaver::saveFileBytes("x", "a/b", "pxa")).noFolder);
}

// The configured folder when it is one; else ~/Downloads when the desktop never wrote its
// folder names (GLib then knows no downloads folder at all); else none.
TEST(DownloadsFolder, TheConfiguredFolderElseTheHomesDownloads) {
  test::TempDir home;
  const std::string configured = home.file("Baixados").string();
  const std::string plain = home.file("Downloads").string();
  struct Case {
    const char* what;
    bool configuredSet, configuredMade, configuredIsFile, plainMade, plainIsFile;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"configured and there", true, true, false, true, false, configured},
      {"configured but gone", true, false, false, true, false, plain},
      {"configured as a file", true, false, true, true, false, plain},
      {"none configured", false, false, false, true, false, plain},
      {"none configured, no Downloads", false, false, false, false, false, std::nullopt},
      {"configured but gone, no Downloads", true, false, false, false, false, std::nullopt},
      {"Downloads is a file", false, false, false, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(configured);
    std::filesystem::remove_all(plain);
    if (c.configuredMade) std::filesystem::create_directories(configured);
    if (c.configuredIsFile) home.write("Baixados", "x");
    if (c.plainMade) std::filesystem::create_directories(plain);
    if (c.plainIsFile) home.write("Downloads", "x");
    EXPECT_EQ(
        downloadsFolderFrom(c.configuredSet ? configured.c_str() : nullptr, home.path().string()),
        c.expected)
        << c.what;
  }
  EXPECT_EQ(downloadsFolderFrom(nullptr, ""), std::nullopt);
}

// Nothing planted beside the target is written through: a link at the old fixed temporary name
// leads to a file of the user's, which must stay as it was; no temporary file is left behind.
TEST(GallerySave, ALinkPlantedBesideTheTargetIsNeverFollowed) {
  test::TempDir dir;
  test::TempDir elsewhere;
  auto victim = elsewhere.write("notas.txt", "minhas notas");
  std::filesystem::create_symlink(victim, dir.file("carta.png.tmp"));
  GallerySaver::setDownloadsDirForTesting(dir.path().string());
  auto saved = runTask(GallerySaver::saveImageBytes("png", "carta"));
  GallerySaver::setDownloadsDirForTesting(std::nullopt);
  ASSERT_TRUE(saved.saved);
  EXPECT_EQ(elsewhere.read("notas.txt"), "minhas notas");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("carta.png")));
  EXPECT_EQ(dir.read("carta.png"), "png");
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"carta.png", "carta.png.tmp"}));
}

// The file manager is started, not waited for: a slow one cannot hold the window. The stand-in
// below keeps running until the test lets it go, which a synchronous start would wait for.
TEST(GallerySave, RevealStartsTheFileManagerWithoutWaitingForIt) {
  test::TempDir dir;
  auto release = dir.file("release");
  auto seen = dir.file("seen");
  auto script = dir.write(
      "bin/xdg-open", "#!/bin/sh\nfor i in $(seq 1 100); do\n  [ -e '" + release.string() +
                          "' ] && break\n  sleep 0.05\ndone\necho \"$1\" > '" + seen.string() +
                          ".part' && mv '" + seen.string() + ".part' '" + seen.string() + "'\n");
  chmod(script.c_str(), 0755);
  const char* old = std::getenv("PATH");
  const std::string oldPath = old ? old : "";
  setenv("PATH", (dir.file("bin").string() + ":" + oldPath).c_str(), 1);
  runTask(GallerySaver::revealSavedFile(dir.file("Downloads/carta.png").string()));
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_FALSE(std::filesystem::exists(seen));  // still running when the call returned
  std::ofstream(release.string()) << "1";
  ASSERT_TRUE(test::runUntil([&] { return std::filesystem::exists(seen); }));
  std::ifstream in(seen);
  std::string folder;
  std::getline(in, folder);
  EXPECT_EQ(folder, dir.file("Downloads").string());
}

}  // namespace
}  // namespace pexaro
