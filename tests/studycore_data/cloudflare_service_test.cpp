// The data API client against a real loopback HTTP server.

#include "core/services/cloudflare_service.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <chrono>
#include <map>
#include <vector>

#include "core/net/soup_http_client.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// A canned answer for one path. contentType is a borrowed pointer, so it must outlive the server;
// the tests pass string literals. body is owned here.
struct Reply {
  int status;
  const char* contentType;
  std::string body;
};

// Routes by path; "/slow" never answers; "/echo" sends back the request's headers and query.
class LoopbackServer {
 public:
  // Port 0 lets the system choose a free port, which is then read back from the server's own URIs.
  // The handler is registered with a null path, so one callback receives requests for every path.
  LoopbackServer() {
    server_ = soup_server_new(nullptr, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
    // The list and the URIs in it belong to the caller, hence the free with an unref for each
    // element once the port is read.
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    soup_server_add_handler(server_, nullptr, &LoopbackServer::handle, this, nullptr);
  }
  // Disconnecting closes the listening socket, so later connections to this port are refused.
  // NoServerMeansNoConnection depends on that.
  ~LoopbackServer() {
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1"; }
  int port() const { return port_; }
  // The path must include "/v1", because base() ends in it while the service is called with the
  // rest: getOne("/status") arrives as "/v1/status". Routing the same path again replaces the
  // earlier reply.
  void route(std::string path, Reply reply) { routes_[std::move(path)] = std::move(reply); }

 private:
  // Static because libsoup takes a plain C callback; the constructor passes this as self.
  // "/v1/slow" and "/v1/echo" are tested before the table, so a route under either name would have
  // no effect.
  static void handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query,
                     gpointer self) {
    auto* s = static_cast<LoopbackServer*>(self);
    std::string p = path;
    if (p == "/v1/slow") {
      // The message is never unpaused, so the client is connected and has sent its request but
      // gets no reply. Only its own receive limit can end the call.
      soup_server_message_pause(msg);
      return;
    }
    if (p == "/v1/echo") {
      Json echo = Json::object();
      SoupMessageHeaders* h = soup_server_message_get_request_headers(msg);
      for (const char* name : {"Accept", "Origin", "X-Extra"}) {
        // A header the request did not carry comes back as JSON null, which keeps "not sent" apart
        // from "sent empty".
        const char* v = soup_message_headers_get_one(h, name);
        echo[name] = v ? Json(v) : Json(nullptr);
      }
      echo["method"] = soup_server_message_get_method(msg);
      // The table is null when the URL has no query string. Otherwise libsoup has already decoded
      // names and values, so the echo shows what a real server would read.
      if (query) {
        GHashTableIter it;
        gpointer k, v;
        g_hash_table_iter_init(&it, query);
        while (g_hash_table_iter_next(&it, &k, &v)) {
          // The prefix keeps a query name from overwriting a header or "method" in the echo.
          echo["q_" + std::string(static_cast<char*>(k))] = static_cast<char*>(v);
        }
      }
      std::string body = echo.dump();
      soup_server_message_set_status(msg, 200, nullptr);
      // The bytes must be copied: body is a local string that is gone when this function returns,
      // before the reply is written out.
      soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, body.data(),
                                       body.size());
      return;
    }
    auto it = s->routes_.find(p);
    if (it == s->routes_.end()) {
      // A path without a route gets an empty 500 rather than silence, so a mistyped path shows up
      // at once as a server error instead of a timeout.
      soup_server_message_set_status(msg, 500, nullptr);
      return;
    }
    soup_server_message_set_status(msg, it->second.status, nullptr);
    soup_server_message_set_response(msg, it->second.contentType, SOUP_MEMORY_COPY,
                                     it->second.body.data(), it->second.body.size());
  }

  SoupServer* server_ = nullptr;
  int port_ = 0;
  std::map<std::string, Reply> routes_;
};

class CloudflareServiceTest : public ::testing::Test {
 protected:
  CloudflareServiceTest() : service_(client_, config(server_.base())) {}

