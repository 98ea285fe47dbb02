#pragma once

#include <memory>

#include "core/app/app_routes.h"
#include "core/router/redirect_rules.h"
#include "core/router/router.h"

namespace pexaro {

class AuthGuardProvider;
class MaintenanceReadings;
class AccountStatusReadings;
class GuardianReadings;
class UsageReadings;

// The services the redirect reads and the router listens to.
struct AppRouterSources {
  AuthGuardProvider* guard = nullptr;
  MaintenanceReadings* maintenance = nullptr;
  AccountStatusReadings* accountStatus = nullptr;
  GuardianReadings* guardian = nullptr;
  UsageReadings* usage = nullptr;

  static AppRouterSources shared();
};

RedirectSnapshot takeRedirectSnapshot(const AppRouterSources& sources);

// The router's redirect: decides on a snapshot and keeps the guard's pending link in step.
RedirectFn makeAppRedirect(AppRouterSources sources);

// A location that matches no route: the guard's initial route (dropping a pending link) once the
// session has been read, else the splash.
void handleUnknownLocation(Router& router, const AppRouterSources& sources);

std::unique_ptr<Router> createAppRouter(const ScreenBuilders& screens, AppRouterSources sources);

}  // namespace pexaro
