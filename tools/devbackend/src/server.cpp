#include "server.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "crypto.h"
#include "db.h"
#include "key_audit.h"
#include "rest.h"

namespace devbackend {

// Ends the streamed replies whose client has hung up (defined with them below).
void endHungUpStreams();

namespace {

std::string decode(std::string_view s) {
  std::string plus(s);
  for (auto& c : plus)
    if (c == '+') c = ' ';
  gchar* d = g_uri_unescape_string(plus.c_str(), nullptr);
  // Bad escapes are kept literally rather than dropped.
  std::string out = d ? d : plus;
  g_free(d);
  return out;
}

std::vector<std::pair<std::string, std::string>> parseQuery(const char* query) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!query) return out;
  std::string_view q(query);
  size_t pos = 0;
  while (pos <= q.size()) {
    size_t amp = q.find('&', pos);
    if (amp == std::string_view::npos) amp = q.size();
    auto part = q.substr(pos, amp - pos);
    if (!part.empty()) {
      auto eq = part.find('=');
      if (eq == std::string_view::npos)
        out.emplace_back(decode(part), "");
      else
        out.emplace_back(decode(part.substr(0, eq)), decode(part.substr(eq + 1)));
    }
    pos = amp + 1;
  }
  return out;
}

std::string auditRouteOf(SoupServerMessage* msg) {
  const char* method = soup_server_message_get_method(msg);
  const char* path = g_uri_get_path(soup_server_message_get_uri(msg));
  return auditRoute(method ? method : "", path ? path : "");
}

