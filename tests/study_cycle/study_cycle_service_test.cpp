// The study-cycle service against a real pexaro-devbackend: freshness, single flight, the
// fingerprint, the disk copy, the retry after a deadlock and the sign-out race.

#include <fmt/format.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/auth/auth_service.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/user/streak_service.h"
#include "devbackend_process.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

// Runs the study-cycle service against a backend process and checks what it keeps in memory, on
// disk and in its notifiers. The service is a singleton, so the fixture resets it around each test
// and gives the test its own directory and backend. Tests sign in first, then run the service's
// tasks on the main loop through runTask, or through launch and runUntil when requests must
// overlap. Later tests use a second fixture that records the HTTP calls, which lets them tell an
// answer from memory from one that was fetched.
class CycleServiceTest : public ::testing::Test {
 protected:
  // The local stores are pointed at the temporary directory before the client and services are set
  // up. The session is kept in memory only, so each test starts signed out.
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    StreakService::instance().resetForTesting();
    StudyCycleService::instance().resetForTesting();
  }
  // Queued callbacks are run first, while the services, the client and the stores they may touch
  // still exist. The stores are closed last for the same reason.
  void TearDown() override {
    test::drainMainContext();
    StudyCycleService::instance().resetForTesting();
    StreakService::instance().resetForTesting();
    SupabaseClient::resetInstance();
    test::closeLocalStores();
  }
  // Gives the user's id, or an empty string when the reply has no user. Tests that build storage
  // keys from the id should assert that it is not empty.
  std::string signIn(const std::string& email) {
    auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
    return res.user ? res.user->id : std::string();
  }
  StudyCycleService& service() { return StudyCycleService::instance(); }

  // Members are destroyed in reverse order after TearDown, so the backend goes before the
  // directory does.
  test::TempDir dir_;
  test::DevBackendProcess server_;
};

TEST_F(CycleServiceTest, StateIsSharedFreshAndUnchangedKeepsTheRecord) {
  test::FakeClock clock(test::FakeClock::kDefaultEpochMs);
  // The fake clock starts at the machine's time, level with the backend, which is a separate
  // process that this clock does not move.
  clock.setNowMs(g_get_real_time() / 1000);
  const std::string uid = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(uid.empty());
  int notified = 0;
  // Counts published changes: one for the first load, none for an unchanged reply, and a second
  // once the topic has been added.
  auto sub = service().stateNotifier.addListener([&] { ++notified; });

  // Two readers at once share one request.
  auto a = test::launch(service().getState());
  auto b = test::launch(service().getState());
  ASSERT_TRUE(test::runUntil([&] { return a.done() && b.done(); }));
  auto first = a.take();
  ASSERT_TRUE(first);
  // Both readers must get the same object, not two equal ones; the single notification below
  // confirms that it was published once.
  EXPECT_EQ(first, b.take());
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(first->groups.size(), 2u);

  // The disk copy is written in the record's form, with its time.
  auto& store = PreferencesStore::instance();
  // The disk write may finish after getState has returned, so the test waits for the key before
  // reading it.
  ASSERT_TRUE(test::runUntil(
      [&] { return store.getString(StudyCycleService::stateKey(uid)).has_value(); }));
  EXPECT_EQ(Json::parse(*store.getString(StudyCycleService::stateKey(uid))), first->toJson());
  EXPECT_TRUE(store.getInt(StudyCycleService::stateTimeKey(uid)));

  // Within 300 s memory answers; a forced read of an unchanged cycle keeps the same object.
  EXPECT_EQ(runTask(service().getState()), first);
  EXPECT_EQ(runTask(service().getState(true)), first);
  EXPECT_EQ(notified, 1);

  // A change elsewhere moves the fingerprint once the state is stale.
  runTask(SupabaseClient::instance().rpc(
      "upsert_study_group_topic",
      nlohmann::json{{"p_subject_id", first->groups[1].allSubjects[0].id},
                     {"p_name", "Geometria plana"},
                     {"p_id", nullptr},
                     {"p_size", 2},
                     {"p_priority", 2},
                     {"p_note", nullptr},
                     {"p_link_url", nullptr},
                     {"p_clear_note", false},
                     {"p_clear_link", false}}));
  // The topic was added by a direct call that went past the service, so nothing told the service
  // its state had changed and memory still answers.
  EXPECT_EQ(runTask(service().getState()), first) << "still fresh";
  // One second over the 300 s limit, so the next plain read has to ask the server.
  clock.advance(std::chrono::seconds(301));
  auto moved = runTask(service().getState());
  ASSERT_TRUE(moved);
  EXPECT_NE(moved, first);
  EXPECT_NE(moved->fp, first->fp);
  EXPECT_EQ(notified, 2);
}

