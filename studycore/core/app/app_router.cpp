/*
 * Joins the router to the live services that decide where a user may be. On a navigation the
 * redirect copies the services' state into a RedirectSnapshot, lets decideRedirect judge it, and
 * then applies the decision's effects on the guard's pending link. The same services are refresh
 * sources, so a change in one of them runs the redirect again. Locations without a route end in
 * handleUnknownLocation, which picks a registered one.
 */
#include "core/app/app_router.h"

#include <utility>

#include "core/app/shell_readings.h"
#include "core/router/auth_guard_provider.h"
#include "core/user/user_profile_service.h"

namespace pexaro {

namespace {

// Only these keys are asked of the maintenance service, so a feature missing here never appears in
// featuresDown.
const std::set<std::string>& redirectFeatureKeys() {
  static const std::set<std::string> kKeys{"questions", "simulations", "timer", "study_cycle",
                                           "ai"};
  return kKeys;
}

}  // namespace

AppRouterSources AppRouterSources::shared() {
  return AppRouterSources{&AuthGuardProvider::instance(), &ShellReadings::maintenance(),
                          &ShellReadings::accountStatus(), &ShellReadings::guardian(),
                          &ShellReadings::usage()};
}

// A null source leaves its fields at the snapshot's defaults, so a router can be built with only
// some of the services.
RedirectSnapshot takeRedirectSnapshot(const AppRouterSources& src) {
  RedirectSnapshot s;
  if (src.maintenance) {
    s.fullyDown = src.maintenance->isFullyDown();
    for (const auto& key : redirectFeatureKeys())
      if (src.maintenance->isFeatureDown(key)) s.featuresDown.insert(key);
  }
  if (const AuthGuardProvider* g = src.guard) {
    s.guardInitialized = g->isInitialized();
    s.loggedIn = g->isLoggedIn();
    s.guardianAccount = g->isGuardianAccount();
    s.passwordRecovery = g->isPasswordRecovery();
    s.presentationSeen = g->presentationSeen();
    // Without a loaded profile the field keeps its default, which is not the same as a profile
    // that says false.
    if (g->userProfile()) s.onboardingCompleted = g->userProfile()->onboardingCompleted;
    s.pendingDeepLink = g->pendingDeepLink();
    s.under14 = g->ageBracket() == AgeBracket::under14;
  }
  if (src.accountStatus) s.suspended = src.accountStatus->isSuspended();
  if (src.usage) s.usageLimitReached = src.usage->limitReached();
  // No guardian source counts as allowed; with one, its answer is passed on unchanged, and that
  // may be empty while nothing is known.
  s.aiAllowed = src.guardian ? src.guardian->aiAllowed() : std::optional<bool>(true);
  return s;
}

RedirectFn makeAppRedirect(AppRouterSources sources) {
  return [sources](const RouteState& state) -> std::optional<std::string> {
    const std::string location = state.uri.toString();
    RedirectDecision d = decideRedirect(location, takeRedirectSnapshot(sources));
    if (sources.guard) {
      // The whole location is saved, query included, so the link can be reopened as it came.
      // Saving precedes consuming, so a decision with both flags set leaves nothing pending.
      if (d.savePendingDeepLink) sources.guard->savePendingDeepLink(location);
      if (d.consumePendingDeepLink) sources.guard->consumePendingDeepLink();
    }
    return d.location;
  };
}

void handleUnknownLocation(Router& router, const AppRouterSources& sources) {
  AuthGuardProvider* g = sources.guard;
  if (!g || !g->isInitialized()) {
    router.go("/");
    return;
  }
  g->consumePendingDeepLink();
  // The first of these that leads to a registered screen; a screen of a later release (such as
  // the first-run presentation) missing here must not send the splash round in circles.
  for (const std::string& target : {g->getInitialRoute(), std::string("/auth")}) {
    if (router.resolve(target, {}).error.empty()) {
      router.go(target);
      return;
    }
  }
}

std::unique_ptr<Router> createAppRouter(const ScreenBuilders& screens, AppRouterSources sources) {
  RouterConfig config;
  config.initialLocation = "/";
  // The name is looked up at each call and not stored in the table, so a sign-in or a renamed
  // account counts from the next redirect on.
  config.routes = buildAppRoutes(screens, []() -> std::optional<std::string> {
    auto own = UserProfileService::instance().currentProfile();
    if (!own) return std::nullopt;
    return own->username;
  });
  config.redirect = makeAppRedirect(sources);
  // The sources are captured as plain pointers, so the services must outlive the router.
  config.onException = [sources](Router& router, const RouteState&) {
    handleUnknownLocation(router, sources);
  };
  auto router = std::make_unique<Router>(std::move(config));
  // Re-run the redirect whenever the session, maintenance, suspension, guardian or limit changes.
  if (sources.guard) router->addRefreshSource(*sources.guard);
  if (sources.maintenance) router->addRefreshSource(*sources.maintenance);
  if (sources.accountStatus) router->addRefreshSource(*sources.accountStatus);
  if (sources.guardian) router->addRefreshSource(*sources.guardian);
  if (sources.usage) router->addRefreshSource(*sources.usage);
  return router;
}

}  // namespace pexaro