void respond(SoupServerMessage* msg, const Response& res) {
  if (keyAuditOn()) auditReplyKeys(auditRouteOf(msg), res.body);
  soup_server_message_set_status(msg, res.status, nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  for (const auto& [k, v] : res.headers) soup_message_headers_append(headers, k.c_str(), v.c_str());
  if (!res.contentType.empty() || !res.body.empty())
    soup_server_message_set_response(msg,
                                     res.contentType.empty() ? nullptr : res.contentType.c_str(),
                                     SOUP_MEMORY_COPY, res.body.data(), res.body.size());
}

// The gateway's cap on a request body; larger ones are refused before they are read.
constexpr goffset kMaxRequestBody = 1000 * 1000;

Response tooLarge() {
  return Response::json(413, Json{{"message", "Request Entity Too Large"}});
}

// A chunked body carries no length up front: it is gathered here, chunk by chunk, and refused
// the moment it passes the cap.
struct ChunkedBody {
  std::string bytes;
  std::size_t limit = kMaxRequestBody;
  bool refused = false;
};
constexpr const char* kChunkedBodyKey = "pexaro-chunked-body";

// What is left of a refused connection: the refusal is written, the sending side closed, and
// whatever the client still sends is read and dropped for a little while, so that its kernel
// does not reset the connection before it has read the refusal.
struct Lingering {
  GIOStream* stream = nullptr;
  GSocket* socket = nullptr;
  guint readSource = 0, timeout = 0;
};

void endLingering(Lingering* l) {
  if (l->readSource) g_source_remove(l->readSource);
  if (l->timeout) g_source_remove(l->timeout);
  if (l->stream) g_io_stream_close(l->stream, nullptr, nullptr);
  if (l->socket) {
    g_socket_close(l->socket, nullptr);
    g_object_unref(l->socket);
  }
  if (l->stream) g_object_unref(l->stream);
  delete l;
}

gboolean lingerRead(GSocket* socket, GIOCondition, gpointer data) {
  auto* l = static_cast<Lingering*>(data);
  char buf[16 * 1024];
  for (;;) {
    GError* error = nullptr;
    gssize n = g_socket_receive_with_blocking(socket, buf, sizeof buf, FALSE, nullptr, &error);
    if (n > 0) continue;
    const bool wait = n < 0 && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
    g_clear_error(&error);
    if (wait) return G_SOURCE_CONTINUE;
    l->readSource = 0;
    endLingering(l);
    return G_SOURCE_REMOVE;
  }
}

// Writes a refusal of our own and lingers: the connection is ours from here on.
void refuseAndLinger(Lingering* l, int status, const char* reason, const std::string& message) {
  const std::string body = Json{{"message", message}}.dump();
  const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                            "\r\nServer: pexaro-devbackend\r\nContent-Type: application/json\r\n"
                            "Content-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  if (l->stream) {
    gsize written = 0;
    g_output_stream_write_all(g_io_stream_get_output_stream(l->stream), reply.data(), reply.size(),
                              &written, nullptr, nullptr);
    g_output_stream_flush(g_io_stream_get_output_stream(l->stream), nullptr, nullptr);
  } else if (l->socket) {
    // A few hundred bytes into a socket whose sending side is empty: written at once.
    g_socket_send_with_blocking(l->socket, reply.data(), reply.size(), TRUE, nullptr, nullptr);
  }
  if (!l->socket) {
    endLingering(l);
    return;
  }
  g_socket_shutdown(l->socket, FALSE, TRUE, nullptr);
  g_socket_set_blocking(l->socket, FALSE);
  GSource* source =
      g_socket_create_source(l->socket, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
  g_source_set_callback(source, G_SOURCE_FUNC(lingerRead), l, nullptr);
  l->readSource = g_source_attach(source, nullptr);
  g_source_unref(source);
  l->timeout = g_timeout_add_seconds(
      2,
      [](gpointer data) -> gboolean {
        auto* l = static_cast<Lingering*>(data);
        l->timeout = 0;
        endLingering(l);
        return G_SOURCE_REMOVE;
      },
      l);
}

// Takes the connection from libsoup mid-body, so that nothing more of it is read into memory,
// and answers 413 itself.
gboolean refuseTakenBody(gpointer data) {
  auto* msg = static_cast<SoupServerMessage*>(data);
  GIOStream* stream = soup_server_message_steal_connection(msg);
  g_object_unref(msg);
  if (!stream) return G_SOURCE_REMOVE;
  auto* l = new Lingering{stream};
  if (G_IS_SOCKET_CONNECTION(stream))
    l->socket = g_socket_connection_get_socket(G_SOCKET_CONNECTION(stream));
  else
    l->socket = static_cast<GSocket*>(g_object_get_data(G_OBJECT(stream), "GSocket"));
  if (l->socket) g_object_ref(l->socket);
  refuseAndLinger(l, 413, "Request Entity Too Large", "Request Entity Too Large");
  return G_SOURCE_REMOVE;
}

// libsoup gives up on a request whose head (its line and headers) passes 64 KB and closes the
// connection unanswered. Once a connection's first bytes are there, and until its head is read, a
// second descriptor of it is kept here; a request dropped before its head was read is answered
// 414 through it, since the connection outlives libsoup's close of its own descriptor. A
// connection that sends nothing holds no second one.
constexpr const char* kHeadCopyKey = "pexaro-head-copy";
std::size_t gHeadCopies = 0;  // held now, on the server loops of this process
struct HeadCopy {
  int fd = -1;
  ~HeadCopy() {
    if (fd >= 0) ::close(fd);
    --gHeadCopies;
  }
};

// Whether bytes the client sent wait unread on the socket.
bool bytesWaiting(GSocket* socket) {
  char c = 0;
  return !g_socket_is_closed(socket) &&
         ::recv(g_socket_get_fd(socket), &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

void keepHeadCopy(SoupServerMessage* msg, GSocket* socket) {
  const int fd = ::fcntl(g_socket_get_fd(socket), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return;
  ++gHeadCopies;
  g_object_set_data_full(G_OBJECT(msg), kHeadCopyKey, new HeadCopy{fd},
                         [](gpointer p) { delete static_cast<HeadCopy*>(p); });
  g_signal_connect(msg, "got-headers", G_CALLBACK(+[](SoupServerMessage* m, gpointer) {
                     g_object_set_data(G_OBJECT(m), kHeadCopyKey, nullptr);
                   }),
                   nullptr);
  g_signal_connect(
      msg, "disconnected", G_CALLBACK(+[](SoupServerMessage* m, gpointer) {
        std::unique_ptr<HeadCopy> copy(
            static_cast<HeadCopy*>(g_object_steal_data(G_OBJECT(m), kHeadCopyKey)));
        if (!copy || soup_server_message_get_method(m)) return;
        // A client that left, or a connection this server shut, has nobody to answer.
        char c = 0;
        const ssize_t got = ::recv(copy->fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return;
        GSocket* own = g_socket_new_from_fd(copy->fd, nullptr);
        if (!own) return;
        copy->fd = -1;
        refuseAndLinger(new Lingering{nullptr, own}, 414, "URI Too Long", "URI Too Long");
      }),
      nullptr);
}

// Takes the copy now when the head's first bytes are already there (libsoup reads them at once),
// or when they come: a watch ahead of libsoup's own on the socket, run once.
void keepHeadCopyOnData(SoupServerMessage* msg, GSocket* socket, std::size_t room) {
  if (bytesWaiting(socket)) return keepHeadCopy(msg, socket);
  struct Watch {
    GWeakRef msg;
    GSocket* socket;
    std::size_t room;
  };
  auto* w = new Watch{{}, G_SOCKET(g_object_ref(socket)), room};
  g_weak_ref_init(&w->msg, msg);
  GSource* source =
      g_socket_create_source(socket, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
  g_source_set_priority(source, G_PRIORITY_HIGH);
  g_source_set_callback(source,
                        G_SOURCE_FUNC(+[](GSocket*, GIOCondition, gpointer data) -> gboolean {
                          auto* w = static_cast<Watch*>(data);
                          if (auto* m = static_cast<SoupServerMessage*>(g_weak_ref_get(&w->msg))) {
                            if (gHeadCopies < w->room && !soup_server_message_get_method(m) &&
                                bytesWaiting(w->socket))
                              keepHeadCopy(m, w->socket);
                            g_object_unref(m);
                          }
                          return G_SOURCE_REMOVE;
                        }),
                        w, [](gpointer data) {
                          auto* w = static_cast<Watch*>(data);
                          g_weak_ref_clear(&w->msg);
                          g_object_unref(w->socket);
                          delete w;
                        });
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

void onChunk(SoupServerMessage* msg, GBytes* chunk, gpointer data) {
  auto* body = static_cast<ChunkedBody*>(data);
  if (body->refused) return;
  gsize len = 0;
  auto* bytes = static_cast<const char*>(g_bytes_get_data(chunk, &len));
  if (body->bytes.size() + len > body->limit) {
    body->refused = true;
    std::string().swap(body->bytes);
    // Reading stops here; the connection is answered and closed once libsoup has let go.
    soup_server_message_pause(msg);
    g_idle_add(refuseTakenBody, g_object_ref(msg));
    return;
  }
  body->bytes.append(bytes ? bytes : "", len);
}

void onEarlyRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                    gpointer self) {
  // One request a connection: libsoup 3.2 never closes an idle kept-alive connection that its
  // client closed (the descriptor stays in CLOSE-WAIT for good), so none is kept alive. A
  // WebSocket handshake keeps its own "Connection: Upgrade".
  if (!soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Upgrade"))
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Connection",
                                 "close");
  const std::size_t limit = static_cast<Server*>(self)->backend().registry().bodyLimit(
      path ? path : "", static_cast<std::size_t>(kMaxRequestBody));
  SoupMessageHeaders* h = soup_server_message_get_request_headers(msg);
  const SoupEncoding encoding = soup_message_headers_get_encoding(h);
  if (encoding == SOUP_ENCODING_CONTENT_LENGTH &&
      soup_message_headers_get_content_length(h) > static_cast<goffset>(limit)) {
    respond(msg, tooLarge());
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Connection",
                                 "close");
    // libsoup still reads the declared body before it answers: none of it is kept.
    soup_message_body_set_accumulate(soup_server_message_get_request_body(msg), FALSE);
    return;
  }
  if (encoding == SOUP_ENCODING_CHUNKED || encoding == SOUP_ENCODING_EOF) {
    soup_message_body_set_accumulate(soup_server_message_get_request_body(msg), FALSE);
    auto* body = new ChunkedBody;
    body->limit = limit;
    g_object_set_data_full(G_OBJECT(msg), kChunkedBodyKey, body,
                           [](gpointer p) { delete static_cast<ChunkedBody*>(p); });
    g_signal_connect(msg, "got-chunk", G_CALLBACK(onChunk), body);
  }
}

// Whether the client of a request read whole has already closed its connection (its end of file,
// or a reset, waits behind the request). Its request is not run: a burst of requests their
// clients dropped (a turn of the AI, which costs a charge and a reply) would otherwise keep every
// other client waiting while each runs for nobody. A request is sent whole and then read; no
// client of ours shuts its sending side while it waits.
bool clientGone(SoupServerMessage* msg) {
  GSocket* socket = soup_server_message_get_socket(msg);
  if (!socket) return false;
  char c = 0;
  const ssize_t got = ::recv(g_socket_get_fd(socket), &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got == 0) return true;
  return got < 0 && (errno == ECONNRESET || errno == EPIPE || errno == ENOTCONN);
}

Response internalError(const Backend& backend, const std::exception& e) {
  backend.log(std::string("⚠️ erro interno: ") + e.what());
  return Response::json(500, Json{{"message", "internal error"}});
}

// Pending connections the kernel queues before accept: a burst of a few hundred clients must not
// wait for SYN retries.
constexpr int kListenBacklog = 1024;

// A connection whose request has not arrived whole by then is closed: a client that connects and
// sends nothing (or a byte now and then) does not hold its descriptor for ever.
constexpr gint64 kRequestReadTimeoutUs = 30 * G_USEC_PER_SEC;

// Descriptors kept for the database, the realtime sockets' timers and whatever else the process
// opens, beside its connections.
constexpr rlim_t kSpareDescriptors = 128;
constexpr std::size_t kMostConnections = 4096;

// The connections the descriptor limit leaves room for, after raising its soft limit as far as
// the hard one allows.
std::size_t connectionRoom() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 256;
  const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, 65536);
  if (limit.rlim_cur < wanted) {
    rlimit raised = limit;
    raised.rlim_cur = wanted;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur <= kSpareDescriptors + 16) return 16;
  return std::min<std::size_t>(kMostConnections, limit.rlim_cur - kSpareDescriptors);
}

// The second descriptors of connections whose head is unread the limit leaves room for.
std::size_t headCopyRoom(std::size_t connections) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const rlim_t used = kSpareDescriptors + connections;
  return limit.rlim_cur > used ? std::min<std::size_t>(connections, limit.rlim_cur - used) : 0;
}

Json defaultStatusDocument(CallContext& ctx, const std::map<std::string, std::string>&) {
  return Json{{"v", 1}, {"now", ctx.nowIso()}, {"full", nullptr}, {"features", Json::object()}};
}

const char kInstallScript[] =
    "#!/usr/bin/env bash\n"
    "# Development download host: there is nothing to install.\n"
    "echo \"Pexaro (desenvolvimento): nenhuma atualização para instalar.\"\n";

}  // namespace

Server::Server(Options options, Registry registry) {
  if (!options.testHooks) registry.dropTestProcedures();
  if (!registry.dataRoute("/status")) registry.addDataRoute("/status", defaultStatusDocument);
  backend_ = std::make_unique<Backend>(std::move(options), std::move(registry));
  auth_ = std::make_unique<Auth>(*backend_);
  realtime_ = std::make_unique<Realtime>(*backend_, *auth_);
  backend_->setChangeListener([this](const ChangeEvent& e) {
    if (!realtimeMuted_) realtime_->onChange(e);
  });
}

Server::~Server() {
  *alive_ = false;
  // Its threads read through the backend's writer: they end first.
  pool_.reset();
  if (sweepSource_) g_source_remove(sweepSource_);
  if (idleSource_) g_source_remove(idleSource_);
  for (const auto& [socket, connection] : connections_) g_object_unref(socket);
  connections_.clear();
  if (server_) {
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
  for (SoupServerMessage* msg : held_) g_object_unref(msg);
}

int Server::start() {
  enableKeyAudit(backend_->options().testHooks);
  server_ = soup_server_new("server-header", "pexaro-devbackend", nullptr);
  maxConnections_ = backend_->options().maxConnections > 0
                        ? static_cast<std::size_t>(backend_->options().maxConnections)
                        : connectionRoom();
  headCopyRoom_ = headCopyRoom(maxConnections_);
  g_signal_connect(server_, "request-started", G_CALLBACK(onRequestStarted), this);
  // The realtime path has a handler of its own, which no early handler precedes: its handshake
  // is refused here, once read and before the upgrade, so a refused socket holds no descriptor
  // past this answer.
  g_signal_connect(
      server_, "request-read", G_CALLBACK(+[](SoupServer*, SoupServerMessage* msg, gpointer self) {
        const char* path = g_uri_get_path(soup_server_message_get_uri(msg));
        if (!path || std::string_view(path) != "/realtime/v1/websocket") return;
        if (static_cast<Server*>(self)->realtimeRoom(msg)) return;
        respond(msg, Response::json(429, Json{{"message", "Too many realtime connections"}}));
        soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Connection",
                                     "close");
      }),
      this);
  idleSource_ = g_timeout_add_seconds(
      1,
      [](gpointer self) -> gboolean {
        static_cast<Server*>(self)->dropIdleConnections();
        return G_SOURCE_CONTINUE;
      },
      this);
  soup_server_add_early_handler(server_, nullptr, onEarlyRequest, this, nullptr);
  soup_server_add_handler(server_, nullptr, onRequest, this, nullptr);
  soup_server_add_websocket_handler(server_, "/realtime/v1/websocket", nullptr, nullptr,
                                    onWebSocket, this, nullptr);
  GError* error = nullptr;
  GSocket* socket =
      g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, &error);
  bool ok = socket != nullptr;
  if (ok) {
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* addr = g_inet_socket_address_new(loopback, backend_->options().port);
    g_socket_set_listen_backlog(socket, kListenBacklog);
    ok = g_socket_bind(socket, addr, TRUE, &error) && g_socket_listen(socket, &error) &&
         soup_server_listen_socket(server_, socket, SoupServerListenOptions(0), &error);
    g_object_unref(addr);
    g_object_unref(loopback);
    g_object_unref(socket);
  }
  if (!ok) {
    std::string msg = error ? error->message : "listen failed";
    g_clear_error(&error);
    throw std::runtime_error(msg);
  }
  GSList* uris = soup_server_get_uris(server_);
  int port = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : backend_->options().port;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  backend_->setBaseUrl("http://127.0.0.1:" + std::to_string(port));

  // Demo accounts and every feature's seed rows, once per fresh database.
  auth_->seedDemoAccounts();
  backend_->suppressEvents(true);
  CallContext ctx(*backend_, std::nullopt);
  bool seeded = false;
  try {
    backend_->db().exec("CREATE TABLE IF NOT EXISTS dev_meta (key TEXT PRIMARY KEY, value TEXT)");
    seeded = !backend_->db().query("SELECT 1 FROM dev_meta WHERE key = 'seeded'").empty();
    if (!seeded) {
      // One transaction: a seed is all or nothing, and thousands of rows do not each wait for
      // their own commit to reach the disk.
      Db::Transaction seeding(backend_->db());
      for (const auto& seed : backend_->registry().seeds()) seed(ctx);
      backend_->db().query("INSERT INTO dev_meta (key, value) VALUES ('seeded', ?)",
                           {ctx.nowIso()});
      seeding.commit();
    }
    Db::Transaction startup(backend_->db());
    for (const auto& run : backend_->registry().startups()) run(ctx);
    startup.commit();
  } catch (...) {
    backend_->suppressEvents(false);
    throw;
  }
  backend_->suppressEvents(false);
  // Opened once the schema, the seeds and the start-up rows are in place.
  const int readers = std::clamp(backend_->options().readConnections, 0, 16);
  if (readers > 0 && poolableDatabase(backend_->options().dbPath))
    pool_ = std::make_unique<ReadPool>(backend_->options().dbPath, backend_->writerDb(), readers);
  if (!backend_->registry().sweeps().empty())
    sweepSource_ = g_timeout_add_seconds(
        1,
        [](gpointer self) -> gboolean {
          static_cast<Server*>(self)->runSweeps();
          return G_SOURCE_CONTINUE;
        },
        this);
  return port;
}

