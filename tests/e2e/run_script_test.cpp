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
#include <string>
#include <thread>
#include <vector>

#include "backend/devbackend_process.h"
#include "pexaro_tree_paths.h"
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
            "echo \"${PEXARO_BACKEND_URL:-}\" >> \"$APP_NOTE\"\n");
    fs::permissions(app, fs::perms::owner_all);
    tree_.write("CMakeCache.txt",
                "PEXARO_BACKEND_URL:STRING=http://127.0.0.1:" + std::to_string(port) + "\n");
  }
  // `env` is added to the script's environment ("NAME=value").
  ScriptRun run(std::vector<std::string> env = {}) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      setenv("PEXARO_RUN_TREE", tree_.path().c_str(), 1);
      setenv("XDG_DATA_HOME", (home_.path() / "data").c_str(), 1);
      setenv("APP_NOTE", (home_.path() / "app-note").c_str(), 1);
      unsetenv("PEXARO_BACKEND_URL");
      for (std::string& e : env) putenv(e.data());
      const std::string script = std::string(PEXARO_SOURCE_DIR) + "/tools/run.sh";
      execlp("bash", "bash", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    ScriptRun r;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, size_t(n));
    close(out[0]);
    waitpid(pid, &r.status, 0);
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
  std::thread stranger([s] {
    for (int i = 0; i < 8; ++i) {
      int c = accept(s, nullptr, nullptr);
      if (c < 0) return;
      char buf[1024];
      (void)!read(c, buf, sizeof buf);
      const char reply[] =
          "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\nhello world";
      (void)!write(c, reply, sizeof reply - 1);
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

}  // namespace
}  // namespace pexaro::test
