// Runs the real pexaro program from a copy of the build tree in which a probe library stands in
// for libstudycore.so, and reads what the probe saw.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pexaro_tree_paths.h"
#include "runner_test_paths.h"
#include "support/child_leak_rule.h"

namespace fs = std::filesystem;

namespace {

// Builds a throwaway install directory, runs the program in it and turns the probe's output into
// lines the tests can search. environmentWith tells the probe where to write, runPexaro starts the
// program and waits, and RunResult holds the exit status, stderr and lines. The directory is
// deleted with its Install, so results must be read while that object lives.
struct Install {
  fs::path dir;
  explicit Install(bool withIcon) {
    g_autofree char* tmp = g_dir_make_tmp("pexaro-runner-XXXXXX", nullptr);
    dir = tmp;
    fs::path bin = fs::path(PEXARO_BINARY_DIR) / "bin";
    fs::copy_file(bin / "pexaro", dir / "pexaro");
    fs::create_directory(dir / "lib");
    for (const auto& entry : fs::directory_iterator(bin / "lib")) {
      // copy_file throws when the target exists, so the real library has to be left out before the
      // probe takes its name.
      if (entry.path().filename() == "libstudycore.so") continue;
      fs::copy_file(entry.path(), dir / "lib" / entry.path().filename());
    }
    fs::copy_file(PROBE_LIBRARY, dir / "lib" / "libstudycore.so");
    if (withIcon)
      fs::copy_file(fs::path(PEXARO_SOURCE_DIR) / "assets" / "icon.png", dir / "icon.png");
  }
  ~Install() { fs::remove_all(dir); }
};

// The status stays -1 if the program could not be started at all.
struct RunResult {
  int status = -1;
  std::string err;
  std::vector<std::string> lines;

  bool has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Gives the position of the first match, or -1, so that tests can compare the order of two
  // facts.
  long indexOf(const std::string& line) const {
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : it - lines.begin();
  }
  // Counts in stderr, not in the probe's lines. The search resumes one character after each match,
  // so overlapping matches count too.
  size_t count(const std::string& needle) const {
    size_t n = 0;
    for (size_t p = err.find(needle); p != std::string::npos; p = err.find(needle, p + 1)) ++n;
    return n;
  }
};

// A file that cannot be opened gives an empty list, so a probe that never wrote shows up as
// missing lines.
std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The caller owns the returned array and frees it with g_strfreev, here through g_auto(GStrv).
// g_environ_setenv may move the array, so its result must replace env each time. TRUE makes these
// values override inherited ones.
char** environmentWith(const std::string& probeOut) {
  char** env = g_get_environ();
  env = g_environ_setenv(env, "PEXARO_PROBE_OUT", probeOut.c_str(), TRUE);
  for (const auto& [name, value] : pexaro::test::childLeakRule())
    env = g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);
  return env;
}

// prefix: a command that wraps the program (its own X server, a fake window manager).
RunResult runPexaro(const Install& install, const std::vector<std::string>& args,
                    const std::vector<std::string>& prefix = {}) {
  fs::path out = install.dir / "probe.txt";
  // One Install can serve several runs; without this, a run that wrote nothing would pass on the
  // lines of the one before.
  fs::remove(out);
  // timeout ends a hung program after 60 seconds and then exits with 124, which the tests see as a
  // nonzero status.
  std::vector<std::string> all = {"timeout", "60"};
  all.insert(all.end(), prefix.begin(), prefix.end());
  all.push_back((install.dir / "pexaro").string());
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of all, so all must not change from here until the spawn returns.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  g_auto(GStrv) env = environmentWith(out.string());
  RunResult run;
  g_autofree char* err = nullptr;
  int wait = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(install.dir.c_str(), argv.data(), env, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                    nullptr, &err, &wait, &error)) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return run;
  }
  // Exit codes pass through unchanged; death by a signal becomes 128 plus its number, so signal 9
  // reads as 137.
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
  run.err = err ? err : "";
  run.lines = readLines(out);
  return run;
}

