// The study-cycle service against a real pexaro-devbackend: freshness, single flight, the
// fingerprint, the disk copy, the retry after a deadlock and the sign-out race.

#include <gtest/gtest.h>

#include "core/auth/auth_service.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/user/streak_service.h"
#include "devbackend_process.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

class CycleServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    StreakService::instance().resetForTesting();
    StudyCycleService::instance().resetForTesting();
  }
  void TearDown() override {
    test::drainMainContext();
    StudyCycleService::instance().resetForTesting();
    StreakService::instance().resetForTesting();
    SupabaseClient::resetInstance();
    test::closeLocalStores();
  }
  std::string signIn(const std::string& email) {
    auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
    return res.user ? res.user->id : std::string();
  }
  StudyCycleService& service() { return StudyCycleService::instance(); }

  test::TempDir dir_;
  test::DevBackendProcess server_;
};

TEST_F(CycleServiceTest, StateIsSharedFreshAndUnchangedKeepsTheRecord) {
  test::FakeClock clock(test::FakeClock::kDefaultEpochMs);
  clock.setNowMs(g_get_real_time() / 1000);
  const std::string uid = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(uid.empty());
  int notified = 0;
  auto sub = service().stateNotifier.addListener([&] { ++notified; });

  // Two readers at once share one request.
  auto a = test::launch(service().getState());
  auto b = test::launch(service().getState());
  ASSERT_TRUE(test::runUntil([&] { return a.done() && b.done(); }));
  auto first = a.take();
  ASSERT_TRUE(first);
  EXPECT_EQ(first, b.take());
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(first->groups.size(), 2u);

  // The disk copy is written in the record's form, with its time.
  auto& store = PreferencesStore::instance();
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
  EXPECT_EQ(runTask(service().getState()), first) << "still fresh";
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
  EXPECT_EQ(fromDisk->fp, live->fp);
  test::drainMainContext();

  // A stale copy still answers when the backend is gone.
  store.setInt(StudyCycleService::stateTimeKey(uid), 0);
  service().reset();
  server_.stop();
  auto offline = runTask(service().getState());
  ASSERT_TRUE(offline);
  EXPECT_EQ(offline->groups.size(), live->groups.size());
  EXPECT_EQ(service().stateNotifier.value(), offline);
}

TEST_F(CycleServiceTest, DeadlockIsRetriedOnceAndRefusalsBecomeExceptions) {
  signIn("aluna@pexaro.dev");
  server_.post("/_dev/deadlock", R"({"procedure":"get_study_cycle_round_blocks"})");
  auto blocks = runTask(service().getWeekBlocks());
  ASSERT_TRUE(blocks);
  EXPECT_FALSE(blocks->blocks.empty());

  server_.post("/_dev/deadlock", R"({"procedure":"get_study_cycle_today","times":2})");
  EXPECT_THROW(runTask(service().call("get_study_cycle_today", Json::object())), PostgrestException)
      << "no third attempt";

  try {
    runTask(service().completeBlock("00000000-0000-0000-0000-000000000000"));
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
  std::string pending;
  for (const auto& b : blocks->blocks)
    if (b.status == BlockStatus::pending) {
      pending = b.id;
      break;
    }
  ASSERT_FALSE(pending.empty());
  auto credit = runTask(service().completeBlock(pending));
  EXPECT_GT(credit.minutes, 0);
  EXPECT_FALSE(credit.isManual);
  auto after = service().blocksNotifier.value();
  ASSERT_TRUE(after);
  EXPECT_NE(after, blocks);
  bool done = false;
  for (const auto& b : after->blocks)
    if (b.id == pending) done = b.status == BlockStatus::done && b.undoable;
  EXPECT_TRUE(done);
  EXPECT_TRUE(service().todayNotifier.value());
}

TEST_F(CycleServiceTest, RepliesStartedBeforeSignOutAreDropped) {
  const std::string uid = signIn("aluna@pexaro.dev");
  auto pending = test::launch(service().getState());
  auto windows = test::launch(service().getWindows());
  service().reset();  // the sign-out hook runs while both requests travel
  ASSERT_TRUE(test::runUntil([&] { return pending.done() && windows.done(); }));
  EXPECT_FALSE(pending.take());
  EXPECT_TRUE(windows.take().empty());
  EXPECT_FALSE(service().stateNotifier.value());
  EXPECT_FALSE(service().windowsNotifier.value());
  test::drainMainContext();
  EXPECT_FALSE(PreferencesStore::instance().getString(StudyCycleService::stateKey(uid)));
}

TEST_F(CycleServiceTest, WindowsAreTheUsersOwn) {
  signIn("aluna@pexaro.dev");
  auto windows = runTask(service().getWindows());
  ASSERT_EQ(windows.size(), 6u);
  EXPECT_EQ(windows[0].rangeLabel(), "19:00 \u2013 22:00");
  // Signing out runs the service's hook: nothing of this account is held any longer.
  AuthService::wipeLocalData();
  EXPECT_FALSE(service().windowsNotifier.value());
  runTask(SupabaseClient::instance().auth().signOut());
  EXPECT_TRUE(runTask(service().getWindows()).empty());
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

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