void Server::onRequestStarted(SoupServer*, SoupServerMessage* msg, gpointer self) {
  auto* s = static_cast<Server*>(self);

  GSocket* socket = soup_server_message_get_socket(msg);
  if (!socket) return;
  auto [it, fresh] = s->connections_.try_emplace(socket, Connection{g_get_monotonic_time()});
  if (!fresh) return;
  // Held until the connection is seen closed: libsoup closes a socket it is done with but may
  // keep (or free) the object whenever it likes.
  g_object_ref(socket);
  // Each connection's copy counts against the descriptors left after the connections' own.
  if (gHeadCopies < s->headCopyRoom_) keepHeadCopyOnData(msg, socket, s->headCopyRoom_);
  if (s->connections_.size() <= s->maxConnections_) return;
  s->forgetClosedConnections();
  if (s->connections_.size() <= s->maxConnections_) return;
  // Past the bound, the connection that has waited longest without a whole request goes first
  // (the new one when every other is being answered or is a realtime socket).
  GSocket* drop = socket;
  gint64 oldest = g_get_monotonic_time();
  for (const auto& [other, c] : s->connections_)
    if (!c.requestRead && c.openedUs < oldest) {
      drop = other;
      oldest = c.openedUs;
    }
  s->connections_[drop].requestRead = true;
  g_socket_shutdown(drop, TRUE, TRUE, nullptr);
}

