#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

// The splash's state machine: waiting → exiting → navigated (or waiting → navigated when the
// user came through a deep link). No GTK, so its timing is tested on a fake clock.
class SplashController : public ChangeNotifier {
 public:
  static constexpr std::chrono::milliseconds kMinimumShow{2400};

  // `viaLink`: a deep link was pending when the splash opened (no pause, no exit animation).
  SplashController(bool viaLink, std::function<Task<std::string>()> initialize);
  // Tests about something else: every splash goes on at once, as after a deep link.
  static void skipPauseForTesting(bool skip);
  ~SplashController() override;

  void start();
  bool viaLink() const { return viaLink_; }
  bool exiting() const { return exiting_; }
  bool ready() const { return ready_; }
  const std::string& nextLocation() const { return next_; }
  // The view calls this when its exit animation ends (at once with a deep link).
  void exitComplete();

  // Navigates (replace) to the location; set by the screen.
  std::function<void(const std::string&)> onNavigate;

 private:
  static Task<void> run(SplashController* self, LifetimeObserver alive);

  bool viaLink_;
  std::function<Task<std::string>()> initialize_;
  bool started_ = false;
  bool exiting_ = false;
  bool ready_ = false;
  bool navigated_ = false;
  std::string next_ = "/auth";
  LifetimeToken lifetime_;
};

}  // namespace pexaro
