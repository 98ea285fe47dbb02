/*
 * Answers HTTP requests from a table of handlers without touching the network. A request is copied
 * into a public log before its handler is looked up, so a test can also inspect requests that
 * ended in an exception. One-shot handlers are tried first and the standing ones after them in
 * order of registration; with no match the caller gets a connection error, as if the server were
 * unreachable. Handlers run synchronously inside the coroutine, which can be made to suspend first
 * until the GLib main loop is idle.
 */
#pragma once
// In-process HttpClient for tests: routes by method and path, records every request.

#include <glib.h>

#include <coroutine>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/net/http_client.h"

namespace pexaro::test {

class FakeHttpClient : public HttpClient {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  // First matching route wins; `pathPrefix` is compared with the URL's path (query excluded).
  void on(std::string method, std::string pathPrefix, Handler handler) {
    routes_.push_back({std::move(method), std::move(pathPrefix), std::move(handler)});
  }
  // Answers the next matching request only, before the standing routes.
  void once(std::string method, std::string pathPrefix, Handler handler) {
    onceRoutes_.push_back({std::move(method), std::move(pathPrefix), std::move(handler)});
  }

  Task<HttpResponse> send(HttpRequest request) override {
    requests.push_back(request);
    if (yieldEachRequest) co_await Yield{};
    HttpResponse res = dispatch(request);
    // The body cap as the real client keeps it.
    if (request.maxBodyBytes && res.body.size() > *request.maxBodyBytes)
      throw HttpError(HttpError::Kind::tooLarge, "reply body too large");
    co_return res;
  }

  // Answers on a later main-loop turn, so that concurrent callers really overlap.
  bool yieldEachRequest = false;
  Task<HttpResponse> sendStreaming(HttpRequest request, HttpLineHandler onLine) override {
    requests.push_back(request);
    HttpResponse res = dispatch(request);
    if (res.ok()) {
      size_t start = 0;
      // Lines are passed on without their '\n', and a last line that lacks one follows after the
      // loop: "a\n\nb" gives "a", "" and "b". A failed reply skips this and keeps its body for the
      // caller.
      for (size_t nl; (nl = res.body.find('\n', start)) != std::string::npos; start = nl + 1)
        onLine(std::string_view(res.body).substr(start, nl - start));
      if (start < res.body.size()) onLine(std::string_view(res.body).substr(start));
      res.body.clear();
    }
    co_return res;
  }

  static std::string pathOf(const std::string& url) {
    auto scheme = url.find("://");
    auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (slash == std::string::npos) return "/";
    return url.substr(slash, url.find('?', slash) - slash);
  }

  static HttpResponse json(int status, const std::string& body) {
    HttpResponse r;
    r.status = status;
    r.body = body;
    r.headers.set("Content-Type", "application/json");
    return r;
  }

  std::vector<HttpRequest> requests;

 private:
  struct Yield {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
      g_idle_add(
          [](gpointer p) -> gboolean {
            std::coroutine_handle<>::from_address(p).resume();
            return G_SOURCE_REMOVE;
          },
          h.address());
    }
    void await_resume() const noexcept {}
  };
  struct Route {
    std::string method, prefix;
    Handler handler;
  };
  HttpResponse dispatch(const HttpRequest& r) {
    std::string path = pathOf(r.url);
    for (auto it = onceRoutes_.begin(); it != onceRoutes_.end(); ++it) {
      if (it->method == r.method && path.rfind(it->prefix, 0) == 0) {
        // Moved out and erased before the call, so the handler may itself register another
        // one-shot route without invalidating the iterator or the function being run.
        Handler h = std::move(it->handler);
        onceRoutes_.erase(it);
        return h(r);
      }
    }
    for (const auto& route : routes_)
      if (route.method == r.method && path.rfind(route.prefix, 0) == 0) return route.handler(r);
    throw HttpError(HttpError::Kind::connection, "no route for " + r.method + " " + path);
  }
  std::vector<Route> routes_;
  std::deque<Route> onceRoutes_;
};

}  // namespace pexaro::test
