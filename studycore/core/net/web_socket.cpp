/*
 * Opens text WebSocket connections on a libsoup session and turns their GObject signals into
 * std::function callbacks. Connecting races the asynchronous handshake against a GLib timer, then
 * wraps the connection in a shared object and hooks up its signals. Failures before a socket
 * exists surface as HttpError; afterwards the end of the connection is reported through onClosed.
 */
#include "core/net/web_socket.h"

#include <libsoup/soup.h>

#include "core/log/callback_guard.h"
#include "core/net/gio_awaiter.h"
#include "core/net/http_client.h"
#include "core/net/soup_http_client.h"

namespace pexaro {

struct SoupWebSocketConnector::State {
  SoupSession* session = nullptr;
};

namespace {

// Owns one reference to the connection, taken over from the connect call. It is held by shared_ptr
// so that the signal handlers can keep it alive during a callback.
class SoupWebSocket : public WebSocket, public std::enable_shared_from_this<SoupWebSocket> {
 public:
  explicit SoupWebSocket(SoupWebsocketConnection* conn) : conn_(conn) {}
  ~SoupWebSocket() override {
    // The handlers carry a raw pointer to this object, so they go first; otherwise the close below
    // could still signal an object that is being destroyed.
    g_signal_handlers_disconnect_by_data(conn_, this);
    if (soup_websocket_connection_get_state(conn_) == SOUP_WEBSOCKET_STATE_OPEN)
      soup_websocket_connection_close(conn_, 1000, nullptr);
    g_object_unref(conn_);
  }

  void attach() {
    // One incoming message may have up to 32 MiB, 33554432 bytes. The interval of 0 below turns
    // keepalive pings off.
    soup_websocket_connection_set_max_incoming_payload_size(conn_, 32 * 1024 * 1024);
    soup_websocket_connection_set_keepalive_interval(conn_, 0);
    g_signal_connect(conn_, "message", G_CALLBACK(onMessage), this);
    g_signal_connect(conn_, "closed", G_CALLBACK(onClosedSignal), this);
  }

  void sendText(std::string_view text) override {
    if (!isOpen()) return;
    // send_text wants a NUL-terminated string.
    std::string copy(text);
    soup_websocket_connection_send_text(conn_, copy.c_str());
  }
  void close(int code, std::string_view reason) override {
    if (!isOpen()) return;
    std::string r(reason);
    soup_websocket_connection_close(conn_, static_cast<gushort>(code),
                                    r.empty() ? nullptr : r.c_str());
  }
  bool isOpen() const override {
    return soup_websocket_connection_get_state(conn_) == SOUP_WEBSOCKET_STATE_OPEN;
  }

 private:
  static void onMessage(SoupWebsocketConnection*, gint type, GBytes* message, gpointer self) {
    auto* s = static_cast<SoupWebSocket*>(self);
    if (type != SOUP_WEBSOCKET_DATA_TEXT || !s->onText) return;
    gsize len = 0;
    auto* data = static_cast<const char*>(g_bytes_get_data(message, &len));
    // The callback may drop the last outside reference to this socket; without this one, onText
    // would be destroyed while it runs.
    auto keep = s->weak_from_this().lock();
    guardCallback("WebSocket message", [&] { s->onText(std::string_view(data ? data : "", len)); });
  }
  static void onClosedSignal(SoupWebsocketConnection* conn, gpointer self) {
    auto* s = static_cast<SoupWebSocket*>(self);
    if (s->closedReported_) return;
    // Set before the callback, so a second signal during it reports nothing.
    s->closedReported_ = true;
    auto keep = s->weak_from_this().lock();
    int code = soup_websocket_connection_get_close_code(conn);
    const char* reason = soup_websocket_connection_get_close_data(conn);
    if (s->onClosed) {
      // The copy lets the callback replace or clear onClosed while it runs. A close code of 0
      // means none was received and is reported as 1006, the standard code for an abnormal
      // closure.
      auto cb = s->onClosed;
      guardCallback("WebSocket closed", [&] { cb(code == 0 ? 1006 : code, reason ? reason : ""); });
    }
  }

