#pragma once

namespace pexaro {

class MyApp;
struct BackendConfig;

// What the entry function does once GTK is up: prepares the UI kit and the process-wide hooks and
// services, then makes the application root over the four start-up steps. `backend` replaces the
// build's server settings (an end-to-end test points it at its own server); the root is managed,
// so the caller's container owns it.
MyApp* startApplication(const BackendConfig* backend = nullptr);

}  // namespace pexaro