void Server::forgetClosedConnections() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (!g_socket_is_closed(it->first)) {
      ++it;
      continue;
    }
    g_object_unref(it->first);
    it = connections_.erase(it);
  }
}

bool Server::realtimeRoom(SoupServerMessage* msg) const {
  const char* host = soup_server_message_get_remote_host(msg);
  return realtime_->roomFor(host ? host : "", std::max<std::size_t>(1, maxConnections_ / 2));
}

void Server::dropIdleConnections() {
  realtime_->closeIdle();
  forgetClosedConnections();
  const gint64 now = g_get_monotonic_time();
  for (auto& [socket, c] : connections_)
    if (!c.requestRead && now - c.openedUs > kRequestReadTimeoutUs) {
      // Shut down, the connection ends like one its client closed; marked so it goes once.
      c.requestRead = true;
      g_socket_shutdown(socket, TRUE, TRUE, nullptr);
    }
}

void Server::runSweeps() {
  CallContext ctx(*backend_, std::nullopt);
  for (const auto& sweep : backend_->registry().sweeps()) {
    try {
      sweep(ctx);
    } catch (const std::exception& e) {
      backend_->log(std::string("⚠️ tarefa periódica: ") + e.what());
    }
  }
}

void Server::onWebSocket(SoupServer*, SoupServerMessage* msg, const char*,
                         SoupWebsocketConnection* connection, gpointer self) {
  auto* s = static_cast<Server*>(self);
  s->markRequestRead(msg);
  GUri* uri = soup_server_message_get_uri(msg);
  Request r;
  r.query = parseQuery(g_uri_get_query(uri));
  if (!s->apikeyOk(r)) {
    soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION,
                                    "invalid apikey");
    return;
  }
  const std::string* vsn = r.param("vsn");
  const char* host = soup_server_message_get_remote_host(msg);
  s->realtime_->accept(connection, vsn ? *vsn : std::string(), host ? host : "",
                       soup_server_message_get_socket(msg));
}