  // The second field is the value the echo test gets back as the Origin header. The two durations
  // are the connect limit and then the receive limit.
  static CloudflareService::Config config(std::string base) {
    // The receive limit is shortened from 10 s so the tests that wait on it stay quick; the
    // connect limit covers the TLS handshake, which a loaded sanitizer build can take seconds on.
    return {std::move(base), "https://app.example.org", std::chrono::milliseconds(8000),
            std::chrono::milliseconds(2000)};
  }

  // The exception a call ends with (the test fails when it succeeds).
  template <typename T>
  CloudflareException failure(Task<T> task) {
    // Only CloudflareException is caught. Any other exception type leaves this function and fails
    // the test through GoogleTest.
    try {
      test::runTask(std::move(task));
    } catch (const CloudflareException& e) {
      return e;
    }
    ADD_FAILURE() << "the call did not fail with CloudflareException";
    // Reached only after the failure is recorded; it gives the caller something to compare, with
    // an empty message, status and path.
    return CloudflareException("", std::nullopt, "");
  }

  // Declaration order matters: members are built from top to bottom, and service_ needs the port
  // of a listening server_ and a finished client_. They are destroyed in reverse, so the server
  // outlives both.
  LoopbackServer server_;
  std::shared_ptr<SoupHttpClient> client_ = std::make_shared<SoupHttpClient>();
  CloudflareService service_;
};

TEST_F(CloudflareServiceTest, ReturnsObjectsAndLists) {
  server_.route("/v1/status", {200, "application/json", R"({"maintenance":false,"n":2})"});
  server_.route("/v1/olympiads", {200, "application/json", R"([{"id":"1"},{"id":"2"}])"});
  server_.route("/v1/none", {200, "application/json", "null"});
  server_.route("/v1/blank", {200, "application/json", ""});

  Json status = test::runTask(service_.getOne("/status"));
  EXPECT_EQ(status, Json::parse(R"({"maintenance":false,"n":2})"));
  auto list = test::runTask(service_.getList("/olympiads"));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]["id"], "2");
  // For a list, a JSON null and an empty body both mean no entries. getOne is stricter: an empty
  // body is an error there, as the "/empty" case of MapsEveryFailureToItsMessage shows.
  EXPECT_TRUE(test::runTask(service_.getList("/none")).empty());
  EXPECT_TRUE(test::runTask(service_.getList("/blank")).empty());
}

TEST_F(CloudflareServiceTest, SendsDefaultHeadersOverridesAndQuery) {
  Json echo = test::runTask(service_.getOne("/echo",
                                            HttpHeaders{{"X-Extra", "1"}, {"Accept", "text/plain"}},
                                            QueryParams{{"year", "2025"}, {"code", "AB C&"}}));
  EXPECT_EQ(echo["method"], "GET");
  EXPECT_EQ(echo["Accept"], "text/plain");  // a caller's header wins
  // The call did not pass Origin, so this value can only come from the service's configuration.
  EXPECT_EQ(echo["Origin"], "https://app.example.org");
  EXPECT_EQ(echo["X-Extra"], "1");
  EXPECT_EQ(echo["q_year"], "2025");
  // The space and the ampersand test the encoding. If "&" were sent as it is, it would end the
  // parameter and the server would read a shorter code.
  EXPECT_EQ(echo["q_code"], "AB C&");
}

