/*
 * Keeps the settings screen's switches in step with the stores and services behind them. Switches
 * covered by the preferences store are mirrored in memory, shown at once, then written, and only a
 * successful write goes on to touch reminders or timer notifications. Ranking visibility follows
 * the same pattern through the profile service, while sound switches go straight to the audio
 * helper. Methods that must go on after a wait copy the functions they still need, because the
 * controller may be destroyed meanwhile.
 */
#include "features/user/settings/config_controller.h"

#include "core/auth/auth_service.h"
#include "core/log/log.h"
#include "core/services/notifications/notification_service.h"
#include "core/user/user_profile_service.h"
#include "features/pages/liga/services/league_service.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/screens/timer/services/timer_notification_service.h"
#include "features/user/profile/services/profile_page_service.h"

namespace pexaro {

ConfigControllerDeps ConfigControllerDeps::app() {
  ConfigControllerDeps d;
  d.currentUser = [] { return AuthService().currentUser(); };
  d.profile = [] { return UserProfileService::instance().currentProfile(); };
  d.updateShowInRankings = [](bool show) {
    return UserProfileService::instance().updateShowInRankings(show);
  };
  d.clearRankingCaches = [] {
    RankingService::instance().clearCache();
    LeagueService::instance().clearCache();
  };
  d.rescheduleReminders = [](std::optional<int64_t>) -> Task<void> {
    co_await SmartNotificationService::instance().rescheduleAll();
  };
  d.cancelReminders = []() -> Task<void> {
    co_await SmartNotificationService::instance().cancelAll();
  };
  d.cancelTimerNotifications = [] { TimerNotificationService::instance().cancelAll(); };
  d.clearProfileCaches = [] { ProfilePageService::instance().clearCache(); };
  d.signOut = []() -> Task<void> {
    // The local lives in the coroutine's frame, so it stays valid until the sign-out it is
    // awaiting has finished.
    AuthService auth;
    co_await auth.signOut();
  };
  d.deleteAccount = []() -> Task<void> {
    AuthService auth;
    co_await auth.deleteOwnAccount();
  };
  d.previewSound = [](SoundGroup group) { spawn(AudioHelper::preview(group)); };
  return d;
}

ConfigController::ConfigController(ConfigControllerDeps deps) : deps_(std::move(deps)) {}

ConfigController::~ConfigController() {
  // Coroutines still waiting hold observers of this token and check them before touching members
  // again.
  lifetime_.invalidate();
}

Task<void> ConfigController::load() {
  auto alive = lifetime_.observer();
  isLoading_ = true;
  notifyListeners();
  try {
    AudioHelper::loadPrefs();
    // The enum value is the index into mirrors_, from notifications at 0 to weeklyRecap at 5. A
    // new switch needs a larger array, an entry in kConfigSwitches and a key in ConfigService.
    for (auto which : kConfigSwitches)
      mirrors_[static_cast<int>(which)] = ConfigService::get(which);
    auto profile = deps_.profile ? deps_.profile() : std::nullopt;
    // Without a profile the student is shown as visible, the same default the field starts with.
    showInRankings_ = profile ? profile->showInRankings : true;
  } catch (const std::exception& e) {
    debugLog("ConfigController.load: {}", e.what());
  }
  isLoading_ = false;
  notifyListeners();
  co_return;
}

Task<void> ConfigController::reschedule() {
  // With the master switch off nothing is scheduled, so changing a single reminder then only
  // stores the choice. The check reads the mirror, which toggle has already updated by this point.
  if (!value(ConfigSetting::notifications)) co_return;
  std::optional<int64_t> streak;
  if (auto profile = deps_.profile ? deps_.profile() : std::nullopt)
    streak = profile->currentStreak;
  co_await deps_.rescheduleReminders(streak);
}

// The mirror changes before the write so that the switch moves immediately, and the reminder work
// starts only after the store has accepted the value. A rejected write returns early and leaves
// the reminders as they were.
Task<void> ConfigController::toggle(ConfigSetting which, bool value) {
  auto alive = lifetime_.observer();
  const int i = static_cast<int>(which);
  const bool before = mirrors_[i];
  mirrors_[i] = value;
  notifyListeners();
  if (!ConfigService::set(which, value)) {
    // A switch that shows on while the store keeps it off would mislead the student.
    mirrors_[i] = before;
    message_ = kSaveFailed;
    notifyListeners();
    co_return;
  }
  switch (which) {
    case ConfigSetting::notifications:
      if (value)
        co_await reschedule();
      else
        co_await deps_.cancelReminders();
      break;
    case ConfigSetting::timerNotifications:
      // Switching on needs no action here; switching off also removes what is already pending.
      if (!value) deps_.cancelTimerNotifications();
      break;
    default:
      // The remaining switches each choose one kind of smart reminder, so either direction calls
      // for the whole schedule to be built again.
      co_await reschedule();
      break;
  }
  (void)alive;
}

void ConfigController::toggleSoundEffects(bool value) {
  AudioHelper::setMasterEnabled(value);
  notifyListeners();
}

void ConfigController::toggleSoundGroup(SoundGroup group, bool value) {
  AudioHelper::setGroupEnabled(group, value);
  notifyListeners();
  // The sample plays only when a group is turned on while the master switch is on, so turning a
  // group off stays silent.
  if (value && AudioHelper::masterEnabled && deps_.previewSound) deps_.previewSound(group);
}

Task<void> ConfigController::toggleShowInRankings(bool value) {
  auto alive = lifetime_.observer();
  const bool before = showInRankings_;
  showInRankings_ = value;
  notifyListeners();
  // Copied before the wait because the caches are cleared even when the controller has gone by
  // then. Only the rollback and its message need a living controller.
  auto clearCaches = deps_.clearRankingCaches;
  const bool ok = co_await deps_.updateShowInRankings(value);
  // Every board is fetched again, with or without the student, whatever the update did.
  clearCaches();
  if (!alive || ok) co_return;
  showInRankings_ = before;
  message_ = kRankingFailed;
  notifyListeners();
}

// Exceptions from clearing the caches or from signing out are logged and stop here, so the caller
// sees a normal return either way.
Task<void> ConfigController::logout() {
  auto alive = lifetime_.observer();
  // The copy keeps the function object alive if signing out closes the screen that owns this
  // controller.
  auto signOut = deps_.signOut;
  notifyListeners();
  try {
    deps_.clearProfileCaches();
    co_await signOut();
  } catch (const std::exception& e) {
    debugLog("ConfigController.logout: {}", e.what());
  }
  if (alive) notifyListeners();
}

Task<void> ConfigController::deleteAccount() {
  // Copies: the screen, and this controller with it, may close while the calls run.
  auto cancel = deps_.cancelReminders;
  auto remove = deps_.deleteAccount;
  // Cached profile data goes first, then the reminders, then the account. There is no catch, so an
  // exception from cancelling reaches the caller and the account is not removed.
  deps_.clearProfileCaches();
  co_await cancel();
  co_await remove();
}

std::optional<std::string> ConfigController::userEmail() const {
  auto user = deps_.currentUser ? deps_.currentUser() : std::nullopt;
  if (!user) return std::nullopt;
  return user->email;
}

std::optional<std::string> ConfigController::authProvider() const {
  auto user = deps_.currentUser ? deps_.currentUser() : std::nullopt;
  if (!user) return std::nullopt;
  return providerOf(*user);
}

// An account with several providers counts as Google if any entry matches: ["email", "google"]
// gives "Google". Metadata that is not an object, a missing list and entries that are not strings
// fall through to "E-mail".
std::string ConfigController::providerOf(const AuthUser& user) {
  auto it =
      user.appMetadata.is_object() ? user.appMetadata.find("providers") : user.appMetadata.end();
  if (it != user.appMetadata.end() && it->is_array())
    for (const auto& p : *it)
      if (p.is_string() && p.get<std::string>() == "google") return "Google";
  return "E-mail";
}

std::optional<std::string> ConfigController::takeMessage() {
  auto m = std::move(message_);
  // A moved-from optional still holds a value, so the reset is what makes the message appear once.
  message_.reset();
  return m;
}

}  // namespace pexaro
