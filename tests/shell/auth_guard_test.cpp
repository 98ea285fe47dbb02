#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/app_router.h"
#include "core/app/shell_readings.h"
#include "core/async/completer.h"
#include "core/router/auth_guard_provider.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runUntil;

struct FakeStatus : AccountStatusReadings {
  std::vector<std::string>* log = nullptr;
  bool suspended = false;
  bool hang = false;
  Completer<void> never;
  bool isSuspended() const override { return suspended; }
  Task<void> refresh(bool) override {
    log->push_back("status.refresh");
    if (hang) co_await never.future();
  }
  void clear() override { log->push_back("status.clear"); }
};

struct FakeGuardian : GuardianReadings {
  std::vector<std::string>* log = nullptr;
  bool reminders = true;
  bool remindersAllowed() const override { return reminders; }
  Task<void> refresh(bool) override {
    log->push_back("guardian.refresh");
    co_return;
  }
};

struct FakeUsage : UsageReadings {
  std::vector<std::string>* log = nullptr;
  void sync() override { log->push_back("usage.sync"); }
};

UserProfile profile(bool onboardingDone) {
  UserProfile p;
  p.userId = "u1";
  p.username = "maria";
  p.onboardingCompleted = onboardingDone;
  return p;
}

AuthUser user(std::string id, bool guardian = false) {
  AuthUser u;
  u.id = std::move(id);
  if (guardian) u.appMetadata = {{"account_kind", "guardian"}};
  return u;
}

// A guard over fakes that write every call into `log`.
struct GuardFixture : ::testing::Test {
  std::vector<std::string> log;
  std::optional<AuthUser> current;
  std::function<void(const AuthState&)> listener;
  std::optional<bool> presentationSeen = true;
  bool prefsFail = false;
  std::optional<UserProfile> stored = profile(true);
  bool profileFails = false;
  bool forcedFails = false;
  FakeStatus status;
  FakeGuardian guardian;
  FakeUsage usage;
  std::unique_ptr<AuthGuardProvider> guard;

  GuardFixture() {
    status.log = &log;
    guardian.log = &log;
    usage.log = &log;
  }

  AuthGuardDeps deps() {
    AuthGuardDeps d;
    d.currentUser = [this] { return current; };
    d.subscribe = [this](std::function<void(const AuthState&)> l) {
      listener = std::move(l);
      return AuthSubscription([this] { listener = nullptr; });
    };
    d.readPresentationSeen = [this] {
      if (prefsFail) throw std::runtime_error("store");
      return presentationSeen;
    };
    d.ensureCacheOwner = [this](const std::optional<std::string>& id) {
      log.push_back("cache.owner:" + id.value_or("-"));
    };
    d.getProfile = [this](bool force) -> Task<std::optional<UserProfile>> {
      log.push_back(force ? "profile.fetch" : "profile.get");
      if (profileFails || (force && forcedFails)) throw std::runtime_error("offline");
      co_return stored;
    };
    d.markOnboardingComplete = [this]() -> Task<void> {
      log.push_back("profile.onboarded");
      co_return;
    };
    auto step = [this](std::string name) {
      return [this, name]() -> Task<void> {
        log.push_back(name);
        co_return;
      };
    };
    d.initializeStreak = step("streak.init");
    d.hydrateAchievements = step("achievements.hydrate");
    d.syncAge = step("age.sync");
    d.clearNotifications = step("notifications.clear");
    d.syncNotifications = [this](UserProfile) -> Task<void> {
      log.push_back("notifications.sync");
      co_return;
    };
    for (std::string name : {"profile.clear", "streak.clear", "guardian.clear"})
      d.clearUserCaches.push_back([this, name](std::string id) -> Task<void> {
        log.push_back(name + ":" + id);
        co_return;
      });
    d.wipeLocalData = step("wipe");
    d.accountStatus = &status;
    d.guardian = &guardian;
    d.usage = &usage;
    d.statusTimeout = std::chrono::milliseconds(30);
    return d;
  }

