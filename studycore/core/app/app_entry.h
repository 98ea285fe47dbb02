#pragma once

#include <string>

#include "core/supabase/backend_config.h"

namespace pexaro {

class MyApp;

// The servers of one run when they are not the build's (an end-to-end test brings its own).
struct AppServers {
  BackendConfig backend;
  std::string dataApiUrl;
};

// What the entry function does once GTK is up: prepares the UI kit and the process-wide hooks and
// services, then makes the application root over the four start-up steps. `servers` replaces the
// build's server settings; the root is managed, so the caller's container owns it.
MyApp* startApplication(const AppServers* servers = nullptr);

}  // namespace pexaro
