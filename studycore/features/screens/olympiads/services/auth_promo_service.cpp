/*
 * Decides when visitors get the sign-up invitation: a pill after 800 ms and an automatic opening
 * after 10 seconds, the latter only if the stored cooldown allows it. A tap skips that check, but
 * both ways end in open(), which records the time. Coroutines and callbacks hold a copy of alive_,
 * so they can tell when the schedule is gone.
 */
#include "features/screens/olympiads/services/auth_promo_service.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/time/clock.h"

namespace pexaro {

AuthPromoService& AuthPromoService::instance() {
  static AuthPromoService service;
  return service;
}

AuthPromoService::AuthPromoService(PreferencesStore* prefs) : prefs_(prefs) {}

Task<bool> AuthPromoService::canShow() {
  try {
    PreferencesStore& store = prefs_ ? *prefs_ : PreferencesStore::instance();
    auto last = store.getInt(kAuthPromoLastShownKey);
    if (!last) co_return true;
    const int64_t elapsedUs = (Clock::instance().nowMs() - *last) * 1000;
    // In whole microseconds this lets a wait of exactly the cooldown pass.
    co_return elapsedUs > kCooldownUs - 1;
  } catch (const std::exception& e) {
    debugLog("⚠️ AuthPromo: {}", e.what());
    // A failed read counts as permission, like a missing time.
    co_return true;
  }
}

Task<void> AuthPromoService::markShown() {
  try {
    PreferencesStore& store = prefs_ ? *prefs_ : PreferencesStore::instance();
    if (!store.setInt(kAuthPromoLastShownKey, Clock::instance().nowMs()))
      debugLog("⚠️ AuthPromo: a hora não foi gravada");
  } catch (const std::exception& e) {
    debugLog("⚠️ AuthPromo: {}", e.what());
  }
  co_return;
}

AuthPromoSchedule::AuthPromoSchedule(Hooks hooks, AuthPromoService* service)
    : hooks_(std::move(hooks)), service_(service) {}

AuthPromoSchedule::~AuthPromoSchedule() {
  *alive_ = false;
  pillTimer_.cancel();
  autoTimer_.cancel();
}

void AuthPromoSchedule::start(bool loggedIn) {
  loggedIn_ = loggedIn;
  if (loggedIn_) return;
  pillTimer_.start(std::chrono::milliseconds(800), [this] {
    pillShown_ = true;
    if (hooks_.showPill) hooks_.showPill();
  });
  autoTimer_.start(std::chrono::seconds(10), [this] { spawn(tryShowAuto()); });
}

void AuthPromoSchedule::onCtaTap() {
  if (!open_) open();
}

Task<void> AuthPromoSchedule::tryShowAuto() {
  std::shared_ptr<bool> alive = alive_;
  if (open_) co_return;
  AuthPromoService& service = service_ ? *service_ : AuthPromoService::instance();
  const bool allowed = co_await service.canShow();
  // The schedule may have been destroyed during the wait, so no member is touched before this
  // test.
  if (!*alive) co_return;
  if (allowed) open();
}

void AuthPromoSchedule::open() {
  // Tested again because a tap may have opened it while canShow() was awaited.
  if (open_) return;
  open_ = true;
  ++openings_;
  AuthPromoService& service = service_ ? *service_ : AuthPromoService::instance();
  spawn(service.markShown());
  if (!hooks_.present) return;
  std::shared_ptr<bool> alive = alive_;
  hooks_.present([this, alive] {
    if (*alive) open_ = false;
  });
}

// Starts at the top and alternates outer and inner corners. For 100 x 100, point 0 is (50, 0) and
// point 1, at radius 20, is about (64.1, 35.9).
std::array<std::pair<double, double>, 8> starPainterPoints(double w, double h) {
  const double a = w / 2;
  const double cx = a, cy = h / 2;
  std::array<std::pair<double, double>, 8> out{};
  for (int i = 0; i < 8; ++i) {
    const double angle = i * M_PI / 4 - M_PI / 2;
    const double r = i % 2 == 0 ? a : 0.4 * a;
    out[static_cast<size_t>(i)] = {cx + r * std::cos(angle), cy + r * std::sin(angle)};
  }
  return out;
}

}  // namespace pexaro
