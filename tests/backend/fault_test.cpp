// Misbehaving servers: nothing hangs, nothing crashes, every failure is a typed error.

#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "core/net/soup_http_client.h"
#include "core/net/web_socket.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/realtime_client.h"
#include "core/supabase/supabase_client.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A raw TCP server on 127.0.0.1: each connection's request line picks a scripted behaviour.
class RawServer {
 public:
  using Script = std::function<void(int fd, const std::string& request)>;

  // Binding to port 0 lets the kernel choose a free port, which getsockname then reads back for
  // url(). The socket is already listening when the acceptor thread starts, so a client may
  // connect as soon as the constructor returns.
  explicit RawServer(std::map<std::string, Script> scripts) : scripts_(std::move(scripts)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listen_, 16);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  // The order matters. The flag is set first, then shutdown wakes the acceptor from its blocking
  // accept. Once that thread is joined, workers_ can no longer grow and its threads can be joined
  // in turn. Destruction therefore waits for every running script, and a script that blocks for
  // long blocks the end of its test too.
  ~RawServer() {
    stopping_ = true;
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    acceptor_.join();
    std::lock_guard<std::mutex> lock(mu_);
    for (auto& t : workers_) t.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool stopping() const { return stopping_; }

  static void sendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
      // would end the whole test program. A short write is continued from where it stopped, and an
      // error silently drops the rest, since some clients here are meant to hang up.
      ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  // Keeps a reply open until the client drops the connection (or a minute passes, so a client
  // that never lets go cannot keep the server alive): a test then sees only what the client did.
  static void holdUntilClosed(int fd) {
    char buf[4096];
    // 600 polls of 100 ms make up the minute.
    for (int waited = 0; waited < 600; ++waited) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) {
        ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        // Zero means the client closed its side, and an error other than "nothing to read yet"
        // means the connection is broken. Bytes that do arrive are thrown away and the wait goes
        // on.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return;
      }
    }
  }
  // The length is taken from the body, so the reply is always well framed, even where its content
  // is cut short. `extra` lands just before the blank line, so each header in it must bring its
  // own "\r\n".
  static std::string reply(int status, const std::string& type, const std::string& body,
                           std::string extra = {}) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extra + "\r\n" + body;
  }

 private:
  void acceptLoop() {
    while (!stopping_) {
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) return;
      std::lock_guard<std::mutex> lock(mu_);
      workers_.emplace_back([this, fd] { serve(fd); });
    }
  }
  // Runs on a thread of its own for each connection and handles one request. Scripts therefore run
  // off the test's thread, and what they share with the test must be atomic or locked.
  void serve(int fd) {
    std::string req;
    char buf[4096];
    while (req.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, static_cast<size_t>(n));
    }
    // Read the whole body too: closing with unread request bytes makes the kernel send a reset,
    // and the client may then see a lost connection instead of the reply a script wrote.
    if (size_t end = req.find("\r\n\r\n"); end != std::string::npos) {
      size_t want = 0;
      std::string head = req.substr(0, end);
      // Header names are case-insensitive, so the search runs on a lowered copy; the script still
      // receives the request as it was sent.
      for (char& ch : head) ch = static_cast<char>(g_ascii_tolower(ch));
      if (size_t at = head.find("\r\ncontent-length:"); at != std::string::npos) {
        // 17 is the length of "\r\ncontent-length:", so the search for the first digit starts
        // right after the colon. If the header is missing or its value is not a number, `want`
        // stays 0 and no body is awaited.
        size_t from = head.find_first_not_of(' ', at + 17);
        if (from != std::string::npos)
          std::from_chars(head.data() + from, head.data() + head.size(), want);
      }
      // The 4 covers the blank line's "\r\n\r\n". With the head ending at 120 and a length of 30,
      // reading goes on until 154 bytes are there or the client stops sending.
      while (req.size() < end + 4 + want) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
      }
    }
    // "GET /stream?x=1 HTTP/1.1" yields "/stream?x=1" and then "/stream". The lookup needs the
    // exact path, not a prefix; an unknown path gets no reply at all, just a closed connection.
    auto sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
    std::string path = sp1 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
    path = path.substr(0, path.find('?'));
    auto it = scripts_.find(path);
    if (it != scripts_.end()) it->second(fd, req);
    // The descriptor is closed here, so scripts must not close it themselves. Returning from a
    // script is thus what ends a reply that has no length, or cuts off one that promised more.
    close(fd);
  }

  std::map<std::string, Script> scripts_;
  int listen_ = -1;
  int port_ = 0;
  // Written by the destroying thread while the acceptor thread reads it, hence atomic.
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  // Guards workers_, which the acceptor thread fills.
  std::mutex mu_;
  std::vector<std::thread> workers_;
};

