/*
 * Keeps the session state in step with auth events, account status and guardian readings, and
 * derives the start route from it. The constructor starts the first reading of the session, then
 * subscribes; events queue up and are handled one by one, and apart from password recovery each
 * waits for that first reading. Handlers compare the former signed-in state with the current user
 * to tell sign-in from sign-out. Work that resumes after an await checks a lifetime observer
 * before going on with the guard, and optional side steps run through wrappers that swallow their
 * failures.
 */
#include "core/router/auth_guard_provider.h"

#include <exception>
#include <utility>

#include "core/app/shell_readings.h"
#include "core/log/log.h"
#include "core/utils/date_time.h"

namespace pexaro {

namespace {

bool guardHasPrefix(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The step is taken by value so that the coroutine frame owns the callable, captures included,
// while it is suspended. An empty step finishes at once.
Task<void> guardSwallow(std::function<Task<void>()> step) {
  if (!step) co_return;
  try {
    co_await step();
  } catch (const std::exception& e) {
    debugLog("⚠️ AuthGuard: {}", e.what());
  } catch (...) {
  }
}

// Holding the slot in a function lets hasInstance() look without creating the guard.
std::unique_ptr<AuthGuardProvider>& guardInstanceSlot() {
  static std::unique_ptr<AuthGuardProvider> guard;
  return guard;
}

}  // namespace

// Absent metadata, metadata that is not an object, or a kind that is not a string all count as an
// ordinary account.
bool isGuardianUser(const std::optional<AuthUser>& user) {
  if (!user) return false;
  const auto& meta = user->appMetadata;
  if (!meta.is_object()) return false;
  auto it = meta.find("account_kind");
  return it != meta.end() && it->is_string() && it->get<std::string>() == "guardian";
}

AuthGuardProvider& AuthGuardProvider::instance() {
  auto& slot = guardInstanceSlot();
  if (!slot) slot = std::make_unique<AuthGuardProvider>(AuthGuardDeps::production());
  return *slot;
}

bool AuthGuardProvider::hasInstance() {
  return static_cast<bool>(guardInstanceSlot());
}

// initDone_ must be set before subscribing: the replayed event may reach handleEvent, which awaits
// it.
AuthGuardProvider::AuthGuardProvider(AuthGuardDeps deps) : deps_(std::move(deps)) {
  initDone_ = SharedTask<void>(initialize(this, lifetime_.observer()));
  initDone_.start();
  if (deps_.subscribe)
    authSubscription_ = deps_.subscribe([this](const AuthState& state) {
      events_.push_back(state);
      // While a drain is running the event is only queued; the running loop picks it up after the
      // current one.
      if (!draining_) spawn(drainEvents(this, lifetime_.observer()));
    });
  if (deps_.accountStatus)
    statusSubscription_ = deps_.accountStatus->addListener([this] { onAccountStatusChanged(); });
  if (deps_.guardian)
    guardianSubscription_ = deps_.guardian->addListener([this] { onGuardianStatusChanged(); });
}

AuthGuardProvider::~AuthGuardProvider() {
  // Invalidated first, so a coroutine that resumes later sees its observer false and returns
  // before using the freed guard.
  lifetime_.invalidate();
  statusSubscription_.reset();
  guardianSubscription_.reset();
  authSubscription_.cancel();
}

bool AuthGuardProvider::isGuardianAccount() const {
  return isGuardianUser(deps_.currentUser ? deps_.currentUser() : std::nullopt);
}

AgeBracket AuthGuardProvider::ageBracket() const {
  return deps_.ageBracket ? deps_.ageBracket() : AgeBracket::adult;
}

Task<void> AuthGuardProvider::initialized() {
  // Awaiting a copy leaves initDone_ usable by later callers.
  co_await SharedTask<void>(initDone_);
}

Task<void> AuthGuardProvider::refreshAccountStatus() {
  if (!deps_.accountStatus) co_return;
  try {
    co_await withTimeout(deps_.accountStatus->refresh(true), deps_.statusTimeout);
  } catch (const std::exception& e) {
    // Slow or failing: go on with whatever status the service holds.
    debugLog("⚠️ AuthGuard: estado da conta: {}", e.what());
  }
  isSuspended_ = deps_.accountStatus->isSuspended();
}

Task<void> AuthGuardProvider::syncAgeSafely() {
  co_await guardSwallow(deps_.syncAge);
}

Task<void> AuthGuardProvider::refreshGuardianSafely() {
  if (!deps_.guardian) co_return;
  try {
    co_await deps_.guardian->refresh(true);
  } catch (...) {
  }
}

void AuthGuardProvider::syncNotificationsSafely(std::optional<UserProfile> profile) {
  if (!profile || !deps_.syncNotifications) return;
  auto fn = deps_.syncNotifications;
  // The callable and the profile are copied into the step, so the spawned task depends on neither
  // deps_ nor userProfile_ later.
  std::function<Task<void>()> step = [fn, p = std::move(*profile)]() { return fn(p); };
  spawn(guardSwallow(step));
}

void AuthGuardProvider::clearNotificationsSafely() {
  if (deps_.clearNotifications) spawn(guardSwallow(deps_.clearNotifications));
}

Task<void> AuthGuardProvider::initialize(AuthGuardProvider* self, LifetimeObserver alive) {
  try {
    // No reader counts as seen, an unset preference as not seen, and a throwing store as seen,
    // which skips the presentation.
    auto seen = self->deps_.readPresentationSeen ? self->deps_.readPresentationSeen() : true;
    self->presentationSeen_ = seen.value_or(false);
  } catch (...) {
    self->presentationSeen_ = true;
  }

  bool warmNotifications = false;
  try {
    auto user = self->deps_.currentUser ? self->deps_.currentUser() : std::nullopt;
    self->isLoggedIn_ = user.has_value();
    self->userId_ = user ? std::optional<std::string>(user->id) : std::nullopt;
    // A guardian account only claims the cache: no status check, profile, streak or age sync.
    if (user && isGuardianUser(user)) {
      if (self->deps_.ensureCacheOwner) self->deps_.ensureCacheOwner(self->userId_);
    } else if (user) {
      if (self->deps_.ensureCacheOwner) self->deps_.ensureCacheOwner(self->userId_);
      co_await self->refreshAccountStatus();
      if (!alive) co_return;
      auto getProfile = self->deps_.getProfile;
      // A suspended account gets its profile but no streak, age sync or notifications;
      // onAccountStatusChanged starts a reload once the suspension lifts.
      if (self->isSuspended_) {
        try {
          if (getProfile) self->userProfile_ = co_await getProfile(false);
        } catch (...) {
          self->userProfile_.reset();
        }
      } else {
        if (self->deps_.initializeStreak) spawn(guardSwallow(self->deps_.initializeStreak));
        // Each start-up step fails on its own: a failed profile load leaves the valid session
        // signed in (without a profile) instead of signing the user out.
        std::optional<UserProfile> profile;
        // The closure is a named local because its coroutine reads the captures through it;
        // closure and profile both outlive the whenAll below.
        auto loadProfile = [&profile, getProfile]() -> Task<void> {
          try {
            if (getProfile) profile = co_await getProfile(false);
          } catch (const std::exception& e) {
            debugLog("⚠️ AuthGuard: perfil na inicialização: {}", e.what());
          }
        };
        std::vector<Task<void>> together;
        together.push_back(loadProfile());
        together.push_back(self->syncAgeSafely());
        together.push_back(self->refreshGuardianSafely());
        co_await whenAll(std::move(together));
        if (!alive) co_return;
        self->userProfile_ = std::move(profile);
        warmNotifications = self->userProfile_.has_value();
      }
    }
  } catch (const std::exception& e) {
    debugLog("⚠️ AuthGuard._initialize: {}", e.what());
    if (!alive) co_return;
    self->isLoggedIn_ = false;
    self->userProfile_.reset();
  }
  if (!alive) co_return;
  // Set even after a failure above, and before notifying, so listeners already read the finished
  // state.
  self->isInitialized_ = true;
  self->notifyListeners();
  if (warmNotifications) self->syncNotificationsSafely(self->userProfile_);
}

Task<void> AuthGuardProvider::drainEvents(AuthGuardProvider* self, LifetimeObserver alive) {
  self->draining_ = true;
  while (alive && !self->events_.empty()) {
    // The event leaves the queue before the await, as new events may be pushed while it is
    // handled. An exception caught here ends that event only, and the loop goes on.
    AuthState state = std::move(self->events_.front());
    self->events_.pop_front();
    try {
      co_await self->handleEvent(std::move(state), alive);
    } catch (const std::exception& e) {
      debugLog("⚠️ AuthGuard: evento de sessão: {}", e.what());
    }
  }
  if (alive) self->draining_ = false;
}

Task<void> AuthGuardProvider::handleEvent(AuthState state, LifetimeObserver alive) {
  // Recovery does not wait for the first reading and loads nothing; getInitialRoute then puts
  // "/reset-password" ahead of every other route.
  if (state.event == AuthChangeEvent::passwordRecovery) {
    isLoggedIn_ = true;
    isPasswordRecovery_ = true;
    notifyListeners();
    co_return;
  }
  co_await initialized();
  if (!alive) co_return;
  const bool wasLoggedIn = isLoggedIn_;
  auto user = deps_.currentUser ? deps_.currentUser() : std::nullopt;
  const bool now = user.has_value();
  // A fresh sign-in is held back: with wasLoggedIn false and a user present, isLoggedIn_ stays
  // false until the branch below has its data. Sign-out shows at once.
  if (!now || wasLoggedIn) isLoggedIn_ = now;

  if (now && !wasLoggedIn) {
    if (state.event == AuthChangeEvent::signedIn) signedInDuringRun_ = true;
    userId_ = user->id;
    if (deps_.ensureCacheOwner) deps_.ensureCacheOwner(userId_);
    if (isGuardianUser(user)) {
      userProfile_.reset();
      isLoggedIn_ = true;
      notifyListeners();
      co_return;
    }
    co_await refreshAccountStatus();
    if (!alive) co_return;
    if (!isSuspended_) {
      std::optional<UserProfile> profile;
      bool fetched = false;
      try {
        if (deps_.getProfile) profile = co_await deps_.getProfile(true);
        fetched = true;
      } catch (...) {
      }
      // The forced fetch failed, so ask again without forcing; if that fails too, the user is
      // signed in without a profile.
      if (!fetched) {
        try {
          if (deps_.getProfile) profile = co_await deps_.getProfile(false);
        } catch (...) {
          profile.reset();
        }
      }
      if (!alive) co_return;
      userProfile_ = std::move(profile);
      // Set after userProfile_, so a reader between the following awaits does not see a signed-in
      // user whose profile is still loading.
      isLoggedIn_ = true;
      co_await guardSwallow(deps_.initializeStreak);
      co_await guardSwallow(deps_.hydrateAchievements);
      co_await syncAgeSafely();
      co_await refreshGuardianSafely();
      if (!alive) co_return;
      syncNotificationsSafely(userProfile_);
    } else {
      isLoggedIn_ = true;
    }
  } else if (!isLoggedIn_ && wasLoggedIn) {
    // Copied before userId_ is reset, since the clears need it; the event's session is the
    // fallback when no id was recorded.
    std::optional<std::string> toClear = userId_;
    if (!toClear && state.session) toClear = state.session->user.id;
    userId_.reset();
    if (toClear) {
      for (const auto& clear : deps_.clearUserCaches) {
        std::string id = *toClear;
        // Named, not a temporary: GCC 12 mishandles temporaries inside co_await expressions.
        std::function<Task<void>()> step = [clear, id]() { return clear(id); };
        co_await guardSwallow(step);
        // The loop walks a vector owned by the guard, so it must stop once the guard is gone. A
        // failing clear does not stop the next.
        if (!alive) co_return;
      }
    }
    // isLoggedIn_ is already false, so a status notification arriving now cannot start a reload.
    if (deps_.accountStatus) deps_.accountStatus->clear();
    isSuspended_ = false;
    co_await guardSwallow(deps_.wipeLocalData);
    if (!alive) co_return;
    clearNotificationsSafely();
    userProfile_.reset();
    pendingDeepLink_.reset();
    isPasswordRecovery_ = false;
  }
  notifyListeners();
}

void AuthGuardProvider::onAccountStatusChanged() {
  if (!deps_.accountStatus) return;
  const bool held = deps_.accountStatus->isSuspended();
  // Acts on transitions only; a repeated notification with the same status changes nothing.
  if (held == isSuspended_) return;
  isSuspended_ = held;
  if (held) {
    clearNotificationsSafely();
  } else if (isLoggedIn_) {
    spawn(reloadAfterSuspension(this, lifetime_.observer()));
  }
}

Task<void> AuthGuardProvider::reloadAfterSuspension(AuthGuardProvider* self,
                                                    LifetimeObserver alive) {
  try {
    co_await self->refresh();
    if (!alive) co_return;
    if (self->deps_.initializeStreak) co_await self->deps_.initializeStreak();
  } catch (...) {
  }
}

void AuthGuardProvider::onGuardianStatusChanged() {
  if (deps_.usage) deps_.usage->sync();
  if (!deps_.guardian) return;
  const bool allowed = deps_.guardian->remindersAllowed();
  // The first notification only records the value; later a change, such as true to false, syncs
  // again if a profile is loaded.
  if (lastRemindersAllowed_ && *lastRemindersAllowed_ != allowed && userProfile_)
    syncNotificationsSafely(userProfile_);
  lastRemindersAllowed_ = allowed;
}

Task<void> AuthGuardProvider::refresh() {
  auto alive = lifetime_.observer();
  auto user = deps_.currentUser ? deps_.currentUser() : std::nullopt;
  isLoggedIn_ = user.has_value();
  if (user && isGuardianUser(user)) {
    userProfile_.reset();
  } else if (user) {
    std::optional<UserProfile> profile;
    // A failing fetch propagates to the caller: the old profile stays and listeners are not
    // notified.
    if (deps_.getProfile) profile = co_await deps_.getProfile(true);
    if (!alive) co_return;
    userProfile_ = std::move(profile);
    co_await syncAgeSafely();
    co_await refreshGuardianSafely();
    if (!alive) co_return;
    syncNotificationsSafely(userProfile_);
  } else {
    clearNotificationsSafely();
    userProfile_.reset();
  }
  notifyListeners();
}

// Not a plain query: reaching a deep-link step uses the link up. A guardian's link outside
// "/responsavel" is dropped, while the sign-in and onboarding routes return earlier and keep it
// for later.
std::string AuthGuardProvider::getInitialRoute() {
  if (isPasswordRecovery_) return "/reset-password";
  if (!isLoggedIn_) return presentationSeen_ ? "/auth" : "/presentation";
  if (isGuardianAccount()) {
    auto link = consumePendingDeepLink();
    if (link && guardHasPrefix(*link, "/responsavel")) return *link;
    return "/responsavel";
  }
  if (!userProfile_ || !userProfile_->onboardingCompleted) return "/onboarding";
  auto link = consumePendingDeepLink();
  if (!link) return "/hoje";
  debugLog("🎯 Retomando deep link: " + *link);
  return *link;
}

void AuthGuardProvider::savePendingDeepLink(const std::string& location) {
  if (location == "/" || guardHasPrefix(location, "/auth") || location == "/onboarding" ||
      location == "/reset-password" || location == "/presentation")
    return;
  // The first saved location wins until it is consumed or sign-out clears it.
  if (pendingDeepLink_) return;
  pendingDeepLink_ = location;
}

std::optional<std::string> AuthGuardProvider::consumePendingDeepLink() {
  return std::exchange(pendingDeepLink_, std::nullopt);
}

void AuthGuardProvider::clearPasswordRecovery() {
  if (!isPasswordRecovery_) return;
  isPasswordRecovery_ = false;
  notifyListeners();
}

Task<void> AuthGuardProvider::markOnboardingComplete() {
  auto alive = lifetime_.observer();
  // Awaited before the local change, so a failure reaches the caller with the profile still not
  // marked.
  if (deps_.markOnboardingComplete) co_await deps_.markOnboardingComplete();
  if (!alive) co_return;
  if (userProfile_) {
    userProfile_->onboardingCompleted = true;
    userProfile_->onboardingCompletedAt = DateTime::now();
  }
  notifyListeners();
}

}  // namespace pexaro
