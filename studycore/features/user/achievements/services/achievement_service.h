#pragma once
// The achievement triggers that study actions fire: each tells the backend what happened
// ("trigger_achievement_check"), queues what the reply reports as newly unlocked and drops the
// user's cached achievement list. Triggers never fail and are started without waiting.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/async/task.h"
#include "core/notify/value_notifier.h"
#include "features/user/achievements/models/achievement.h"

namespace pexaro {

struct TimerSessionEntry;

class PreferencesStore;

// The unlock queue that the unlock notices watch.
class AchievementNotifier : public ValueNotifier<std::vector<Achievement>> {
 public:
  AchievementNotifier() : ValueNotifier<std::vector<Achievement>>(std::vector<Achievement>{}) {}
  static AchievementNotifier& instance();
  // Appends the achievements whose id is not queued yet (nor earlier in the list).
  void push(const std::vector<Achievement>& list);
  void pop();
  void clear();
};

class AchievementService {
 public:
  static constexpr const char* kListTimeKeyPrefix = "ach_list_ts_v2_";

  struct Deps {
    std::function<Task<nlohmann::json>(std::string, nlohmann::json)> rpc;
    std::function<std::optional<std::string>()> currentUserId;
    PreferencesStore* prefs = nullptr;
    AchievementNotifier* notifier = nullptr;
  };
  explicit AchievementService(Deps deps) : deps_(std::move(deps)) {}
  // Over the app's backend client, preferences and unlock queue.
  static AchievementService& instance();

  // "streak_days" with the day count; nothing for 0 or less.
  Task<void> triggerStreakCheck(int64_t days);
  // "simulations_completed" with the count; nothing for 0 or less.
  Task<void> triggerSimulationsCheck(int64_t count);
  // The checks that follow a saved focus or break session; nothing when signed out.
  Task<void> triggerForSession(TimerSessionEntry entry);
  // The three study-cycle checks in one call of "trigger_achievement_checks".
  Task<void> triggerStudyCycleCheck();
  // "weekly_timer_position" after a national weekly focus board with the student's own row.
  Task<void> triggerWeeklyTimerRankingCheck();

 private:
  Task<void> trigger(std::string type, int64_t value);
  void pushNew(const nlohmann::json& reply);
  void invalidateList();

  Deps deps_;
};

}  // namespace pexaro