// The table shows three patterns. An empty body keeps its status; a body that cannot be used under
// a 200 gives the unknown error without a status; an error status gives the server's own "error"
// text, or a generic message holding the number.
TEST_F(CloudflareServiceTest, MapsEveryFailureToItsMessage) {
  server_.route("/v1/empty", {200, "application/json", ""});
  server_.route("/v1/nocontent", {204, "application/json", ""});
  server_.route("/v1/text", {200, "text/plain", "hello"});
  server_.route("/v1/array", {200, "application/json", "[1]"});
  server_.route("/v1/missing", {404, "application/json", R"({"error":"Sala não encontrada"})"});
  server_.route("/v1/missing-text", {404, "text/plain", "not found"});
  // "error" is used only when it is a string. With the number 7 the message falls back to "Erro do
  // servidor (503)."
  server_.route("/v1/error-number", {503, "application/json", R"({"error":7})"});
  // Well-formed JSON with 100000 nested arrays, 200000 characters in all. Code that walks such a
  // value by recursion, even just to copy or destroy it, can run out of stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  server_.route("/v1/deep", {200, "application/json", R"({"v":)" + deep + "}"});
  // "error" comes first and is a plain string, yet "x" is not reported: the depth makes the whole
  // body unreadable, so the generic text for 500 is expected.
  server_.route("/v1/deep-error", {500, "application/json", R"({"error":"x","v":)" + deep + "}"});

  struct Case {
    const char* path;
    std::string error;
    // Empty when the failure is not tied to a status, even if the server sent one: "/text" answers
    // 200 and still expects none.
    std::optional<int> status;
  };
  const Case one[] = {
      {"/empty", "Resposta vazia do servidor", 200},
      {"/nocontent", "Resposta vazia do servidor", 204},
      {"/text", "Erro desconhecido.", std::nullopt},
      {"/array", "Erro desconhecido.", std::nullopt},
      {"/missing", "Sala não encontrada", 404},
      {"/missing-text", "Erro do servidor (404).", 404},
      {"/error-number", "Erro do servidor (503).", 503},
      {"/slow", "Tempo limite de conexão esgotado.", std::nullopt},
      // Nesting past the bound is refused like any unreadable body, never copied.
      {"/deep", "Erro desconhecido.", std::nullopt},
      {"/deep-error", "Erro do servidor (500).", 500},
  };
  for (const auto& c : one) {
    CloudflareException e = failure(service_.getOne(c.path));
    EXPECT_EQ(e.error(), c.error) << c.path;
    EXPECT_EQ(e.statusCode(), c.status) << c.path;
    // The exception carries the path as the caller gave it, without the host or "/v1".
    EXPECT_EQ(e.path(), c.path);
  }
  // An array is the right shape for a list, but its element 1 is not an object, so the call still
  // fails. For getOne the array itself was the wrong shape.
  EXPECT_EQ(failure(service_.getList("/array")).error(), "Erro desconhecido.");
  EXPECT_EQ(failure(service_.getList("/deep")).error(), "Erro desconhecido.");
  EXPECT_EQ(failure(service_.getList("/missing")).statusCode(), 404);
  // The second wait on "/slow". Each one lasts the full receive limit of 2000 ms, so this test
  // needs at least about four seconds.
  EXPECT_EQ(failure(service_.getList("/slow")).error(), "Tempo limite de conexão esgotado.");
}

TEST_F(CloudflareServiceTest, NoServerMeansNoConnection) {
  int port;
  {
    // The inner scope borrows a free port and gives it back: when gone is destroyed nothing
    // listens there, so a connection is refused at once instead of timing out.
    LoopbackServer gone;
    port = gone.port();
  }
  CloudflareService offline(client_, config("http://127.0.0.1:" + std::to_string(port)));
  // Both kinds of call go through the same checks, since each maps errors on its own path to the
  // caller.
  for (auto e : {failure(offline.getOne("/status")), failure(offline.getList("/calendar"))}) {
    EXPECT_EQ(e.error(), "Sem conexão com a internet.");
    EXPECT_FALSE(e.statusCode());
  }
}

// A self-signed certificate for 127.0.0.1, made fresh for each run.
GTlsCertificate* selfSignedCertificate(const test::TempDir& dir) {
  // Both files must stay in place until the certificate is loaded below. The caller owns the
  // returned reference; on failure the result is null and a test failure has been recorded.
  const std::string key = dir.file("key.pem").string(), cert = dir.file("cert.pem").string();
  std::vector<std::string> args = {"openssl",
                                   "req",
                                   "-x509",
                                   "-newkey",
                                   "ec",
                                   "-pkeyopt",
                                   "ec_paramgen_curve:prime256v1",
                                   "-nodes",
                                   "-keyout",
                                   key,
                                   "-out",
                                   cert,
                                   "-days",
                                   "1",
                                   "-subj",
                                   "/CN=127.0.0.1",
                                   "-addext",
                                   "subjectAltName=IP:127.0.0.1"};
  // These pointers refer to the characters inside args, so args must not change or go away before
  // the spawn returns. The list ends with a null, as g_spawn_sync requires.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  gint status = 0;
  GError* error = nullptr;
  // Two separate failures: the program could not be started, or it ran and ended with an error
  // code. The second check is skipped when the first fails, so status is read only after a real
  // run.
  if (!g_spawn_sync(nullptr, argv.data(), nullptr,
                    GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                G_SPAWN_STDERR_TO_DEV_NULL),
                    nullptr, nullptr, nullptr, nullptr, &status, &error) ||
      !g_spawn_check_wait_status(status, &error)) {
    ADD_FAILURE() << "openssl: " << (error ? error->message : "failed");
    g_clear_error(&error);
    return nullptr;
  }
  GTlsCertificate* c = g_tls_certificate_new_from_files(cert.c_str(), key.c_str(), &error);
  if (!c) {
    ADD_FAILURE() << error->message;
    g_clear_error(&error);
  }
  return c;
}

