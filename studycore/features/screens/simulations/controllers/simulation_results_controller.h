#pragma once
// The result screen's state without a display: loading one exam's result with its 15 s guard,
// the hand-off to the waiting screen while a room withholds results, the streak and achievement
// step, and the timed reveal with the celebration and the streak sheet after it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "core/user/streak_service.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/services/simulation_result.h"
#include "features/screens/simulations/widgets/results/result_rules.h"

namespace pexaro {

// The four reveal steps: hero 0, ENEM breakdown 1, question strip and facts 2, next steps 3.
class SimRevealController : public ChangeNotifier {
 public:
  static constexpr std::chrono::milliseconds kFirstPause{550};
  static constexpr std::chrono::milliseconds kInterval{750};
  static constexpr int kLastStep = 3;

  int step() const { return step_; }
  bool started() const { return started_; }
  bool disposed() const { return disposed_; }
  bool shows(int partStep) const { return partStep <= step_; }

  // The timed reveal, once: every part hidden, then step 0 after 550 ms and one more step every
  // 750 ms. Ends right after step 3, or at once when disposed meanwhile.
  Task<void> start();
  void revealAll();
  void dispose();

 private:
  static Task<void> run(SimRevealController* self, LifetimeObserver alive);
  int step_ = 0;
  bool started_ = false;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

class SimulationResultsController : public ChangeNotifier {
 public:
  static constexpr std::chrono::milliseconds kLoadTimeout{15000};
  static constexpr std::chrono::milliseconds kWaitingReload{3000};
  static constexpr std::chrono::milliseconds kRevealPause{100};
  // Four reveal intervals of 750 ms after the first pause of 550 ms.
  static constexpr std::chrono::milliseconds kStreakSheetDelay{3550};

  struct Deps {
    std::function<Task<SimulationResult<SimulationResultModel>>(std::string)> fetch;
    std::function<void()> dropCaches;
    std::function<Task<StreakResult>()> activateStreak;
    // Reads the profile again: the exam's and the streak's XP move Today's goal and the level.
    std::function<void()> refreshProfile;
    std::function<void(int64_t)> notifyStreak;
    std::function<void(int64_t)> triggerStreakCheck;
    std::function<Task<int64_t>()> completedCount;
    std::function<void(int64_t)> triggerSimulationsCheck;
  };
  // What the screen does for the controller; each is called only while the screen lives.
  struct View {
    std::function<bool()> reducedMotion;
    std::function<void()> playCelebration;
    std::function<void(const StreakResult&)> showStreakSheet;
    // False when the waiting screen cannot be reached from here: the controller then keeps
    // asking itself.
    std::function<bool(const std::string&)> goWaiting;
  };
  // The services of the app.
  static Deps appDeps();
  // A room this process sent to the waiting screen that recently is not sent there again: the
  // waiting screen gives up after 45 s and comes back here, and the two must not take turns.
  static constexpr std::chrono::minutes kRedirectMemory{5};
  static void forgetRedirectsForTesting();

  // `handedOff`: the waiting screen sent the student here when its patience ran out; this
  // screen then never sends them back.
  SimulationResultsController(std::string roomId, Deps deps, View view, bool handedOff = false);
  ~SimulationResultsController() override;

  const std::string& roomId() const { return roomId_; }
  bool loading() const { return loading_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<SimulationResultModel>& result() const { return result_; }
  std::optional<CelebrationReason> celebrationReason() const { return reason_; }
  bool redirected() const { return redirected_; }
  // A room that withholds the results after the hand-off: the screen says so and keeps asking.
  bool processing() const { return processing_; }
  bool reloadPending() const { return reload_.isActive(); }
  SimRevealController& reveal() { return reveal_; }

  // The first load, or "Tentar novamente".
  void load();
  // Stops every timer and continuation; the reveal ends too.
  void dispose();
  bool disposed() const { return disposed_; }

 private:
  static Task<void> runLoad(SimulationResultsController* self, LifetimeObserver alive, bool quiet);
  static Task<void> runAfterResult(SimulationResultsController* self, LifetimeObserver alive);
  static Task<void> runReveal(SimulationResultsController* self, LifetimeObserver alive);
  static Task<void> runSimulationsCheck(Deps deps);
  void startLoad(bool quiet);
  void handleWaiting();

  std::string roomId_;
  Deps deps_;
  View view_;
  bool handedOff_;
  bool loading_ = true;
  std::optional<std::string> error_;
  std::optional<SimulationResultModel> result_;
  std::optional<CelebrationReason> reason_;
  bool redirected_ = false;
  bool processing_ = false;
  bool cachesDropped_ = false;
  bool afterResultRan_ = false;
  bool revealRan_ = false;
  std::optional<StreakResult> streak_;
  bool disposed_ = false;
  Timer timeout_;
  Timer reload_;
  SimRevealController reveal_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
