/*
 * Runs each request as a coroutine on the GLib main context: a message is built, sent through one
 * shared libsoup session, and its body read in chunks, with GioCall awaiting the asynchronous
 * steps. A RequestGuard accompanies the request and owns the one GCancellable that the caller's
 * token, the timers and close() all fire. Errors of the asynchronous steps leave as HttpError
 * through the guard's fail(), which works out who caused a cancellation. Both send paths hold back
 * a body failure until the stream is closed, then rethrow it.
 */
#include "core/net/soup_http_client.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "core/net/gio_awaiter.h"

namespace pexaro {

struct SoupHttpClient::State {
  SoupSession* session = nullptr;
  bool closed = false;
  // Borrowed pointers: each guard adds its own cancellable and takes it out before dropping the
  // reference.
  std::set<GCancellable*> live;
};

std::optional<HttpError> tlsFailure(const GError* error) {
  if (!error || error->domain != G_TLS_ERROR) return std::nullopt;
  if (error->code == G_TLS_ERROR_BAD_CERTIFICATE)
    return HttpError(HttpError::Kind::tls,
                     "O certificado de segurança do servidor não é confiável.");
  return HttpError(HttpError::Kind::tls, "Não foi possível estabelecer uma conexão segura.");
}

namespace {

// Per-request guard: one GCancellable fed by the caller's token, the time-out and close().
class RequestGuard {
 public:
  RequestGuard(std::shared_ptr<SoupHttpClient::State> state, const HttpRequest& request)
      : state_(std::move(state)), token_(request.cancel) {
    cancellable_ = g_cancellable_new();
    state_->live.insert(cancellable_);
    // The cancellable must exist by now, because a token that is already cancelled runs this
    // callback at once. The callback captures this, so the destructor has to remove it.
    cancelId_ = token_.onCancel([this] { g_cancellable_cancel(cancellable_); });
    // Without a limit of its own a request still ends: nothing waits forever on a dead peer.
    armTimeout(request.timeout.value_or(std::chrono::milliseconds(60000)));
    receiveLimit_ = request.receiveTimeout;
    if (request.connectTimeout) armPhase(*request.connectTimeout);
  }
  ~RequestGuard() {
    // The handler carries a raw pointer to this guard, and the message can outlive the guard.
    if (msg_ && wroteHeadersId_) g_signal_handler_disconnect(msg_, wroteHeadersId_);
    disarmTimeout();
    token_.removeCallback(cancelId_);
    state_->live.erase(cancellable_);
    g_object_unref(cancellable_);
  }
  RequestGuard(const RequestGuard&) = delete;
  RequestGuard& operator=(const RequestGuard&) = delete;

  GCancellable* cancellable() const { return cancellable_; }
  // Ends the phase limit along with the whole-request limit, so no timer is left that could fire
  // into a destroyed guard.
  void disarmTimeout() {
    if (timeoutSource_) g_source_remove(timeoutSource_);
    timeoutSource_ = 0;
    disarmPhase();
  }

  // The connect limit ends once the request is on the wire, on a new or a reused connection;
  // from then on the receive limit runs.
  void watch(SoupMessage* msg) {
    // The handler has work only if a connect limit is running or a receive limit has to start.
    if (!receiveLimit_ && !phaseSource_) return;
    msg_ = msg;
    wroteHeadersId_ =
        g_signal_connect_swapped(msg, "wrote-headers", G_CALLBACK(+[](RequestGuard* self) {
                                   self->disarmPhase();
                                   self->receiving();
                                 }),
                                 this);
  }
  // Data arrived: the receive limit starts over.
  void receiving() {
    if (!receiveLimit_) return;
    // Connect and receive limits share one timer slot, so the old source must go before a new one
    // is armed. With a 5 s limit, data arriving at 4 s moves the deadline to 9 s.
    disarmPhase();
    armPhase(*receiveLimit_);
  }

  // Turns a GError into the typed failure, telling our own cancellations apart.
  [[noreturn]] void fail(GError* error) {
    // The text is copied and the TLS case worked out before g_clear_error frees the error they
    // read from.
    std::string message = error ? error->message : "unknown error";
    bool cancelledError = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    bool timedOutError = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
    bool partial = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT);
    bool soupError = error && error->domain == SOUP_SESSION_ERROR;
    std::optional<HttpError> tls = tlsFailure(error);
    g_clear_error(&error);
    // Tested first, because our own timers stop a request by cancelling it: GLib then reports a
    // cancellation, and only timedOut_ shows that a limit ran out.
    if (timedOut_ || timedOutError) throw HttpError(HttpError::Kind::timeout, "request timed out");
    if (tls) throw *tls;
    if (cancelledError) {
      // close() cancels through the same cancellable as the token, so the closed flag decides
      // which kind is reported.
      if (state_->closed) throw HttpError(HttpError::Kind::closed, "HTTP client closed");
      throw HttpError(HttpError::Kind::cancelled, "request cancelled");
    }
    if (partial || soupError) throw HttpError(HttpError::Kind::protocol, message);
    throw HttpError(HttpError::Kind::connection, message);
  }

