#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexaro {

// A location split into its decoded path segments and query parameters.
struct LocationUri {
  std::string path;                   // "/a/b", always absolute, no trailing "/" (except the root)
  std::vector<std::string> segments;  // decoded
  std::vector<std::pair<std::string, std::string>> queryAll;  // decoded, in order
  std::string query;                                          // raw, without "?"

  static LocationUri parse(std::string_view location);
  // First value of a query parameter.
  std::optional<std::string> queryParameter(std::string_view name) const;
  // path + "?" + query (when there is one): the form the router reports.
  std::string toString() const;
};

// What a route's builder, redirect and page key see of a navigation.
struct RouteState {
  std::string location;  // the whole location, path and query
  LocationUri uri;
  std::string matchedLocation;  // the part of the path this route (and its parents) matched
  std::string fullPath;         // the joined route patterns, "/simulations/room/:roomId"
  std::map<std::string, std::string> pathParameters;
  std::map<std::string, std::string> queryParameters;  // first value of each name
  std::any extra;
  std::string pageKey;
  std::string error;  // set when the location matched no route or redirecting failed

  // A missing path parameter reads as the empty text.
  std::string param(const std::string& name) const;
  std::optional<std::string> query(const std::string& name) const;
  template <typename T>
  const T* extraAs() const {
    return std::any_cast<T>(&extra);
  }
};

// A page the router keeps on its stack. The GTK layer derives a page that owns a widget; tests
// use plain objects. update() is called when a navigation keeps this page (same page key) for a
// new location: the page keeps its state.
class RoutePage {
 public:
  virtual ~RoutePage() = default;
  virtual void update(const RouteState& /*state*/) {}
  // A back request reaches the top page first; true means the page took it (a wizard steps back,
  // a closed page refuses) and the router neither pops nor falls back.
  virtual bool handleBackRequest() { return false; }
};

using RedirectFn = std::function<std::optional<std::string>(const RouteState&)>;
using PageBuilder = std::function<std::shared_ptr<RoutePage>(const RouteState&)>;

struct RouteDef {
  // "/timer" at the top level, "history" or "room/:roomId" below a parent.
  std::string path;
  PageBuilder builder;  // empty for a redirect-only route
  RedirectFn redirect;  // run before the route is shown, after the router's own redirect
  // A fixed page key shared by several routes (the tabs of one shell); empty: the location.
  std::string pageKey;
  // When set, a back request on this page with nothing under it goes here instead of leaving.
  std::optional<std::string> backFallback;
  std::vector<RouteDef> routes;
};

}  // namespace pexaro