std::unique_ptr<SupabaseClient> clientFor(const std::string& url) {
  return std::make_unique<SupabaseClient>(
      SupabaseOptions{url, "pk", std::make_shared<SoupHttpClient>(), nullptr, nullptr});
}

TEST(BackendFaults, ServerDownIsAConnectionError) {
  int port;
  {
    // The probe borrows a free port from the kernel and gives it back when the block ends, so the
    // request below meets a port on which nothing is listening.
    RawServer probe({});
    port = std::stoi(probe.url().substr(probe.url().rfind(':') + 1));
  }
  auto c = clientFor("http://127.0.0.1:" + std::to_string(port));
  try {
    test::runTask(c->rpc("x"));
    FAIL();
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::connection);
  }
}

TEST(BackendFaults, BadRepliesAndSlowServers) {
  RawServer server({
      {"/rest/v1/rpc/slow", [&](int fd, const std::string&) { RawServer::holdUntilClosed(fd); }},
      {"/rest/v1/rpc/html",
       [](int fd, const std::string&) {
         RawServer::sendAll(
             fd,
             RawServer::reply(500, "text/html", "<html><h1>500 Internal Server Error</h1></html>"));
       }},
      {"/rest/v1/rpc/truncated_json",
       [](int fd, const std::string&) {
         // The Content-Length fits the cut text, so the HTTP exchange itself succeeds and the
         // failure can only come from parsing the JSON.
         RawServer::sendAll(fd,
                            RawServer::reply(200, "application/json", R"({"success": true, "ro)"));
       }},
      {"/rest/v1/rpc/cut_body",
       [](int fd, const std::string&) {
         // Here the framing is what breaks: 500 bytes are announced, 31 are sent, and the
         // connection closes when the script returns.
         RawServer::sendAll(fd,
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                            "Content-Length: 500\r\n\r\n{\"success\": true, \"rows\": [1, 2");
       }},
      {"/rest/v1/rpc/garbage",
       [](int fd, const std::string&) { RawServer::sendAll(fd, "SSH-2.0-OpenSSH_9.2\r\n\r\n"); }},
      {"/rest/v1/rpc/wrong_shape",
       [](int fd, const std::string&) {
         RawServer::sendAll(fd, RawServer::reply(200, "application/json", R"({"id": 1})"));
       }},
  });
  auto c = clientFor(server.url());

  auto started = std::chrono::steady_clock::now();
  try {
    test::runTask(c->rpc("slow", json::object(), RpcOptions{300ms, {}}));
    FAIL();
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::timeout);
  }
  // The server holds the reply for a minute: only the request's own time-out ends it sooner.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);

  try {
    test::runTask(c->rpc("html"));
    FAIL();
  } catch (const PostgrestException& e) {
    // The body is not the JSON an error reply would normally carry, so the exception has to keep
    // the HTTP status and the raw text for whoever reads the failure.
    EXPECT_EQ(e.status(), 500);
    EXPECT_NE(e.details().find("500 Internal"), std::string::npos);
  }
  EXPECT_THROW(test::runTask(c->rpc("truncated_json")), BackendFormatException);
  try {
    test::runTask(c->rpc("cut_body"));
    FAIL();
  } catch (const HttpError& e) {
    // The server was reached and its headers were valid, so a body that ends early must be told
    // apart from a connection that never came about.
    EXPECT_EQ(e.kind(), HttpError::Kind::protocol);
  }
  EXPECT_THROW(test::runTask(c->rpc("garbage")), HttpError);
  EXPECT_THROW(test::runTask(c->from("wrong_shape").select().execute()), std::exception);
}

