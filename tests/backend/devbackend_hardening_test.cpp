// The dev backend under hostile clients on loopback: deep JSON, huge passwords, guessed one-time
// codes, connection bursts and floods, and a sign-in page that hands out no session without a
// password.

#include <arpa/inet.h>
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "crypto.h"
#include "devbackend_process.h"
#include "server.h"
#include "support/devbackend_requests.h"

namespace {

using nlohmann::json;
using pexaro::test::DevBackendProcess;
using pexaro::test::devConnect;
using pexaro::test::devWaitFor;
using Clock = std::chrono::steady_clock;

using Reply = pexaro::test::DevReply;

// One blocking request with the publishable key; the body is sent as JSON.
Reply request(const DevBackendProcess& server, const std::string& method, const std::string& path,
              const std::string& body = {}, std::map<std::string, std::string> headers = {}) {
  return pexaro::test::devRequest(server, method, path, {}, body, headers);
}

bool answers(const DevBackendProcess& server) {
  return pexaro::test::devServerAnswers(server);
}

std::string deep(size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(DevBackendHardening, DeepJsonIsAFormatErrorOnEveryJsonRoute) {
  DevBackendProcess server;
  const std::string nested = deep(100000);
  const std::string inData =
      R"({"email":"deep@pexaro.dev","password":"segredo1","data":{"x":)" + nested + "}}";
  struct Case {
    const char* method;
    std::string path;
    std::string body;
    int status;
  };
  const std::vector<Case> cases = {
      {"POST", "/auth/v1/signup", nested, 400},
      {"POST", "/auth/v1/signup", inData, 400},
      {"POST", "/auth/v1/token?grant_type=password", nested, 400},
      {"POST", "/auth/v1/otp", inData, 400},
      {"POST", "/auth/v1/recover", nested, 400},
      {"POST", "/auth/v1/verify", nested, 403},
      {"POST", "/rest/v1/dev_notes", nested, 400},
      {"POST", "/rest/v1/rpc/dev_echo", R"({"p":)" + nested + "}", 400},
      {"POST", "/_dev/clock", nested, 400},
  };
  for (const auto& c : cases) {
    Reply r = request(server, c.method, c.path, c.body);
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << " " << r.body;
    ASSERT_TRUE(answers(server)) << "the server died on " << c.path;
  }
  // Nothing was created from the refused sign-up.
  Reply in = request(server, "POST", "/auth/v1/token?grant_type=password",
                     R"({"email":"deep@pexaro.dev","password":"segredo1"})");
  EXPECT_EQ(in.status, 400);
}

TEST(DevBackendHardening, OverlongPasswordsAreRefusedBeforeHashing) {
  DevBackendProcess server;
  const std::string huge(1 << 19, 'a');  // under the body cap
  const auto start = Clock::now();
  Reply up = request(server, "POST", "/auth/v1/signup",
                     json{{"email", "longa@pexaro.dev"}, {"password", huge}}.dump());
  EXPECT_EQ(up.status, 422) << up.body;
  EXPECT_EQ(up.json()["error_code"], "validation_failed");
  Reply in = request(server, "POST", "/auth/v1/token?grant_type=password",
                     json{{"email", "aluna@pexaro.dev"}, {"password", huge}}.dump());
  EXPECT_EQ(in.status, 400);
  EXPECT_EQ(in.json()["error_code"], "invalid_credentials");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  // A long but sane password still works.
  const std::string longOk(1024, 'b');
  EXPECT_EQ(request(server, "POST", "/auth/v1/signup",
                    json{{"email", "longa@pexaro.dev"}, {"password", longOk}}.dump())
                .status,
            200);
  EXPECT_EQ(request(server, "POST", "/auth/v1/token?grant_type=password",
                    json{{"email", "longa@pexaro.dev"}, {"password", longOk}}.dump())
                .status,
            200);
}

TEST(DevBackendHardening, OneTimeCodesAllowOnlyAFewGuesses) {
  DevBackendProcess server;
  auto sendCode = [&] {
    EXPECT_EQ(request(server, "POST", "/auth/v1/otp", R"({"email":"aluna@pexaro.dev"})").status,
              200);
    json box = json::parse(server.get("/_dev/mailbox?email=aluna%40pexaro.dev"));
    return box.back()["otp"].get<std::string>();
  };
  auto verify = [&](const std::string& code) {
    return request(server, "POST", "/auth/v1/verify",
                   json{{"type", "email"}, {"email", "aluna@pexaro.dev"}, {"token", code}}.dump());
  };
  auto wrong = [](const std::string& code) { return code == "000000" ? "000001" : "000000"; };

  // Five misses kill the code: the right digits no longer work.
  std::string code = sendCode();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(verify(wrong(code)).status, 403);
  EXPECT_EQ(verify(code).status, 403);
  // A fresh code works after a few misses.
  code = sendCode();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(verify(wrong(code)).status, 403);
  EXPECT_EQ(verify(code).status, 200);
  // Ten misses within the hour (the dead code's try was the sixth) close the address, whatever
  // codes are sent.
  code = sendCode();
  EXPECT_EQ(verify(wrong(code)).status, 403);
  Reply limited = verify(code);
  EXPECT_EQ(limited.status, 429) << limited.body;
  EXPECT_EQ(limited.json()["error_code"], "over_request_rate_limit");
  // An hour later the address takes codes again.
  server.post("/_dev/clock", R"({"advance_ms":3601000})");
  code = sendCode();
  EXPECT_EQ(verify(code).status, 200);
}

TEST(DevBackendHardening, ABurstOfConnectionsIsQueuedNotDropped) {
  DevBackendProcess server;
  ASSERT_TRUE(answers(server));
  // With the server stopped, only the kernel's accept queue takes the handshakes.
  ASSERT_EQ(kill(server.pid(), SIGSTOP), 0);
  constexpr int kClients = 200;
  std::vector<int> fds;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(server.port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < kClients; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fds.push_back(fd);
  }
  int established = 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(1500);
  for (int fd : fds) {
    pollfd p{fd, POLLOUT, 0};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (poll(&p, 1, std::max<int>(0, static_cast<int>(left.count()))) == 1) {
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      if (err == 0) ++established;
    }
  }
  ASSERT_EQ(kill(server.pid(), SIGCONT), 0);
  EXPECT_EQ(established, kClients);
  // Every queued client is then served.
  const std::string get =
      "GET /auth/v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  int served = 0;
  for (int fd : fds) {
    fcntl(fd, F_SETFL, 0);
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (send(fd, get.data(), get.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(get.size())) {
      char buf[64] = {};
      if (recv(fd, buf, sizeof buf - 1, 0) > 0 &&
          std::string(buf).find(" 200 ") != std::string::npos)
        ++served;
    }
    close(fd);
  }
  EXPECT_EQ(served, established);
}

// The server process's open descriptors.
std::size_t descriptorsOf(pid_t pid) {
  std::error_code ec;
  std::size_t n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

// Its sockets alone: at rest only the listening one.
std::size_t socketsOf(pid_t pid) {
  std::error_code ec;
  std::size_t n = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const auto target = std::filesystem::read_symlink(it->path(), ec);
    if (!ec && target.string().rfind("socket:", 0) == 0) ++n;
    ec.clear();
  }
  return n;
}

// Sends a plain HTTP/1.1 request, which asks to keep the connection, and reads its whole reply
// (headers and the Content-Length's body) without waiting for the server to close.
bool askKeepingAlive(int fd) {
  const std::string get = "GET /auth/v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  if (send(fd, get.data(), get.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(get.size()))
    return false;
  std::string reply;
  char buf[4096];
  for (;;) {
    const auto head = reply.find("\r\n\r\n");
    if (head != std::string::npos) {
      const auto at = reply.find("Content-Length: ");
      const std::size_t length =
          at == std::string::npos ? 0 : std::strtoul(reply.c_str() + at + 16, nullptr, 10);
      if (reply.size() >= head + 4 + length) return reply.find(" 200 ") != std::string::npos;
    }
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    reply.append(buf, static_cast<std::size_t>(n));
  }
}

// A client that closes its kept-alive connection leaves nothing open in the server: a thousand
// such clients (a hundred at a time) bring its descriptors back to where they were.
TEST(DevBackendHardening, ConnectionsTheClientClosesAreClosedByTheServer) {
  DevBackendProcess server;
  ASSERT_TRUE(answers(server));
  // At rest once the health check's own connection is gone.
  ASSERT_TRUE(devWaitFor(10, [&] { return socketsOf(server.pid()) == 1; }));
  const std::size_t before = descriptorsOf(server.pid());
  int served = 0;
  for (int batch = 0; batch < 10; ++batch) {
    std::vector<int> fds;
    for (int i = 0; i < 100; ++i) {
      const int fd = devConnect(server);
      ASSERT_GE(fd, 0);
      if (askKeepingAlive(fd)) ++served;
      fds.push_back(fd);
    }
    for (int fd : fds) close(fd);
  }
  EXPECT_EQ(served, 1000);
  const bool settled = devWaitFor(10, [&] { return descriptorsOf(server.pid()) <= before; });
  EXPECT_TRUE(settled) << "descriptors: " << before << " before, " << descriptorsOf(server.pid())
                       << " after";
  EXPECT_TRUE(answers(server));
}

// Connections that send nothing do not pile up: past the bound, the oldest of them is closed
// and a client with a request is still served.
TEST(DevBackendHardening, SilentConnectionsAreBoundedAndTheOldestGoFirst) {
  DevBackendProcess server({"--max-connections", "8"});
  ASSERT_TRUE(answers(server));
  ASSERT_TRUE(devWaitFor(10, [&] { return socketsOf(server.pid()) == 1; }));
  const std::size_t before = descriptorsOf(server.pid());
  std::vector<int> silent;
  for (int i = 0; i < 20; ++i) {
    const int fd = devConnect(server);
    ASSERT_GE(fd, 0);
    silent.push_back(fd);
    // Each is taken in (and, past the bound, the oldest let go) before the next comes, so
    // "oldest" is the order they came in.
    ASSERT_TRUE(devWaitFor(
        10, [&] { return socketsOf(server.pid()) == 1 + std::min<std::size_t>(i + 1, 8); }))
        << i << ": " << socketsOf(server.pid()) << " sockets";
  }
  auto closedByServer = [](int fd) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return poll(&p, 1, 0) == 1 && recv(fd, &c, 1, MSG_DONTWAIT) == 0;
  };
  // The twelve past the bound are gone, and the newest eight still wait.
  EXPECT_TRUE(devWaitFor(10, [&] {
    int closed = 0;
    for (int i = 0; i < 12; ++i) closed += closedByServer(silent[i]);
    return closed == 12;
  }));
  for (int i = 12; i < 20; ++i) EXPECT_FALSE(closedByServer(silent[i])) << i;
  EXPECT_LE(descriptorsOf(server.pid()), before + 8);
  EXPECT_TRUE(answers(server));
  for (int fd : silent) close(fd);
}

// In-process, so the test can store a deliberately slow password hash for a demo account.
TEST(DevBackendHardening, PasswordHashingDoesNotBlockOtherRequests) {
  devbackend::Options options;
  options.port = 0;
  options.quiet = true;
  devbackend::Registry registry;
  devbackend::Server server(options, std::move(registry));
  const int port = server.start();
  // Size the slow hash from the ordinary one: about two seconds of work.
  const std::string normal = devbackend::crypto::hashPassword("pexaro123");
  auto t0 = Clock::now();
  devbackend::crypto::verifyPassword("pexaro123", normal);
  const double perIteration = std::chrono::duration<double>(Clock::now() - t0).count() / 10000.0;
  const long long iterations = std::clamp<long long>(
      static_cast<long long>(2.0 / std::max(perIteration, 1e-9)), 200000, 50000000);
  server.backend().db().query(
      "UPDATE auth_users SET password_hash = ? WHERE email = 'aluna@pexaro.dev'",
      {"pbkdf2-sha256$" + std::to_string(iterations) + "$c2FsdA$aGFzaA"});

  struct Pending {
    SoupMessage* msg = nullptr;
    bool done = false;
    int order = 0;
  };
  int finished = 0;
  SoupSession* session = soup_session_new_with_options("timeout", 60, nullptr);
  auto start = [&](Pending& p, const char* method, const std::string& path, const char* body) {
    p.msg = soup_message_new(method, ("http://127.0.0.1:" + std::to_string(port) + path).c_str());
    soup_message_headers_replace(soup_message_get_request_headers(p.msg), "apikey",
                                 "dev-publishable-key");
    if (body) {
      GBytes* b = g_bytes_new(body, strlen(body));
      soup_message_set_request_body_from_bytes(p.msg, "application/json", b);
      g_bytes_unref(b);
    }
    struct Ctx {
      Pending* p;
      int* finished;
    };
    soup_session_send_and_read_async(
        session, p.msg, G_PRIORITY_DEFAULT, nullptr,
        [](GObject* src, GAsyncResult* res, gpointer data) {
          auto* c = static_cast<Ctx*>(data);
          GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(src), res, nullptr);
          if (bytes) g_bytes_unref(bytes);
          c->p->done = true;
          c->p->order = ++*c->finished;
          delete c;
        },
        new Ctx{&p, &finished});
  };
  auto spin = [](std::chrono::milliseconds span, const std::function<bool()>& until) {
    const auto end = Clock::now() + span;
    while (Clock::now() < end && !until()) g_main_context_iteration(nullptr, FALSE);
  };

  Pending signIn, health;
  start(signIn, "POST", "/auth/v1/token?grant_type=password",
        R"({"email":"aluna@pexaro.dev","password":"pexaro123"})");
  // Long enough for the request to reach the server and its hashing to begin.
  spin(std::chrono::milliseconds(300), [] { return false; });
  start(health, "GET", "/auth/v1/health", nullptr);
  spin(std::chrono::seconds(60), [&] { return signIn.done && health.done; });
  ASSERT_TRUE(signIn.done && health.done);
  EXPECT_EQ(health.order, 1) << "the health check waited for the password hash";
  EXPECT_EQ(soup_message_get_status(health.msg), 200);
  // The stored hash is made up, so the password does not match.
  EXPECT_EQ(soup_message_get_status(signIn.msg), 400);
  g_object_unref(signIn.msg);
  g_object_unref(health.msg);
  g_object_unref(session);
}

}  // namespace
