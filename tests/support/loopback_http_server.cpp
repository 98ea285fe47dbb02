/*
 * Serves HTTP and WebSocket traffic to tests from a libsoup server on a port the system picks,
 * with answers supplied by the test as callbacks. Plain requests look their path up in `routes`,
 * text messages go to the handler in `sockets`, and both kinds of arrival count in `hits`. Events
 * come from the GLib main loop, so that loop must run while a test waits for an answer.
 */
#include "support/loopback_http_server.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <algorithm>

namespace pexaro::test {

// Heap-allocated so its address stays fixed: libsoup and the signal handlers hold it as user data.
// `open` owns one reference per connection.
struct LoopbackHttpServer::State {
  SoupServer* server = nullptr;
  std::string address;
  int port = 0;
  std::map<std::string, Handler> routes;
  std::map<std::string, TextHandler> sockets;
  std::map<std::string, int> hits;
  std::vector<SoupWebsocketConnection*> open;

  static void onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                        gpointer data) {
    auto* s = static_cast<State*>(data);
    // Counted before the lookup, so a path answered with 404 shows up in hits() too.
    ++s->hits[path];
    auto it = s->routes.find(path);
    if (it == s->routes.end()) {
      soup_server_message_set_status(msg, 404, nullptr);
      return;
    }
    // The query is split from the path: a request for /a?x=1 finds route /a and passes it "x=1".
    const char* query = g_uri_get_query(soup_server_message_get_uri(msg));
    Reply reply = it->second(path, query ? query : "");
    soup_server_message_set_status(msg, static_cast<guint>(reply.status), nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    for (const auto& [k, v] : reply.headers)
      soup_message_headers_replace(headers, k.c_str(), v.c_str());
    // Set after the loop, so `contentType` wins over a Content-Type in `headers`; the body is
    // copied because `reply` dies on return.
    soup_server_message_set_response(msg, reply.contentType.c_str(), SOUP_MEMORY_COPY,
                                     reply.body.data(), reply.body.size());
  }

  static void onWebSocket(SoupServer*, SoupServerMessage*, const char* path,
                          SoupWebsocketConnection* conn, gpointer data) {
    auto* s = static_cast<State*>(data);
    ++s->hits[path];
    // This reference keeps the connection alive until onClosed or the destructor drops it.
    g_object_ref(conn);
    s->open.push_back(conn);
    // Points at the map's slot, which std::map never moves, so registering the path again also
    // changes the handler of connections already open.
    auto* handler = &s->sockets[path];
    g_object_set_data(G_OBJECT(conn), "pexaro-test-handler", handler);
    g_signal_connect(conn, "message", G_CALLBACK(onMessage), s);
    g_signal_connect(conn, "closed", G_CALLBACK(onClosed), s);
  }
  static void onMessage(SoupWebsocketConnection* conn, gint type, GBytes* message, gpointer) {
    if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
    auto* handler =
        static_cast<TextHandler*>(g_object_get_data(G_OBJECT(conn), "pexaro-test-handler"));
    if (!handler || !*handler) return;
    gsize len = 0;
    auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &len));
    // Holds no reference to `conn`, so a handler must not keep this callback beyond the
    // connection's close.
    Send send = [conn](const std::string& text) {
      if (soup_websocket_connection_get_state(conn) == SOUP_WEBSOCKET_STATE_OPEN)
        soup_websocket_connection_send_text(conn, text.c_str());
    };
    (*handler)(std::string(bytes ? bytes : "", len), send);
  }
  static void onClosed(SoupWebsocketConnection* conn, gpointer data) {
    auto* s = static_cast<State*>(data);
    auto it = std::find(s->open.begin(), s->open.end(), conn);
    if (it == s->open.end()) return;
    s->open.erase(it);
    g_signal_handlers_disconnect_by_data(conn, s);
    g_object_unref(conn);
  }
};

LoopbackHttpServer::LoopbackHttpServer(const std::string& address)
    : state_(std::make_unique<State>()) {
  state_->address = address;
  state_->server = soup_server_new("server-header", "hostile-test", nullptr);
  // Port 0 lets the system choose a free one, read back from the listening URIs below; `port`
  // stays 0 if listening failed.
  GSocketAddress* where = g_inet_socket_address_new_from_string(address.c_str(), 0);
  GError* error = nullptr;
  if (!where || !soup_server_listen(state_->server, where, SoupServerListenOptions(0), &error)) {
    ADD_FAILURE() << "cannot listen on " << address << ": " << (error ? error->message : "?");
    g_clear_error(&error);
  }
  if (where) g_object_unref(where);
  GSList* uris = soup_server_get_uris(state_->server);
  if (uris) state_->port = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  soup_server_add_handler(state_->server, nullptr, &State::onRequest, state_.get(), nullptr);
}

LoopbackHttpServer::~LoopbackHttpServer() {
  for (SoupWebsocketConnection* conn : state_->open) {
    // Disconnected first so that closing cannot reach onClosed, which would erase from `open`
    // while this loop walks it.
    g_signal_handlers_disconnect_by_data(conn, state_.get());
    if (soup_websocket_connection_get_state(conn) == SOUP_WEBSOCKET_STATE_OPEN)
      soup_websocket_connection_close(conn, 1001, nullptr);
    g_object_unref(conn);
  }
  state_->open.clear();
  soup_server_disconnect(state_->server);
  g_object_unref(state_->server);
}

int LoopbackHttpServer::port() const {
  return state_->port;
}

std::string LoopbackHttpServer::base() const {
  return "http://" + state_->address + ":" + std::to_string(state_->port);
}

void LoopbackHttpServer::route(const std::string& path, Handler handler) {
  state_->routes[path] = std::move(handler);
}

void LoopbackHttpServer::webSocket(const std::string& path, TextHandler onText) {
  bool first = state_->sockets.find(path) == state_->sockets.end();
  state_->sockets[path] = std::move(onText);
  // Only the first call for a path registers with libsoup; later ones just replace the handler in
  // its slot.
  if (first)
    soup_server_add_websocket_handler(state_->server, path.c_str(), nullptr, nullptr,
                                      &State::onWebSocket, state_.get(), nullptr);
}

void LoopbackHttpServer::sendToAll(const std::string& text) {
  for (SoupWebsocketConnection* conn : state_->open)
    if (soup_websocket_connection_get_state(conn) == SOUP_WEBSOCKET_STATE_OPEN)
      soup_websocket_connection_send_text(conn, text.c_str());
}

std::size_t LoopbackHttpServer::openWebSockets() const {
  return state_->open.size();
}

int LoopbackHttpServer::hits(const std::string& path) const {
  auto it = state_->hits.find(path);
  return it == state_->hits.end() ? 0 : it->second;
}

}  // namespace pexaro::test