void Server::markRequestRead(SoupServerMessage* msg) {
  if (GSocket* socket = soup_server_message_get_socket(msg)) {
    auto it = connections_.find(socket);
    if (it != connections_.end()) it->second.requestRead = true;
  }
}

void Server::onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                       gpointer self) {
  auto* s = static_cast<Server*>(self);
  s->markRequestRead(msg);
  Request r;
  r.method = soup_server_message_get_method(msg);
  r.path = path;
  r.query = parseQuery(g_uri_get_query(soup_server_message_get_uri(msg)));
  SoupMessageHeadersIter it;
  soup_message_headers_iter_init(&it, soup_server_message_get_request_headers(msg));
  const char *name, *value;
  while (soup_message_headers_iter_next(&it, &name, &value)) {
    std::string n = name;
    for (auto& c : n) c = static_cast<char>(g_ascii_tolower(c));
    auto& slot = r.headers[n];
    slot = slot.empty() ? value : slot + ", " + value;
  }
  if (auto* chunked =
          static_cast<ChunkedBody*>(g_object_get_data(G_OBJECT(msg), kChunkedBodyKey))) {
    if (chunked->refused) return;
    r.body = std::move(chunked->bytes);
  } else if (SoupMessageBody* body = soup_server_message_get_request_body(msg)) {
    GBytes* bytes = soup_message_body_flatten(body);
    gsize len = 0;
    auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &len));
    r.body.assign(data ? data : "", len);
    g_bytes_unref(bytes);
  }
  if (r.body.size() > s->backend().registry().bodyLimit(r.path, kMaxRequestBody)) {
    respond(msg, tooLarge());
    return;
  }
  if (s->stall(msg, r.path)) return;
  if (clientGone(msg)) {
    ++s->droppedRequests_;
    // Nobody reads an answer: the connection ends without one.
    soup_server_message_set_status(msg, 499, "Client Closed Request");
    return;
  }
  // A streamed reply whose client is gone ends before this request is answered: what its end
  // records (a stopped answer's charge) is what this request reads.
  endHungUpStreams();
  Response res;
  try {
    res = s->dispatch(r);
  } catch (const std::exception& e) {
    res = internalError(*s->backend_, e);
  }
  if (res.pooled) {
    s->finishPooled(msg, std::move(res.pooled));
    return;
  }
  if (res.offloaded) {
    s->finishOffloaded(msg, std::move(res));
    return;
  }
  if (res.streamed) {
    s->startStream(msg, std::move(res));
    return;
  }
  respond(msg, res);
}

bool Server::pooledRead(const Request& r, const std::string& rest) const {
  const Registry& registry = backend_->registry();
  if (rest.rfind("rpc/", 0) == 0) return r.method == "POST" && registry.readsOnly(rest.substr(4));
  return (r.method == "GET" || r.method == "HEAD") && Registry::validIdentifier(rest) &&
         registry.table(rest) != nullptr;
}

void Server::finishPooled(SoupServerMessage* msg, std::function<Response()> work) {
  soup_server_message_pause(msg);
  g_object_ref(msg);
  auto shared = std::make_shared<std::function<Response()>>(std::move(work));
  pool_->submit(*shared, [this, alive = alive_, msg, shared](std::optional<Response> answer) {
    if (*alive) {
      Response res;
      try {
        // A read that wrote after all (a first standing) is run again by the writer.
        ++(answer ? pooledReads_ : rerunReads_);
        res = answer ? std::move(*answer) : (*shared)();
      } catch (const std::exception& e) {
        res = internalError(*backend_, e);
      }
      respond(msg, res);
      soup_server_message_unpause(msg);
    }
    g_object_unref(msg);
  });
}

namespace {
struct OffloadJob {
  std::shared_ptr<bool> alive;
  const Backend* backend;
  SoupServerMessage* msg;
  std::function<std::function<Response()>()> work;
  std::function<Response()> finish;
  std::string error;
};
}  // namespace

void Server::finishOffloaded(SoupServerMessage* msg, Response pending) {
  auto* job = new OffloadJob{alive_, backend_.get(), msg, std::move(pending.offloaded), {}, {}};
  soup_server_message_pause(msg);
  g_object_ref(msg);
  // The task's callback runs on this thread's main context, where the server lives.
  GTask* task = g_task_new(
      nullptr, nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto* job = static_cast<OffloadJob*>(data);
        if (*job->alive) {
          Response res;
          try {
            if (!job->error.empty()) throw std::runtime_error(job->error);
            res = Response::settle(job->finish());
          } catch (const std::exception& e) {
            res = internalError(*job->backend, e);
          }
          respond(job->msg, res);
          soup_server_message_unpause(job->msg);
        }
        g_object_unref(job->msg);
        delete job;
        (void)result;
      },
      job);
  g_task_set_task_data(task, job, nullptr);
  g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<OffloadJob*>(data);
    try {
      job->finish = job->work();
    } catch (const std::exception& e) {
      job->error = e.what();
    }
    g_task_return_boolean(t, TRUE);
  });
  g_object_unref(task);
}

