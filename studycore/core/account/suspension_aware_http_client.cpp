/*
 * Forwards requests to the inner client and looks at each finished response for the sign of a
 * suspended account. Both send paths end in inspect, which runs its cheap tests before the body
 * search and then signals the callback or the status service. An exception from the inner client
 * passes through uninspected.
 */
#include "core/account/suspension_aware_http_client.h"

#include <string_view>

#include "core/account/account_status_service.h"

namespace pexaro {

namespace {

std::string_view urlPath(std::string_view url) {
  auto scheme = url.find("://");
  auto slash = url.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
  if (slash == std::string_view::npos) return "/";
  auto end = url.find_first_of("?#", slash);
  return url.substr(slash, end == std::string_view::npos ? url.npos : end - slash);
}

}  // namespace

SuspensionAwareHttpClient::SuspensionAwareHttpClient(std::shared_ptr<HttpClient> inner,
                                                     std::function<void()> onSuspended)
    : ForwardingHttpClient(std::move(inner)), onSuspended_(std::move(onSuspended)) {}

void SuspensionAwareHttpClient::inspect(const HttpResponse& response,
                                        const std::string& url) const {
  if (response.status != 403) return;
  // A prefix test on the path alone, so the same text inside a query does not match.
  if (urlPath(url).rfind("/rest/v1/", 0) != 0) return;
  // Large bodies are not searched; the bytes are compared as they are (no decoding).
  if (response.body.size() >= kMaxInspectedBody) return;
  if (response.body.find("account_suspended") == std::string::npos) return;
  if (onSuspended_)
    onSuspended_();
  else
    AccountStatusService::instance().onSuspendedResponse();
}

Task<HttpResponse> SuspensionAwareHttpClient::send(HttpRequest request) {
  // Copied first because the request is moved into the inner call.
  std::string url = request.url;
  HttpResponse response = co_await inner()->send(std::move(request));
  inspect(response, url);
  co_return response;
}

Task<HttpResponse> SuspensionAwareHttpClient::sendStreaming(HttpRequest request,
                                                            HttpLineHandler onLine) {
  std::string url = request.url;
  HttpResponse response = co_await inner()->sendStreaming(std::move(request), std::move(onLine));
  inspect(response, url);  // a non-2xx streamed reply arrives whole
  co_return response;
}

}  // namespace pexaro