  void start() {
    guard = std::make_unique<AuthGuardProvider>(deps());
    ASSERT_TRUE(runUntil([&] { return guard->isInitialized(); }));
    test::drainMainContext();
  }
  void emit(AuthChangeEvent event, std::optional<AuthSession> session = std::nullopt) {
    ASSERT_TRUE(listener);
    listener(AuthState{event, std::move(session)});
    ASSERT_TRUE(runUntil([&] { return !guard->handlingEvents(); }));
    test::drainMainContext();
  }
  bool logged(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
};

TEST_F(GuardFixture, InitialiseSignedOutReadsThePresentationFlag) {
  struct {
    std::optional<bool> seen;
    bool fails;
    const char* route;
  } table[] = {{true, false, "/auth"},
               {std::nullopt, false, "/presentation"},
               {false, false, "/presentation"},
               {std::nullopt, true, "/auth"}};
  for (const auto& t : table) {
    presentationSeen = t.seen;
    prefsFail = t.fails;
    start();
    EXPECT_TRUE(guard->isInitialized());
    EXPECT_FALSE(guard->isLoggedIn());
    EXPECT_EQ(guard->getInitialRoute(), t.route);
  }
  // The tour told the guard its flag was written: the rest of the run goes to sign-in, without
  // the store being read again.
  presentationSeen = std::nullopt;
  prefsFail = false;
  start();
  ASSERT_EQ(guard->getInitialRoute(), "/presentation");
  presentationSeen = false;
  guard->markPresentationSeen();
  EXPECT_TRUE(guard->presentationSeen());
  EXPECT_EQ(guard->getInitialRoute(), "/auth");
}

TEST_F(GuardFixture, InitialiseWithSessionLoadsProfileAndResumesLink) {
  current = user("u1");
  start();
  EXPECT_TRUE(guard->isLoggedIn());
  EXPECT_EQ(guard->userId(), "u1");
  ASSERT_TRUE(guard->userProfile());
  EXPECT_TRUE(logged("cache.owner:u1"));
  EXPECT_TRUE(logged("status.refresh"));
  EXPECT_TRUE(logged("streak.init"));
  EXPECT_TRUE(logged("guardian.refresh"));
  EXPECT_TRUE(logged("notifications.sync"));
  guard->savePendingDeepLink("/questions/7");
  EXPECT_EQ(guard->getInitialRoute(), "/questions/7");
  EXPECT_EQ(guard->getInitialRoute(), "/hoje");  // consumed
}

TEST_F(GuardFixture, FailedProfileLoadKeepsTheValidSessionSignedIn) {
  current = user("u1");
  profileFails = true;
  start();
  EXPECT_TRUE(guard->isInitialized());
  EXPECT_TRUE(guard->isLoggedIn());
  EXPECT_FALSE(guard->userProfile());
  EXPECT_FALSE(logged("notifications.sync"));
  EXPECT_EQ(guard->getInitialRoute(), "/onboarding");
}

TEST_F(GuardFixture, InitialiseSuspendedSkipsWarmUpAndNotifications) {
  current = user("u1");
  status.suspended = true;
  start();
  EXPECT_TRUE(guard->isSuspended());
  EXPECT_TRUE(logged("profile.get"));
  EXPECT_FALSE(logged("streak.init"));
  EXPECT_FALSE(logged("notifications.sync"));
}

TEST_F(GuardFixture, SlowAccountStatusDoesNotHoldTheStart) {
  current = user("u1");
  status.hang = true;
  start();  // the 30 ms limit passes, the guard goes on
  EXPECT_TRUE(guard->isLoggedIn());
  EXPECT_TRUE(guard->userProfile());
}

TEST_F(GuardFixture, GuardianAccountAtStartAndItsLinks) {
  current = user("g1", true);
  start();
  EXPECT_TRUE(guard->isGuardianAccount());
  EXPECT_FALSE(guard->userProfile());
  EXPECT_FALSE(logged("status.refresh"));
  guard->savePendingDeepLink("/responsavel/convite?t=abc");
  EXPECT_EQ(guard->getInitialRoute(), "/responsavel/convite?t=abc");
  guard->savePendingDeepLink("/questions");
  EXPECT_EQ(guard->getInitialRoute(), "/responsavel");
  EXPECT_FALSE(guard->pendingDeepLink());
}

TEST_F(GuardFixture, SignInNormalRunsTheWarmUpInOrder) {
  start();
  log.clear();
  current = user("u1");
  emit(AuthChangeEvent::signedIn);
  EXPECT_TRUE(guard->isLoggedIn());
  std::vector<std::string> expected{"cache.owner:u1",  "status.refresh",       "profile.fetch",
                                    "streak.init",     "achievements.hydrate", "age.sync",
                                    "guardian.refresh"};
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + expected.size()), expected);
  EXPECT_TRUE(logged("notifications.sync"));
  // A second sign-in event while signed in changes nothing.
  log.clear();
  emit(AuthChangeEvent::signedIn);
  EXPECT_TRUE(log.empty());
}

