// Saving focus sessions against a real pexaro-devbackend: upload, the 8 s limit with the pending
// list and its retry, and a refusal by the table's rules.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/timer/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_supabase_service.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"
#include "timer_backend_prefs.h"

namespace pexaro {
namespace {

using test::runTask;

int64_t wallNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class TimerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
    BoxStore::instance().init(dir_.path() / "pexaro_db");
    timer_test::useOneBackendPreferencesStore();
    HiveDB::instance().init();
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    auto res = runTask(
        SupabaseClient::instance().auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
    ASSERT_TRUE(res.user);
  }
  void TearDown() override {
    server_.post("/_dev/stall", R"({"path": "/rest/v1/timer_sessions", "every_ms": null})");
    test::drainMainContext();
    SupabaseClient::resetInstance();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
  }

  static TimerSessionEntry session(std::string id, int64_t minutesAgo, int64_t seconds) {
    TimerSessionEntry e;
    e.id = std::move(id);
    e.startedAt = DateTime::now().addUs(-minutesAgo * 60'000'000);
    e.durationSeconds = seconds;
    e.savedAt = e.startedAt.addUs(seconds * 1'000'000);
    e.tags = {"matemática"};
    return e;
  }

  static int64_t remoteCount() {
    SessionsPageQuery q;
    q.withCount = true;
    return runTask(TimerSupabaseService().fetchSessionsPage(q)).total.value_or(-1);
  }

  test::DevBackendProcess server_;
  test::TempDir dir_;
  test::FakeClock clock_{wallNowMs()};
};

TEST_F(TimerBackendTest, SaveUploadsAndPagesReadItBack) {
  TimerSyncService sync;
  auto s = session("0b9f3c2e-5a41-4c8e-9d0b-1f2e3a4b5c6d", 60, 1500);
  auto outcome = runTask(sync.saveSession(s));
  EXPECT_EQ(outcome.status, SessionSaveStatus::synced);
  EXPECT_TRUE(sync.pendingIds().empty());
  SessionsPageQuery q;
  q.activityType = "estudo";
  q.withCount = true;
  auto page = runTask(TimerSupabaseService().fetchSessionsPage(q));
  ASSERT_EQ(page.items.size(), 1u);
  EXPECT_EQ(page.total, 1);
  EXPECT_EQ(page.items[0].id, s.id);
  EXPECT_EQ(page.items[0].durationSeconds, 1500);
  EXPECT_EQ(page.items[0].source, "app");
  EXPECT_EQ(page.items[0].startedAt.epochUs() / 1000, s.startedAt.epochUs() / 1000);
  // An activity key with PostgREST syntax in it is a value, never a filter.
  q.activityType = "estudo,activity_type.neq.x";
  EXPECT_TRUE(runTask(TimerSupabaseService().fetchSessionsPage(q)).items.empty());
}

TEST_F(TimerBackendTest, StalledUploadWaitsOnThePendingListAndTheRetryUploadsIt) {
  server_.post("/_dev/stall", R"({"path": "/rest/v1/timer_sessions", "every_ms": 0})");
  TimerSyncService sync;
  auto s = session("7c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f", 90, 1800);
  auto handle = test::launch(sync.saveSession(s));
  clock_.advance(std::chrono::milliseconds(8000));
  ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
  EXPECT_EQ(handle.result().status, SessionSaveStatus::pendingOffline);
  EXPECT_EQ(sync.pendingIds(), std::vector<std::string>{s.id});
  EXPECT_TRUE(TimerCacheService().containsSession(s.id));

  server_.post("/_dev/stall", R"({"path": "/rest/v1/timer_sessions", "every_ms": null})");
  runTask(sync.retryPendingUploads());
  EXPECT_TRUE(sync.pendingIds().empty());
  EXPECT_EQ(remoteCount(), 1);
}

TEST_F(TimerBackendTest, OverlapIsRejectedWithItsSentenceAndLeavesTheDevice) {
  TimerSyncService sync;
  ASSERT_EQ(
      runTask(sync.saveSession(session("11111111-2222-4333-8444-555555555555", 120, 3000))).status,
      SessionSaveStatus::synced);
  auto overlapping = session("66666666-7777-4888-9999-aaaaaaaaaaaa", 100, 1200);
  auto outcome = runTask(sync.saveSession(overlapping));
  EXPECT_EQ(outcome.status, SessionSaveStatus::rejected);
  EXPECT_EQ(outcome.message,
            "Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro "
            "aparelho.");
  EXPECT_FALSE(TimerCacheService().containsSession(overlapping.id));
  EXPECT_TRUE(sync.pendingIds().empty());
  // The table's other rules, each with the sentence the app shows.
  struct Case {
    TimerSessionEntry entry;
    const char* sentence;
  };
  auto unknown = session("bbbbbbbb-cccc-4ddd-8eee-ffffffffffff", 600, 1500);
  unknown.activityType = "violao";
  auto tooManyTags = session("bbbbbbbb-cccc-4ddd-8eee-000000000001", 700, 1500);
  tooManyTags.tags = {"a", "b", "c", "d", "e", "f"};
  auto old = session("bbbbbbbb-cccc-4ddd-8eee-000000000002", 31 * 24 * 60, 1500);
  const Case cases[] = {
      {unknown, "Essa atividade não existe mais. Escolha outra."},
      {tooManyTags, "As tags precisam ter de 1 a 30 caracteres, no máximo 5."},
      {old, "Sessão de mais de 30 dias atrás não pode ser registrada."},
  };
  for (const auto& c : cases) {
    auto r = runTask(sync.saveSession(c.entry));
    EXPECT_EQ(r.status, SessionSaveStatus::rejected) << c.sentence;
    EXPECT_EQ(r.message, c.sentence);
  }
  EXPECT_EQ(remoteCount(), 1);
}

}  // namespace
}  // namespace pexaro
