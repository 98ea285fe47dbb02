/*
 * Runs the app's start from its startup steps to the splash's first location, then the reminder
 * record kept for a user. Coroutine tasks are run to their end with runTask, and drainMainContext
 * lets work queued on the main context finish before a result is read. The splash is tested in
 * three parts: the controller's timing on a fake clock, the frame values as a function of time,
 * and the service's choice of route. The service and notification tests hand in lambdas that read
 * test variables, so one object meets several states in turn, and the order of the steps in those
 * tests matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/app_startup.h"
#include "core/app/shell_readings.h"
#include "core/async/completer.h"
#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/services/notifications/notification_service.h"
#include "features/screens/splash/splash_controller.h"
#include "features/screens/splash/splash_frame.h"
#include "features/screens/splash/splash_service.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;

// The steps capture the counters and bFails by reference, so the second run() sees the changed
// flag without a new AppStartup. Step a succeeds in the first run and is left out of the second,
// which gives runsA 1 and runsB 2.
TEST(AppStartup, FailedStepIsReportedAndOnlyItIsRetried) {
  int runsA = 0, runsB = 0;
  bool bFails = true;
  AppStartup startup({{"a",
                       [&]() -> Task<void> {
                         ++runsA;
                         co_return;
                       }},
                      {"b", [&]() -> Task<void> {
                         ++runsB;
                         // The exception's text becomes the failure entry, after the step's name
                         // and a colon: "b: disco cheio".
                         if (bFails) throw std::runtime_error("disco cheio");
                         co_return;
                       }}});
  EXPECT_FALSE(test::runTask(startup.run()));
  ASSERT_EQ(startup.failures().size(), 1u);
  EXPECT_EQ(startup.failures()[0], "b: disco cheio");
  bFails = false;
  EXPECT_TRUE(test::runTask(startup.run()));
  // A successful retry clears the earlier entry; failures() does not add up over runs.
  EXPECT_TRUE(startup.failures().empty());
  EXPECT_EQ(runsA, 1);
  EXPECT_EQ(runsB, 2);
}

// A failure the student can mend reaches the error page with its own text; the others only the log.
TEST(AppStartup, AProblemsTextIsKeptForTheErrorPage) {
  const std::string text = localFolderProblem(
      "/home/ana/Documents/pexaro_db", std::make_error_code(std::errc::read_only_file_system));
  AppStartup startup({{"servidor",
                       []() -> Task<void> {
                         // The co_return after the throw is never reached, but it makes the lambda
                         // a coroutine. Without it the lambda would be a plain function that
                         // throws from the call itself, before there is a Task.
                         throw std::runtime_error("sem rede");
                         co_return;
                       }},
                      {"armazenamento local", [text]() -> Task<void> {
                         throw StartupProblem(text);
                         co_return;
                       }}});
  EXPECT_FALSE(test::runTask(startup.run()));
  // Both steps are listed, so the first failure did not stop the second step from running. Only
  // the StartupProblem reaches problems(), with its text unchanged and no step name in front.
  EXPECT_EQ(startup.failures().size(), 2u);
  ASSERT_EQ(startup.problems(), std::vector<std::string>{text});
}

TEST(AppStartup, ALocalFolderProblemSaysThePathTheCauseAndTheRemedy) {
  struct Case {
    std::errc cause;
    const char* says;
    const char* remedy;
  };
  for (const Case& c : {
           Case{std::errc::read_only_file_system, "sistema de arquivos somente leitura",
                "Permita a gravação nesse local"},
           Case{std::errc::permission_denied, "permissão negada", "Permita a gravação"},
           Case{std::errc::no_space_on_device, "não há espaço livre no disco",
                "Libere espaço no disco"},
           Case{std::errc::not_a_directory, "um arquivo ocupa o lugar de uma pasta",
                "Mova ou renomeie esse arquivo"},
       }) {
    const std::string text =
        localFolderProblem("/home/ana/Documents/pexaro_db", std::make_error_code(c.cause));
    // rfind with position 0 can match only at the start, so this is a starts-with test that does
    // not search the rest of the text.
    EXPECT_EQ(text.rfind("Não foi possível criar a pasta /home/ana/Documents/pexaro_db: ", 0), 0u)
        << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find(c.remedy), std::string::npos) << text;
  }
  // The loop checks pieces; this pins one whole sentence, with its punctuation and the order path,
  // cause, remedy.
  EXPECT_EQ(localFolderProblem("/x", std::make_error_code(std::errc::read_only_file_system)),
            "Não foi possível criar a pasta /x: sistema de arquivos somente leitura. Permita a "
            "gravação nesse local e tente de novo.");
}

// An existing store folder that refuses its files: the folder, the cause and the remedy.
TEST(AppStartup, ALocalStoreProblemSaysTheFolderTheCauseAndTheRemedy) {
  const std::string folder = "/home/ana/Documents/pexaro_db";
  struct Case {
    // A full error_code and not an errc, so that a case can also hold the empty code. That one
    // means no system error was given, and the text then names the file as damaged.
    std::error_code cause;
    const char* says;
    const char* remedy;
  };
  for (const Case& c : {
           Case{std::make_error_code(std::errc::read_only_file_system),
                "sistema de arquivos somente leitura", "Permita a gravação nesse local"},
           Case{std::make_error_code(std::errc::permission_denied), "permissão negada",
                "Permita a gravação nesse local"},
           Case{std::make_error_code(std::errc::no_space_on_device), "não há espaço livre no disco",
                "Libere espaço no disco"},
           Case{std::make_error_code(std::errc::is_a_directory),
                "uma pasta ocupa o lugar de um arquivo", "Mova ou renomeie essa pasta"},
           Case{{},
                "o arquivo timer_sessions.sqlite está danificado",
                "Com o Pexaro fechado, mova esse arquivo para fora da pasta"},
       }) {
    const std::string text = localStoreProblem(folder, "timer_sessions.sqlite", c.cause);
    EXPECT_EQ(
        text.rfind("Não foi possível abrir o armazenamento local na pasta " + folder + ": ", 0), 0u)
        << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find(c.remedy), std::string::npos) << text;
  }
}

// The splash's timing on a fake clock.
struct SplashTimingTest : ::testing::Test {
  test::FakeClock clock;
  Completer<std::string> checks;
  std::vector<std::string> navigations;

  // Builds and starts a controller whose checks end only when the test completes `checks`. The
  // navigation callback is set before start(), so no early navigation is missed, and the drain
  // lets queued work run before the test moves the clock.
  std::unique_ptr<SplashController> make(bool viaLink) {
    auto c = std::make_unique<SplashController>(viaLink, [this] { return checks.future(); });
    c->onNavigate = [this](const std::string& l) { navigations.push_back(l); };
    c->start();
    test::drainMainContext();
    return c;
  }
};

// The checks finish at 0 ms, so only the minimum time holds the splash: at 2399 ms it still stays,
// and one more millisecond starts the exit.
TEST_F(SplashTimingTest, QuickChecksStillShowTheSplashFor2400ms) {
  auto c = make(false);
  checks.complete("/hoje");
  test::drainMainContext();
  clock.advance(2399ms);
  EXPECT_FALSE(c->exiting());
  clock.advance(1ms);
  test::drainMainContext();
  EXPECT_TRUE(c->exiting());
  EXPECT_TRUE(navigations.empty());  // the exit animation runs first
  c->exitComplete();
  // A second report of the same exit must not navigate again; the list below holds one entry.
  c->exitComplete();
  EXPECT_EQ(navigations, std::vector<std::string>{"/hoje"});
}

TEST_F(SplashTimingTest, SlowChecksExitAsSoonAsTheyFinish) {
  auto c = make(false);
  // Well past the 2400 ms minimum, so from here only the checks hold the splash back. The exit
  // then starts without the clock moving again.
  clock.advance(5000ms);
  EXPECT_FALSE(c->exiting());
  checks.complete("/auth");
  test::drainMainContext();
  EXPECT_TRUE(c->exiting());
  EXPECT_EQ(c->nextLocation(), "/auth");
}

// The clock never advances here: the location is navigated to as soon as the checks finish, with
// no exit phase and no exitComplete() call.
TEST_F(SplashTimingTest, DeepLinkSkipsThePauseAndTheExit) {
  auto c = make(true);
  checks.complete("/questions/9");
  test::drainMainContext();
  EXPECT_FALSE(c->exiting());
  EXPECT_EQ(navigations, std::vector<std::string>{"/questions/9"});
}

// The frame is computed from its arguments alone: the time since the entrance, the time into the
// exit (nullopt while there is none) and whether motion is reduced. No clock or widget is needed.
TEST(SplashFrame, EntranceAndExit) {
  auto start = splashFrameAt(0ms, std::nullopt, false);
  EXPECT_EQ(start.wordmarkOpacity, 0);
  EXPECT_DOUBLE_EQ(start.wordmarkRise, 0.12);
  EXPECT_EQ(start.loaderOpacity, 0);
  auto mid = splashFrameAt(680ms, std::nullopt, false);
  EXPECT_EQ(mid.loaderOpacity, 0);  // the loader waits 680 ms
  auto settled = splashFrameAt(1200ms, std::nullopt, false);
  EXPECT_EQ(settled.wordmarkOpacity, 1);
  EXPECT_EQ(settled.wordmarkRise, 0);
  EXPECT_EQ(settled.loaderOpacity, 1);
  // At 480 ms into the exit the column is fully transparent and lifted by 20.
  auto gone = splashFrameAt(3000ms, 480ms, false);
  EXPECT_EQ(gone.columnOpacity, 0);
  EXPECT_EQ(gone.columnLift, 20);
  // With reduced motion even the frame at 0 ms has its final opacities, where the normal one
  // starts from 0.
  auto reduced = splashFrameAt(0ms, std::nullopt, true);
  EXPECT_EQ(reduced.wordmarkOpacity, 1);
  EXPECT_EQ(reduced.loaderOpacity, 1);
}

// SplashService over a guard of fakes and readings that can be set.
struct TestMaintenance : MaintenanceReadings {
  bool down = false;
  bool isFullyDown() const override { return down; }
};
struct TestStatus : AccountStatusReadings {
  bool suspended = false;
  bool isSuspended() const override { return suspended; }
};

struct SplashServiceTest : ::testing::Test {
  // The guard reads this through a lambda at each call, so a test can change the user after
  // makeGuard().
  std::optional<AuthUser> user;
  Completer<std::optional<UserProfile>> profile;
  TestMaintenance maintenance;
  TestStatus status;
  std::vector<std::string> log;
  // Declared last and so destroyed first, while the status, profile and user it refers to still
  // exist.
  std::unique_ptr<AuthGuardProvider> guard;

  // Call it before deps(), which copies the raw guard pointer. With holdProfile the profile read
  // waits on `profile` until the test completes it; otherwise it answers at once with onboarding
  // done.
  void makeGuard(bool holdProfile = false) {
    AuthGuardDeps d;
    d.currentUser = [this] { return user; };
    d.readPresentationSeen = [] { return std::optional<bool>(true); };
    d.getProfile = [this, holdProfile](bool) -> Task<std::optional<UserProfile>> {
      if (holdProfile) co_return co_await profile.future();
      UserProfile p;
      p.onboardingCompleted = true;
      co_return p;
    };
    d.accountStatus = &status;
    guard = std::make_unique<AuthGuardProvider>(std::move(d));
  }
  SplashDeps deps() {
    SplashDeps d;
    d.guard = guard.get();
    d.maintenance = &maintenance;
    d.accountStatus = &status;
    d.initializeStreak = [this]() -> Task<void> {
      log.push_back("streak");
      throw std::runtime_error("sem rede");  // logged and swallowed
      co_return;
    };
    d.hydrateAchievements = [this]() -> Task<void> {
      log.push_back("achievements");
      co_return;
    };
    // This fixture has no fake clock, so the wait is kept short for the test whose guard never
    // answers.
    d.guardWait = 50ms;
    return d;
  }
};

// One guard goes through four start states, so each block builds on the flags left by the one
// before.
TEST_F(SplashServiceTest, FirstLocationByStartState) {
  user = AuthUser{};
  user->id = "u1";
  makeGuard();
  EXPECT_EQ(test::runTask(SplashService::initialize(deps())), "/hoje");
  test::drainMainContext();
  // The streak step throws after logging, yet the achievements step still runs and the location
  // stands.
  EXPECT_EQ(log, (std::vector<std::string>{"streak", "achievements"}));

  log.clear();
  status.suspended = true;
  EXPECT_EQ(test::runTask(SplashService::initialize(deps())), "/conta-suspensa");
  EXPECT_TRUE(log.empty());

  maintenance.down = true;  // before any session check
  // The account is still suspended at this point, so the result also shows that maintenance comes
  // before suspension.
  EXPECT_EQ(test::runTask(SplashService::initialize(deps())), "/manutencao");

  maintenance.down = false;
  status.suspended = false;
  user->appMetadata = {{"account_kind", "guardian"}};
  log.clear();
  EXPECT_EQ(test::runTask(SplashService::initialize(deps())), "/responsavel");
  // The guardian's start runs neither the streak nor the achievements step.
  EXPECT_TRUE(log.empty());
}

TEST_F(SplashServiceTest, GuardThatNeverFinishesGivesSignIn) {
  user = AuthUser{};
  user->id = "u1";
  makeGuard(true);
  EXPECT_EQ(test::runTask(SplashService::initialize(deps())), "/auth");
  // The held read is answered only after the expectation, so "/auth" came from the wait running
  // out and not from a missing profile.
  profile.complete(std::nullopt);
}

TEST(NotificationBootstrap, RecordFollowsGuardianAndDefaults) {
  test::TempDir dir;
  // Points the shared store at a file in the temporary folder, before the service writes to it.
  PreferencesStore::useFileForTesting(dir.file("prefs.json"));
  bool allowed = false;
  int cycleSyncs = 0;
  NotificationBootstrapDeps d;
  d.remindersAllowed = [&] { return allowed; };
  d.notificationsEnabled = [] { return true; };
  d.syncStudyCycle = [&]() -> Task<void> {
    ++cycleSyncs;
    co_return;
  };
  int resets = 0;
  d.resetStudyCycle = [&]() -> Task<void> {
    ++resets;
    co_return;
  };
  NotificationBootstrapService service(d);
  UserProfile p;
  p.dailyTime = "1h";
  p.currentStreak = 4;
  test::runTask(service.syncForUser(p));
  auto stored = SmartNotificationState::fromJsonText(
      *PreferencesStore::instance().getString(kSmartNotificationStateKey));
  ASSERT_TRUE(stored);
  // The setting itself returns true, but remindersAllowed returns false, so the record is stored
  // as off. The other values, such as the streak, are still written.
  EXPECT_FALSE(stored->notificationsEnabled);  // the guardian's control wins
  EXPECT_EQ(stored->currentStreak, 4);
  EXPECT_EQ(cycleSyncs, 0);

  allowed = true;
  test::runTask(service.syncForUser(p));
  test::drainMainContext();
  EXPECT_EQ(cycleSyncs, 1);
  // Compares the raw text, so the names and the order of the keys are part of what is checked.
  EXPECT_EQ(*PreferencesStore::instance().getString(kSmartNotificationStateKey),
            R"({"notificationsEnabled":true,"streakReminder":true,"studyGoalReminder":true,)"
            R"("dailyMotivation":true,"weeklyRecap":true,"dailyTime":"1h","currentStreak":4})");

  test::runTask(service.clearAll());
  EXPECT_FALSE(PreferencesStore::instance().containsKey(kSmartNotificationStateKey));
  test::runTask(service.clearAll());  // nothing stored: still resets
  EXPECT_EQ(resets, 2);
}

// Missing keys take their defaults: switches on, streak 0. A null value is accepted too.
TEST(NotificationBootstrap, StoredRecordReading) {
  auto all = SmartNotificationState::fromJsonText("{}");
  ASSERT_TRUE(all);
  EXPECT_TRUE(all->streakReminder && all->weeklyRecap && all->notificationsEnabled);
  EXPECT_EQ(all->currentStreak, 0);
  EXPECT_TRUE(SmartNotificationState::fromJsonText(R"({"weeklyRecap":null})"));
  // Text that is not JSON, JSON that is not an object, and a value of the wrong type each reject
  // the whole record; no field falls back to its default. 1 is no boolean and 1.5 is no whole
  // number.
  for (const char* bad : {"", "[]", "nope", R"({"streakReminder":1})", R"({"currentStreak":1.5})",
                          R"({"dailyTime":3})"})
    EXPECT_FALSE(SmartNotificationState::fromJsonText(bad)) << bad;
}

}  // namespace
}  // namespace pexaro
