/*
 * Parses a location into a normalised raw path, decoded segments and decoded query pairs, and
 * offers lookups on the result. Splitting happens on the raw text and decoding on each piece, so
 * an escaped separator stays inside its segment or value.
 */
#include "core/router/route_state.h"

#include "core/net/url.h"
#include "core/text/utf16.h"

namespace pexaro {

namespace {
// Addresses come from outside (links, the browser): what they decode to is text for the screens
// and GLib's UTF-8 functions, so invalid sequences become U+FFFD here.
std::string routeDecodedText(std::string_view part, bool plusIsSpace) {
  // Decoding must come first: a plain ASCII escape such as "%FF" can turn into an invalid byte.
  return sanitizeUtf8(percentDecode(part, plusIsSpace));
}
}  // namespace

LocationUri LocationUri::parse(std::string_view location) {
  LocationUri uri;
  // The fragment is cut before "?" is looked for, so a "?" behind "#" starts no query.
  if (auto hash = location.find('#'); hash != std::string_view::npos)
    location = location.substr(0, hash);
  std::string_view pathPart = location, queryPart;
  if (auto q = location.find('?'); q != std::string_view::npos) {
    pathPart = location.substr(0, q);
    queryPart = location.substr(q + 1);
  }
  uri.query = std::string(queryPart);
  size_t pos = 0;
  // Empty pieces are dropped: "/a//b/" gives "a" and "b". At the end slash becomes the size, which
  // moves pos past it and ends the loop.
  while (pos <= pathPart.size()) {
    size_t slash = pathPart.find('/', pos);
    if (slash == std::string_view::npos) slash = pathPart.size();
    if (slash > pos)
      uri.segments.push_back(routeDecodedText(pathPart.substr(pos, slash - pos), false));
    pos = slash + 1;
  }
  uri.path.assign(1, '/');
  {
    // Keep the raw (encoded) segments in the path the router reports.
    std::string raw;
    size_t p = 0;
    while (p <= pathPart.size()) {
      size_t s = pathPart.find('/', p);
      if (s == std::string_view::npos) s = pathPart.size();
      if (s > p) {
        raw += '/';
        raw += pathPart.substr(p, s - p);
      }
      p = s + 1;
    }
    if (!raw.empty()) uri.path = raw;
  }
  size_t qp = 0;
  while (qp < queryPart.size()) {
    size_t amp = queryPart.find('&', qp);
    if (amp == std::string_view::npos) amp = queryPart.size();
    std::string_view pair = queryPart.substr(qp, amp - qp);
    if (!pair.empty()) {
      auto eq = pair.find('=');
      // Without "=" the whole pair is the name and the value is empty; only the first "=" splits,
      // so "x=1=2" gives "1=2".
      std::string_view k = pair.substr(0, eq);
      std::string_view v = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
      uri.queryAll.emplace_back(routeDecodedText(k, true), routeDecodedText(v, true));
    }
    qp = amp + 1;
  }
  return uri;
}

std::optional<std::string> LocationUri::queryParameter(std::string_view name) const {
  for (const auto& [k, v] : queryAll)
    if (k == name) return v;
  return std::nullopt;
}

std::string LocationUri::toString() const {
  // An empty query loses its "?", so "/a/?" and "/a" both read "/a", which lets the router compare
  // locations as text.
  return query.empty() ? path : path + "?" + query;
}

std::string RouteState::param(const std::string& name) const {
  auto it = pathParameters.find(name);
  return it == pathParameters.end() ? std::string() : it->second;
}

std::optional<std::string> RouteState::query(const std::string& name) const {
  auto it = queryParameters.find(name);
  if (it == queryParameters.end()) return std::nullopt;
  return it->second;
}

}  // namespace pexaro