 private:
  void armTimeout(std::chrono::milliseconds t) {
    // Zero and negative limits become 1 ms, so they expire almost at once and do not mean "no
    // limit".
    timeoutSource_ = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(std::max<long long>(1, t.count())),
        [](gpointer self) -> gboolean {
          auto* g = static_cast<RequestGuard*>(self);
          // Returning G_SOURCE_REMOVE destroys the source, so its id is cleared here; otherwise
          // disarmTimeout() would try to remove a source that no longer exists.
          g->timeoutSource_ = 0;
          g->timedOut_ = true;
          g_cancellable_cancel(g->cancellable_);
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }

  void armPhase(std::chrono::milliseconds t) {
    phaseSource_ = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(std::max<long long>(1, t.count())),
        [](gpointer self) -> gboolean {
          auto* g = static_cast<RequestGuard*>(self);
          g->phaseSource_ = 0;
          g->timedOut_ = true;
          g_cancellable_cancel(g->cancellable_);
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }
  void disarmPhase() {
    if (phaseSource_) g_source_remove(phaseSource_);
    phaseSource_ = 0;
  }

  std::shared_ptr<SoupHttpClient::State> state_;
  CancellationToken token_;
  GCancellable* cancellable_ = nullptr;
  std::uint64_t cancelId_ = 0;
  guint timeoutSource_ = 0;
  guint phaseSource_ = 0;
  std::optional<std::chrono::milliseconds> receiveLimit_;
  SoupMessage* msg_ = nullptr;
  gulong wroteHeadersId_ = 0;
  bool timedOut_ = false;
};

// Returns a message whose reference belongs to the caller. Throws Kind::protocol when the URL does
// not parse or libsoup cannot make a message from it.
SoupMessage* buildMessage(const HttpRequest& r) {
  GError* error = nullptr;
  GUri* uri = g_uri_parse(r.url.c_str(), GUriFlags(SOUP_HTTP_URI_FLAGS), &error);
  if (!uri) {
    std::string m = error ? error->message : "bad URL";
    g_clear_error(&error);
    throw HttpError(HttpError::Kind::protocol, "invalid URL: " + m);
  }
  SoupMessage* msg = soup_message_new_from_uri(r.method.c_str(), uri);
  g_uri_unref(uri);
  if (!msg) throw HttpError(HttpError::Kind::protocol, "invalid request");
  SoupMessageHeaders* headers = soup_message_get_request_headers(msg);
  std::string contentType;
  for (const auto& [k, v] : r.headers.entries()) {
    // With several Content-Type headers, the last one is the type given along with the body.
    if (g_ascii_strcasecmp(k.c_str(), "content-type") == 0) contentType = v;
    soup_message_headers_append(headers, k.c_str(), v.c_str());
  }
  // These three methods get a body attached even when it is empty; other methods get one only when
  // there is data.
  if (!r.body.empty() || r.method == "POST" || r.method == "PUT" || r.method == "PATCH") {
    GBytes* bytes = g_bytes_new(r.body.data(), r.body.size());
    soup_message_set_request_body_from_bytes(
        msg, contentType.empty() ? nullptr : contentType.c_str(), bytes);
    g_bytes_unref(bytes);
  }
  if (!r.followRedirects) soup_message_add_flags(msg, SOUP_MESSAGE_NO_REDIRECT);
  return msg;
}

HttpResponse readHead(SoupMessage* msg, const std::string& url) {
  HttpResponse res;
  res.status = static_cast<int>(soup_message_get_status(msg));
  if (const char* reason = soup_message_get_reason_phrase(msg)) res.reason = reason;
  res.url = url;
  SoupMessageHeadersIter it;
  soup_message_headers_iter_init(&it, soup_message_get_response_headers(msg));
  const char *name, *value;
  while (soup_message_headers_iter_next(&it, &name, &value)) res.headers.add(name, value);
  return res;
}

// Releases the message on every way out, exceptions included. It is declared before the guard in
// both send paths, so it is destroyed after it and the guard can still disconnect its signal
// handler.
struct MessageRef {
  SoupMessage* msg;
  ~MessageRef() { g_object_unref(msg); }
};

[[noreturn]] void failTooLarge(std::size_t cap) {
  throw HttpError(HttpError::Kind::tooLarge,
                  "reply body larger than " + std::to_string(cap) + " bytes");
}

// A declared length above the cap ends the request before a byte of the body is read.
void checkDeclaredLength(SoupMessage* msg, std::size_t cap) {
  SoupMessageHeaders* h = soup_message_get_response_headers(msg);
  // Without a declared length, as in a chunked reply, there is nothing to compare yet and
  // BodyBudget does the limiting.
  if (soup_message_headers_get_encoding(h) != SOUP_ENCODING_CONTENT_LENGTH) return;
  goffset declared = soup_message_headers_get_content_length(h);
  // A length equal to the cap passes: with a cap of 100, 100 is accepted and 101 fails.
  if (declared > 0 && static_cast<std::uint64_t>(declared) > cap) failTooLarge(cap);
}

// Counts the body as it arrives against the cap.
struct BodyBudget {
  std::size_t cap;
  std::size_t seen = 0;
  // Called before a chunk is stored, so the kept body never exceeds the cap. With a cap of 20000
  // and two chunks of 16384, the first passes and the second brings seen to 32768 and throws.
  void take(std::size_t n) {
    seen += n;
    if (seen > cap) failTooLarge(cap);
  }
};

// Reads the whole stream into `out`.
Task<void> readAll(GInputStream* stream, RequestGuard* guard, std::string* out,
                   BodyBudget* budget) {
  for (;;) {
    detail::GioCall call1([&](GAsyncReadyCallback cb, gpointer data) {
      g_input_stream_read_bytes_async(stream, 16384, G_PRIORITY_DEFAULT, guard->cancellable(), cb,
                                      data);
    });
    GAsyncResult* r = co_await call1;
    GError* error = nullptr;
    GBytes* bytes = g_input_stream_read_bytes_finish(stream, r, &error);
    g_object_unref(r);
    // A null result is an error and fail() throws; the end of the stream is a valid result of
    // length zero.
    if (!bytes) guard->fail(error);
    gsize len = 0;
    auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &len));
    if (len == 0) {
      g_bytes_unref(bytes);
      co_return;
    }
    // GBytes is counted by hand, so it has to be released before the exception moves on.
    try {
      budget->take(len);
    } catch (...) {
      g_bytes_unref(bytes);
      throw;
    }
    out->append(data, len);
    g_bytes_unref(bytes);
    // The wait for the next chunk gets a fresh receive limit.
    guard->receiving();
  }
}

}  // namespace