namespace {
// One trickled reply: a blank goes out on every tick until the client hangs up.
struct Trickle {
  SoupServerMessage* msg;
  gulong finishedId = 0;
  guint source = 0;
};

void endTrickle(Trickle* t) {
  if (t->source) g_source_remove(t->source);
  if (t->finishedId) g_signal_handler_disconnect(t->msg, t->finishedId);
  g_object_unref(t->msg);
  delete t;
}
}  // namespace

namespace {
// One reply written over time: each piece after its delay, then the end of the body.
struct Streamed {
  SoupServerMessage* msg;
  std::vector<std::pair<int, std::string>> pieces;
  std::size_t next = 0;
  std::size_t first = 0;  // pieces before this one are the reply's own body
  std::function<void(std::size_t)> onEnd;
  gulong finishedId = 0;
  guint source = 0;
  GSource* hangup = nullptr;
};

std::size_t streamedWritten(const Streamed* s) {
  return s->next > s->first ? s->next - s->first : 0;
}

void dropHangupWatch(Streamed* s) {
  if (!s->hangup) return;
  g_source_destroy(s->hangup);
  g_source_unref(s->hangup);
  s->hangup = nullptr;
}

std::set<Streamed*>& liveStreams() {
  static std::set<Streamed*> live;
  return live;
}

void endStreamed(Streamed* s) {
  liveStreams().erase(s);
  if (s->source) g_source_remove(s->source);
  dropHangupWatch(s);
  if (s->finishedId) g_signal_handler_disconnect(s->msg, s->finishedId);
  if (s->onEnd) std::exchange(s->onEnd, nullptr)(streamedWritten(s));
  g_object_unref(s->msg);
  delete s;
}

void scheduleStreamed(Streamed* s);

gboolean writeStreamed(gpointer data) {
  auto* s = static_cast<Streamed*>(data);
  s->source = 0;
  SoupMessageBody* body = soup_server_message_get_response_body(s->msg);
  const std::string& bytes = s->pieces[s->next++].second;
  if (keyAuditOn()) auditReplyKeys(auditRouteOf(s->msg), bytes);
  const bool last = s->next >= s->pieces.size();
  // The reply's work ends before its last bytes leave: a client that starts its next call as
  // soon as it reads them must not find this one still running.
  if (last && s->onEnd) std::exchange(s->onEnd, nullptr)(streamedWritten(s));
  soup_message_body_append(body, SOUP_MEMORY_COPY, bytes.data(), bytes.size());
  if (last) soup_message_body_complete(body);
  soup_server_message_unpause(s->msg);
  if (s->next < s->pieces.size()) scheduleStreamed(s);
  return G_SOURCE_REMOVE;
}

void scheduleStreamed(Streamed* s) {
  s->source =
      g_timeout_add(static_cast<guint>(std::max(0, s->pieces[s->next].first)), writeStreamed, s);
}

// A client reads a streamed reply without writing: its socket turning readable is its hang-up.
// The reply ends then, not at the next write that fails (a piece or two later), so what the
// reply's end records (a stopped answer's charge) is in place before the client's next call.
gboolean streamedHangup(GSocket* socket, GIOCondition condition, gpointer data) {
  auto* s = static_cast<Streamed*>(data);
  if (!(condition & (G_IO_HUP | G_IO_ERR))) {
    char c = 0;
    const ssize_t got = ::recv(g_socket_get_fd(socket), &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))) {
      // A client that is still there (bytes, or nothing yet): not a hang-up; stop watching.
      if (got > 0) {
        g_source_unref(std::exchange(s->hangup, nullptr));
        return G_SOURCE_REMOVE;
      }
      return G_SOURCE_CONTINUE;
    }
  }
  g_source_unref(std::exchange(s->hangup, nullptr));
  if (s->source) g_source_remove(std::exchange(s->source, 0u));
  if (s->onEnd) std::exchange(s->onEnd, nullptr)(streamedWritten(s));
  // Ending the body lets the server find the closed connection and finish the message.
  soup_message_body_complete(soup_server_message_get_response_body(s->msg));
  soup_server_message_unpause(s->msg);
  return G_SOURCE_REMOVE;
}
}  // namespace

void endHungUpStreams() {
  const std::vector<Streamed*> live(liveStreams().begin(), liveStreams().end());
  for (Streamed* s : live) {
    GSocket* socket = s->hangup ? soup_server_message_get_socket(s->msg) : nullptr;
    if (!socket) continue;
    char c = 0;
    const ssize_t got = ::recv(g_socket_get_fd(socket), &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)))
      continue;
    dropHangupWatch(s);
    if (s->source) g_source_remove(std::exchange(s->source, 0u));
    if (s->onEnd) std::exchange(s->onEnd, nullptr)(streamedWritten(s));
    soup_message_body_complete(soup_server_message_get_response_body(s->msg));
    soup_server_message_unpause(s->msg);
  }
}

