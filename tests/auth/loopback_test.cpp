// The desktop sign-in callback server: port choice, which requests end the wait, the fixed
// result page, cancel, time-out and that every port is free again afterwards.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/auth/google_loopback.h"
#include "core/net/soup_http_client.h"
#include "core/supabase/backend_exception.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

// Holds a TCP port on 127.0.0.1 (or another address) for as long as it lives.
class PortHolder {
 public:
  explicit PortHolder(int port, const char* address = "127.0.0.1") {
    const bool v6 = std::string(address).find(':') != std::string::npos;
    socket_ = g_socket_new(v6 ? G_SOCKET_FAMILY_IPV6 : G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM,
                           G_SOCKET_PROTOCOL_TCP, nullptr);
    GSocketAddress* a = g_inet_socket_address_new_from_string(address, port);
    // Reuse only skips connections in TIME_WAIT; a listening socket still blocks the bind.
    held_ = g_socket_bind(socket_, a, TRUE, nullptr) && g_socket_listen(socket_, nullptr);
    g_object_unref(a);
    // With port 0 the system picks the number, so it is read back from the socket. If the bind
    // fails, port() stays 0.
    if (held_) {
      GSocketAddress* local = g_socket_get_local_address(socket_, nullptr);
      port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local));
      g_object_unref(local);
    }
  }
  ~PortHolder() {
    // Closing gives the port back at once, so a test can bind it again right after the holder's
    // scope ends.
    g_socket_close(socket_, nullptr);
    g_object_unref(socket_);
  }
  bool held() const { return held_; }
  int port() const { return port_; }

 private:
  GSocket* socket_ = nullptr;
  bool held_ = false;
  int port_ = 0;
};

bool portFree(int port) {
  // The temporary holder goes away at the end of this statement, so asking does not keep the port
  // occupied.
  return PortHolder(port).held();
}

// Three ports nobody else uses right now, so tests do not depend on 8976-8978.
std::vector<int> freePorts() {
  std::vector<int> ports;
  // Each holder lets go of its port at the end of the statement, leaving it for the server under
  // test to bind.
  for (int i = 0; i < 3; ++i) ports.push_back(PortHolder(0).port());
  return ports;
}

struct Reply {
  int status = 0;
  std::string body;
  std::optional<std::string> cacheControl;
};

Reply fetch(std::string method, std::string url) {
  SoupHttpClient http;
  HttpRequest req;
  req.method = std::move(method);
  req.url = std::move(url);
  // A redirect would be reported as it is, so the status is the callback server's own.
  req.followRedirects = false;
  // A server that does not answer fails the test after five seconds instead of hanging it.
  req.timeout = std::chrono::milliseconds(5000);
  HttpResponse res = runTask(http.send(std::move(req)));
  return Reply{res.status, res.body, res.headers.get("cache-control")};
}

// A wait whose browser "opens" by remembering the redirect address.
struct Waiting {
  // The order of the members matters: they are destroyed from last to first, so the task handle
  // goes before the redirect and the cancel source that the wait refers to.
  CancellationSource cancel;
  std::string redirect;
  std::unique_ptr<TaskHandle<std::string>> task;

  explicit Waiting(LoopbackOptions options) {
    task = std::make_unique<TaskHandle<std::string>>(awaitGoogleLoopbackCallback(
        cancel.token(),
        [this](std::string url) -> Task<bool> {
          redirect = url;
          co_return true;
        },
        options));
    // Also stops when the task ends early, for example without a free port, since no redirect
    // would come then. Tests therefore check done() before using the address.
    runUntil([this] { return !redirect.empty() || task->done(); });
  }
  // "http://127.0.0.1:<port>" of the bound server.
  std::string origin() const {
    auto colon = redirect.find(':', 7);
    auto slash = redirect.find('/', colon);
    return "http://127.0.0.1" + redirect.substr(colon, slash - colon);
  }
  // Skips the six characters of "state=" and takes the rest, which relies on state being the last
  // parameter of the redirect.
  std::string state() const { return redirect.substr(redirect.find("state=") + 6); }
  int port() const { return std::stoi(origin().substr(origin().rfind(':') + 1)); }
};

// The task has to be finished, as result() rethrows its failure. Exceptions other than
// AuthException pass through to the test, and message is written just when one is caught.
std::string failureCode(const TaskHandle<std::string>& task, std::string* message = nullptr) {
  try {
    task.result();
  } catch (const AuthException& e) {
    if (message) *message = e.message();
    return e.code();
  }
  return "no failure";
}

