/*
 * Builds the set of server addresses for one run and, when the environment names another backend,
 * rewrites those that share the built backend's origin. appServersFromEnvironment takes the
 * build's values and hands them to withBackendUrl, which checks the new address, reduces both
 * backends to their origins and swaps the prefix in each service address. The web origin read
 * during the run is kept apart, in a static string that starts with the build's value until
 * useWebOrigin replaces it.
 */
#include "core/app/app_servers.h"

#include <glib.h>

#include <optional>

#include "core/app/app_startup.h"
#include "core/build_config.h"

namespace pexaro {

namespace {

// "scheme://host[:port]" of an address, or nothing when it has none.
std::optional<std::string> backendOriginOf(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return std::nullopt;
  std::optional<std::string> origin;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  if (scheme && host && *host) {
    std::string h = host;
    // An IPv6 literal keeps its brackets in an address.
    if (h.find(':') != std::string::npos) h = "[" + h + "]";
    origin = std::string(scheme) + "://" + h;
    // GLib gives -1 when the address names no port, so nothing is appended then, not even the
    // scheme's default.
    if (g_uri_get_port(uri) > 0) *origin += ":" + std::to_string(g_uri_get_port(uri));
  }
  g_uri_unref(uri);
  return origin;
}

[[noreturn]] void refuseBackendUrl(const std::string& url) {
  throw StartupProblem("O endereço em " + std::string(kBackendUrlVariable) + " (\"" + url +
                       "\") não é válido. Use só protocolo, máquina e porta, como "
                       "http://127.0.0.1:54322, ou apague a variável para usar o servidor "
                       "padrão.");
}

// The backend's address when `url` is one: http or https, a host, no user, path, query or
// fragment.
std::string checkedBackendUrl(const std::string& given) {
  // Trailing slashes go first, so a bare origin ending in "/" passes the empty-path test below. A
  // refusal still quotes the text as it was given.
  std::string url = given;
  while (!url.empty() && url.back() == '/') url.pop_back();
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) refuseBackendUrl(given);
  const std::string scheme = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
  const char* host = g_uri_get_host(uri);
  const bool ok = (scheme == "http" || scheme == "https") && host && *host &&
                  !g_uri_get_userinfo(uri) && !*g_uri_get_path(uri) && !g_uri_get_query(uri) &&
                  !g_uri_get_fragment(uri);
  // The verdict is settled before this call because host points into uri and dies with it.
  g_uri_unref(uri);
  if (!ok) refuseBackendUrl(given);
  return url;
}

void moveServiceOrigin(std::string& address, const std::string& from, const std::string& to) {
  // The added slash keeps a port from matching as a prefix of a longer one: an origin on port 5432
  // does not claim an address on port 54322. An empty address matches neither test and stays
  // empty.
  if (address == from || address.rfind(from + "/", 0) == 0)
    address = to + address.substr(from.size());
}

}  // namespace

AppServers AppServers::fromBuild() {
  AppServers s;
  s.backend = BackendConfig::fromBuild();
  s.dataApiUrl = build::kDataApiUrl;
  s.avatarUrl = build::kAvatarUrl;
  s.aiUrl = build::kAiUrl;
  s.guardianWebOrigin = build::kGuardianWebOrigin;
  s.downloadHost = build::kDownloadHost;
  s.webOrigin = build::kWebOrigin;
  return s;
}

AppServers withBackendUrl(AppServers built, const std::string& url) {
  const std::string target = checkedBackendUrl(url);
  const auto from = backendOriginOf(built.backend.url);
  const auto to = backendOriginOf(target);
  if (from && to) {
    for (std::string* address : {&built.dataApiUrl, &built.avatarUrl, &built.aiUrl,
                                 &built.guardianWebOrigin, &built.downloadHost, &built.webOrigin})
      moveServiceOrigin(*address, *from, *to);
  }
  // Only the address changes; the publishable key stays the build's.
  built.backend.url = target;
  return built;
}

AppServers appServersFromEnvironment(const char* envValue) {
  AppServers built = AppServers::fromBuild();
  if (!envValue || !*envValue) return built;
  return withBackendUrl(std::move(built), envValue);
}

namespace {
std::string& runWebOrigin() {
  static std::string origin = build::kWebOrigin;
  return origin;
}
}  // namespace

const std::string& webOrigin() {
  return runWebOrigin();
}

void useWebOrigin(std::string origin) {
  runWebOrigin() = std::move(origin);
}

}  // namespace pexaro