TEST_F(CycleServiceTest, OfflineStartFromFreshAndStaleDiskCopies) {
  const std::string uid = signIn("aluna@pexaro.dev");
  auto live = runTask(service().getState());
  ASSERT_TRUE(live);
  auto& store = PreferencesStore::instance();
  ASSERT_TRUE(test::runUntil(
      [&] { return store.getString(StudyCycleService::stateKey(uid)).has_value(); }));

  // A fresh copy opens at once, before any reply.
  service().reset();
  auto fromDisk = runTask(service().getState());
  ASSERT_TRUE(fromDisk);
  // Fingerprints are compared because the copy read from disk is a new object, not the one held
  // before the reset.
  EXPECT_EQ(fromDisk->fp, live->fp);
  // Lets work that is already queued run before the stored time is overwritten.
  test::drainMainContext();

  // A stale copy still answers when the backend is gone.
  store.setInt(StudyCycleService::stateTimeKey(uid), 0);
  service().reset();
  // With the backend stopped and the memory empty, only the disk copy can answer.
  server_.stop();
  auto offline = runTask(service().getState());
  ASSERT_TRUE(offline);
  EXPECT_EQ(offline->groups.size(), live->groups.size());
  // The offline answer is published too, so listeners see the same record as the caller.
  EXPECT_EQ(service().stateNotifier.value(), offline);
}

TEST_F(CycleServiceTest, DeadlockIsRetriedOnceAndRefusalsBecomeExceptions) {
  signIn("aluna@pexaro.dev");
  // Makes the procedure fail with a deadlock once; the retry then succeeds and the caller notices
  // nothing.
  server_.post("/_dev/deadlock", R"({"procedure":"get_study_cycle_round_blocks"})");
  auto blocks = runTask(service().getWeekBlocks());
  ASSERT_TRUE(blocks);
  EXPECT_FALSE(blocks->blocks.empty());

  // Two deadlocks use up both the first attempt and the retry. The database error then reaches the
  // caller as a PostgrestException, not as a StudyCycleException.
  server_.post("/_dev/deadlock", R"({"procedure":"get_study_cycle_today","times":2})");
  EXPECT_THROW(runTask(service().call("get_study_cycle_today", Json::object())), PostgrestException)
      << "no third attempt";

  try {
    runTask(service().completeBlock("00000000-0000-0000-0000-000000000000"));
    // Without this line the test would pass when nothing is thrown.
    ADD_FAILURE() << "a missing block was accepted";
  } catch (const StudyCycleException& e) {
    EXPECT_EQ(e.code(), "block_not_found");
    EXPECT_EQ(e.message(), "Esse bloco não está mais disponível.");
  }
}