TEST_F(GuardFixture, SignInFallsBackToTheCachedProfile) {
  start();
  current = user("u1");
  forcedFails = true;
  emit(AuthChangeEvent::signedIn);
  EXPECT_TRUE(logged("profile.fetch"));
  EXPECT_TRUE(logged("profile.get"));
  EXPECT_TRUE(guard->userProfile());
}

TEST_F(GuardFixture, SignInSuspendedAndGuardian) {
  start();
  log.clear();
  current = user("u1");
  status.suspended = true;
  emit(AuthChangeEvent::signedIn);
  EXPECT_TRUE(guard->isLoggedIn());
  EXPECT_TRUE(guard->isSuspended());
  EXPECT_FALSE(logged("profile.fetch"));
  EXPECT_FALSE(logged("streak.init"));

  current.reset();
  emit(AuthChangeEvent::signedOut);
  log.clear();
  current = user("g1", true);
  emit(AuthChangeEvent::signedIn);
  EXPECT_TRUE(guard->isLoggedIn());
  EXPECT_EQ(log, std::vector<std::string>{"cache.owner:g1"});
  EXPECT_EQ(guard->getInitialRoute(), "/responsavel");
}

TEST_F(GuardFixture, SignOutClearsInOrderAndForgetsTheSession) {
  current = user("u1");
  start();
  guard->savePendingDeepLink("/timer");
  log.clear();
  current.reset();
  emit(AuthChangeEvent::signedOut);
  std::vector<std::string> expected{
      "profile.clear:u1",   "streak.clear:u1", "guardian.clear:u1", "status.clear", "wipe",
      "notifications.clear"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(guard->isLoggedIn());
  EXPECT_FALSE(guard->userId());
  EXPECT_FALSE(guard->userProfile());
  EXPECT_FALSE(guard->pendingDeepLink());
}

TEST_F(GuardFixture, SignOutUserFromTheEventOrNone) {
  // A recovery link signs the guard in without a remembered user.
  start();
  emit(AuthChangeEvent::passwordRecovery);
  EXPECT_TRUE(guard->isPasswordRecovery());
  EXPECT_EQ(guard->getInitialRoute(), "/reset-password");
  log.clear();
  AuthSession session;
  session.user = user("u9");
  emit(AuthChangeEvent::signedOut, session);
  EXPECT_EQ(log.front(), "profile.clear:u9");
  EXPECT_FALSE(guard->isPasswordRecovery());

  emit(AuthChangeEvent::passwordRecovery);
  log.clear();
  emit(AuthChangeEvent::signedOut);
  EXPECT_EQ(log, (std::vector<std::string>{"status.clear", "wipe", "notifications.clear"}));
}

TEST_F(GuardFixture, RecoveryClearsOnlyWhenSet) {
  start();
  int notified = 0;
  auto sub = guard->addListener([&] { ++notified; });
  guard->clearPasswordRecovery();
  EXPECT_EQ(notified, 0);
  emit(AuthChangeEvent::passwordRecovery);
  notified = 0;
  guard->clearPasswordRecovery();
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(guard->isPasswordRecovery());
}

TEST_F(GuardFixture, PendingDeepLinkRules) {
  start();
  for (const char* ignored :
       {"/", "/auth", "/auth/signup", "/onboarding", "/reset-password", "/presentation"}) {
    guard->savePendingDeepLink(ignored);
    EXPECT_FALSE(guard->pendingDeepLink()) << ignored;
  }
  guard->savePendingDeepLink("/olimpiadas/obmep");
  guard->savePendingDeepLink("/timer");  // the first one wins
  EXPECT_EQ(guard->pendingDeepLink(), "/olimpiadas/obmep");
  EXPECT_EQ(guard->consumePendingDeepLink(), "/olimpiadas/obmep");
  EXPECT_FALSE(guard->consumePendingDeepLink());
}

TEST_F(GuardFixture, OnboardingKeepsTheLinkUntilDone) {
  current = user("u1");
  stored = profile(false);
  start();
  guard->savePendingDeepLink("/simulations");
  EXPECT_EQ(guard->getInitialRoute(), "/onboarding");
  EXPECT_EQ(guard->pendingDeepLink(), "/simulations");
  test::runTask(guard->markOnboardingComplete());
  EXPECT_TRUE(logged("profile.onboarded"));
  EXPECT_TRUE(guard->userProfile()->onboardingCompleted);
  EXPECT_TRUE(guard->userProfile()->onboardingCompletedAt);
  EXPECT_EQ(guard->getInitialRoute(), "/simulations");
}

TEST_F(GuardFixture, SuspensionLiftedReloadsOnceWhileSignedIn) {
  current = user("u1");
  status.suspended = true;
  start();
  log.clear();
  status.suspended = false;
  status.notifyListeners();
  ASSERT_TRUE(runUntil([&] { return logged("streak.init"); }));
  EXPECT_EQ(std::count(log.begin(), log.end(), "profile.fetch"), 1);
  // Suspended again: the reminder record is cleared.
  log.clear();
  status.suspended = true;
  status.notifyListeners();
  test::drainMainContext();
  EXPECT_TRUE(logged("notifications.clear"));
}

TEST_F(GuardFixture, GuardianReminderChangeResyncs) {
  current = user("u1");
  start();
  log.clear();
  guardian.notifyListeners();  // first reading only remembers the value
  test::drainMainContext();
  EXPECT_EQ(log, std::vector<std::string>{"usage.sync"});
  guardian.reminders = false;
  guardian.notifyListeners();
  test::drainMainContext();
  EXPECT_TRUE(logged("notifications.sync"));
}

TEST(GuardianUser, AppMetadataKind) {
  EXPECT_FALSE(isGuardianUser(std::nullopt));
  EXPECT_TRUE(isGuardianUser(user("g", true)));
  AuthUser other = user("x");
  other.appMetadata = {{"account_kind", 1}};
  EXPECT_FALSE(isGuardianUser(other));
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

struct NamedRoutePage : RoutePage {};

// The router wired as the app wires it: redirect over the guard, unknown locations, refresh.
TEST_F(GuardFixture, AppRouterKeepsLinksAndHandlesUnknownLocations) {
  current = user("u1");
  guard = std::make_unique<AuthGuardProvider>(deps());
  ScreenBuilders screens;
  for (const char* p : {"/", "/auth", "/hoje", "/timer", "/onboarding"})
    screens[p] = [](const RouteState&) { return std::make_shared<NamedRoutePage>(); };
  MaintenanceReadings maintenance;
  AppRouterSources sources{guard.get(), &maintenance, &status, &guardian, &usage};
  auto router = createAppRouter(screens, sources);
  ASSERT_TRUE(runUntil([&] { return guard->isInitialized(); }));

  router->go("/timer");
  EXPECT_EQ(router->location(), "/timer");
  // Unknown while initialised: the initial route, and a pending link is dropped.
  guard->savePendingDeepLink("/questions/1");
  router->go("/nada-aqui");
  EXPECT_EQ(router->location(), "/hoje");
  EXPECT_FALSE(guard->pendingDeepLink());

  // Signing out re-runs the redirect through the guard's notification.
  current.reset();
  emit(AuthChangeEvent::signedOut);
  EXPECT_EQ(router->location(), "/auth");
  // The page the user was on is kept for after sign-in; a later link does not replace it.
  EXPECT_EQ(guard->pendingDeepLink(), "/hoje");
  router->go("/timer");
  EXPECT_EQ(router->location(), "/auth");
  EXPECT_EQ(guard->pendingDeepLink(), "/hoje");
}

// A page that sends the visitor to sign in keeps its link; once signed in the router takes it
// back there, though the guard's notification runs the redirect more than once.
TEST_F(GuardFixture, SignInFromAJoinLinkReturnsToIt) {
  guard = std::make_unique<AuthGuardProvider>(deps());
  ScreenBuilders screens;
  for (const char* p : {"/", "/auth", "/hoje", "/onboarding", "/simulations/join/:code"})
    screens[p] = [](const RouteState&) { return std::make_shared<NamedRoutePage>(); };
  MaintenanceReadings maintenance;
  AppRouterSources sources{guard.get(), &maintenance, &status, &guardian, &usage};
  auto router = createAppRouter(screens, sources);
  ASSERT_TRUE(runUntil([&] { return guard->isInitialized(); }));
  std::vector<std::string> seen;
  router->signalChanged().connect([&](NavigationKind) { seen.push_back(router->location()); });

  router->go("/simulations/join/TURMA9");
  EXPECT_EQ(router->location(), "/simulations/join/TURMA9") << "public while signed out";
  // "Criar conta / Entrar".
  guard->savePendingDeepLink("/simulations/join/TURMA9");
  router->go("/auth");
  EXPECT_EQ(router->location(), "/auth");

  current = user("u1");
  emit(AuthChangeEvent::signedIn);
  EXPECT_EQ(router->location(), "/simulations/join/TURMA9");
  EXPECT_FALSE(guard->pendingDeepLink());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "/hoje"), 0) << "never by way of Today";
  // Later notifications leave the student where they are.
  guardian.notifyListeners();
  test::drainMainContext();
  EXPECT_EQ(router->location(), "/simulations/join/TURMA9");
}

}  // namespace
}  // namespace pexaro