TEST(GoogleLoopback, TakesTheFirstFreePortOfTheThree) {
  PortHolder a(8976), b(8977);  // taken by us or by someone else: taken either way
  if (!portFree(8978)) GTEST_SKIP() << "port 8978 is busy on this machine";
  // Default options on purpose: this test is about the fixed ports, with the first two blocked
  // above.
  Waiting w{LoopbackOptions{}};
  ASSERT_FALSE(w.task->done());
  EXPECT_EQ(w.redirect.rfind("http://127.0.0.1:8978/callback?state=", 0), 0u) << w.redirect;
  w.cancel.cancel();
  runUntil([&] { return w.task->done(); });
  // Binding the port again proves that the cancelled wait has closed its server.
  EXPECT_TRUE(portFree(8978));
}

// Another program listening on [::1] at the same port must not receive the code: the redirect
// names the IPv4 literal that this wait bound, not a host name that may resolve to ::1 first.
TEST(GoogleLoopback, TheRedirectNamesTheBoundAddressNotAHostName) {
  // Picks a number and releases it, so that the next holder can take the same number on ::1 while
  // the IPv4 side stays free.
  const int port = PortHolder(0).port();
  PortHolder intruder(port, "::1");
  if (!intruder.held()) GTEST_SKIP() << "no IPv6 loopback on this machine";
  Waiting w{LoopbackOptions{{port}}};
  ASSERT_FALSE(w.task->done());
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(w.redirect.rfind(origin + "/callback?state=", 0), 0u) << w.redirect;
  // The redirect already carries "?state=", so the code is joined with "&".
  Reply r = fetch("GET", w.redirect + "&code=abc");
  EXPECT_EQ(r.status, 200);
  ASSERT_TRUE(runUntil([&] { return w.task->done(); }));
  // The result is the path and query of the request, without scheme, host and port.
  EXPECT_EQ(w.task->result(), "/callback?state=" + w.state() + "&code=abc");
}

TEST(GoogleLoopback, NoFreePortFailsBeforeOpeningTheBrowser) {
  // Both holders live to the end of the test, so the two ports offered below stay busy throughout.
  PortHolder a(0), b(0);
  bool launched = false;
  CancellationSource cancel;
  auto task = launch(awaitGoogleLoopbackCallback(
      cancel.token(),
      [&launched](std::string) -> Task<bool> {
        launched = true;
        co_return true;
      },
      LoopbackOptions{{a.port(), b.port()}}));
  runUntil([&] { return task.done(); });
  std::string message;
  EXPECT_EQ(failureCode(task, &message), "pexaro_desktop_login");
  EXPECT_EQ(message, loopback::kPortFailure);
  // The port is bound before the browser is opened, so the user does not see a sign-in page that
  // could not report back.
  EXPECT_FALSE(launched);
}

TEST(GoogleLoopback, OnlyAGetCallbackWithItsStateEndsTheWait) {
  Waiting w{LoopbackOptions{freePorts()}};
  const std::string base = w.origin(), state = w.state();
  struct Case {
    const char* method;
    std::string path;
    int status;
    const char* pageHeading;  // nullptr: empty body
  };
  // All six requests go to the same wait. A foreign path, or a callback with neither code nor
  // error, gives 404; a missing or wrong state gives 400 with the failure page; another method
  // gives 405.
  const std::vector<Case> ignored = {
      {"GET", "/", 404, nullptr},
      {"GET", "/other?code=abc&state=" + state, 404, nullptr},
      {"GET", "/callback?state=" + state, 404, nullptr},
      {"GET", "/callback?code=abc", 400, "Login não concluído"},
      {"GET", "/callback?code=abc&state=forged", 400, "Login não concluído"},
      {"POST", "/callback?code=abc&state=" + state, 405, nullptr},
  };
  for (const auto& c : ignored) {
    Reply r = fetch(c.method, base + c.path);
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path;
    if (c.pageHeading)
      EXPECT_NE(r.body.find(c.pageHeading), std::string::npos) << c.path;
    else
      EXPECT_EQ(r.body, "") << c.path;
    // Runs whatever the request has queued, so that a wait about to end would be seen as done in
    // the next check.
    drainMainContext();
    EXPECT_FALSE(w.task->done()) << c.method << " " << c.path << " ended the wait";
  }

  // Sent after the ignored requests, so it also shows that the server is still listening after
  // them.
  Reply ok = fetch("GET", base + "/callback?code=abc&error=x&state=" + state);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.cacheControl, "no-store");
  EXPECT_NE(ok.body.find("Tudo certo!"), std::string::npos);  // the code decides
  ASSERT_TRUE(runUntil([&] { return w.task->done(); }));
  EXPECT_EQ(w.task->result(), "/callback?code=abc&error=x&state=" + state);
  EXPECT_TRUE(portFree(w.port()));
}

