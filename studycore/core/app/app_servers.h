#pragma once
// The servers one run talks to: the build's, or another backend named at start in the
// environment, which takes along every service the build placed on its backend's origin.

#include <string>

#include "core/supabase/backend_config.h"

namespace pexaro {

// An empty address leaves that service where the build put it.
struct AppServers {
  BackendConfig backend;
  std::string dataApiUrl;
  std::string avatarUrl;
  std::string aiUrl;
  std::string guardianWebOrigin;
  std::string downloadHost;
  std::string webOrigin;

  // The build's addresses, decoded; throws std::invalid_argument on a broken build value.
  static AppServers fromBuild();
};

// Names another backend for one run, so a busy port does not need a rebuild.
inline constexpr const char* kBackendUrlVariable = "PEXARO_BACKEND_URL";

// `built` moved to the backend at `url` ("http://127.0.0.1:54322": scheme, host and port, no
// path). A service whose address starts with the built backend's origin moves with it; the others
// stay. Throws StartupProblem, whose text names the variable and its right form, when `url` is
// not such an address.
AppServers withBackendUrl(AppServers built, const std::string& url);

// The build's servers, or those of the backend `envValue` names when it is set and not empty.
AppServers appServersFromEnvironment(const char* envValue);

// The web app's origin this run names (profile addresses, the player card's address line): the
// build's, unless the run's servers gave another at start.
const std::string& webOrigin();
void useWebOrigin(std::string origin);

}  // namespace pexaro
