// tools/run.sh as a developer runs it, over a tree whose `pexaro` is a stand-in script: the dev
// backend it starts goes when the app exits, one that already runs stays, another program on the
// backend's port is refused before the app starts with a remedy that works, and a data folder that
// cannot be made stops it naming the folder.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "backend/devbackend_process.h"
#include "pexaro_tree_paths.h"
#include "support/private_mounts.h"
#include "support/temp_dir.h"

namespace pexaro::test {
namespace {

namespace fs = std::filesystem;

// A loopback port nothing listens on (the kernel's pick, closed again at once).
int runScriptFreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

bool runScriptListening(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// Polls `done` until it holds; the limit is a safety net for a script that never gets there.
template <typename F>
bool waitUntil(F done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

struct ScriptRun {
  int status = -1;
  std::string output;
};

class RunScriptTest : public ::testing::Test {
 protected:
  // A tree with the real dev backend and a `pexaro` that notes it ran and whether the backend
  // answered meanwhile.
  // `appPort` is where the stand-in looks for the backend, `port` the build's.
  void makeTree(int port, int appPort = 0) {
    if (appPort == 0) appPort = port;
    fs::create_directories(tree_.path() / "bin");
    fs::create_symlink(fs::path(PEXARO_BINARY_DIR) / "bin" / "pexaro-devbackend",
                       tree_.path() / "bin" / "pexaro-devbackend");
    const fs::path app = tree_.write(
        "bin/pexaro",
        "#!/usr/bin/env bash\n"
        "if (exec 3<>/dev/tcp/127.0.0.1/" +
            std::to_string(appPort) +
            ") 2>/dev/null; then echo up > \"$APP_NOTE\"; else echo down > \"$APP_NOTE\"; fi\n"
            "echo \"${PEXARO_BACKEND_URL:-}\" >> \"$APP_NOTE\"\n"
            // A window left open: it stays until the test lets it go.
            "if [ -n \"${APP_HOLD:-}\" ]; then\n"
            "  : > \"$APP_HOLD.open\"\n"
            "  for _ in $(seq 1 600); do [ -e \"$APP_HOLD\" ] && break; sleep 0.1; done\n"
            "fi\n");
    fs::permissions(app, fs::perms::owner_all);
    tree_.write("CMakeCache.txt",
                "PEXARO_BACKEND_URL:STRING=http://127.0.0.1:" + std::to_string(port) + "\n");
  }
  // `env` is added to the script's environment ("NAME=value").
  ScriptRun run(std::vector<std::string> env = {}, std::function<bool()> mounts = {},
                std::string steps = {}) {
    return finish(start(std::move(env), std::move(mounts), std::move(steps)));
  }
  static constexpr int kNoPrivateMounts = 77;

  struct Started {
    pid_t pid = -1;
    int out = -1;
  };
  // `mounts`, when given, runs in the child inside a mount namespace of its own before the
  // script starts (a read-only or full disk for the data folder); `steps` is a shell script run
  // instead of one run of tools/run.sh, which it finds as "$RUN_SH".
  Started start(std::vector<std::string> env = {}, std::function<bool()> mounts = {},
                std::string steps = {}) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      if (mounts && !(enterPrivateMounts() && mounts())) _exit(kNoPrivateMounts);
      setenv("PEXARO_RUN_TREE", tree_.path().c_str(), 1);
      setenv("XDG_DATA_HOME", (home_.path() / "data").c_str(), 1);
      setenv("APP_NOTE", (home_.path() / "app-note").c_str(), 1);
      unsetenv("PEXARO_BACKEND_URL");
      for (std::string& e : env) putenv(e.data());
      const std::string script = std::string(PEXARO_SOURCE_DIR) + "/tools/run.sh";
      setenv("RUN_SH", script.c_str(), 1);
      if (!steps.empty())
        execlp("bash", "bash", "-c", steps.c_str(), static_cast<char*>(nullptr));
      else
        execlp("bash", "bash", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    return {pid, out[0]};
  }
  static ScriptRun finish(Started s) {
    ScriptRun r;
    char buf[512];
    for (ssize_t n; (n = read(s.out, buf, sizeof buf)) > 0;) r.output.append(buf, size_t(n));
    close(s.out);
    waitpid(s.pid, &r.status, 0);
    return r;
  }
  std::string appNote() {
    return home_.exists("app-note") ? home_.read("app-note") : std::string("not run");
  }

  TempDir tree_{"pexaro-run-tree"}, home_{"pexaro-run-home"};
};

TEST_F(RunScriptTest, TheBackendItStartedStopsWithTheApp) {
  const int port = runScriptFreePort();
  makeTree(port);
  ScriptRun r = run();
  ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.output;
  EXPECT_EQ(appNote(), "up\n\n") << "the app found the backend running";
  EXPECT_NE(r.output.find("pexaro-devbackend em http://127.0.0.1:" + std::to_string(port)),
            std::string::npos)
      << r.output;
  EXPECT_FALSE(runScriptListening(port)) << "nothing is left on the port";
}

TEST_F(RunScriptTest, ABackendThatAlreadyRunsIsUsedAndLeftRunning) {
  DevBackendProcess server;
  makeTree(server.port());
  ScriptRun r = run();
  ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.output;
  EXPECT_EQ(appNote(), "up\n\n");
  EXPECT_TRUE(runScriptListening(server.port())) << "not this script's to stop";
}

TEST_F(RunScriptTest, AnotherProgramOnThePortIsRefused) {
  // Answers every connection with a page of its own, as a stray web server would.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(s, 8), 0);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  const int port = ntohs(a.sin_port);
  // Every connection is served until the socket is shut, each request read whole first: closed
  // with a request half read, the socket would reset and the script read no reply at all.
  std::thread stranger([s] {
    for (;;) {
      int c = accept(s, nullptr, nullptr);
      if (c < 0) return;
      std::string request;
      char buf[1024];
      ssize_t n = 0;
      while (request.find("\r\n\r\n") == std::string::npos && (n = read(c, buf, sizeof buf)) > 0)
        request.append(buf, static_cast<size_t>(n));
      const char reply[] =
          "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\nhello world";
      if (!request.empty()) (void)!send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
      close(c);
    }
  });
  makeTree(port);
  ScriptRun r = run();
  shutdown(s, SHUT_RDWR);
  close(s);
  stranger.join();
  ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
  EXPECT_NE(WEXITSTATUS(r.status), 0);
  EXPECT_NE(r.output.find("Outro programa (não o pexaro-devbackend) responde em"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("PEXARO_BACKEND_URL=http://127.0.0.1:" + std::to_string(port + 1) +
                          " bash tools/run.sh"),
            std::string::npos)
      << "the message names the way to another port: " << r.output;
  EXPECT_EQ(appNote(), "not run");
}

// The remedy the refusal names: the environment's address wins over the build's, the dev backend
// starts on its port and the app is handed the same address.
TEST_F(RunScriptTest, TheEnvironmentsBackendAddressWinsOverTheBuilds) {
  const int built = runScriptFreePort();
  int chosen = runScriptFreePort();
  while (chosen == built) chosen = runScriptFreePort();
  makeTree(built, chosen);
  const std::string url = "http://127.0.0.1:" + std::to_string(chosen);
  ScriptRun r = run({"PEXARO_BACKEND_URL=" + url});
  ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.output;
  EXPECT_NE(r.output.find("pexaro-devbackend em " + url), std::string::npos) << r.output;
  EXPECT_EQ(appNote(), "up\n" + url + "\n");
  EXPECT_FALSE(runScriptListening(chosen)) << "the backend it started went with the app";
  EXPECT_FALSE(runScriptListening(built));
}

// A file where a folder must go stops the script at once, naming the folder, before the app.
TEST_F(RunScriptTest, ADataFolderThatCannotBeMadeIsNamed) {
  const int port = runScriptFreePort();
  makeTree(port);
  home_.write("blocked", "a file, not a folder\n");
  const fs::path data = home_.path() / "blocked" / "data";
  ScriptRun r = run({"XDG_DATA_HOME=" + data.string(), "LC_ALL=C"});
  ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
  EXPECT_NE(WEXITSTATUS(r.status), 0);
  EXPECT_NE(
      r.output.find("Não foi possível criar a pasta " + (data / "pexaro-devbackend").string()),
      std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Not a directory"), std::string::npos) << "the system's reason";
  EXPECT_EQ(r.output.find("não iniciou"), std::string::npos) << "the backend is not blamed";
  EXPECT_EQ(appNote(), "not run");
  EXPECT_FALSE(runScriptListening(port));
}

// A data folder that exists on a read-only disk: what failed is keeping it to this user, and
// the message says so (not that the folder could not be made), with the system's reason.
TEST_F(RunScriptTest, ADataFolderThatCannotBeRestrictedSaysSo) {
  const int port = runScriptFreePort();
  makeTree(port);
  const fs::path disk = home_.path() / "data";
  const fs::path data = disk / "pexaro-devbackend";
  ScriptRun r = run({"LC_ALL=pt_BR.UTF-8"}, [&] {
    return mountTmpfs(disk, 1u << 20) && fs::create_directory(data) && remountReadOnly(disk);
  });
  ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
  if (WEXITSTATUS(r.status) == kNoPrivateMounts)
    GTEST_SKIP() << "no mount namespace of its own on this machine (unshare -m)";
  EXPECT_NE(WEXITSTATUS(r.status), 0);
  EXPECT_NE(r.output.find("A pasta " + data.string() +
                          " do pexaro-devbackend existe, mas não foi possível restringi-la ao seu "
                          "usuário (chmod 700):"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("  Sistema de arquivos somente para leitura\n"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Permita a gravação nesse local"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Não foi possível criar"), std::string::npos) << r.output;
  EXPECT_EQ(appNote(), "not run");
}

// The dev backend's database, seeded by an earlier start, on a disk that has since filled up:
// the full disk is named with its remedy, no backend is left behind, and the remedy works. The
// earlier start either ended cleanly (the database alone) or was killed (its side files kept, so
// it opens, and what fails is the script's own notes).
TEST_F(RunScriptTest, AnExistingDatabaseOnAFullDiskNamesTheFullDisk) {
  const int port = runScriptFreePort();
  makeTree(port);
  for (const char* end : {"TERM", "KILL"}) {
    SCOPED_TRACE(std::string("the earlier start ended by SIG") + end);
    const fs::path disk = home_.path() / "data";
    const fs::path db = disk / "pexaro-devbackend" / "dev.sqlite3";
    ScriptRun r = run(
        {"LC_ALL=pt_BR.UTF-8", "PORT=" + std::to_string(port), std::string("END=") + end},
        [&] { return mountTmpfs(disk, 256u << 20); },
        "d=\"$XDG_DATA_HOME/pexaro-devbackend\"; mkdir -p \"$d\"\n"
        "\"$PEXARO_RUN_TREE/bin/pexaro-devbackend\" --port 0 --db \"$d/dev.sqlite3\" "
        ">\"$XDG_DATA_HOME/seed.out\" 2>&1 &\n"
        "for _ in $(seq 1 600); do grep -q listening \"$XDG_DATA_HOME/seed.out\" && break; "
        "sleep 0.1; done\n"
        "kill -$END $!; wait $!; rm -f \"$XDG_DATA_HOME/seed.out\"\n"
        "cat /dev/zero >\"$XDG_DATA_HOME/filler\" 2>/dev/null\n"
        "echo '== full'; bash \"$RUN_SH\"; echo \"== status $?\"\n"
        "if (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null; then echo '== left listening'; fi\n"
        "rm -f \"$XDG_DATA_HOME/filler\"\n"
        "echo '== freed'; bash \"$RUN_SH\"; echo \"== status $?\"\n");
    ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
    if (WEXITSTATUS(r.status) == kNoPrivateMounts)
      GTEST_SKIP() << "no mount namespace of its own on this machine (unshare -m)";
    const size_t full = r.output.find("== full"), freed = r.output.find("== freed");
    ASSERT_NE(full, std::string::npos) << r.output;
    ASSERT_NE(freed, std::string::npos) << r.output;
    const std::string onFull = r.output.substr(full, freed - full);
    if (std::string(end) == "TERM") {
      EXPECT_NE(onFull.find("O pexaro-devbackend não iniciou"), std::string::npos) << onFull;
      EXPECT_NE(onFull.find("o disco está cheio: não há espaço para gravar o banco " + db.string()),
                std::string::npos)
          << onFull;
    }
    EXPECT_NE(onFull.find("está cheio"), std::string::npos) << onFull;
    EXPECT_NE(onFull.find("Libere espaço nesse disco e tente de novo.\n== status 1"),
              std::string::npos)
        << onFull;
    EXPECT_EQ(onFull.find("== left listening"), std::string::npos) << onFull;
    const std::string again = r.output.substr(freed);
    EXPECT_NE(again.find("pexaro-devbackend em http://127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << again;
    EXPECT_NE(again.find("== status 0"), std::string::npos) << again;
    EXPECT_EQ(appNote(), "up\n\n") << "the remedy works: the same database serves again";
    fs::remove(home_.path() / "app-note");
  }
}

// Two windows on one backend: the one that started it closes first, and the backend stays for
// the other until that one closes too.
TEST_F(RunScriptTest, TheBackendStaysUntilTheLastAppThatUsesItExits) {
  const int port = runScriptFreePort();
  makeTree(port);
  const fs::path first = home_.path() / "first", second = home_.path() / "second";
  auto opened = [](const fs::path& hold) {
    return waitUntil([&] { return fs::exists(hold.string() + ".open"); });
  };
  Started a =
      start({"APP_HOLD=" + first.string(), "APP_NOTE=" + (home_.path() / "note-a").string()});
  ASSERT_TRUE(opened(first));
  Started b =
      start({"APP_HOLD=" + second.string(), "APP_NOTE=" + (home_.path() / "note-b").string()});
  if (!opened(second)) {
    home_.write("first", "");
    ScriptRun rb = finish(b);
    finish(a);
    FAIL() << "the second window did not open: " << rb.output;
  }
  EXPECT_EQ(home_.read("note-b"), "up\n\n");
  home_.write("first", "");
  ScriptRun ra = finish(a);
  ASSERT_TRUE(WIFEXITED(ra.status)) << ra.output;
  EXPECT_EQ(WEXITSTATUS(ra.status), 0) << ra.output;
  EXPECT_TRUE(runScriptListening(port)) << "the second window still uses it";
  home_.write("second", "");
  ScriptRun rb = finish(b);
  ASSERT_TRUE(WIFEXITED(rb.status)) << rb.output;
  EXPECT_EQ(WEXITSTATUS(rb.status), 0) << rb.output;
  EXPECT_TRUE(waitUntil([&] { return !runScriptListening(port); }))
      << "the last window took the backend with it";
}

// Before the build, or on a tree not built, the script says what to run first.
TEST_F(RunScriptTest, AnUnbuiltTreeSaysWhatToRunFirst) {
  const int port = runScriptFreePort();
  tree_.write("CMakeCache.txt", "");
  ScriptRun r = run();
  ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
  EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.output;
  EXPECT_NE(r.output.find("PEXARO_RUN_TREE aponta para " + tree_.path().string()),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("cmake --build"), std::string::npos) << r.output;
  EXPECT_FALSE(runScriptListening(port));
}

// A damaged database is named, with the remedy that works: delete it and the next start seeds.
TEST_F(RunScriptTest, ADamagedDatabaseIsNamedWithItsRemedy) {
  const int port = runScriptFreePort();
  makeTree(port);
  const fs::path db = home_.path() / "data" / "pexaro-devbackend" / "dev.sqlite3";
  fs::create_directories(db.parent_path());
  home_.write("data/pexaro-devbackend/dev.sqlite3", std::string(8192, 'x'));
  ScriptRun r = run();
  ASSERT_TRUE(WIFEXITED(r.status)) << r.output;
  EXPECT_NE(WEXITSTATUS(r.status), 0);
  EXPECT_NE(r.output.find("O pexaro-devbackend não iniciou"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("o arquivo " + db.string() +
                          " não é um banco de dados válido ou está corrompido"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("apague-o"), std::string::npos) << r.output;
  EXPECT_EQ(appNote(), "not run");
  // On a full disk the log takes nothing: the reason still reaches the terminal.
  fs::remove(db.parent_path() / "devbackend.log");
  fs::create_symlink("/dev/full", db.parent_path() / "devbackend.log");
  ScriptRun unlogged = run();
  EXPECT_NE(WEXITSTATUS(unlogged.status), 0);
  EXPECT_NE(unlogged.output.find("não é um banco de dados válido ou está corrompido"),
            std::string::npos)
      << unlogged.output;
  fs::remove(db.parent_path() / "devbackend.log");
  fs::remove(db);
  ScriptRun again = run();
  EXPECT_EQ(WEXITSTATUS(again.status), 0) << again.output;
  EXPECT_EQ(appNote(), "up\n\n") << "the remedy works: a fresh start seeds anew";
}

}  // namespace
}  // namespace pexaro::test
