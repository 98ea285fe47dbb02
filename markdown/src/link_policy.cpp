/*
 * Decides what a link in rendered text may do: open a screen of the app, go to the browser, or
 * neither. decideLink trims the address and tries the accepted forms in turn, and an app route
 * must also be on a fixed list of screens. An address that fits no form comes back as a
 * default-constructed LinkDecision, so a new scheme needs its own case here. Image addresses get a
 * narrower test that takes just http and https.
 */
#include "markdown/link_policy.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace markdown {

namespace {

std::string lowerPrefix(const std::string& s, size_t n) {
  std::string p = s.substr(0, std::min(n, s.size()));
  std::transform(p.begin(), p.end(), p.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return p;
}

// Ignores ASCII case in url but not in scheme, which must therefore be passed in lower case. A url
// shorter than scheme gives a shorter prefix and fails.
bool hasScheme(const std::string& url, std::string_view scheme) {
  return lowerPrefix(url, scheme.size()) == scheme;
}

// Screens that only show things, where a tutor would point a student: reaching them from a link
// changes nothing by itself. Sign-in, invitations, guardian and account screens stay out.
constexpr std::array<std::string_view, 19> kHarmlessRoutes = {"/hoje",
                                                              "/questions",
                                                              "/enem",
                                                              "/simulations",
                                                              "/praticar",
                                                              "/ai-chat",
                                                              "/eu",
                                                              "/liga",
                                                              "/timer",
                                                              "/termos",
                                                              "/privacidade",
                                                              "/ciclo-de-estudos",
                                                              "/olimpiadas",
                                                              "/calendario-olimpico",
                                                              "/achievements",
                                                              "/conquistas",
                                                              "/noticias-e-avisos",
                                                              "/profile",
                                                              "/ranking"};

// Query and fragment are cut off before matching. "/liga/1?x=2" becomes "/liga/1" and passes under
// "/liga", while "/ligados" fails because the character after the route must be '/'. "/eu" matches
// exactly, but nothing below it does.
bool harmless(std::string_view path) {
  size_t end = path.find_first_of("?#");
  std::string_view bare = path.substr(0, end);
  for (auto r : kHarmlessRoutes) {
    if (bare == r) return true;
    if (bare.size() > r.size() && bare.substr(0, r.size()) == r && bare[r.size()] == '/' &&
        r != "/eu")
      return true;
  }
  return false;
}

}  // namespace

LinkDecision decideLink(const std::string& href) {
  LinkDecision d;
  std::string_view trimmed = href;
  // Leading spaces and control characters would otherwise keep the prefix tests below from seeing
  // the scheme.
  while (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) <= ' ')
    trimmed.remove_prefix(1);
  std::string url(trimmed);
  if (url.rfind("appRoute://", 0) == 0) {
    std::string path = url.substr(11);
    if (path.empty() || path[0] != '/') path = "/" + path;
    // ".." is refused anywhere in the path, since a prefix match on "/liga/../x" says nothing
    // about where the path ends.
    if (path.find("..") != std::string::npos || !harmless(path)) return d;
    d.action = LinkAction::openInApp;
    d.target = path;
    return d;
  }
  if (hasScheme(url, "http://") || hasScheme(url, "https://") || hasScheme(url, "mailto:")) {
    d.action = LinkAction::openInBrowser;
    d.target = url;
    return d;
  }
  // A bare address ("www.example.com") is a web address.
  if (hasScheme(url, "www.")) {
    d.action = LinkAction::openInBrowser;
    d.target = "https://" + url;
  }
  return d;
}

bool isFetchableImageUrl(const std::string& url) {
  if (!(hasScheme(url, "http://") || hasScheme(url, "https://"))) return false;
  size_t hostStart = url.find("//") + 2;
  return hostStart < url.size() && url[hostStart] != '/';
}

}  // namespace markdown