TEST(BackendFaults, CancellationEndsARequestAtOnce) {
  // The server never answers: only the cancellation can end the request.
  RawServer server({{"/hang", [](int fd, const std::string&) { RawServer::holdUntilClosed(fd); }}});
  SoupHttpClient http;
  CancellationSource source;
  HttpRequest req;
  req.url = server.url() + "/hang";
  req.cancel = source.token();
  // The request is started without being waited for, because the timer below needs the main loop
  // to turn while the request is still pending.
  auto handle = test::launch(http.send(req));
  g_timeout_add(
      50,
      [](gpointer s) -> gboolean {
        static_cast<CancellationSource*>(s)->cancel();
        return G_SOURCE_REMOVE;
      },
      &source);
  ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
  try {
    // The coroutine's failure surfaces here, when its result is asked for, not while the loop was
    // running.
    handle.result();
    FAIL();
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::cancelled);
  }
}

TEST(BackendFaults, StreamingDeliversLinesAsTheyArrive) {
  RawServer server({{"/stream",
                     [](int fd, const std::string&) {
                       RawServer::sendAll(fd,
                                          "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
                                          "Transfer-Encoding: chunked\r\n\r\n");
                       // Writes one HTTP chunk: the size in hex, then the data, each followed by
                       // "\r\n". The first piece below is 14 bytes long, so its head is "e". The
                       // pause makes it likely that the client reads the pieces separately.
                       auto chunk = [&](const std::string& s) {
                         char head[16];
                         std::snprintf(head, sizeof head, "%zx\r\n", s.size());
                         RawServer::sendAll(fd, head + s + "\r\n");
                         std::this_thread::sleep_for(20ms);
                       };
                       // The chunk borders fall inside lines on purpose. The first line is split
                       // in the middle of a word, the second chunk ends it with "\r\n", adds an
                       // empty line and begins a third, and the last chunk brings just the
                       // newline. The client has to join the pieces, strip the '\r' and still
                       // report the empty line.
                       chunk("data: {\"t\":\"ol");
                       chunk("á\"}\r\n\r\ndata: [DONE]");
                       chunk("\n");
                       RawServer::sendAll(fd, "0\r\n\r\n");
                     }},
                    {"/denied", [](int fd, const std::string&) {
                       RawServer::sendAll(fd, RawServer::reply(403, "application/json",
                                                               R"({"code":"account_suspended"})"));
                     }}});
  SoupHttpClient http;
  std::vector<std::string> lines;
  HttpRequest req;
  req.url = server.url() + "/stream";
  HttpResponse res =
      test::runTask(http.sendStreaming(req, [&](std::string_view l) { lines.emplace_back(l); }));
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(lines, (std::vector<std::string>{"data: {\"t\":\"olá\"}", "", "data: [DONE]"}));

  lines.clear();
  req.url = server.url() + "/denied";
  res = test::runTask(http.sendStreaming(req, [&](std::string_view l) { lines.emplace_back(l); }));
  // A refused stream must not feed its error text to the line handler, where it would pass for
  // data. The text stays in the body instead, so the caller can read the error code.
  EXPECT_EQ(res.status, 403);
  EXPECT_TRUE(lines.empty());
  EXPECT_NE(res.body.find("account_suspended"), std::string::npos);
}

