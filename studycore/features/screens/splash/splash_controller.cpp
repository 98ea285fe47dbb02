/*
 * Runs the initialisation behind the splash and navigates once to the location it returns. start()
 * spawns run(), which stores the location and either leaves at once or sets the exiting state and
 * waits for exitComplete().
 */
#include "features/screens/splash/splash_controller.h"

#include <utility>
#include <vector>

#include "core/log/log.h"

namespace pexaro {

namespace {
bool& splashPauseSkipped() {
  static bool skipped = false;
  return skipped;
}
}  // namespace

SplashController::SplashController(bool viaLink, std::function<Task<std::string>()> initialize)
    : viaLink_(viaLink || splashPauseSkipped()), initialize_(std::move(initialize)) {}

void SplashController::skipPauseForTesting(bool skip) {
  splashPauseSkipped() = skip;
}

SplashController::~SplashController() {
  lifetime_.invalidate();
}

void SplashController::start() {
  if (started_) return;
  started_ = true;
  spawn(run(this, lifetime_.observer()));
}

Task<void> SplashController::run(SplashController* self, LifetimeObserver alive) {
  SharedTask<std::string> init(
      self->initialize_ ? self->initialize_() : []() -> Task<std::string> { co_return "/auth"; }());
  // Started before the pause so both run together: a 900 ms initialisation still shows the splash
  // for 2400 ms.
  init.start();
  if (!self->viaLink_) co_await delay(kMinimumShow);
  std::string next;
  try {
    next = co_await init;
  } catch (const std::exception& e) {
    debugLog("⚠️ Splash: {}", e.what());
    next = "/auth";
  }
  // The controller may have been destroyed during the waits, so `self` must not be touched before
  // this check.
  if (!alive) co_return;
  self->next_ = std::move(next);
  self->ready_ = true;
  if (self->viaLink_) {
    self->exitComplete();
    co_return;
  }
  self->exiting_ = true;
  self->notifyListeners();
}

void SplashController::exitComplete() {
  // Ignores a call before the location is known and any repeat, so onNavigate runs at most once.
  if (!ready_ || navigated_) return;
  navigated_ = true;
  notifyListeners();
  if (onNavigate) onNavigate(next_);
}

}  // namespace pexaro