void Server::startStream(SoupServerMessage* msg, Response res) {
  soup_server_message_set_status(msg, res.status, nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  for (const auto& [k, v] : res.headers) soup_message_headers_append(headers, k.c_str(), v.c_str());
  soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  soup_message_headers_set_content_type(headers, res.contentType.c_str(), nullptr);
  std::size_t first = 0;
  if (!res.body.empty()) {
    res.stream.insert(res.stream.begin(), {0, std::move(res.body)});
    first = 1;
  }
  if (res.stream.empty()) res.stream.emplace_back(0, std::string());
  auto* s = new Streamed{static_cast<SoupServerMessage*>(g_object_ref(msg)), std::move(res.stream),
                         0, first, std::move(res.onStreamEnd)};
  liveStreams().insert(s);
  // Finished also when the client hangs up before the end.
  s->finishedId = g_signal_connect_swapped(msg, "finished", G_CALLBACK(+[](Streamed* s) {
                                             s->finishedId = 0;
                                             endStreamed(s);
                                           }),
                                           s);
  if (GSocket* socket = soup_server_message_get_socket(msg)) {
    s->hangup = g_socket_create_source(
        socket, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
    g_source_set_callback(s->hangup, G_SOURCE_FUNC(streamedHangup), s, nullptr);
    g_source_attach(s->hangup, nullptr);
  }
  scheduleStreamed(s);
}

bool Server::stall(SoupServerMessage* msg, const std::string& path) {
  auto it = stalls_.find(path);
  if (it == stalls_.end()) return false;
  if (it->second <= 0) {
    // Never answered: the connection stays open and silent until the client gives up.
    soup_server_message_pause(msg);
    held_.push_back(static_cast<SoupServerMessage*>(g_object_ref(msg)));
    return true;
  }
  soup_server_message_set_status(msg, 200, nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  soup_message_headers_set_content_type(headers, "application/json", nullptr);
  auto* t = new Trickle{static_cast<SoupServerMessage*>(g_object_ref(msg))};
  t->finishedId = g_signal_connect_swapped(msg, "finished", G_CALLBACK(+[](Trickle* t) {
                                             t->finishedId = 0;
                                             endTrickle(t);
                                           }),
                                           t);
  t->source = g_timeout_add(
      static_cast<guint>(it->second),
      [](gpointer data) -> gboolean {
        auto* t = static_cast<Trickle*>(data);
        soup_message_body_append(soup_server_message_get_response_body(t->msg), SOUP_MEMORY_STATIC,
                                 " ", 1);
        soup_server_message_unpause(t->msg);
        return G_SOURCE_CONTINUE;
      },
      t);
  return true;
}

bool Server::apikeyOk(const Request& r) const {
  std::string key = r.header("apikey");
  if (key.empty())
    if (auto* q = r.param("apikey")) key = *q;
  return crypto::constantTimeEquals(key, backend_->options().publishableKey);
}

Response Server::route(const Request& r) {
  return Response::settle(dispatch(r));
}

Response Server::dispatch(const Request& r) {
  const std::string& p = r.path;
  auto after = [&](const std::string& prefix) { return p.substr(prefix.size()); };
  if (p.rfind("/auth/v1/", 0) == 0) {
    std::string sub = after("/auth/v1/");
    // The browser's pages (mailed links, the account chooser and its form) carry no key.
    bool open = (r.method == "GET" && (sub == "verify" || sub == "authorize" || sub == "health")) ||
                (r.method == "POST" && sub == "authorize");
    if (!open && !apikeyOk(r))
      return Response::json(
          401, Json{{"message", "Invalid API key"},
                    {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
    return auth_->handle(r, sub);
  }
  if (p.rfind("/rest/v1/", 0) == 0) {
    if (!apikeyOk(r)) return Response::json(401, Json{{"message", "Invalid API key"}});
    std::string bearer = r.header("authorization");
    if (bearer.size() > 7 && g_ascii_strncasecmp(bearer.c_str(), "bearer ", 7) == 0)
      bearer = bearer.substr(7);
    else
      bearer.clear();
    AccessCheck check = auth_->check(bearer);
    if (!check.userId && !check.anonymous) {
      Response res = Response::json(401, Json{{"code", check.errorCode},
                                              {"message", check.error},
                                              {"details", nullptr},
                                              {"hint", nullptr}});
      res.headers.emplace_back("WWW-Authenticate", "Bearer error=\"invalid_token\"");
      return res;
    }
    {
      // A procedure armed by "/_dev/deadlock" fails its next call as a deadlock would.
      const std::string rest = after("/rest/v1/");
      if (rest.rfind("rpc/", 0) == 0) {
        auto armed = deadlocks_.find(rest.substr(4));
        if (armed != deadlocks_.end() && armed->second > 0) {
          --armed->second;
          return Response::json(400, Json{{"code", "40P01"},
                                          {"message", "deadlock detected"},
                                          {"details", nullptr},
                                          {"hint", nullptr}});
        }
      }
    }
    const std::string rest = after("/rest/v1/");
    if (pool_ && pooledRead(r, rest)) {
      Response res;
      res.pooled = [backend = backend_.get(), r, rest, uid = check.userId] {
        return handleRest(*backend, r, rest, uid);
      };
      return res;
    }
    return handleRest(*backend_, r, rest, check.userId);
  }
  if (p.rfind("/data/", 0) == 0) return data(r, p.substr(5));
  if (p.rfind("/downloads/", 0) == 0) return downloads(after("/downloads/"));
  if (const ServiceRoute* service = backend_->registry().serviceRoute(p)) {
    // Whatever a route does with its body, a nesting that could exhaust a reader's stack is
    // refused here, before any of them reads it.
    if (jsonNestsTooDeep(r.body)) return Response::json(400, Json{{"error", "invalid_json"}});
    std::string bearer = r.header("authorization");
    bool hasBearer = bearer.size() > 7 && g_ascii_strncasecmp(bearer.c_str(), "bearer ", 7) == 0;
    AccessCheck check = auth_->check(hasBearer ? bearer.substr(7) : std::string());
    CallContext ctx(*backend_, check.userId);
    ServiceResponse out =
        (*service)(ctx, ServiceRequest{r.method, p, r.query, r.body, hasBearer, r.headers});
    Response res;
    res.status = out.status;
    res.contentType = out.contentType;
    res.body = std::move(out.body);
    res.headers = std::move(out.headers);
    res.streamed = out.streamed;
    for (auto& piece : out.stream) res.stream.emplace_back(piece.delayMs, std::move(piece.bytes));
    res.onStreamEnd = std::move(out.onEnd);
    return res;
  }
  if (p.rfind("/_dev/", 0) == 0 && backend_->options().testHooks)
    return devHook(r, after("/_dev/"));
  if (p == "/") {
    Response res;
    res.contentType = "text/html; charset=utf-8";
    res.body =
        "<!doctype html><meta charset=utf-8><title>pexaro-devbackend</title>"
        "<p>pexaro-devbackend: /auth/v1, /rest/v1, /realtime/v1, /data, /downloads</p>";
    return res;
  }
  return Response::json(404, Json{{"message", "not found"}});
}

Response Server::data(const Request& r, const std::string& path) {
  if (r.method != "GET") return Response::json(405, Json{{"error", "Método não permitido."}});
  const DataRoute* route = backend_->registry().dataRoute(path);
  if (!route) return Response::json(404, Json{{"error", "Não encontrado."}});
  std::map<std::string, std::string> params;
  for (const auto& [k, v] : r.query) params.emplace(k, v);
  CallContext ctx(*backend_, std::nullopt);
  try {
    return Response::json(200, (*route)(ctx, params));
  } catch (const PgError& e) {
    return Response::json(e.status, Json{{"error", e.what()}});
  }
}

Response Server::downloads(const std::string& path) {
  if (path == "install.sh") {
    Response res;
    res.contentType = "text/x-shellscript";
    res.body = kInstallScript;
    return res;
  }
  if (path == "manifest.json") {
    std::string script = kInstallScript;
    return Response::json(200, Json{{"platforms",
                                     {{"linux",
                                       {{"versionCode", 83},
                                        {"version", "0.1.0"},
                                        {"url", backend_->baseUrl() + "/downloads/install.sh"},
                                        {"sha256", crypto::sha256Hex(script)},
                                        {"size", script.size()}}}}}});
  }
  return Response::json(404, Json{{"message", "not found"}});
}

Response Server::devHook(const Request& r, const std::string& path) {
  if (path == "clock" && r.method == "POST") {
    Json body = parseClientJson(r.body);
    if (!body.is_object() || !body["advance_ms"].is_number_integer() ||
        !(body["freeze"].is_null() || body["freeze"].is_boolean()))
      return Response::json(400, Json{{"message", "advance_ms required"}});
    // {"freeze": true} holds the clock still, so that requests share one millisecond.
    if (body["freeze"].is_boolean()) backend_->freezeClock(body["freeze"].get<bool>());
    backend_->advanceClock(body["advance_ms"].get<long long>());
    realtime_->clockAdvanced(body["advance_ms"].get<long long>());
    return Response::json(200, Json{{"now", backend_->nowIso()}});
  }
  if (path == "mailbox" && r.method == "GET") {
    const std::string* email = r.param("email");
    return Response::json(200, auth_->mailbox(email ? *email : ""));
  }
  if (path == "stall" && r.method == "POST") {
    // {"path": "/ai/questions/analyze", "every_ms": 0 | N}; "every_ms": null lifts the stall.
    Json body = parseClientJson(r.body);
    if (!body.is_object() || !body["path"].is_string() ||
        !(body["every_ms"].is_null() || body["every_ms"].is_number_integer()))
      return Response::json(400, Json{{"message", "path and every_ms required"}});
    std::string target = body["path"].get<std::string>();
    if (body["every_ms"].is_null())
      stalls_.erase(target);
    else
      stalls_[target] = std::max(0, body["every_ms"].get<int>());
    return Response::json(200, Json{{"stalled", stalls_.count(target) > 0}});
  }
  if (path == "realtime/mute" && r.method == "POST") {
    // {"on": true}: table changes stop reaching the channels (the sockets stay up).
    Json body = parseClientJson(r.body);
    realtimeMuted_ = body.is_object() && body.value("on", false);
    return Response::json(200, Json{{"muted", realtimeMuted_}});
  }
  if (path == "deadlock" && r.method == "POST") {
    // {"procedure": "get_study_cycle_state", "times": 1}: its next calls fail with 40P01.
    Json body = parseClientJson(r.body);
    if (!body.is_object() || !body["procedure"].is_string() ||
        !Registry::validIdentifier(body["procedure"].get<std::string>()) ||
        !(body["times"].is_null() || body["times"].is_number_integer()))
      return Response::json(400, Json{{"message", "procedure required"}});
    const int times = body["times"].is_null() ? 1 : std::clamp(body["times"].get<int>(), 0, 100);
    deadlocks_[body["procedure"].get<std::string>()] = times;
    return Response::json(200, Json{{"armed", times}});
  }
  if (path == "stats" && r.method == "GET")
    return Response::json(200, Json{{"dropped_requests", droppedRequests_},
                                    {"read_connections", pool_ ? pool_->size() : 0},
                                    {"pooled_reads", pooledReads_},
                                    {"rerun_reads", rerunReads_},
                                    {"realtime_sockets", realtime_->connectionCount()}});
  if (path == "realtime/drop" && r.method == "POST")
    return Response::json(200, Json{{"dropped", realtime_->dropAll()}});
  return Response::json(404, Json{{"message", "not found"}});
}

}  // namespace devbackend