// An endless body, a body without a length and a Content-Length above the cap: each ends as soon
// as the cap is passed (or known to be), and the server soon finds the connection gone.
TEST(BackendFaults, BodyCapEndsOversizedRepliesWhileTheyArrive) {
  constexpr std::size_t kCap = 256 * 1024;
  // Both values are written on a server thread and read by the test, so they are atomic. They are
  // declared before the server, whose destructor joins its threads, so they outlive the scripts
  // that refer to them.
  std::atomic<std::size_t> endlessSent{0};
  std::atomic<bool> endlessEnded{false};
  RawServer server({
      {"/endless",
       [&](int fd, const std::string&) {
         RawServer::sendAll(fd,
                            "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                            "Transfer-Encoding: chunked\r\n\r\n");
         const std::string piece(16 * 1024, 'x');
         char head[16];
         // 16384 bytes give the head "4000\r\n".
         std::snprintf(head, sizeof head, "%zx\r\n", piece.size());
         const std::string chunk = head + piece + "\r\n";
         // The count bounds the loop at about 1.5 GiB, so the script ends even if the client never
         // hangs up. It calls send directly because it needs the failed write as its signal to
         // stop and the byte count for the check below.
         for (int i = 0; i < 100000; ++i) {
           ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
           if (n <= 0) break;
           endlessSent += static_cast<std::size_t>(n);
         }
         endlessEnded = true;
       }},
      {"/declared",
       [](int fd, const std::string&) {
         // 100 MiB announced against a cap of 256 KiB: the headers alone are enough to refuse the
         // reply.
         RawServer::sendAll(fd,
                            "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                            "Content-Length: 104857600\r\n\r\n");
         // No byte of the body ever comes: a client waiting for it would end by its time-out.
         RawServer::holdUntilClosed(fd);
       }},
      {"/unsized",
       [](int fd, const std::string&) {
         // No length: the body runs until the server closes, one byte past the cap.
         RawServer::sendAll(fd,
                            "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                            "Connection: close\r\n\r\n" +
                                std::string(kCap + 1, 'y'));
       }},
      {"/fits",
       [](int fd, const std::string&) {
         // Exactly the cap, which must pass; together with the reply one byte longer, this pins
         // the limit as inclusive.
         RawServer::sendAll(fd, RawServer::reply(200, "image/png", std::string(kCap, 'z')));
       }},
  });
  SoupHttpClient http;
  auto capped = [&](const std::string& path) {
    HttpRequest req;
    req.url = server.url() + path;
    req.maxBodyBytes = kCap;
    req.timeout = 5000ms;
    return req;
  };
  // Runs one capped request, buffered or streaming, and demands the same kind of error from both.
  // The trace adds the path to a failure message, since the helper is used for several routes.
  auto expectTooLarge = [&](const std::string& path, bool streaming) {
    SCOPED_TRACE(path);
    // The endless and declared replies never end on the server's side, so a client that read
    // on past the cap (or waited for a declared body) would end by its time-out instead.
    try {
      if (streaming)
        test::runTask(http.sendStreaming(capped(path), [](std::string_view) {}));
      else
        test::runTask(http.send(capped(path)));
      FAIL() << "no failure";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), HttpError::Kind::tooLarge);
    }
  };

  expectTooLarge("/endless", false);
  // The client dropped the connection: the server's writes fail soon, after little more than the
  // cap plus what the socket buffers held.
  ASSERT_TRUE(test::runUntil([&] { return endlessEnded.load(); }));
  // 16 MiB is a loose bound, since kernel buffer sizes differ between machines. It is still far
  // below what the script would send if the client kept reading.
  EXPECT_LT(endlessSent.load(), 16u * 1024 * 1024);
  expectTooLarge("/declared", false);
  expectTooLarge("/unsized", false);
  endlessEnded = false;
  expectTooLarge("/endless", true);

  HttpResponse fits = test::runTask(http.send(capped("/fits")));
  EXPECT_EQ(fits.status, 200);
  EXPECT_EQ(fits.body.size(), kCap);
  // A request without a cap of its own gets the default one: well above what it needs here.
  HttpRequest open;
  // The reply that was refused above is accepted here in full, so the earlier refusal came from
  // the request's own cap and not from the missing length.
  open.url = server.url() + "/unsized";
  EXPECT_EQ(test::runTask(http.send(open)).body.size(), kCap + 1);
}

// No request reads a reply without a bound: without a cap of its own, 16 MiB.
TEST(BackendFaults, RepliesWithoutACapOfTheirOwnStopAtTheDefault) {
  constexpr std::size_t kDefault = HttpRequest::kDefaultMaxBodyBytes;
  // Pins the constant itself: the replies below are sized from it, so they would follow a changed
  // default without any failure.
  EXPECT_EQ(kDefault, 16u * 1024 * 1024);
  RawServer server({
      {"/declared",
       [](int fd, const std::string&) {
         // 4294967296 is 2^32, one more than 32 unsigned bits can hold. A length narrowed to 32
         // bits would become 0 and slip under the cap.
         RawServer::sendAll(fd,
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                            "Content-Length: 4294967296\r\n\r\n");
         RawServer::holdUntilClosed(fd);
       }},
      {"/unsized",
       [](int fd, const std::string&) {
         RawServer::sendAll(fd,
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                            "Connection: close\r\n\r\n" +
                                std::string(kDefault + 1, '['));
       }},
      {"/full",
       [](int fd, const std::string&) {
         RawServer::sendAll(fd,
                            RawServer::reply(200, "application/json", std::string(kDefault, ' ')));
       }},
  });
  SoupHttpClient http;
  for (const char* path : {"/declared", "/unsized"}) {
    SCOPED_TRACE(path);
    HttpRequest req;
    req.url = server.url() + path;
    // Both ways of sending are tried against both replies, because the default must hold for each
    // of them.
    for (bool streaming : {false, true}) {
      try {
        if (streaming)
          test::runTask(http.sendStreaming(req, [](std::string_view) {}));
        else
          test::runTask(http.send(req));
        // Unlike FAIL, this records the failure without leaving the test, so the remaining
        // combinations still run.
        ADD_FAILURE() << "no failure";
      } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::tooLarge);
      }
    }
  }
  HttpRequest full;
  full.url = server.url() + "/full";
  // A body of exactly the default size still passes whole, so the bound is inclusive here too.
  EXPECT_EQ(test::runTask(http.send(full)).body.size(), kDefault);
}