TEST_F(CycleServiceTest, CompletingABlockCreditsAndRefreshesBlocksAndToday) {
  signIn("aluna@pexaro.dev");
  auto blocks = runTask(service().getWeekBlocks());
  ASSERT_TRUE(blocks);
  // Takes the first pending block, whichever it is, so the test does not depend on fixed ids in
  // the demo data.
  std::string pending;
  for (const auto& b : blocks->blocks)
    if (b.status == BlockStatus::pending) {
      pending = b.id;
      break;
    }
  ASSERT_FALSE(pending.empty());
  auto credit = runTask(service().completeBlock(pending));
  EXPECT_GT(credit.minutes, 0);
  EXPECT_TRUE(credit.isManual) << "done without the timer";
  EXPECT_EQ(credit.xp, 0) << "XP only comes with the timer";
  // Read from the notifier and not through getWeekBlocks, which could fetch by itself;
  // completeBlock must have refreshed the blocks already.
  auto after = service().blocksNotifier.value();
  ASSERT_TRUE(after);
  EXPECT_NE(after, blocks);
  // Stays false if the block is absent from the new list, so a lost block fails the test as well.
  // A block completed this way must also be open to undo.
  bool done = false;
  for (const auto& b : after->blocks)
    if (b.id == pending) done = b.status == BlockStatus::done && b.undoable;
  EXPECT_TRUE(done);
  // The test never asked for the agenda, so it can only have been loaded by completeBlock.
  EXPECT_TRUE(service().todayNotifier.value());
}

TEST_F(CycleServiceTest, RepliesStartedBeforeSignOutAreDropped) {
  const std::string uid = signIn("aluna@pexaro.dev");
  auto pending = test::launch(service().getState());
  auto windows = test::launch(service().getWindows());
  service().reset();  // the sign-out hook runs while both requests travel
  ASSERT_TRUE(test::runUntil([&] { return pending.done() && windows.done(); }));
  // The dropped tasks still finish, with an empty state and an empty list, so callers must be
  // ready for both.
  EXPECT_FALSE(pending.take());
  EXPECT_TRUE(windows.take().empty());
  EXPECT_FALSE(service().stateNotifier.value());
  EXPECT_FALSE(service().windowsNotifier.value());
  // Gives a late disk write the chance to run, so that the check below would catch it.
  test::drainMainContext();
  EXPECT_FALSE(PreferencesStore::instance().getString(StudyCycleService::stateKey(uid)));
}

TEST_F(CycleServiceTest, WindowsAreTheUsersOwn) {
  signIn("aluna@pexaro.dev");
  auto windows = runTask(service().getWindows());
  ASSERT_EQ(windows.size(), 7u);
  EXPECT_EQ(windows[0].rangeLabel(), "19:00 \u2013 22:00");
  // Signing out runs the service's hook: nothing of this account is held any longer.
  AuthService::wipeLocalData();
  EXPECT_FALSE(service().windowsNotifier.value());
  runTask(SupabaseClient::instance().auth().signOut());
  // Without a session the call gives an empty list instead of throwing.
  EXPECT_TRUE(runTask(service().getWindows()).empty());
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

// Only the state is loaded beforehand, so the blocks and the agenda found afterwards were fetched
// by invalidate itself.
TEST_F(CycleServiceTest, InvalidateRefreshesStateBlocksAndToday) {
  signIn("aluna@pexaro.dev");
  auto before = runTask(service().getState());
  ASSERT_TRUE(before);
  runTask(service().invalidate());
  EXPECT_EQ(service().stateNotifier.value(), before) << "an unchanged cycle keeps its record";
  EXPECT_TRUE(service().blocksNotifier.value());
  EXPECT_TRUE(service().todayNotifier.value());
  EXPECT_EQ(service().todayNotifier.value()->checkins.size(), 1u);
}

}  // namespace
}  // namespace pexaro

#include "core/db/hive_db.h"
#include "cycle_test_support.h"
#include "features/pages/practice/controllers/study_stats_controller.h"
#include "features/pages/practice/models/practice_snapshot.h"
#include "features/pages/today/services/today_sources.h"
#include "features/screens/study_cycle/dashboard/services/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/services/study_cycle_today_source.h"

