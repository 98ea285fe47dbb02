/*
 * Runs a short-lived local HTTP server that turns one browser redirect into the result of a
 * coroutine. awaitGoogleLoopbackCallback creates a shared Wait, binds a port, attaches the request
 * handler and launches the browser. A request then passes through onRequest to handleRequest,
 * which answers it and stores the first address whose state matches. Once that answer is finished,
 * an idle callback completes the Wait and the coroutine resumes. Cancellation and the time-out
 * fail the same completer, so whichever comes first decides the outcome. The callbacks hold weak
 * pointers, so a late one finds nothing instead of a dead Wait.
 */
#include "core/auth/google_loopback.h"

#include <glib.h>
#include <libsoup/soup.h>
#include <sys/random.h>

#include <memory>
#include <optional>

#include "core/async/completer.h"
#include "core/async/timer.h"
#include "core/crypto/digest.h"
#include "core/log/callback_guard.h"
#include "core/log/log.h"
#include "core/supabase/backend_exception.h"

namespace pexaro {

namespace {

constexpr const char* kCallbackPath = "/callback";

// 24 random bytes encode to exactly 32 URL-safe characters (24 / 3 * 4), so the state goes into
// the query without escaping.
std::string randomState() {
  return randomBase64Url(24);
}

// What the coroutine and the libsoup callbacks share for one sign-in. `servers` owns one reference
// per server, which closeAll gives back.
struct Wait {
  std::string state;
  Completer<std::string> completer;
  std::optional<std::string> accepted;  // the first matching callback, until it is answered
  std::vector<SoupServer*> servers;
  int port = 0;

  ~Wait() { closeAll(); }
  // Runs twice in the normal course, from the coroutine's Closer and again from the destructor;
  // clearing the list makes the second call do nothing, where a second unref would touch freed
  // servers.
  void closeAll() {
    for (SoupServer* s : servers) {
      soup_server_disconnect(s);
      g_object_unref(s);
    }
    servers.clear();
  }
};

using WeakWait = std::weak_ptr<Wait>;

// Completion waits for the answer to be written and then for the next loop turn, so that the
// waiter never closes the server from inside its own handler.
void completeLater(const WeakWait& weak) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        guardCallback("loopback completion", [data] {
          auto w = static_cast<WeakWait*>(data)->lock();
          // A cancel or time-out may have settled the wait between the answer and this loop turn,
          // so the completer is checked again here.
          if (w && w->accepted && !w->completer.isCompleted()) w->completer.complete(*w->accepted);
        });
        return G_SOURCE_REMOVE;
      },
      new WeakWait(weak), [](gpointer data) { delete static_cast<WeakWait*>(data); });
}

void respond(SoupServerMessage* msg, guint status, const std::string& html) {
  soup_server_message_set_status(msg, status, nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  if (html.empty()) {
    soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_STATIC, "", 0);
  } else {
    // Copied, because callers pass a temporary page that is gone before libsoup writes the body.
    soup_server_message_set_response(msg, "text/html; charset=utf-8", SOUP_MEMORY_COPY, html.data(),
                                     html.size());
  }
}

// Checks run from general to specific: another path gives 404, a method other than GET 405, a
// request without any result parameter 404, a wrong state 400. What passes them all is answered
// with 200, even when it reports an error, since the waiter reads the outcome from the address.
void handleRequest(SoupServerMessage* msg, const char* path, GHashTable* query, WeakWait* weak) {
  auto wait = weak->lock();
  if (!wait) return respond(msg, SOUP_STATUS_NOT_FOUND, "");
  if (g_strcmp0(path, kCallbackPath) != 0) return respond(msg, SOUP_STATUS_NOT_FOUND, "");
  if (g_strcmp0(soup_server_message_get_method(msg), "GET") != 0)
    return respond(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "");
  // The table is null when the request has no query string, so each lookup has to allow for that.
  auto param = [query](const char* key) -> const char* {
    return query ? static_cast<const char*>(g_hash_table_lookup(query, key)) : nullptr;
  };
  const bool hasCode = param("code") != nullptr;
  if (!hasCode && !param("error") && !param("error_description"))
    return respond(msg, SOUP_STATUS_NOT_FOUND, "");
  const char* state = param("state");
  if (!state || wait->state != state) {
    // Not from the browser we sent: answered, but the wait goes on.
    debugLog("🔐 loopback: callback with a foreign state ignored");
    return respond(msg, SOUP_STATUS_BAD_REQUEST, loopback::resultPage(true));
  }
  respond(msg, SOUP_STATUS_OK, loopback::resultPage(!hasCode));
  // A reloaded tab gets its page again but cannot replace the address already stored.
  if (wait->accepted || wait->completer.isCompleted()) return;
  GUri* uri = soup_server_message_get_uri(msg);
  const char* q = g_uri_get_query(uri);
  // Keeps path and query without host or port: "?code=abc&state=xyz" is stored as
  // "/callback?code=abc&state=xyz".
  wait->accepted = std::string(kCallbackPath) + (q ? std::string("?") + q : std::string());
  // `accepted` has to be set before this fires, as completeLater's callback does nothing without
  // it. The signal closure owns its own WeakWait and deletes it when the closure goes.
  g_signal_connect_data(
      msg, "finished", G_CALLBACK(+[](SoupServerMessage*, gpointer d) {
        guardCallback("loopback finished", [d] { completeLater(*static_cast<WeakWait*>(d)); });
      }),
      new WeakWait(*weak), [](gpointer d, GClosure*) { delete static_cast<WeakWait*>(d); },
      GConnectFlags(0));
}

void onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query,
               gpointer data) {
  guardCallback("loopback request", [&] {
    try {
      handleRequest(msg, path, query, static_cast<WeakWait*>(data));
    } catch (...) {
      // The browser gets an answer before the exception goes on to guardCallback; it must not
      // unwind through libsoup's C frames.
      respond(msg, SOUP_STATUS_INTERNAL_SERVER_ERROR, "");
      throw;
    }
  });
}

// A server on the address and port, or none when the socket cannot be bound there.
SoupServer* tryBind(const char* address, int port) {
  SoupServer* server = soup_server_new("server-header", "pexaro", nullptr);
  if (!server) throw std::runtime_error("could not create the loopback server");
  GSocketAddress* where = g_inet_socket_address_new_from_string(address, static_cast<guint>(port));
  if (!where) {
    g_object_unref(server);
    throw std::runtime_error("bad loopback address");
  }
  GError* error = nullptr;
  gboolean ok = soup_server_listen(server, where, SoupServerListenOptions(0), &error);
  g_object_unref(where);
  // A failed listen is an ordinary result, reported as null so that the caller can try the next
  // port; the two failures above throw instead and end the search.
  if (!ok) {
    debugLog("🔐 loopback: {}:{} not bound: {}", address, port, error ? error->message : "?");
    if (error) g_error_free(error);
    g_object_unref(server);
    return nullptr;
  }
  return server;
}

// The IPv4 bind alone chooses the port: with 8976 taken and 8977 free, the wait uses 8977. The
// IPv6 server on the same port is optional, since the redirect names 127.0.0.1.
void bindFirstFreePort(Wait& wait, const std::vector<int>& ports) {
  for (int port : ports) {
    if (SoupServer* v4 = tryBind("127.0.0.1", port)) {
      wait.servers.push_back(v4);
      wait.port = port;
      if (SoupServer* v6 = tryBind("::1", port)) wait.servers.push_back(v6);
      return;
    }
  }
  throw AuthException(loopback::kPortFailure, loopback::kCode);
}

}  // namespace

namespace loopback {

std::string resultPage(bool failed) {
  const char* heading = failed ? "Login não concluído" : "Tudo certo!";
  const char* text = failed
                         ? "Algo deu errado no caminho. Feche esta aba e tente de novo pelo Pexaro."
                         : "Pode fechar esta aba. O Pexaro já está entrando na sua conta.";
  return std::string(
             "<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
             "<title>Pexaro</title><style>"
             "body{margin:0;min-height:100vh;display:flex;align-items:center;"
             "justify-content:center;background:#0E0E12;color:#F2F2F7;"
             "font-family:system-ui,-apple-system,'Segoe UI',Roboto,Ubuntu,sans-serif;"
             "text-align:center}"
             ".box{padding:32px;max-width:420px}"
             "h1{font-size:22px;font-weight:600;margin:0 0 12px}"
             "p{font-size:15px;line-height:1.5;color:#A0A0AE;margin:0}"
             "</style></head><body><div class=\"box\"><h1>") +
         heading + "</h1><p>" + text + "</p></div></body></html>";
}

}  // namespace loopback

Task<std::string> awaitGoogleLoopbackCallback(CancellationToken cancel, LoopbackLaunch launch,
                                              LoopbackOptions options) {
  auto wait = std::make_shared<Wait>();
  wait->state = randomState();
  // Has to precede the launch, because the redirect address contains the bound port.
  bindFirstFreePort(*wait, options.ports);
  // The null path sends every request to onRequest, which leaves the path check to handleRequest.
  // Each server gets its own WeakWait, deleted together with the handler.
  for (SoupServer* s : wait->servers)
    soup_server_add_handler(s, nullptr, onRequest, new WeakWait(wait),
                            [](gpointer d) { delete static_cast<WeakWait*>(d); });
  // Closes the servers on every way out of this coroutine.
  struct Closer {
    std::shared_ptr<Wait> w;
    ~Closer() { w->closeAll(); }
  } closer{wait};

  // The address literal that was bound, never "localhost": a browser may resolve that name to ::1
  // first, where another program may hold the same port and would receive the code.
  const std::string redirect =
      "http://127.0.0.1:" + std::to_string(wait->port) + kCallbackPath + "?state=" + wait->state;
  bool opened = co_await launch(redirect);
  if (!opened) throw AuthException(loopback::kBrowserFailure, loopback::kCode);

  WeakWait weak = wait;
  std::uint64_t cancelId = cancel.onCancel([weak] {
    auto w = weak.lock();
    if (w && !w->completer.isCompleted())
      w->completer.failWith(AuthException(loopback::kCancelled, loopback::kCancelCode));
  });
  Timer timeout;
  timeout.start(options.timeout, [weak] {
    auto w = weak.lock();
    if (w && !w->completer.isCompleted())
      w->completer.failWith(AuthException(loopback::kTimeoutFailure, loopback::kCode));
  });
  // The failure is kept rather than thrown at once, so that the cancel callback and the timer are
  // removed on success and failure alike.
  std::exception_ptr failure;
  std::string address;
  try {
    address = co_await wait->completer.future();
  } catch (...) {
    failure = std::current_exception();
  }
  cancel.removeCallback(cancelId);
  timeout.cancel();
  if (failure) std::rethrow_exception(failure);
  co_return address;
}

}  // namespace pexaro
