/*
 * Runs the start-up checks and turns their outcome into the first route. The maintenance check is
 * started before the wait for the session, so the two overlap. The answers are then tried in a
 * fixed order: maintenance, session not read, suspended account, and last the guard's own route.
 * Null dependencies and empty steps are passed over, so a caller can supply only some of them.
 */
#include "features/screens/splash/splash_service.h"

#include <exception>
#include <memory>

#include "core/app/shell_readings.h"
#include "core/async/completer.h"
#include "core/log/log.h"
#include "core/router/auth_guard_provider.h"
#include "core/user/streak_service.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

SplashDeps SplashDeps::shared() {
  SplashDeps d;
  d.guard = &AuthGuardProvider::instance();
  d.maintenance = &ShellReadings::maintenance();
  d.accountStatus = &ShellReadings::accountStatus();
  d.initializeStreak = []() -> Task<void> {
    co_await StreakService::instance().initializeOnSplash();
  };
  d.hydrateAchievements = []() -> Task<void> {
    co_await AchievementService::instance().hydratePendingNotifications();
  };
  return d;
}

// Both parameters are taken by value, so they live in the coroutine's frame even when the caller
// spawns it and goes on.
Task<void> splashGuardStep(std::string label, std::function<Task<void>()> step) {
  if (!step) co_return;
  try {
    co_await step();
  } catch (const std::exception& e) {
    debugLog("⚠️ Erro ao inicializar " + label + ": " + e.what());
  } catch (...) {
    debugLog("⚠️ Erro ao inicializar " + label + ": falha desconhecida");
  }
}

namespace {

// Waits until the guard reports itself initialised, at most `limit`.
Task<void> splashWaitForGuard(AuthGuardProvider* guard, std::chrono::milliseconds limit) {
  if (!guard || guard->isInitialized()) co_return;
  auto ready = std::make_shared<Completer<void>>();
  Subscription sub = guard->addListener([guard, ready] {
    // The guard may notify more than once; isCompleted() keeps the completer to a single
    // completion.
    if (guard->isInitialized() && !ready->isCompleted()) ready->complete();
  });
  try {
    co_await withTimeout(ready->future(), limit);
  } catch (const TimeoutException&) {
    debugLog("⏳ Splash: sessão não lida em {} ms", limit.count());
  }
  sub.reset();
}

}  // namespace

Task<std::string> SplashService::initialize(SplashDeps deps) {
  SharedTask<void> maintenance(deps.maintenance ? deps.maintenance->initializeOnSplash()
                                                : []() -> Task<void> { co_return; }());
  maintenance.start();
  co_await splashWaitForGuard(deps.guard, deps.guardWait);
  try {
    co_await maintenance;
  } catch (...) {
  }
  if (deps.maintenance && deps.maintenance->isFullyDown()) co_return "/manutencao";
  AuthGuardProvider* guard = deps.guard;
  // After a timeout the guard can still be uninitialised, and the start then goes to "/auth".
  if (!guard || !guard->isInitialized()) co_return "/auth";
  if (guard->isLoggedIn() && deps.accountStatus && deps.accountStatus->isSuspended())
    co_return "/conta-suspensa";
  if (guard->isLoggedIn() && !guard->isGuardianAccount()) {
    std::function<Task<void>()> streak = deps.initializeStreak;
    // The streak is awaited, so its step has ended before getInitialRoute() is read; the
    // achievements are spawned and do not hold up the route.
    co_await splashGuardStep("ofensiva", streak);
    spawn(splashGuardStep("conquistas", deps.hydrateAchievements));
  }
  std::string route = guard->getInitialRoute();
  debugLog("🎯 Rota inicial: " + route);
  co_return route;
}

}  // namespace pexaro