namespace pexaro {
namespace {

// Adds call counting to the shared client fixture. The Hive singleton is reset after the base
// teardown, so boxes opened by one test do not reach the next.
class CycleReadsTest : public test::CycleClientTest {
 protected:
  void TearDown() override {
    test::CycleClientTest::TearDown();
    HiveDB::instance().resetForTesting();
  }
  StudyCycleService& service() { return StudyCycleService::instance(); }
  // Counts the recorded calls of one procedure. Tests compare it with an earlier count, because
  // signing in or a previous step may have made calls already.
  long count(const std::string& name) const {
    return std::count_if(http_->calls.begin(), http_->calls.end(),
                         [&](const auto& c) { return c.name == name; });
  }
};

// The round's blocks and today's agenda are served from memory for 60 s, the agenda never
// past the end of its day. Both clocks are moved to 90 s before the device's next midnight.
TEST_F(CycleReadsTest, BlocksAndTodayAreFreshForSixtySecondsAndTodayNotPastMidnight) {
  const int64_t real = g_get_real_time() / 1000;
  CivilDateTime day = DateTime::fromEpochMs(real).fields();
  // Start of the device's current day plus 24 hours in milliseconds.
  int64_t midnight = DateTime::local(day.year, day.month, day.day).epochMs() + 86'400'000;
  // Keeps the start at least 5 s ahead of the real time, so the backend's clock is moved forward
  // and not back. At 23:59:00, for example, 90 s before midnight is 23:58:30, already past, so the
  // next day's midnight is used.
  if (midnight - 90'000 < real + 5'000) midnight += 86'400'000;
  const int64_t start = midnight - 90'000;
  // The backend runs on its own clock and must get the same shift as the fake one, before signing
  // in, or the two would disagree about the day.
  server_.post("/_dev/clock", fmt::format(R"({{"advance_ms":{}}})", start - real));
  test::FakeClock clock(start);
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());

  auto today = runTask(service().getToday(true));
  auto blocks = runTask(service().getWeekBlocks(true));
  ASSERT_TRUE(today && blocks);
  const long todayCalls = count("get_study_cycle_today");
  const long blockCalls = count("get_study_cycle_round_blocks");

