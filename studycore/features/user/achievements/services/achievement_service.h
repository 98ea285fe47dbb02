#pragma once
// The user's achievements: the list with progress (cached 300 s per user, one request at a time),
// another user's public list, and the triggers that study actions fire. A trigger tells the
// backend what happened, queues what the reply reports as newly unlocked and drops the cached
// list. Nothing here fails towards its caller; triggers are started without waiting.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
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

// The per-user list cache in the preferences store. Without a store of its own it reads the
// process-wide one at each use, so it follows a replaced store instead of keeping a freed one.
class AchievementCacheService {
 public:
  static constexpr const char* kListKeyPrefix = "ach_list_v2_";
  static constexpr const char* kListTimeKeyPrefix = "ach_list_ts_v2_";
  static constexpr int64_t kMaxAgeUs = 300'000'000;

  explicit AchievementCacheService(PreferencesStore* prefs = nullptr) : prefs_(prefs) {}
  void saveAchievements(const std::string& user, const std::vector<Achievement>& list);
  // The list written at most 300 s ago (a time in the future counts); none otherwise.
  std::optional<std::vector<Achievement>> getAchievements(const std::string& user) const;
  // Drops the time only: the list is never read without it.
  void invalidate(const std::string& user);
  void clearAll(const std::string& user);

 private:
  PreferencesStore& prefs() const;
  PreferencesStore* prefs_;
};

// A list read that failed (request, reply shape or a row), for the screens that say so.
struct AchievementLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AchievementService {
 public:
  static constexpr const char* kListTimeKeyPrefix = AchievementCacheService::kListTimeKeyPrefix;

  struct Deps {
    std::function<Task<nlohmann::json>(std::string, nlohmann::json)> rpc;
    std::function<std::optional<std::string>()> currentUserId;
    PreferencesStore* prefs = nullptr;  // none: the process-wide store at each use
    AchievementNotifier* notifier = nullptr;
  };
  explicit AchievementService(Deps deps) : deps_(std::move(deps)), cache_(deps_.prefs) {}
  // Over the app's backend client, preferences and unlock queue.
  static AchievementService& instance();

  // Every achievement with the signed-in user's progress; empty on any failure or when signed
  // out. Callers at the same time share one request; a forced call starts a new one.
  Task<std::vector<Achievement>> fetchWithProgress(bool forceRefresh = false);
  // What another user shows publicly ("@" already removed by the caller); empty on failure.
  Task<std::vector<Achievement>> fetchPublicAchievements(std::string username);
  // The same reads for the achievement screens: a failure throws AchievementLoadError instead
  // of looking like an empty list (it still caches nothing and shares the one request).
  Task<std::vector<Achievement>> fetchWithProgressChecked(bool forceRefresh = false);
  Task<std::vector<Achievement>> fetchPublicAchievementsChecked(std::string username);

  // Queues, once per sign-in, the unlocks whose toast never ran.
  Task<void> hydratePendingNotifications(bool forceRefresh = false);
  Task<void> markNotificationsShown(std::vector<std::string> ids);
  // Sign-out: the user's caches, the hydration flag and the unlock queue.
  Task<void> clearCache(std::string userId);

  // After an accepted answer: "streak_days" (s > 0), "total_questions" (t > 0) and
  // "correct_answers_total" in one call.
  Task<void> triggerAnswerChecks(int64_t streakDays, int64_t totalQuestions);
  Task<void> triggerLevelCheck(int64_t level);
  Task<void> triggerEstadualRankingCheck(int64_t position);
  Task<void> triggerNacionalRankingCheck(int64_t position);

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
  // Checks sent and not answered yet: an unlock (and its XP) may still come from them.
  int checksInFlight() const { return checksInFlight_; }

 private:
  struct CheckInFlight {
    explicit CheckInFlight(int& n) : n_(n) { ++n_; }
    ~CheckInFlight() { --n_; }
    CheckInFlight(const CheckInFlight&) = delete;
    CheckInFlight& operator=(const CheckInFlight&) = delete;
    int& n_;
  };
  Task<void> trigger(std::string type, int64_t value);
  Task<void> triggerMany(std::vector<std::pair<std::string, int64_t>> checks);
  struct ListOutcome {
    std::vector<Achievement> list;
    bool failed = false;
  };
  Task<ListOutcome> fetchShared(bool forceRefresh);
  Task<ListOutcome> fetchFresh(bool forceRefresh);
  Task<ListOutcome> fetchPublic(std::string username);
  void pushNew(const nlohmann::json& reply);
  void invalidateList();
  std::optional<std::string> user() const {
    return deps_.currentUserId ? deps_.currentUserId() : std::nullopt;
  }

  Deps deps_;
  AchievementCacheService cache_;
  bool hydrated_ = false;
  SharedTask<ListOutcome> inFlight_;
  int checksInFlight_ = 0;
};

// Today's streak trigger goes to the achievement service.
void installAchievementTodayTriggers();

}  // namespace pexaro