// Listens on loopback and either speaks TLS with a self-signed certificate, answers the TLS
// hello with plain HTTP, or accepts and stays silent.
class RawTlsPeer {
 public:
  // selfSigned fails on trust, plainText fails because the answer is not TLS, and silent leaves
  // the handshake waiting.
  enum class Mode { selfSigned, plainText, silent };
  // selfSigned uses a libsoup server, the other two a bare socket service, as libsoup would not
  // misbehave in the way they need. Only one of server_ and service_ is set, which is why the
  // destructor tests each.
  explicit RawTlsPeer(Mode mode) {
    if (mode == Mode::selfSigned) {
      GTlsCertificate* cert = selfSignedCertificate(dir_);
      // The server keeps its own reference to the certificate, so the local one is dropped right
      // after.
      server_ = soup_server_new("tls-certificate", cert, nullptr);
      if (cert) g_object_unref(cert);
      soup_server_add_handler(
          server_, nullptr,
          [](SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
            soup_server_message_set_status(msg, 200, nullptr);
            // A valid reply, so a client that wrongly accepted the certificate would succeed and
            // the test would notice. The literal lives for the whole program, so no copy is
            // needed.
            soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_STATIC, "{}", 2);
          },
          nullptr, nullptr);
      listen(SOUP_SERVER_LISTEN_HTTPS);
    } else {
      service_ = g_socket_service_new();
      GError* error = nullptr;
      GInetAddress* lo = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
      GSocketAddress* addr = g_inet_socket_address_new(lo, 0);
      GSocketAddress* bound = nullptr;
      // Port 0 again asks for a free port; bound receives the address really taken, from which the
      // port is read.
      if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_), addr, G_SOCKET_TYPE_STREAM,
                                         G_SOCKET_PROTOCOL_TCP, nullptr, &bound, &error)) {
        ADD_FAILURE() << error->message;
        g_clear_error(&error);
      } else {
        port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
        g_object_unref(bound);
      }
      g_object_unref(addr);
      g_object_unref(lo);
      if (mode == Mode::plainText) {
        // Answers the client's hello with plain HTTP and hangs up.
        g_signal_connect(
            service_, "incoming",
            G_CALLBACK(+[](GSocketService*, GSocketConnection* c, GObject*, gpointer) -> gboolean {
              static const char kReply[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
              GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(c));
              // sizeof counts the closing null of the literal, so one is subtracted to send just
              // the HTTP text.
              g_output_stream_write_all(out, kReply, sizeof kReply - 1, nullptr, nullptr, nullptr);
              g_io_stream_close(G_IO_STREAM(c), nullptr, nullptr);
              return TRUE;
            }),
            nullptr);
      } else {
        // Keeps every accepted connection open and says nothing.
        g_signal_connect(
            service_, "incoming",
            G_CALLBACK(
                +[](GSocketService*, GSocketConnection* c, GObject*, gpointer self) -> gboolean {
                  // Without this extra reference the connection would be released after the
                  // handler returns and closed, and the client would see a hang-up instead of
                  // silence.
                  static_cast<RawTlsPeer*>(self)->held_.push_back(G_OBJECT(g_object_ref(c)));
                  return TRUE;
                }),
            this);
      }
      g_socket_service_start(service_);
    }
  }
  ~RawTlsPeer() {
    for (GObject* c : held_) g_object_unref(c);
    if (service_) {
      // The silent handler holds a plain pointer to this object, so the service is stopped and
      // released before the members are destroyed.
      g_socket_service_stop(service_);
      g_socket_listener_close(G_SOCKET_LISTENER(service_));
      g_object_unref(service_);
    }
    if (server_) {
      soup_server_disconnect(server_);
      g_object_unref(server_);
    }
  }
  // Always https, even for the peers that do not speak TLS: the client must begin a handshake for
  // them to spoil it.
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/v1"; }

 private:
  // IPv4 only, because base() and the certificate both name 127.0.0.1.
  void listen(SoupServerListenOptions options) {
    GError* error = nullptr;
    if (!soup_server_listen_local(
            server_, 0, SoupServerListenOptions(options | SOUP_SERVER_LISTEN_IPV4_ONLY), &error)) {
      ADD_FAILURE() << error->message;
      g_clear_error(&error);
      return;
    }
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }

  // Ready before the constructor body runs, which writes the key and certificate files into it.
  test::TempDir dir_{"pexaro-tls"};
  SoupServer* server_ = nullptr;
  GSocketService* service_ = nullptr;
  // One owned reference per accepted connection, filled only in silent mode and released by the
  // destructor.
  std::vector<GObject*> held_;
  int port_ = 0;
};