  // One millisecond short of the limit: both answers must be the held objects, with no new call.
  clock.advance(std::chrono::milliseconds(59'999));
  EXPECT_EQ(runTask(service().getWeekBlocks()), blocks);
  EXPECT_EQ(runTask(service().getToday()), today);
  EXPECT_EQ(count("get_study_cycle_today"), todayCalls);
  EXPECT_EQ(count("get_study_cycle_round_blocks"), blockCalls);

  // The age is now exactly 60 000 ms, so the limit itself already counts as stale. The time is
  // 23:59:30.
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_NE(runTask(service().getWeekBlocks()), blocks);
  EXPECT_EQ(count("get_study_cycle_round_blocks"), blockCalls + 1) << "60 s is stale";

  // Fetched at 23:59:40; 30 s later the held agenda is yesterday's.
  clock.advance(std::chrono::milliseconds(10'000));
  // The forced read restarts the agenda's age. At 00:00:10 it is only 30 s old, well under 60 s,
  // so the request counted below can only come from the change of day.
  runTask(service().getToday(true));
  const long before = count("get_study_cycle_today");
  clock.advance(std::chrono::milliseconds(30'000));
  runTask(service().getToday());
  EXPECT_EQ(count("get_study_cycle_today"), before + 1);
}

TEST_F(CycleReadsTest, StateIsFreshForThreeHundredSecondsAndThePriorityComesWithIt) {
  test::FakeClock clock(g_get_real_time() / 1000);
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  auto state = runTask(service().getState());
  ASSERT_TRUE(state);
  EXPECT_FALSE(http_->last("get_study_cycle_state")->params.contains("p_known_fp"))
      << "nothing held: no fingerprint";
  // One millisecond under 300 s, so the state and the priority inside it are both still served
  // from memory.
  clock.advance(std::chrono::milliseconds(299'999));
  EXPECT_EQ(runTask(service().getState()), state);
  auto priority = runTask(service().getTopPriority());
  ASSERT_TRUE(priority);
  EXPECT_EQ(count("get_study_cycle_state"), 1);
  EXPECT_EQ(count("get_study_cycle_top_priority"), 0) << "taken from the fresh state";
  // At exactly 300 s the held state is stale, and getTopPriority calls its own procedure instead
  // of using it.
  clock.advance(std::chrono::milliseconds(1));
  runTask(service().getTopPriority());
  EXPECT_EQ(count("get_study_cycle_top_priority"), 1);
  EXPECT_EQ(runTask(service().getState()), state) << "unchanged: the same record";
  // The held fingerprint is the only parameter sent. The server can then report that nothing
  // changed, and the service keeps its record.
  EXPECT_EQ(http_->last("get_study_cycle_state")->params,
            nlohmann::json(Json{{"p_known_fp", *state->fp}}));
}

TEST_F(CycleReadsTest, TheTodaySourceAndPracticeLineReadTheDemoStudentsCycle) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  installStudyCycleTodaySource();
  auto& source = TodaySources::studyCycle();
  // Three answers are possible: no value while nothing is loaded, true with a cycle, and false for
  // an account without one, as checked at the end.
  EXPECT_EQ(source.hasGroups(), std::nullopt) << "nothing loaded yet";
  int heard = 0;
  auto sub = source.addListener([&] { ++heard; });
  auto view = runTask(source.getTopPriority());
  ASSERT_TRUE(view);
  EXPECT_EQ(source.hasGroups(), true);
  EXPECT_GE(heard, 1);
  auto state = service().stateNotifier.value();
  // Each link is checked before p refers into the state; the shared state variable keeps that
  // reference valid.
  ASSERT_TRUE(state && state->topPriority && state->topPriority->nextBlock);
  const StudyCyclePriority& p = *state->topPriority;
  EXPECT_EQ(view->path, p.subjectName + " › " + p.topicName);
  EXPECT_EQ(view->groupLabel, p.groupLabel);
  EXPECT_EQ(view->totalBlocks, p.totalBlocks);
  ASSERT_TRUE(view->nextBlock);
  EXPECT_EQ(view->nextBlock->plannedSeconds, p.nextBlock->plannedSeconds);
  // The default makes an absent key fail the comparison instead of throwing; -1 does the same for
  // the seconds below.
  EXPECT_EQ(view->nextBlock->topicRef.value("blockId", ""), p.nextBlock->id);
  // The time left until the block can close is 60% of the plan, rounded up, minus the time already
  // spent. With 1500 s planned and 300 s done, (9000 + 9) / 10 gives 900, which leaves 600. With
  // 1501 s planned the share is 900.6 and becomes 901.
  EXPECT_EQ(view->nextBlock->topicRef.value("blockCloseSeconds", -1),
            (p.nextBlock->plannedSeconds * 6 + 9) / 10 - p.nextBlock->actualSeconds);
  EXPECT_EQ(view->topicRef.value("topicId", ""), p.topicId);
  // The outer reference names just the topic; the block id belongs to the one inside nextBlock.
  EXPECT_FALSE(view->topicRef.contains("blockId"));
  EXPECT_EQ(count("get_study_cycle_top_priority"), 0) << "the state carried it";

  // Practice's line: the round's blocks done out of all of them, the same figures the cycle's
  // own round strip shows from the round's blocks (a skipped block counts on neither).
  auto sources = StudyStatsSources::production();
  auto input = sources.cycleState();
  ASSERT_TRUE(input);
  // A forced read, so the blocks come from the server and not from an earlier copy.
  auto round = runTask(service().getWeekBlocks(true));
  ASSERT_TRUE(round);
  const CycleHomeData home(state, round, nullptr);
  // Guards against comparing two empty rounds, which would agree without proving anything.
  ASSERT_GT(home.totalCount(), 0);
  EXPECT_EQ(practice::studyCycleStatLabel(input),
            fmt::format("{}/{} blocos desta semana", home.doneCount(), home.totalCount()));
  EXPECT_EQ(state->blocks.done, home.doneCount());
  // Compares addresses: the practice page must listen to the service's own notifier, not to a
  // copy.
  EXPECT_EQ(sources.cycle, &service().stateNotifier);

  // The other demo account has no cycle yet.
  service().reset();
  runTask(SupabaseClient::instance().auth().signOut());
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  auto empty = runTask(sources.loadCycle());
  EXPECT_EQ(practice::studyCycleStatLabel(empty), "Monte seu primeiro ciclo");
  EXPECT_EQ(source.hasGroups(), false);
  EXPECT_FALSE(runTask(source.getTopPriority()));
  // The source was installed in a shared registry, so it is removed to keep later tests from
  // finding it.
  TodaySources::resetForTesting();
}

// The debug screen's "Limpar cache do Ciclo": the disk copy and the dashboard's copies go, the
// held state stays shown, and the next plain read asks the server.
TEST_F(CycleReadsTest, ClearingTheLocalCachesRemovesTheDiskCopyAndAsksAgain) {
  // The box is used directly below, so the database has to be opened first.
  HiveDB::instance().init();
  const std::string uid = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(uid.empty());
  auto held = runTask(service().getState());
  ASSERT_TRUE(held);
  auto& store = PreferencesStore::instance();
  // The copy must be on disk before it is cleared; otherwise the checks for its absence could pass
  // without anything being removed.
  ASSERT_TRUE(test::runUntil(
      [&] { return store.getString(StudyCycleService::stateKey(uid)).has_value(); }));
  auto& box = HiveDB::instance().cycleDashboard();
  // Dashboard keys are the user's id followed by the period. An empty snapshot is enough, since
  // only its presence matters.
  box.put(uid + "_week", StudyCycleDashboardSnapshot{});
  const long calls = count("get_study_cycle_state");
  EXPECT_EQ(runTask(service().getState()), held);
  EXPECT_EQ(count("get_study_cycle_state"), calls) << "fresh: memory answers";

  runTask(service().clearLocalCaches());
  EXPECT_FALSE(store.getString(StudyCycleService::stateKey(uid)));
  EXPECT_FALSE(store.getInt(StudyCycleService::stateTimeKey(uid)));
  EXPECT_EQ(box.raw().length(), 0u);
  EXPECT_EQ(service().stateNotifier.value(), held);
  // A plain read, not a forced one: the held state is young enough by age, yet clearing the caches
  // has made it count as stale.
  runTask(service().getState());
  EXPECT_EQ(count("get_study_cycle_state"), calls + 1);
}

TEST_F(CycleReadsTest, DashboardSnapshotsOfTheUserGoOnInvalidateAndAllOnReset) {
  HiveDB::instance().init();
  const std::string uid = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(uid.empty());
  ASSERT_TRUE(HiveDB::instance().isReady());
  auto& box = HiveDB::instance().cycleDashboard();
  box.put(uid + "_week", StudyCycleDashboardSnapshot{});
  box.put(uid + "_month", StudyCycleDashboardSnapshot{});
  // An entry of another account, there to show that invalidate removes by user and leaves the
  // rest.
  box.put("outra-conta_week", StudyCycleDashboardSnapshot{});
  runTask(StudyCycleDashboardService::instance().invalidate());
  EXPECT_EQ(box.raw().keys(), std::vector<std::string>{"outra-conta_week"});

  // The cycle's invalidation drops them too; its reset empties the whole box.
  box.put(uid + "_week", StudyCycleDashboardSnapshot{});
  runTask(service().invalidate());
  EXPECT_EQ(box.raw().keys(), std::vector<std::string>{"outra-conta_week"});
  service().reset();
  // The box may be emptied after reset has returned, so the test waits for it. If the other
  // account's entry stayed, the wait would fail.
  ASSERT_TRUE(test::runUntil([&] { return box.raw().length() == 0; }));
}

}  // namespace
}  // namespace pexaro