TEST(RunnerTest, ArgumentsAfterTheProgramNameReachTheLibraryUnreadAndInOrder) {
  Install install(true);
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"first", "second"},
      {"--help", "--version", "--gapplication-service", "-x", "pexaro://sala/ABC?x=1", "com espaço",
       "", "linha\nnova"},
  };
  for (const auto& args : cases) {
    RunResult run = runPexaro(install, args);
    EXPECT_EQ(run.status, 0) << run.err;
    // The count leaves out the program name: no arguments give "argc=0" and two give "argc=2".
    std::vector<std::string> expected = {"argc=" + std::to_string(args.size())};
    for (const auto& a : args) {
      // Uses the same escaping as the probe, so spaces, accents and newlines compare equal as
      // text.
      g_autofree char* escaped = g_strescape(a.c_str(), nullptr);
      expected.push_back(std::string("arg=") + escaped);
    }
    // Must stop the test when lines are missing, because the range built next would run past the
    // end.
    ASSERT_GE(run.lines.size(), expected.size()) << run.err;
    // Compares only the leading lines; the window facts that follow are not part of this check.
    EXPECT_EQ(std::vector<std::string>(run.lines.begin(), run.lines.begin() + expected.size()),
              expected);
    EXPECT_TRUE(run.has("map drawn=1")) << "the window opened";
  }
}

// The desktop entry claims the "pexaro" scheme and starts the program with the link as its only
// argument, which the library's deep-link handler then reads.
TEST(RunnerTest, DesktopEntryHandsPexaroLinksToTheProgram) {
  g_autoptr(GKeyFile) entry = g_key_file_new();
  GError* error = nullptr;
  ASSERT_TRUE(g_key_file_load_from_file(entry, DESKTOP_FILE, G_KEY_FILE_NONE, &error))
      << (error ? error->message : "");
  g_auto(GStrv) types =
      g_key_file_get_string_list(entry, "Desktop Entry", "MimeType", nullptr, nullptr);
  ASSERT_TRUE(types);
  EXPECT_TRUE(g_strv_contains(types, "x-scheme-handler/pexaro"));
  g_autofree char* exec = g_key_file_get_string(entry, "Desktop Entry", "Exec", nullptr);
  ASSERT_TRUE(exec);
  std::string line = exec;
  auto field = line.find("%u");
  ASSERT_NE(field, std::string::npos) << line;
  // What the desktop does with a link: the field becomes one quoted argument.
  const std::string link = "pexaro://login-callback?code=a b'c";
  g_autofree char* quoted = g_shell_quote(link.c_str());
  // Replaces the two characters of %u with the quoted link, leaving the rest of the Exec line as
  // it is.
  line.replace(field, 2, quoted);
  int argc = 0;
  g_auto(GStrv) argv = nullptr;
  ASSERT_TRUE(g_shell_parse_argv(line.c_str(), &argc, &argv, nullptr)) << line;
  // Exactly the program and the link; this also guards the two argv reads below.
  ASSERT_EQ(argc, 2);
  EXPECT_EQ(fs::path(argv[0]), fs::path(PEXARO_EXE));
  EXPECT_EQ(argv[1], link);
  // A missing Terminal key also reads as false, so the entry may leave it out.
  EXPECT_FALSE(g_key_file_get_boolean(entry, "Desktop Entry", "Terminal", nullptr));
}

TEST(RunnerTest, WindowIsShownOnlyAfterTheFirstFrameWithTitleSizeIconAndPlugins) {
  Install install(true);
  RunResult run = runPexaro(install, {});
  ASSERT_EQ(run.status, 0) << run.err;
  // With no arguments the lines begin argc=0, entry, draw, map, which gives the indexes 1, 2 and
  // 3. A missing line has index -1 and fails its comparison.
  long entry = run.indexOf("entry visible=0");
  long draw = run.indexOf("draw visible=0");
  long map = run.indexOf("map drawn=1");
  ASSERT_GE(entry, 0) << "the window was hidden when the library started";
  ASSERT_GT(draw, entry) << "the first frame was drawn while the window was hidden";
  ASSERT_GT(map, draw) << "the window was mapped after the first frame";
  EXPECT_TRUE(run.has("default_size=1280x720"));
  // The title may sit on the window or in a header bar, depending on the window manager in use, so
  // either form passes.
  EXPECT_TRUE(run.has("title=Pexaro") || run.has("headerbar title=Pexaro close=1"));
  EXPECT_TRUE(run.has("icon=1"));
  EXPECT_EQ(run.count("Failed to load window icon"), 0u) << run.err;
  // This is one whole line, so a missing, extra or reordered plugin fails the test.
  EXPECT_TRUE(
      run.has("plugins=DeepLinksPlugin,NotificationsPlugin,NotificationsCorePlugin,"
              "FileSaverPlugin,FileSelectorPlugin,MediaPlugin,PrintingPlugin,LottiePlugin,"
              "UrlLauncherPlugin"));
}

