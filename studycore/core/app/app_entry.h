#pragma once

#include "core/app/app_servers.h"

namespace pexaro {

class MyApp;

// What the entry function does once GTK is up: prepares the UI kit and the process-wide hooks and
// services, then makes the application root over the four start-up steps. `servers` replaces the
// build's server settings (an end-to-end test brings its own); without it the environment's
// PEXARO_BACKEND_URL may name another backend. The root is managed: the caller's container owns it.
MyApp* startApplication(const AppServers* servers = nullptr);

}  // namespace pexaro
