#pragma once
// HttpClient over libsoup 3 on the GLib main context.

#include <memory>
#include <string>

#include "core/net/http_client.h"

typedef struct _SoupSession SoupSession;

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

}  // namespace pexaro
