#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/supabase/auth_client.h"
#include "core/supabase/auth_session.h"
#include "core/user/age_service.h"
#include "core/user/user_profile.h"

namespace pexaro {

class AccountStatusReadings;
class GuardianReadings;
class UsageReadings;

// A guardian account is marked in the user's app metadata.
bool isGuardianUser(const std::optional<AuthUser>& user);

// What the session guard calls. production() wires the process-wide services (the app root
// defines it, as it knows the features' services); tests hand in fakes and record the order of
// the calls.
struct AuthGuardDeps {
  std::function<std::optional<AuthUser>()> currentUser;
  // Subscribes to auth-state events; the latest event is replayed to the new listener.
  std::function<AuthSubscription(std::function<void(const AuthState&)>)> subscribe;
  // The "presentation_seen" preference; throws when the store fails.
  std::function<std::optional<bool>()> readPresentationSeen;
  std::function<void(const std::optional<std::string>&)> ensureCacheOwner;
  std::function<Task<std::optional<UserProfile>>(bool forceRefresh)> getProfile;
  std::function<Task<void>()> markOnboardingComplete;
  std::function<Task<void>()> initializeStreak;
  std::function<Task<void>()> hydrateAchievements;
  std::function<Task<void>()> syncAge;
  std::function<Task<void>(UserProfile)> syncNotifications;
  std::function<Task<void>()> clearNotifications;
  // Per-user clears of sign-out, in order; each gets the user to clear.
  std::vector<std::function<Task<void>(std::string)>> clearUserCaches;
  // The time-to-live cache, then the account boxes.
  std::function<Task<void>()> wipeLocalData;
  std::function<AgeBracket()> ageBracket;
  AccountStatusReadings* accountStatus = nullptr;
  GuardianReadings* guardian = nullptr;
  UsageReadings* usage = nullptr;
  std::chrono::milliseconds statusTimeout{6000};

  static AuthGuardDeps production();
};

// The session object: whether the session has been read, who is signed in, recovery, suspension,
// guardian accounts, onboarding and the pending deep link. The router listens to it.
class AuthGuardProvider : public ChangeNotifier {
 public:
  explicit AuthGuardProvider(AuthGuardDeps deps);
  ~AuthGuardProvider() override;

  // The process-wide guard, created on first use with the production services.
  static AuthGuardProvider& instance();
  static bool hasInstance();

  bool isInitialized() const { return isInitialized_; }
  bool isLoggedIn() const { return isLoggedIn_; }
  bool isPasswordRecovery() const { return isPasswordRecovery_; }
  bool presentationSeen() const { return presentationSeen_; }
  // The tour wrote its seen flag: a later signed-out location goes to "/auth" for the rest of
  // the run (the flag itself is read once at start).
  void markPresentationSeen() { presentationSeen_ = true; }
  bool isSuspended() const { return isSuspended_; }
  // A sign-in event arrived while nobody was signed in (not a session restored at start).
  bool signedInDuringRun() const { return signedInDuringRun_; }
  const std::optional<std::string>& userId() const { return userId_; }
  const std::optional<UserProfile>& userProfile() const { return userProfile_; }
  const std::optional<std::string>& pendingDeepLink() const { return pendingDeepLink_; }
  bool isGuardianAccount() const;
  AgeBracket ageBracket() const;

  // Finishes when the first reading of the session is done (it never fails).
  Task<void> initialized();
  Task<void> refresh();
  std::string getInitialRoute();
  void savePendingDeepLink(const std::string& location);
  std::optional<std::string> consumePendingDeepLink();
  void clearPasswordRecovery();
  Task<void> markOnboardingComplete();
  // Whether auth-state events are waiting or being handled.
  bool handlingEvents() const { return draining_ || !events_.empty(); }

 private:
  static Task<void> initialize(AuthGuardProvider* self, LifetimeObserver alive);
  static Task<void> drainEvents(AuthGuardProvider* self, LifetimeObserver alive);
  Task<void> handleEvent(AuthState state, LifetimeObserver alive);
  Task<void> refreshAccountStatus();
  void onAccountStatusChanged();
  void onGuardianStatusChanged();
  static Task<void> reloadAfterSuspension(AuthGuardProvider* self, LifetimeObserver alive);
  void syncNotificationsSafely(std::optional<UserProfile> profile);
  void clearNotificationsSafely();
  Task<void> syncAgeSafely();
  Task<void> refreshGuardianSafely();

  AuthGuardDeps deps_;
  bool isInitialized_ = false;
  bool isLoggedIn_ = false;
  std::optional<std::string> userId_;
  bool isPasswordRecovery_ = false;
  bool presentationSeen_ = true;
  std::optional<UserProfile> userProfile_;
  std::optional<std::string> pendingDeepLink_;
  bool isSuspended_ = false;
  bool signedInDuringRun_ = false;
  std::optional<bool> lastRemindersAllowed_;

  SharedTask<void> initDone_;
  // Events are handled one at a time, in arrival order.
  std::deque<AuthState> events_;
  bool draining_ = false;
  AuthSubscription authSubscription_;
  Subscription statusSubscription_;
  Subscription guardianSubscription_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