// Computes the handshake answer that RFC 6455 asks of a server: the client's key followed by a
// fixed GUID, hashed with SHA-1 and encoded in base64. The client refuses the upgrade if the value
// is wrong, and the test would then never get as far as the cut frame.
std::string websocketAccept(const std::string& request) {
  auto k = request.find("Sec-WebSocket-Key: ");
  // 19 is the length of "Sec-WebSocket-Key: ". The header must be present with exactly this
  // spelling, as its position is used without a check.
  std::string key = request.substr(k + 19, request.find("\r\n", k) - k - 19);
  std::string input = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  guint8 digest[20];
  // Goes in as the size of the buffer and comes back as the number of bytes written, which for
  // SHA-1 is 20.
  gsize len = sizeof digest;
  GChecksum* ck = g_checksum_new(G_CHECKSUM_SHA1);
  g_checksum_update(ck, reinterpret_cast<const guchar*>(input.data()), input.size());
  g_checksum_get_digest(ck, digest, &len);
  g_checksum_free(ck);
  gchar* b64 = g_base64_encode(digest, len);
  // Copied into a string first, because the buffer GLib allocated has to be released with g_free.
  std::string out(b64);
  g_free(b64);
  return out;
}

TEST(BackendFaults, WebSocketClosedMidMessageReportsChannelError) {
  // Counts handshakes on the server's threads. It comes before the server so that it is still
  // alive while the destructor waits for them.
  std::atomic<int> connections{0};
  RawServer server({{"/realtime/v1/websocket", [&](int fd, const std::string& req) {
                       ++connections;
                       RawServer::sendAll(
                           fd,
                           "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                           "Connection: Upgrade\r\nSec-WebSocket-Accept: " +
                               websocketAccept(req) + "\r\n\r\n");
                       // A text frame announcing 100 bytes, cut after 10.
                       std::string frame;
                       // 0x81 marks a final frame holding text. The next byte is the payload
                       // length, which fits there directly because it is below 126; its top bit
                       // stays clear since a server sends its frames unmasked.
                       frame += static_cast<char>(0x81);
                       frame += static_cast<char>(100);
                       frame += R"({"topic":")";
                       RawServer::sendAll(fd, frame);
                       // Gives the client time to read the partial frame before the script returns
                       // and the connection closes without a close frame.
                       std::this_thread::sleep_for(50ms);
                     }}});
  RealtimeClient realtime(server.url(), "pk", std::make_shared<SoupWebSocketConnector>());
  std::vector<RealtimeSubscribeStatus> statuses;
  auto ch = realtime.channel("room");
  ch->subscribe(
      [&](RealtimeSubscribeStatus s, const std::optional<std::string>&) { statuses.push_back(s); });
  ASSERT_TRUE(test::runUntil([&] { return !statuses.empty(); }));
  // The first status is already the error: the join was never answered, so no subscription may be
  // reported before it.
  EXPECT_EQ(statuses[0], RealtimeSubscribeStatus::channelError);
  EXPECT_EQ(ch->state(), ChannelState::errored);
  // It keeps trying on its own.
  ASSERT_TRUE(test::runUntil([&] { return connections >= 2; }));
  realtime.disconnect();
}

