// The production wiring of the core pieces that call into features: the session guard's start-up
// and sign-out steps, and the reminder switches the notification bootstrap reads. It lives in the
// app root so the core pieces own only their dependency structs, never a feature include.

#include <memory>
#include <utility>

#include "core/app/shell_readings.h"
#include "core/auth/auth_service.h"
#include "core/db/hive_db.h"
#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/services/cache_service.h"
#include "core/services/notifications/notification_service.h"
#include "core/supabase/supabase_client.h"
#include "core/user/streak_service.h"
#include "core/user/user_profile_service.h"
#include "features/user/achievements/services/achievement_service.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/settings/config_service.h"

namespace pexaro {

// Builds the guard's callbacks. The lambdas look up their singletons when called, not here, so
// building the struct does not start those services; the reading pointers near the end are the
// exception. The coroutine lambdas capture nothing, which matters because captures live in the
// closure object, not in the coroutine frame.
AuthGuardDeps AuthGuardDeps::production() {
  AuthGuardDeps d;
  // The guard's sign-in service, made once the backend client exists.
  auto auth = std::make_shared<std::unique_ptr<AuthService>>();
  // Returns null until the backend client exists, and checks again on the next call. The outer
  // shared_ptr lets every copy of this lambda, in currentUser and subscribe alike, see the one
  // AuthService that the first successful call creates.
  auto service = [auth]() -> AuthService* {
    if (!*auth && SupabaseClient::hasInstance()) *auth = std::make_unique<AuthService>();
    return auth->get();
  };
  d.currentUser = [service]() -> std::optional<AuthUser> {
    AuthService* s = service();
    // Without a service this reads as nobody signed in.
    return s ? s->currentUser() : std::nullopt;
  };
  d.subscribe = [service](std::function<void(const AuthState&)> listener) {
    AuthService* s = service();
    // With no service the listener is dropped and an empty subscription returned, so subscribing
    // has an effect only once the client exists.
    return s ? s->authStateChanges(std::move(listener)) : AuthSubscription();
  };
  d.readPresentationSeen = [] { return PreferencesStore::instance().getBool("presentation_seen"); };
  d.ensureCacheOwner = [](const std::optional<std::string>& id) { CacheService::ensureOwner(id); };
  d.getProfile = [](bool force) { return UserProfileService::instance().getProfile(force); };
  d.markOnboardingComplete = [] { return UserProfileService::instance().markOnboardingComplete(); };
  d.initializeStreak = []() -> Task<void> {
    co_await StreakService::instance().initializeOnSplash();
  };
  d.syncAge = []() -> Task<void> { co_await AgeService::instance().syncOnStartup(); };
  // Taken by value, so the coroutine owns the profile until it hands it on.
  d.syncNotifications = [](UserProfile profile) -> Task<void> {
    co_await NotificationBootstrapService::instance().syncForUser(std::move(profile));
  };
  d.clearNotifications = []() -> Task<void> {
    co_await NotificationBootstrapService::instance().clearAll();
  };
  d.hydrateAchievements = []() -> Task<void> {
    co_await AchievementService::instance().hydratePendingNotifications();
  };
  // Each step gets the user's id; those that leave it unnamed clear whatever their service holds.
  // Steps with nothing to await still co_return, which makes them coroutines yielding a
  // Task<void>.
  d.clearUserCaches = {
      [](std::string user) -> Task<void> {
        co_await AchievementService::instance().clearCache(std::move(user));
      },
      [](std::string) -> Task<void> {
        UserProfileService::instance().clearCache();
        co_return;
      },
      [](std::string user) -> Task<void> {
        co_await StreakService::instance().clearCache(std::move(user));
      },
      [](std::string) -> Task<void> {
        AgeNotifier::instance().reset();
        co_return;
      },
      [](std::string) -> Task<void> {
        ShellReadings::guardian().clear();
        co_return;
      },
      [](std::string) -> Task<void> {
        ShellReadings::usage().reset();
        co_return;
      },
      // One account's profiles, in memory and on disk, never show under the next one.
      [](std::string) -> Task<void> {
        ProfilePageService::instance().clearCache();
        co_return;
      },
  };
  d.wipeLocalData = []() -> Task<void> {
    CacheService::wipeAll();
    HiveDB::instance().wipeAccountData();
    co_return;
  };
  d.ageBracket = [] { return AgeNotifier::instance().value(); };
  // These addresses are fixed now, while the lambdas above ask ShellReadings each time. install()
  // destroys the object it replaces, so the service adapters must be installed before this runs,
  // or the pointers dangle.
  d.accountStatus = &ShellReadings::accountStatus();
  d.guardian = &ShellReadings::guardian();
  d.usage = &ShellReadings::usage();
  return d;
}

// Each switch is read when called, so a changed setting counts at the next read without rebuilding
// the struct. The guardian's permission is kept apart from the user's own settings.
NotificationBootstrapDeps NotificationBootstrapDeps::shared() {
  NotificationBootstrapDeps d;
  d.remindersAllowed = [] { return ShellReadings::guardian().remindersAllowed(); };
  d.notificationsEnabled = [] { return ConfigService::getNotificationsEnabled(); };
  d.streakReminderEnabled = [] { return ConfigService::getStreakReminderEnabled(); };
  d.studyGoalReminderEnabled = [] { return ConfigService::getStudyGoalReminderEnabled(); };
  d.dailyMotivationEnabled = [] { return ConfigService::getDailyMotivationEnabled(); };
  d.weeklyRecapEnabled = [] { return ConfigService::getWeeklyRecapEnabled(); };
  d.syncStudyCycle = []() -> Task<void> {
    co_await StudyCycleNotificationService::instance().sync();
  };
  return d;
}

}  // namespace pexaro
