#pragma once
// HttpClient over libsoup 3 on the GLib main context.

#include <memory>
#include <optional>
#include <string>

#include "core/net/http_client.h"

typedef struct _SoupSession SoupSession;
typedef struct _GError GError;

namespace pexaro {

class SoupHttpClient : public HttpClient {
 public:
  explicit SoupHttpClient(std::string userAgent = "Pexaro");
  ~SoupHttpClient() override;
  SoupHttpClient(const SoupHttpClient&) = delete;
  SoupHttpClient& operator=(const SoupHttpClient&) = delete;

  Task<HttpResponse> send(HttpRequest request) override;
  Task<HttpResponse> sendStreaming(HttpRequest request, HttpLineHandler onLine) override;
  void close() override;

  SoupSession* session() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The typed failure for a TLS error (certificate or handshake); nullopt for any other error.
std::optional<HttpError> tlsFailure(const GError* error);

}  // namespace pexaro