// A realtime server on loopback that answers a join with frames whose fields have the wrong JSON
// kinds, then sends such change events, and listeners that throw: everything goes through
// libsoup's signal handlers, and the program carries on with the frames that are sound.
TEST(BackendFaults, HostileRealtimeFramesAreDroppedAndNothingUnwindsThroughLibsoup) {
  test::LogCapture log;
  test::LoopbackHttpServer server;
  const std::string topic = "realtime:room";
  server.webSocket("/realtime/v1/websocket", [&](const std::string& text,
                                                 const test::LoopbackHttpServer::Send& send) {
    json msg = json::parse(text);
    // Other messages from the client get no answer, so the replies below are sent once per join.
    if (msg["event"] != "phx_join") return;
    // Each reply repeats the join's ref, which is how the client matches an answer to its request.
    json ref = msg["ref"];
    auto reply = [&](json payload) {
      send(json{{"topic", topic}, {"event", "phx_reply"}, {"ref", ref}, {"payload", payload}}
               .dump());
    };
    // Three unusable replies come before the good one: a numeric status, an error whose reason is
    // an object, and an acceptance whose binding list is a string. If one of them settled the
    // join, the list of statuses would not be the single `subscribed` expected below.
    reply({{"status", 5}});
    reply({{"status", "error"}, {"response", {{"reason", {{"code", 1}}}}}});
    reply({{"status", "ok"}, {"response", {{"postgres_changes", "todas"}}}});
    json bindings = msg["payload"]["config"]["postgres_changes"];
    // The client's own bindings are sent back with ids added. The channel has one binding, which
    // gets id 100, the id that the change events further down refer to.
    for (std::size_t i = 0; i < bindings.size(); ++i) bindings[i]["id"] = 100 + i;
    reply({{"status", "ok"}, {"response", {{"postgres_changes", bindings}}}});
  });
  RealtimeClient realtime(server.base(), "pk", std::make_shared<SoupWebSocketConnector>());
  std::vector<RealtimeSubscribeStatus> statuses;
  std::vector<json> records;
  auto ch = realtime.channel("room");
  ch->onPostgresChanges(PostgresChangeEvent::all, "public", "rooms", std::nullopt,
                        [&](const PostgresChangePayload& p) {
                          // Stored before the throw, so the record that makes the listener fail is
                          // counted as well.
                          records.push_back(p.newRecord);
                          // A listener's own fault, on the sound frame: dropped at the boundary.
                          if (p.newRecord.value("status", "") == "explode")
                            throw std::runtime_error("listener failed");
                        })
      .subscribe([&](RealtimeSubscribeStatus s, const std::optional<std::string>&) {
        statuses.push_back(s);
      });
  ASSERT_TRUE(test::runUntil([&] { return !statuses.empty(); }));
  EXPECT_EQ(statuses, std::vector{RealtimeSubscribeStatus::subscribed});

  auto change = [&](json data) {
    return json{{"topic", topic},
                {"event", "postgres_changes"},
                {"ref", nullptr},
                {"payload", {{"ids", {100}}, {"data", data}}}}
        .dump();
  };
  // An error notice whose message is a number. It must leave the channel joined, as the checks at
  // the end show.
  server.sendToAll(json{
      {"topic", topic}, {"event", "system"}, {"payload", {{"status", "error"}, {"message", 42}}}}
                       .dump());
  // Two changes with wrong kinds follow, a string as the record and then a number as the type.
  // Neither may reach the listener, so the record with id 1 never shows up.
  server.sendToAll(change({{"type", "UPDATE"}, {"record", "não é um objeto"}}));
  server.sendToAll(change({{"type", 7}, {"record", {{"id", 1}}}}));
  // This frame is well formed though it names no schema or table, and it must reach the listener,
  // which then throws.
  server.sendToAll(R"({"topic":"realtime:room","event":"postgres_changes","payload":{"ids":[100],)"
                   R"("data":{"type":"UPDATE","record":{"id":2,"status":"explode"}}}})");
  server.sendToAll(change({{"type", "UPDATE"},
                           {"schema", "public"},
                           {"table", "rooms"},
                           {"record", {{"id", 3}, {"status", "ok"}}}}));
  // Frames on one connection arrive in order, so once id 3 is stored, those before it have been
  // handled. Exactly ids 2 and 3 means that the malformed ones were dropped and that the throw did
  // not stop later deliveries.
  ASSERT_TRUE(test::runUntil([&] { return records.size() == 2; }));
  EXPECT_EQ(records[0]["id"], 2);
  EXPECT_EQ(records[1]["id"], 3);
  EXPECT_EQ(statuses, std::vector{RealtimeSubscribeStatus::subscribed});
  EXPECT_EQ(ch->state(), ChannelState::joined);
  EXPECT_TRUE(realtime.isConnected());
  // The exception is swallowed but not lost: its text has to appear in the log.
  EXPECT_TRUE(log.contains("listener failed"));
  realtime.disconnect();
}

}  // namespace
}  // namespace pexaro