  SoupWebsocketConnection* conn_;
  bool closedReported_ = false;
};

}  // namespace

SoupWebSocketConnector::SoupWebSocketConnector() : state_(std::make_shared<State>()) {
  state_->session = soup_session_new_with_options("user-agent", "Pexaro", nullptr);
}

SoupWebSocketConnector::~SoupWebSocketConnector() {
  soup_session_abort(state_->session);
  g_object_unref(state_->session);
}

Task<std::shared_ptr<WebSocket>> SoupWebSocketConnector::connect(
    std::string url, HttpHeaders headers, std::chrono::milliseconds timeout) {
  auto state = state_;
  GError* error = nullptr;
  GUri* uri = g_uri_parse(url.c_str(), GUriFlags(SOUP_HTTP_URI_FLAGS), &error);
  if (!uri) {
    std::string m = error ? error->message : "bad URL";
    g_clear_error(&error);
    throw HttpError(HttpError::Kind::protocol, "invalid URL: " + m);
  }
  SoupMessage* msg = soup_message_new_from_uri("GET", uri);
  g_uri_unref(uri);
  for (const auto& [k, v] : headers.entries())
    soup_message_headers_append(soup_message_get_request_headers(msg), k.c_str(), v.c_str());
  GCancellable* cancellable = g_cancellable_new();
  bool timedOut = false;
  struct TimeoutCtx {
    GCancellable* c;
    bool* flag;
  } ctx{cancellable, &timedOut};
  // A timeout of zero or less becomes 1 ms. The callback only sets the flag and cancels; the wait
  // below then resumes and sorts out the result.
  guint source = g_timeout_add(
      static_cast<guint>(std::max<long long>(1, timeout.count())),
      [](gpointer p) -> gboolean {
        auto* t = static_cast<TimeoutCtx*>(p);
        *t->flag = true;
        g_cancellable_cancel(t->c);
        return G_SOURCE_REMOVE;
      },
      &ctx);
  // Runs on every way out, the throws included. `source` is a reference, so setting it to 0
  // further down tells the destructor that no timer is left to remove.
  struct Cleanup {
    guint& source;
    GCancellable* c;
    SoupMessage* m;
    ~Cleanup() {
      if (source) g_source_remove(source);
      g_object_unref(c);
      g_object_unref(m);
    }
  } cleanup{source, cancellable, msg};
  detail::GioCall call1([&](GAsyncReadyCallback cb, gpointer data) {
    soup_session_websocket_connect_async(state->session, msg, nullptr, nullptr, G_PRIORITY_DEFAULT,
                                         cancellable, cb, data);
  });
  GAsyncResult* r = co_await call1;
  // A timer that fired has already removed itself through G_SOURCE_REMOVE, and GLib complains when
  // an id is removed twice.
  if (!timedOut && source) {
    g_source_remove(source);
  }
  source = 0;
  SoupWebsocketConnection* conn = soup_session_websocket_connect_finish(state->session, r, &error);
  g_object_unref(r);
  if (!conn) {
    // Everything needed from the error is copied out before it is cleared.
    std::string m = error ? error->message : "WebSocket connect failed";
    bool handshake = error && error->domain == SOUP_WEBSOCKET_ERROR;
    std::optional<HttpError> tls = tlsFailure(error);
    g_clear_error(&error);
    // Checked first, because the timer's cancellation arrives as an ordinary connect error.
    if (timedOut) throw HttpError(HttpError::Kind::timeout, "WebSocket connect timed out");
    if (tls) throw *tls;
    throw HttpError(handshake ? HttpError::Kind::protocol : HttpError::Kind::connection, m);
  }
  auto ws = std::make_shared<SoupWebSocket>(conn);
  ws->attach();
  co_return ws;
}

}  // namespace pexaro