TEST(RunnerTest, MissingIconLogsOneWarningAndTheWindowStillOpens) {
  Install install(false);
  RunResult run = runPexaro(install, {});
  EXPECT_EQ(run.status, 0) << run.err;
  // Other messages on stderr are allowed; only this warning is counted, and it must appear exactly
  // once.
  EXPECT_EQ(run.count("Failed to load window icon: "), 1u) << run.err;
  EXPECT_TRUE(run.has("map drawn=1"));
  EXPECT_TRUE(run.has("icon=0"));
}

TEST(RunnerTest, HeaderBarOnlyWhereTheWindowManagerWantsOne) {
  Install install(true);
  struct Case {
    const char* wm;
    const char* expected;
  };
  const Case cases[] = {
      {"GNOME Shell", "headerbar title=Pexaro close=1"},
      {"Openbox", "headerbar none"},
  };
  for (const auto& c : cases) {
    // A private X server per case, so the fake window manager touches no other test.
    RunResult run = runPexaro(install, {}, {"xvfb-run", "-a", FAKE_WM, c.wm});
    EXPECT_EQ(run.status, 0) << c.wm << ": " << run.err;
    EXPECT_TRUE(run.has(c.expected)) << c.wm;
    // Without a header bar the expected line carries no title, so the window's own title is
    // checked separately.
    if (std::string(c.expected) == "headerbar none") {
      EXPECT_TRUE(run.has("title=Pexaro")) << c.wm;
    }
  }
}

TEST(RunnerTest, TwoStartsGiveTwoIndependentWindows) {
  // Two directories mean two probe files, so neither start can overwrite the other's facts.
  Install a(true), b(true);
  std::string outs[2] = {(a.dir / "probe.txt").string(), (b.dir / "probe.txt").string()};
  GPid pids[2];
  for (int i = 0; i < 2; ++i) {
    std::string exe = ((i ? b : a).dir / "pexaro").string();
    char* argv[] = {exe.data(), nullptr};
    g_auto(GStrv) env = environmentWith(outs[i]);
    // Returns without waiting, so the second program starts before the first is waited for.
    // G_SPAWN_DO_NOT_REAP_CHILD leaves the exit status for waitpid to collect.
    ASSERT_TRUE(g_spawn_async(nullptr, argv, env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                              &pids[i], nullptr));
  }
  for (int i = 0; i < 2; ++i) {
    int status = 0;
    waitpid(pids[i], &status, 0);
    g_spawn_close_pid(pids[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << i;
    auto lines = readLines(outs[i]);
    // Each process must have mapped a window of its own; a second start that only handed over to
    // the first would leave no such line.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "map drawn=1"), lines.end()) << i;
  }
}

// Reads the dynamic symbol table with nm, where T marks a global symbol in the code section. The
// last name is the mangled form of std::ios_base_library_init().
TEST(RunnerTest, ExportsTheSixCompatibilityEntryPoints) {
  std::string cmd =
      "nm -D --defined-only " + (fs::path(PEXARO_BINARY_DIR) / "bin" / "pexaro").string();
  g_autofree char* out = nullptr;
  int wait = 0;
  ASSERT_TRUE(g_spawn_command_line_sync(cmd.c_str(), &out, nullptr, &wait, nullptr));
  ASSERT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 0);
  std::string text(out);
  // The leading " T " and the closing newline force a whole-name match: without the newline,
  // __isoc23_strtol would also be found inside __isoc23_strtoll.
  for (const char* symbol :
       {" T __isoc23_strtol\n", " T __isoc23_strtoul\n", " T __isoc23_strtoll\n",
        " T __isoc23_strtoull\n", " T __isoc23_sscanf\n", " T _ZSt21ios_base_library_initv\n"})
    EXPECT_NE(text.find(symbol), std::string::npos) << symbol;
}

}  // namespace