SoupHttpClient::SoupHttpClient(std::string userAgent) : state_(std::make_shared<State>()) {
  // A "timeout" of 0 switches off libsoup's own socket time-out, leaving the limits to
  // RequestGuard. Unused connections are dropped after 60 seconds.
  state_->session = soup_session_new_with_options("user-agent", userAgent.c_str(), "timeout", 0u,
                                                  "idle-timeout", 60u, nullptr);
}

SoupHttpClient::~SoupHttpClient() {
  close();
  g_object_unref(state_->session);
}

SoupSession* SoupHttpClient::session() const {
  return state_->session;
}

void SoupHttpClient::close() {
  // Set before anything is cancelled, so that fail() reports closed and not cancelled.
  state_->closed = true;
  // A guard that ends erases its entry from live, which would invalidate an iteration over the set
  // itself.
  auto live = state_->live;
  for (GCancellable* c : live) g_cancellable_cancel(c);
  soup_session_abort(state_->session);
}

Task<HttpResponse> SoupHttpClient::send(HttpRequest request) {
  auto state = state_;
  if (state->closed) throw HttpError(HttpError::Kind::closed, "HTTP client closed");
  if (request.cancel.cancelled()) throw HttpError(HttpError::Kind::cancelled, "request cancelled");
  MessageRef msg{buildMessage(request)};
  RequestGuard guard(state, request);
  guard.watch(msg.msg);
  detail::GioCall call2([&](GAsyncReadyCallback cb, gpointer data) {
    soup_session_send_async(state->session, msg.msg, G_PRIORITY_DEFAULT, guard.cancellable(), cb,
                            data);
  });
  GAsyncResult* r = co_await call2;
  GError* error = nullptr;
  GInputStream* stream = soup_session_send_finish(state->session, r, &error);
  g_object_unref(r);
  if (!stream) guard.fail(error);
  // The headers are in, so the wait for the first body chunk starts with a full receive limit.
  guard.receiving();
  HttpResponse res = readHead(msg.msg, request.url);
  BodyBudget budget{request.bodyCap()};
  std::exception_ptr failure;
  try {
    checkDeclaredLength(msg.msg, request.bodyCap());
    co_await readAll(stream, &guard, &res.body, &budget);
  } catch (...) {
    failure = std::current_exception();
  }
  // After a failure the rest of the body is not wanted: a cancelled close drops the connection
  // instead of reading on (an endless body would never end).
  if (failure) g_cancellable_cancel(guard.cancellable());
  g_input_stream_close(stream, guard.cancellable(), nullptr);
  g_object_unref(stream);
  // Thrown only now, after the stream has been closed and released.
  if (failure) std::rethrow_exception(failure);
  co_return res;
}

