// The real program: `pexaro` started on the test's display against the dev backend reaches the
// sign-in page and ends promptly on SIGTERM; started by the desktop with a guardian's link, it
// opens the invitation page.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "backend/devbackend_process.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "pexaro_tree_paths.h"
#include "support/child_leak_rule.h"

namespace pexaro::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes the X screen to `file` from a separate process (this one keeps clear of GTK).
bool captureScreen(const fs::path& file) {
  pid_t pid = fork();
  if (pid == 0) {
    if (!gtk_init_check(nullptr, nullptr)) _exit(2);
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root),
                                                 gdk_window_get_height(root));
    _exit(shot && gdk_pixbuf_save(shot, file.c_str(), "png", nullptr, nullptr) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A GET on loopback with plain sockets (this process keeps clear of GLib); the body.
std::string plainGet(const DevBackendProcess& backend, const std::string& pathAndQuery) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(backend.port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval tv{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::string all;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    const std::string req =
        "GET " + pathAndQuery + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (send(fd, req.data(), req.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(req.size())) {
      char buf[4096];
      for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, n);
    }
  }
  close(fd);
  const auto split = all.find("\r\n\r\n");
  return split == std::string::npos ? std::string() : all.substr(split + 4);
}

// An X server of the test's own, so no other window on a shared display covers the picture.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes the number and a line break; read up to the break and keep the pipe
    // open, or a second write of the server fails and it gives up.
    readFd_ = fds[0];
    std::string number;
    char c = 0;
    while (number.size() < 8 && read(readFd_, &c, 1) == 1 && c != '\n') number += c;
    if (c == '\n' && !number.empty()) name_ = ":" + number;
  }
  ~PrivateDisplay() {
    if (readFd_ >= 0) close(readFd_);
    if (pid_ > 0) {
      // Started with SIGTERM ignored (as CI does), a server may not end on it: kill it then.
      kill(pid_, SIGTERM);
      for (int i = 0; i < 300 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(10 * 1000);
      if (waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
  std::string name_;
};

TEST(PexaroBinary, ReachesTheSignInPageAndEndsOnSigterm) {
  PrivateDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "Xvfb could not start";
  setenv("DISPLAY", display.name().c_str(), 1);
  // On a port of its own, named to the program as a person would: the build's default may be
  // taken by a development server, and the program must take the address from the environment.
  DevBackendProcess backend;
  AppHome home;
  // A device that has been through the first-run tour: a signed-out start goes to sign-in.
  fs::create_directories(home.preferencesFile().parent_path());
  std::ofstream(home.preferencesFile()) << R"({"presentation_seen":true})";
  const fs::path out = e2eOutputDir("pexaro");
  // The log and the shots read back live in a folder of this run's own: two runs of one tree at
  // once (the flake hunt's copies) wrote and read each other's. The last shot is copied to the
  // shared folder to be looked at.
  std::string ownDir = (fs::temp_directory_path() / "pexaro-binary-XXXXXX").string();
  ASSERT_NE(mkdtemp(ownDir.data()), nullptr);
  struct Gone {
    fs::path dir;
    ~Gone() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } gone{ownDir};
  const fs::path log = gone.dir / "pexaro.log";
  const std::string exe = std::string(PEXARO_BINARY_DIR) + "/bin/pexaro";

  const auto started = Clock::now();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Whatever ends this test (a time-out of the runner included) takes the app with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    home.enter();
    setenv("PEXARO_DEBUG", "1", 1);
    setenv("PEXARO_BACKEND_URL", backend.url().c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // GTK's own caches are still held at a clean exit: left out as in the test binaries.
    for (const auto& [name, value] : test::childLeakRule()) setenv(name.c_str(), value.c_str(), 1);
    // Launchers (CI runners, some session managers) may start us with SIGTERM ignored, and an
    // ignored signal stays ignored across exec: the program must answer it anyway.
    signal(SIGTERM, SIG_IGN);
    FILE* f = std::freopen(log.c_str(), "w", stdout);
    if (f) dup2(fileno(stdout), STDERR_FILENO);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  // The splash hands over to the sign-in page: the redirect is asked for "/auth" without a session.
  bool reached = false;
  while (!reached && Clock::now() - started < std::chrono::seconds(40)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    reached = readAll(log).find("[/auth] logado=false") != std::string::npos;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      break;
    }
  }
  ASSERT_NE(pid, -1) << "pexaro ended by itself:\n" << readAll(log);
  EXPECT_TRUE(reached) << readAll(log);
  // Answered by the data API of that backend, which nothing else serves.
  EXPECT_NE(readAll(log).find("✅ /status:"), std::string::npos) << readAll(log);
  EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(2400)) << "the splash's minimum";

  // The page after the splash's exit and its own fade-in, as the X server shows it. A loaded
  // machine paints the fade late: the screen is read again until the page is there (up to 20 s).
  const fs::path shot = gone.dir / "sign-in-screen.png";
  const auto purple = [&] {
    PngPixels px = readPng(shot);
    return px.count(0, 0, px.width, px.height, [](int r, int g, int b) {
      return std::abs(r - 0x8B) < 12 && std::abs(g - 0x45) < 12 && std::abs(b - 0xA3) < 12;
    });
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  bool captured = captureScreen(shot);
  for (const auto shooting = Clock::now();
       captured && purple() <= 2000 && Clock::now() - shooting < std::chrono::seconds(20);) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    captured = captureScreen(shot);
  }
  if (captured) {
    std::error_code ignored;
    fs::copy_file(shot, out / "sign-in-screen.png", fs::copy_options::overwrite_existing, ignored);
    expectInk(shot);
    // The sign-in page's purple primary button is somewhere on it.
    EXPECT_GT(purple(), 2000) << shot;
  } else {
    ADD_FAILURE() << "could not read the screen";
  }
  EXPECT_EQ(readAll(log).find("ERROR: AddressSanitizer"), std::string::npos) << readAll(log);

  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  const auto killed = Clock::now();
  while (waitpid(pid, &status, WNOHANG) != pid) {
    // A sanitized build on a busy machine takes a while to unwind; ignoring the signal never ends.
    if (Clock::now() - killed > std::chrono::seconds(30)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "pexaro ignored SIGTERM";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Terminated by the signal itself, or exited without an error; never a crash.
  EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) ||
              (WIFEXITED(status) && WEXITSTATUS(status) == 0))
      << "status " << status << "\n"
      << readAll(log);
}

// The invitation's e-mail link, opened in a browser, hands over a "pexaro://" link; the desktop
// starts the program with it (the entry's "%u"), and the program opens the invitation page
// without ever writing the token to its log.
TEST(PexaroBinary, StartedWithAnInvitationLinkOpensTheInvitationPage) {
  PrivateDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "Xvfb could not start";
  setenv("DISPLAY", display.name().c_str(), 1);
  DevBackendProcess backend{DevBackendProcess::at(1798653600000)};
  AppHome home;
  fs::create_directories(home.preferencesFile().parent_path());
  std::ofstream(home.preferencesFile()) << R"({"presentation_seen":true})";
  auto mails = nlohmann::json::parse(
      plainGet(backend, "/_dev/mailbox?email=mae.da.livia@exemplo.com.br"), nullptr, false);
  ASSERT_TRUE(mails.is_array() && !mails.empty());
  const std::string mailLink = mails.back().value("link", "");
  const std::string token = mailLink.substr(mailLink.find("?t=") + 3);
  ASSERT_EQ(token.size(), 43u) << mailLink;
  const std::string page = plainGet(backend, mailLink.substr(mailLink.find("/responsavel/")));
  const std::string link = "pexaro://responsavel/convite?t=" + token;
  ASSERT_NE(page.find("href=\"" + link + "\""), std::string::npos) << page;

  std::string ownDir = (fs::temp_directory_path() / "pexaro-binary-XXXXXX").string();
  ASSERT_NE(mkdtemp(ownDir.data()), nullptr);
  struct Gone {
    fs::path dir;
    ~Gone() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } gone{ownDir};
  const fs::path log = gone.dir / "pexaro.log";
  const std::string exe = std::string(PEXARO_BINARY_DIR) + "/bin/pexaro";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    home.enter();
    setenv("PEXARO_DEBUG", "1", 1);
    setenv("PEXARO_BACKEND_URL", backend.url().c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    for (const auto& [name, value] : test::childLeakRule()) setenv(name.c_str(), value.c_str(), 1);
    FILE* f = std::freopen(log.c_str(), "w", stdout);
    if (f) dup2(fileno(stdout), STDERR_FILENO);
    execl(exe.c_str(), exe.c_str(), link.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto started = Clock::now();
  bool opened = false;
  while (!opened && Clock::now() - started < std::chrono::seconds(40)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    opened = readAll(log).find("🔗 Link do responsável aberto") != std::string::npos;
  }
  EXPECT_TRUE(opened) << readAll(log);
  // The page as the X server shows it: the invitation's form with its teal button. A loaded
  // machine paints the page late: the screen is read again until it is there (up to 20 s).
  const fs::path shot = gone.dir / "invitation-screen.png";
  const auto teal = [&] {
    PngPixels px = readPng(shot);
    return px.count(0, 0, px.width, px.height, [](int r, int g, int b) {
      return std::abs(r - 0x4F) < 12 && std::abs(g - 0xB8) < 12 && std::abs(b - 0xA6) < 12;
    });
  };
  bool captured = captureScreen(shot);
  for (const auto shooting = Clock::now();
       captured && teal() <= 4000 && Clock::now() - shooting < std::chrono::seconds(20);) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    captured = captureScreen(shot);
  }
  ASSERT_TRUE(captured) << "could not read the screen";
  std::error_code ignored;
  fs::copy_file(shot, e2eOutputDir("pexaro") / "invitation-screen.png",
                fs::copy_options::overwrite_existing, ignored);
  EXPECT_GT(teal(), 4000) << shot << "\n" << readAll(log);
  const std::string text = readAll(log);
  EXPECT_EQ(text.find(token), std::string::npos) << "the token reached the log";
  EXPECT_EQ(text.find("Link recusado"), std::string::npos) << text;
  EXPECT_EQ(text.find("ERROR: AddressSanitizer"), std::string::npos) << text;
  kill(pid, SIGTERM);
  int status = 0;
  const auto killed = Clock::now();
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (Clock::now() - killed > std::chrono::seconds(30)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace
}  // namespace pexaro::test