TEST_F(CloudflareServiceTest, TlsFailuresAreNotReportedAsNoConnection) {
  using Mode = RawTlsPeer::Mode;
  struct Case {
    Mode mode;
    const char* error;
  };
  const Case cases[] = {
      {Mode::selfSigned, "O certificado de segurança do servidor não é confiável."},
      {Mode::plainText, "Não foi possível estabelecer uma conexão segura."},
  };
  for (const auto& c : cases) {
    // A new peer for each case, on its own port. It must live until both calls below have ended.
    RawTlsPeer peer(c.mode);
    CloudflareService secure(client_, config(peer.base()));
    for (auto e : {failure(secure.getOne("/status")), failure(secure.getList("/calendar"))}) {
      EXPECT_EQ(e.error(), c.error);
      EXPECT_FALSE(e.statusCode());
    }
  }
  // The shared client names the kind too.
  RawTlsPeer peer(Mode::selfSigned);
  HttpRequest request;
  request.url = peer.base() + "/status";
  try {
    // This goes straight to the client, so the error arrives as HttpError with its kind, before
    // the service turns it into a user message.
    test::runTask(client_->send(request));
    ADD_FAILURE() << "an untrusted certificate was accepted";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::tls);
  }
}

TEST_F(CloudflareServiceTest, ConnectAndReceiveLimitsAreSeparate) {
  // A peer that accepts but never completes the handshake: the connect limit ends it.
  RawTlsPeer silent(RawTlsPeer::Mode::silent);
  // Connect limit 300 ms, receive limit 30 s. The message is the same for both timeouts, so the
  // elapsed time is what tells which limit ended the call.
  CloudflareService stuck(client_, {silent.base(), "https://app.example.org",
                                    std::chrono::milliseconds(300), std::chrono::seconds(30)});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(failure(stuck.getOne("/status")).error(), "Tempo limite de conexão esgotado.");
  // Ten seconds lies well between the two limits: a call ended at 300 ms passes even on a slow
  // machine, one that waited the 30 s fails.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // Connected but silent: the receive limit ends it, however long the connect limit.
  CloudflareService slow(client_, {server_.base(), "https://app.example.org",
                                   std::chrono::seconds(30), std::chrono::milliseconds(300)});
  start = std::chrono::steady_clock::now();
  // The limits are now swapped. The plain HTTP connection succeeds, so the 300 ms receive limit
  // has to end the wait.
  EXPECT_EQ(failure(slow.getOne("/slow")).error(), "Tempo limite de conexão esgotado.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(CloudflareException, TextForm) {
  // A missing status is printed as the word null, so the text has the same layout with or without
  // one.
  EXPECT_EQ(CloudflareException("Sem conexão com a internet.", std::nullopt, "/status").toString(),
            "CloudflareException(null): Sem conexão com a internet. [/status]");
  EXPECT_EQ(CloudflareException("x", 404, "/p").toString(), "CloudflareException(404): x [/p]");
}

}  // namespace
}  // namespace pexaro
