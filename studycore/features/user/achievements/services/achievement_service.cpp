#include "features/user/achievements/services/achievement_service.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/auth_client.h"
#include "core/supabase/supabase_client.h"
#include "features/screens/timer/models/timer_session_entry.h"

namespace pexaro {

AchievementNotifier& AchievementNotifier::instance() {
  static AchievementNotifier notifier;
  return notifier;
}

void AchievementNotifier::push(const std::vector<Achievement>& list) {
  if (list.empty()) return;
  std::set<std::string> seen;
  for (const auto& a : value()) seen.insert(a.id);
  std::vector<Achievement> queue = value();
  bool added = false;
  for (const auto& a : list) {
    if (!seen.insert(a.id).second) continue;
    queue.push_back(a);
    added = true;
  }
  if (added) setValue(std::move(queue));
}

void AchievementNotifier::pop() {
  if (value().empty()) return;
  std::vector<Achievement> rest(value().begin() + 1, value().end());
  setValue(std::move(rest));
}

void AchievementNotifier::clear() { setValue({}); }

AchievementService& AchievementService::instance() {
  static AchievementService service(Deps{
      [](std::string name, nlohmann::json params) -> Task<nlohmann::json> {
        co_return co_await SupabaseClient::instance().rpc(std::move(name), std::move(params));
      },
      []() -> std::optional<std::string> {
        if (!SupabaseClient::hasInstance()) return std::nullopt;
        auto user = SupabaseClient::instance().auth().currentUser();
        if (!user) return std::nullopt;
        return user->id;
      },
      &PreferencesStore::instance(), &AchievementNotifier::instance()});
  return service;
}

Task<void> AchievementService::triggerStreakCheck(int64_t days) {
  if (days <= 0) co_return;
  co_await trigger("streak_days", days);
}

Task<void> AchievementService::triggerSimulationsCheck(int64_t count) {
  if (count <= 0) co_return;
  co_await trigger("simulations_completed", count);
}

namespace {

// Kept out of the coroutines below: g++ 12 mishandles braced lists inside them.
std::vector<std::string> sessionTriggerTypes(const TimerSessionEntry& entry) {
  std::vector<std::string> types;
  if (TimerSessionLimits::isFocus(entry.activityType)) {
    types.push_back("focus_session_seconds");
    types.push_back("focus_total_seconds");
    if (entry.pomodoroSessionNumber) types.push_back("pomodoro_cycles");
    if (!entry.tags.empty()) types.push_back("tag_max_repeat");
  } else {
    types.push_back("rest_sessions");
  }
  return types;
}

nlohmann::json studyCycleChecks() {
  nlohmann::json checks = nlohmann::json::array();
  for (const char* type : {"study_cycle_topics_completed", "study_cycle_weeks_completed",
                           "study_cycle_linked_seconds"})
    checks.push_back({{"trigger_type", type}, {"value", 0}});
  return checks;
}

}  // namespace

Task<void> AchievementService::triggerForSession(TimerSessionEntry entry) {
  if (!deps_.currentUserId || !deps_.currentUserId()) co_return;
  std::vector<std::string> types = sessionTriggerTypes(entry);
  for (auto& type : types) {
    try {
      nlohmann::json params = {{"p_trigger_type", type}, {"p_value", 0}};
      nlohmann::json reply = co_await deps_.rpc("trigger_achievement_check", std::move(params));
      pushNew(reply);
    } catch (const std::exception& e) {
      debugLog("🏆 AchievementService.triggerForSession {}: {}", type, e.what());
    }
  }
  invalidateList();
}

Task<void> AchievementService::triggerStudyCycleCheck() {
  if (!deps_.currentUserId || !deps_.currentUserId()) co_return;
  try {
    nlohmann::json checks = studyCycleChecks();
    nlohmann::json params = {{"p_checks", checks}};
    nlohmann::json reply = co_await deps_.rpc("trigger_achievement_checks", std::move(params));
    pushNew(reply);
  } catch (const std::exception& e) {
    debugLog("🏆 AchievementService.triggerStudyCycleCheck: {}", e.what());
  }
  invalidateList();
}

Task<void> AchievementService::triggerWeeklyTimerRankingCheck() {
  co_await trigger("weekly_timer_position", 0);
}

Task<void> AchievementService::trigger(std::string type, int64_t value) {
  try {
    nlohmann::json params = {{"p_trigger_type", type}, {"p_value", value}};
    nlohmann::json reply = co_await deps_.rpc("trigger_achievement_check", std::move(params));
    pushNew(reply);
  } catch (const std::exception& e) {
    debugLog("🏆 AchievementService.trigger {} {}: {}", type, value, e.what());
  }
  invalidateList();
}

void AchievementService::pushNew(const nlohmann::json& reply) {
  if (!reply.is_array()) return;
  std::vector<Achievement> unlocked;
  // One row that does not read makes the whole reply a failed trigger.
  for (const auto& row : reply) unlocked.push_back(Achievement::fromJson(Json(row)));
  if (unlocked.empty()) return;
  std::string names;
  for (const auto& a : unlocked) names += (names.empty() ? "" : ", ") + a.name;
  debugLog("🏆 AchievementService: {} desbloqueada(s): {}", unlocked.size(), names);
  if (deps_.notifier) deps_.notifier->push(unlocked);
}

void AchievementService::invalidateList() {
  if (!deps_.currentUserId || !deps_.prefs) return;
  if (auto user = deps_.currentUserId()) deps_.prefs->remove(kListTimeKeyPrefix + *user);
}

}  // namespace pexaro
