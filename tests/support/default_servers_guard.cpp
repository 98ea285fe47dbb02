// Linked into every test binary of the app's code (pexaro_add_gtest): before main, the app's
// built-in server addresses are pointed at a listener of this process's own, and each request
// that reaches it fails the test that ran meanwhile. The build's addresses are the developer's
// dev backend on 127.0.0.1:54321 (tools/run.sh starts one there): a test that fell back on them
// read whatever that backend held, or wrote into it.

#include "support/default_servers_guard.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/app/app_servers.h"
#include "core/services/cloudflare_service.h"
#include "core/update/desktop_update_io.h"
#include "core/user/avatar_builder.h"
#include "core/user/guardian/guardian_status_service.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/screens/questions/services/discursive_answer_service.h"

namespace pexaro::test {

namespace {

constexpr const char* kRefusal =
    "a test reached the app's default server address, which points at the developer's own dev "
    "backend: start a server of the test's own (test::DevBackendProcess, a fake client) and point "
    "this service at it";

struct Reached {
  std::string request;  // "GET /data/calendar"
  std::string during;   // the test that ran when it came, or empty between tests
};

struct Guard {
  int listener = -1;
  std::string url;
  std::mutex mutex;
  std::vector<Reached> reached;
  std::size_t reported = 0;
  std::string running;
};

// Never freed: the listening thread may still answer while the process ends.
Guard& guard() {
  static Guard* g = new Guard;
  return *g;
}

bool readMore(int fd, std::string& in) {
  char buf[4096];
  const ssize_t n = recv(fd, buf, sizeof buf, 0);
  if (n <= 0) return false;
  in.append(buf, static_cast<std::size_t>(n));
  return true;
}

std::size_t contentLength(const std::string& head) {
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

// Reads the request (its body too, so the refusal is not lost to a reset), notes it and refuses.
void answer(int fd) {
  timeval wait{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string in;
  std::size_t headEnd = std::string::npos;
  while ((headEnd = in.find("\r\n\r\n")) == std::string::npos && in.size() < 65536)
    if (!readMore(fd, in)) break;
  const std::string line = in.substr(0, in.find("\r\n"));
  if (headEnd != std::string::npos) {
    const std::size_t want = headEnd + 4 + std::min<std::size_t>(contentLength(in), 1 << 20);
    while (in.size() < want)
      if (!readMore(fd, in)) break;
  }
  {
    Guard& g = guard();
    std::lock_guard lock(g.mutex);
    // "GET /path?query HTTP/1.1" without the protocol.
    const auto protocol = line.rfind(' ');
    g.reached.push_back(
        {protocol == std::string::npos ? line : line.substr(0, protocol), g.running});
  }
  const std::string body = std::string("{\"error\":\"") + kRefusal + "\",\"message\":\"" +
                           kRefusal + "\",\"msg\":\"" + kRefusal + "\"}";
  const std::string reply =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  for (std::size_t sent = 0; sent < reply.size();) {
    const ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  shutdown(fd, SHUT_WR);
  wait = {0, 200000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  while (readMore(fd, in) && in.size() < (2 << 20)) {
  }
  close(fd);
}

void serve(int listener) {
  for (;;) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) answer(fd);
  }
}

std::string report(const std::vector<Reached>& reached, const std::string& test) {
  std::string text =
      "Reached the app's default server address, which a developer's own dev backend answers "
      "(the test did not start it); point the service at a server of the test's own "
      "(test::DevBackendProcess, a fake client):";
  for (const Reached& r : reached) {
    text += "\n  " + r.request;
    if (r.during != test)
      text += r.during.empty() ? " (between tests)" : " (sent while " + r.during + " ran)";
  }
  return text;
}

std::vector<Reached> takeUnreported() {
  Guard& g = guard();
  std::lock_guard lock(g.mutex);
  std::vector<Reached> out(g.reached.begin() + static_cast<std::ptrdiff_t>(g.reported),
                           g.reached.end());
  g.reported = g.reached.size();
  return out;
}

// Appended after GoogleTest's printer, so its OnTestEnd (called in reverse) runs first: the
// failure is the test's own, printed and counted with it.
class GuardListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    Guard& g = guard();
    std::lock_guard lock(g.mutex);
    g.running = std::string(info.test_suite_name()) + "." + info.name();
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    const std::string name = std::string(info.test_suite_name()) + "." + info.name();
    {
      Guard& g = guard();
      std::lock_guard lock(g.mutex);
      g.running.clear();
    }
    const auto reached = takeUnreported();
    if (!reached.empty())
      ADD_FAILURE_AT(info.file() ? info.file() : "?", info.line()) << report(reached, name);
  }
};

// What came after the last test ended fails the run.
class GuardEnvironment : public ::testing::Environment {
  void TearDown() override {
    const auto reached = takeUnreported();
    if (!reached.empty()) ADD_FAILURE() << report(reached, "");
  }
};

bool startGuard() {
  Guard& g = guard();
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(fd, 64) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    std::perror("default_servers_guard: no loopback listener");
    if (fd >= 0) close(fd);
    // Nothing listens on port 1: the defaults still fail at once, without the report.
    g.url = "http://127.0.0.1:1";
    return false;
  }
  g.listener = fd;
  g.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  std::thread(serve, fd).detach();
  return true;
}

[[maybe_unused]] const bool installed = [] {
  startGuard();
  guardDefaultServers();
  ::testing::UnitTest::GetInstance()->listeners().Append(new GuardListener);
  ::testing::AddGlobalTestEnvironment(new GuardEnvironment);
  return true;
}();

}  // namespace

const std::string& defaultServersGuardUrl() {
  return guard().url;
}

std::vector<std::string> takeGuardedRequests() {
  std::vector<std::string> requests;
  for (Reached& r : takeUnreported()) requests.push_back(std::move(r.request));
  return requests;
}

void guardDefaultServers() {
  const std::string& url = guard().url;
  // The app started in this process, or a program a test starts, without servers of its own.
  setenv(kBackendUrlVariable, url.c_str(), 1);
  CloudflareService::useBaseUrl(url + "/data");
  avatar::setServiceBase(url + "/avatars");
  AiChatService::setServiceBase(url);
  DiscursiveAnswerService::setServiceBase(url);
  GuardianStatusService::setWebBase(url);
  DesktopUpdateEnv::setSystemHost(url + "/downloads");
}

}  // namespace pexaro::test
