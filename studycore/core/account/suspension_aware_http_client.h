#pragma once
// Sits under the backend client: a 403 of a table or procedure path whose body names
// "account_suspended" asks the account status service for a fresh status. The reply itself is
// handed back unchanged.

#include <functional>
#include <memory>

#include "core/net/http_client.h"

namespace pexaro {

class SuspensionAwareHttpClient : public ForwardingHttpClient {
 public:
  static constexpr std::size_t kMaxInspectedBody = 65'536;

  // `onSuspended` defaults to AccountStatusService::instance().onSuspendedResponse().
  explicit SuspensionAwareHttpClient(std::shared_ptr<HttpClient> inner,
                                     std::function<void()> onSuspended = nullptr);

  Task<HttpResponse> send(HttpRequest request) override;
  Task<HttpResponse> sendStreaming(HttpRequest request, HttpLineHandler onLine) override;

 private:
  void inspect(const HttpResponse& response, const std::string& url) const;
  std::function<void()> onSuspended_;
};

}  // namespace pexaro
