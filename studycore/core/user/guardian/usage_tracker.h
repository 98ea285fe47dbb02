#pragma once
// Counts a supervised student's foreground seconds, pings them to the backend in chunks of at
// most 330 s, and says when the guardian's daily limit is used up (per study day, UTC-3).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/app_lifecycle.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class GuardianStatusService;

class UsageTracker : public ChangeNotifier {
 public:
  struct Deps {
    GuardianStatusService* guardian = nullptr;
    std::function<Task<nlohmann::json>(std::string name, nlohmann::json params)> rpc;
    std::function<std::string()> todayIso;
  };

  static UsageTracker& instance();
  static void setInstanceForTesting(UsageTracker* tracker);
  static Deps defaultDeps();

  explicit UsageTracker(Deps deps);
  ~UsageTracker() override;

  bool limitReached() const { return limitReached_; }
  void sync();
  void reset();
  void didChangeAppLifecycleState(AppLifecycleState state);

  bool running() const { return running_; }
  int64_t pendingSeconds() const { return pending_; }
  int64_t usedSeconds() const { return used_; }
  std::optional<int64_t> limitSeconds() const { return limit_; }
  // Runs one 30-second tick now (the timer's work).
  void tickForTesting() { tick(); }

 private:
  bool linked() const;
  std::optional<int64_t> statusLimitSeconds() const;
  void start();
  void stop();
  void collect();
  void evaluate();
  void tick();
  Task<void> flush();
  void setLimitReached(bool value);

  Deps deps_;
  bool limitReached_ = false;
  bool running_ = false;
  Timer timer_;
  std::optional<int64_t> foregroundStartMs_;
  int64_t pending_ = 0;
  int64_t used_ = 0;
  std::optional<int64_t> limit_;
  std::string day_;
  // Bumped by every stop: a ping answered after it is ignored.
  int64_t generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pexaro
