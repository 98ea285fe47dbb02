#pragma once
// The sign-up promotion of the public olympiad pages: when it may open by itself (at most once
// every two hours), and the visitor's timers (the pill after 800 ms, the promotion after 10 s).

#include <array>
#include <cstdint>
#include <functional>

#include "core/async/task.h"
#include "core/async/timer.h"

namespace pexaro {

class PreferencesStore;

inline constexpr const char* kAuthPromoLastShownKey = "auth_promo_last_shown_v1";

class AuthPromoService {
 public:
  static constexpr int64_t kCooldownUs = 7'200'000'000;  // 2 h

  static AuthPromoService& instance();
  // None: the app's preferences store.
  explicit AuthPromoService(PreferencesStore* prefs = nullptr);

  // True when nothing is stored, when 2 hours or more have passed, or when the store fails.
  Task<bool> canShow();
  // Stores now; failures are swallowed.
  Task<void> markShown();

 private:
  PreferencesStore* prefs_;
};

// The overlay's state without its views. A visitor's start() shows the pill after 800 ms and asks
// for the promotion after 10 s (when the cooldown allows and none is open); a signed-in user gets
// nothing, and no timer runs.
class AuthPromoSchedule {
 public:
  struct Hooks {
    std::function<void()> showPill;
    // Opens the promotion's view; `closed` must be called when it closes, in whatever way.
    std::function<void(std::function<void()> closed)> present;
  };

  AuthPromoSchedule(Hooks hooks, AuthPromoService* service = nullptr);
  ~AuthPromoSchedule();

  void start(bool loggedIn);
  // The pill's tap.
  void onCtaTap();

  bool loggedIn() const { return loggedIn_; }
  bool pillShown() const { return pillShown_; }
  bool promoOpen() const { return open_; }
  int openings() const { return openings_; }

 private:
  Task<void> tryShowAuto();
  void open();

  Hooks hooks_;
  AuthPromoService* service_;
  bool loggedIn_ = false, pillShown_ = false, open_ = false;
  int openings_ = 0;
  Timer pillTimer_, autoTimer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The eight vertices of the promotion badge's four-pointed star in a box of w × h: vertex 0 up,
// clockwise (y down), alternately at half the width and at 0.4 of that from the centre.
std::array<std::pair<double, double>, 8> starPainterPoints(double w, double h);

}  // namespace pexaro