TEST(GoogleLoopback, AnErrorCallbackEndsTheWaitWithTheFailurePage) {
  Waiting w{LoopbackOptions{freePorts()}};
  // The description decodes to "<b>x", which would show up as a tag if the page repeated it.
  Reply r = fetch("GET", w.origin() + "/callback?error=access_denied&error_description=%3Cb%3Ex" +
                             "&state=" + w.state());
  // The status is 200 although the sign-in failed: the callback itself was valid, with the right
  // state.
  EXPECT_EQ(r.status, 200);
  EXPECT_NE(r.body.find("Login não concluído"), std::string::npos);
  // Nothing of the callback is echoed into the page.
  EXPECT_EQ(r.body.find("access_denied"), std::string::npos);
  EXPECT_EQ(r.body.find("<b>"), std::string::npos);
  ASSERT_TRUE(runUntil([&] { return w.task->done(); }));
  // For the wait this is a normal result and not an exception; reading the error out of it is left
  // to the caller.
  EXPECT_NE(w.task->result().find("error=access_denied"), std::string::npos);
}

TEST(GoogleLoopback, CancelEndsTheWaitAtOnceAndLaterCancelsDoNothing) {
  Waiting w{LoopbackOptions{freePorts()}};
  const int port = w.port();
  w.cancel.cancel();
  // Checked without running the main loop first, so the cancel has to finish the task within the
  // call itself.
  ASSERT_TRUE(w.task->done());
  std::string message;
  EXPECT_EQ(failureCode(*w.task, &message), "pexaro_desktop_login_canceled");
  EXPECT_EQ(message, "Login cancelado");
  EXPECT_TRUE(portFree(port));

  Waiting done{LoopbackOptions{freePorts()}};
  fetch("GET", done.origin() + "/callback?code=c&state=" + done.state());
  ASSERT_TRUE(runUntil([&] { return done.task->done(); }));
  // This wait already has its result, and a late cancel must not turn it into a failure.
  done.cancel.cancel();
  EXPECT_NO_THROW(done.task->result());
}

TEST(GoogleLoopback, GivesUpAfterThreeMinutesAndFreesThePort) {
  // Created before the wait, so that the wait's time-out is set on the fake clock.
  FakeClock clock;
  Waiting w{LoopbackOptions{freePorts()}};
  const int port = w.port();
  // One millisecond short of the limit: 179,999 + 1 = 180,000 ms, which is three minutes.
  clock.advance(std::chrono::milliseconds(179'999));
  drainMainContext();
  EXPECT_FALSE(w.task->done());
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(runUntil([&] { return w.task->done(); }));
  std::string message;
  EXPECT_EQ(failureCode(*w.task, &message), "pexaro_desktop_login");
  EXPECT_EQ(message, loopback::kTimeoutFailure);
  EXPECT_TRUE(portFree(port));
}

TEST(GoogleLoopback, ABrowserThatDoesNotOpenFailsAndFreesThePort) {
  auto ports = freePorts();
  CancellationSource cancel;
  auto task = launch(awaitGoogleLoopbackCallback(
      cancel.token(), [](std::string) -> Task<bool> { co_return false; }, LoopbackOptions{ports}));
  runUntil([&] { return task.done(); });
  std::string message;
  EXPECT_EQ(failureCode(task, &message), "pexaro_desktop_login");
  // The code is the same as for a missing port or a time-out, so the message is what tells the
  // failures apart.
  EXPECT_EQ(message, loopback::kBrowserFailure);
  // The first port of the list is the one the wait had bound, since ports are tried in order.
  EXPECT_TRUE(portFree(ports[0]));
}

TEST(GoogleLoopback, ResultPagesAreCompleteDocumentsWithTheirTexts) {
  for (bool failed : {false, true}) {
    std::string page = loopback::resultPage(failed);
    EXPECT_EQ(page.rfind("<!DOCTYPE html><html lang=\"pt-BR\">", 0), 0u);
    EXPECT_NE(page.find("<title>Pexaro</title>"), std::string::npos);
    EXPECT_NE(page.find("width=device-width"), std::string::npos);
    // The two pages share their frame and differ in this sentence, so a swapped flag would be
    // noticed here.
    EXPECT_NE(page.find(failed ? "Algo deu errado no caminho." : "Pode fechar esta aba."),
              std::string::npos);
  }
}

}  // namespace
}  // namespace pexaro::test
