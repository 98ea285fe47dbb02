#include "core/services/notifications/notification_service.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"

namespace pexaro {

NotificationService& NotificationService::instance() {
  static NotificationService s;
  return s;
}
FcmService& FcmService::instance() {
  static FcmService s;
  return s;
}
SmartNotificationService& SmartNotificationService::instance() {
  static SmartNotificationService s;
  return s;
}
StudyCycleNotificationService& StudyCycleNotificationService::instance() {
  static StudyCycleNotificationService s;
  return s;
}

std::optional<SmartNotificationState> SmartNotificationState::fromJsonText(
    const std::string& text) {
  if (text.empty()) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  SmartNotificationState s;
  auto readBool = [&j](const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
  };
  if (!readBool("notificationsEnabled", s.notificationsEnabled) ||
      !readBool("streakReminder", s.streakReminder) ||
      !readBool("studyGoalReminder", s.studyGoalReminder) ||
      !readBool("dailyMotivation", s.dailyMotivation) || !readBool("weeklyRecap", s.weeklyRecap))
    return std::nullopt;
  if (auto it = j.find("dailyTime"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) return std::nullopt;
    s.dailyTime = it->get<std::string>();
  }
  if (auto it = j.find("currentStreak"); it != j.end() && !it->is_null()) {
    if (!it->is_number_integer()) return std::nullopt;
    s.currentStreak = it->get<int64_t>();
  }
  return s;
}

std::string SmartNotificationState::toJsonText() const {
  nlohmann::ordered_json j;
  j["notificationsEnabled"] = notificationsEnabled;
  j["streakReminder"] = streakReminder;
  j["studyGoalReminder"] = studyGoalReminder;
  j["dailyMotivation"] = dailyMotivation;
  j["weeklyRecap"] = weeklyRecap;
  j["dailyTime"] = dailyTime ? nlohmann::ordered_json(*dailyTime) : nlohmann::ordered_json();
  j["currentStreak"] = currentStreak;
  return j.dump();
}

NotificationBootstrapService& NotificationBootstrapService::instance() {
  static NotificationBootstrapService s(NotificationBootstrapDeps::shared());
  return s;
}

namespace {

bool bootstrapRead(const std::function<bool()>& fn) {
  return fn ? fn() : true;
}

Task<void> bootstrapStudyCycleSafely(std::function<Task<void>()> sync) {
  if (!sync) co_return;
  try {
    co_await sync();
  } catch (const std::exception& e) {
    debugLog("⚠️ NotificationBootstrap: ciclo de estudos: {}", e.what());
  } catch (...) {
  }
}

}  // namespace

Task<void> NotificationBootstrapService::syncForUser(std::optional<UserProfile> profile) {
  if (!profile) co_return;
  const bool allowed = bootstrapRead(deps_.remindersAllowed);
  SmartNotificationState current;
  current.notificationsEnabled = allowed && bootstrapRead(deps_.notificationsEnabled);
  current.streakReminder = bootstrapRead(deps_.streakReminderEnabled);
  current.studyGoalReminder = bootstrapRead(deps_.studyGoalReminderEnabled);
  current.dailyMotivation = bootstrapRead(deps_.dailyMotivationEnabled);
  current.weeklyRecap = bootstrapRead(deps_.weeklyRecapEnabled);
  current.dailyTime = profile->dailyTime;
  current.currentStreak = profile->currentStreak;

  auto& prefs = PreferencesStore::instance();
  std::optional<SmartNotificationState> stored;
  if (auto text = prefs.getString(kSmartNotificationStateKey))
    stored = SmartNotificationState::fromJsonText(*text);

  if (current.notificationsEnabled) {
    spawn(bootstrapStudyCycleSafely(deps_.syncStudyCycle));
    co_await SmartNotificationService::instance().scheduleAll(current.currentStreak);
  } else if (!stored || stored->notificationsEnabled) {
    co_await SmartNotificationService::instance().cancelAll();
    co_await StudyCycleNotificationService::instance().cancelAll();
  }
  prefs.setString(kSmartNotificationStateKey, current.toJsonText());
}

Task<void> NotificationBootstrapService::clearAll() {
  co_await SmartNotificationService::instance().cancelAll();
  co_await StudyCycleNotificationService::instance().cancelAll();
  if (deps_.resetStudyCycle) co_await deps_.resetStudyCycle();
  PreferencesStore::instance().remove(kSmartNotificationStateKey);
}

}  // namespace pexaro