Task<HttpResponse> SoupHttpClient::sendStreaming(HttpRequest request, HttpLineHandler onLine) {
  auto state = state_;
  if (state->closed) throw HttpError(HttpError::Kind::closed, "HTTP client closed");
  if (request.cancel.cancelled()) throw HttpError(HttpError::Kind::cancelled, "request cancelled");
  MessageRef msg{buildMessage(request)};
  RequestGuard guard(state, request);
  guard.watch(msg.msg);
  detail::GioCall call3([&](GAsyncReadyCallback cb, gpointer data) {
    soup_session_send_async(state->session, msg.msg, G_PRIORITY_DEFAULT, guard.cancellable(), cb,
                            data);
  });
  GAsyncResult* r = co_await call3;
  GError* error = nullptr;
  GInputStream* stream = soup_session_send_finish(state->session, r, &error);
  g_object_unref(r);
  if (!stream) guard.fail(error);
  // The whole-request limit stops at the headers, so a stream may go on for longer than it.
  guard.disarmTimeout();
  HttpResponse res = readHead(msg.msg, request.url);
  BodyBudget budget{request.bodyCap()};
  std::exception_ptr failure;
  try {
    checkDeclaredLength(msg.msg, request.bodyCap());
    // An error reply is collected whole into the body, and onLine is not called.
    if (!res.ok()) {
      co_await readAll(stream, &guard, &res.body, &budget);
    } else {
      // Holds the unfinished line between reads.
      std::string pending;
      for (;;) {
        detail::GioCall call4([&](GAsyncReadyCallback cb, gpointer data) {
          g_input_stream_read_bytes_async(stream, 8192, G_PRIORITY_DEFAULT, guard.cancellable(), cb,
                                          data);
        });
        GAsyncResult* rr = co_await call4;
        GError* e = nullptr;
        GBytes* bytes = g_input_stream_read_bytes_finish(stream, rr, &e);
        g_object_unref(rr);
        if (!bytes) guard.fail(e);
        gsize len = 0;
        auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &len));
        if (len == 0) {
          g_bytes_unref(bytes);
          break;
        }
        try {
          // Counts all bytes of the stream, not those of one line, so a long stream of short lines
          // also ends once the total passes the cap.
          budget.take(len);
        } catch (...) {
          g_bytes_unref(bytes);
          throw;
        }
        // Only the new bytes are searched: a long line that arrives in many reads costs its
        // length once, not once per read.
        size_t from = pending.size();
        pending.append(data, len);
        // The bytes are already copied into pending; releasing them before the handler runs means
        // a throwing handler leaks nothing.
        g_bytes_unref(bytes);
        size_t start = 0;
        // With "ab" pending and "c\nde" arriving, the search starts at 2 and finds the break at 3,
        // "abc" is delivered, start becomes 4, and the erase below leaves "de".
        for (size_t nl; (nl = pending.find('\n', from)) != std::string::npos;
             start = from = nl + 1) {
          // The view points into pending and is valid only during the onLine call; a handler that
          // keeps the line must copy it.
          std::string_view line(pending.data() + start, nl - start);
          // Checked on the joined line, so a "\r\n" split across two reads is still removed whole.
          if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
          onLine(line);
        }
        // Erasing once after the loop moves the remainder a single time, not once for each line.
        pending.erase(0, start);
      }
      // The stream ended without a final line break, so what is left is the last line.
      if (!pending.empty()) {
        std::string_view line(pending);
        if (line.back() == '\r') line.remove_suffix(1);
        onLine(line);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // After a failure the rest of the body is not wanted: a cancelled close drops the connection
  // instead of reading on (an endless body would never end).
  if (failure) g_cancellable_cancel(guard.cancellable());
  g_input_stream_close(stream, guard.cancellable(), nullptr);
  g_object_unref(stream);
  if (failure) std::rethrow_exception(failure);
  co_return res;
}

}  // namespace pexaro
