#pragma once
// The one HTTP interface of the app. Every backend, data API and chat call goes through it, so a
// wrapper (for example the suspension-aware client) can sit between the callers and the network.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/async/task.h"
#include "core/net/cancellation.h"
#include "core/net/http_headers.h"

namespace pexaro {

struct HttpRequest {
  std::string method = "GET";
  std::string url;  // absolute; every outside value in it is already percent-encoded
  HttpHeaders headers;
  std::string body;
  // Whole-request limit (connect, send and the complete reply; for streaming, until the reply's
  // headers). None means the implementation's default (60 s for the libsoup client).
  std::optional<std::chrono::milliseconds> timeout;
  // Finer limits inside that one: until the connection is ready (TLS handshake included), and
  // for each wait on the reply once the request is written (headers, then every body chunk).
  std::optional<std::chrono::milliseconds> connectTimeout;
  std::optional<std::chrono::milliseconds> receiveTimeout;
  CancellationToken cancel;
  // Off for flows that read a redirect's Location themselves (sign-in callbacks).
  bool followRedirects = true;
  // The largest reply body accepted. A larger Content-Length ends the request before the body
  // is read, and a body that grows past it (no length, a wrong one, decompression) ends it as
  // the bytes arrive, so never more than this is downloaded. Fails with Kind::tooLarge. None
  // means kDefaultMaxBodyBytes: no reply is read without a bound.
  std::optional<std::size_t> maxBodyBytes;

  static constexpr std::size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;
  std::size_t bodyCap() const { return maxBodyBytes.value_or(kDefaultMaxBodyBytes); }
};

struct HttpResponse {
  int status = 0;
  std::string reason;
  HttpHeaders headers;
  std::string body;
  std::string url;  // the URL that was asked for

  bool ok() const { return status >= 200 && status < 300; }
};

// Failures below HTTP: no reply at all. A reply with any status is not an HttpError.
class HttpError : public std::runtime_error {
 public:
  // `tls`: the secure channel failed (certificate not trusted, handshake refused); its message
  // is a Portuguese sentence fit for the user. `tooLarge`: the reply's body passed the request's
  // maxBodyBytes.
  enum class Kind { connection, timeout, cancelled, protocol, closed, tls, tooLarge };
  HttpError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Receives the body of a streaming reply one line at a time, without the line break
// ("\n" or "\r\n"); a last line without a break is delivered at the end.
using HttpLineHandler = std::function<void(std::string_view line)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Sends the request and reads the whole reply.
  virtual Task<HttpResponse> send(HttpRequest request) = 0;

  // For event streams: a 2xx reply's body goes line by line to `onLine` as it arrives and the
  // returned response has an empty body; any other status is read whole into the body and no
  // line is delivered. The time-out covers the wait for the reply's headers only.
  virtual Task<HttpResponse> sendStreaming(HttpRequest request, HttpLineHandler onLine) = 0;

  // Ends pending requests (they fail with Kind::closed) and refuses new ones.
  virtual void close() {}
};

// Base for wrappers that change one step and pass everything else to the inner client.
class ForwardingHttpClient : public HttpClient {
 public:
  explicit ForwardingHttpClient(std::shared_ptr<HttpClient> inner) : inner_(std::move(inner)) {}

  Task<HttpResponse> send(HttpRequest request) override { return inner_->send(std::move(request)); }
  Task<HttpResponse> sendStreaming(HttpRequest request, HttpLineHandler onLine) override {
    return inner_->sendStreaming(std::move(request), std::move(onLine));
  }
  void close() override { inner_->close(); }

  const std::shared_ptr<HttpClient>& inner() const { return inner_; }

 private:
  std::shared_ptr<HttpClient> inner_;
};

}  // namespace pexaro
