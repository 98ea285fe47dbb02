// Saving focus sessions against a real pexaro-devbackend: upload, the 8 s limit with the pending
// list and its retry, and a refusal by the table's rules.

#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/date_time.h"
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

// Real time, not the fake clock's: it gives clock_ its starting point, so a session dated some
// minutes ago is just as recent for the devbackend, a separate process with a clock of its own.
int64_t wallNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class TimerBackendTest : public ::testing::Test {
 protected:
  // The order matters: both stores are reset before BoxStore opens in this test's own directory,
  // the preferences file is chosen before HiveDB starts, and the client is rebuilt before the
  // sign-in. The ASSERT ends the set-up here if no user came back, since the tests read and write
  // that user's rows.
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
  // Runs after a failed ASSERT too, so the stall is lifted here as well as in the test that set
  // it. Work still queued on the main loop is drained while the client and the stores exist; the
  // resets come after it.
  void TearDown() override {
    server_.post("/_dev/stall", R"({"path": "/rest/v1/timer_sessions", "every_ms": null})");
    test::drainMainContext();
    SupabaseClient::resetInstance();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
  }

  // Builds a finished session from its age and its length. With 60 minutes ago and 1500 s it
  // started an hour ago and was saved 35 minutes ago; the factors turn minutes and seconds into
  // microseconds.
  static TimerSessionEntry session(std::string id, int64_t minutesAgo, int64_t seconds) {
    TimerSessionEntry e;
    e.id = std::move(id);
    e.startedAt = DateTime::now().addUs(-minutesAgo * 60'000'000);
    e.durationSeconds = seconds;
    e.savedAt = e.startedAt.addUs(seconds * 1'000'000);
    e.tags = {"matemática"};
    return e;
  }

  // Asks the server for its total instead of counting the items of one page. A reply without a
  // total becomes -1, which no expected count can equal.
  static int64_t remoteCount() {
    SessionsPageQuery q;
    q.withCount = true;
    return runTask(TimerSupabaseService().fetchSessionsPage(q)).total.value_or(-1);
  }

  // GoogleTest builds a new fixture for every test: these members exist before SetUp uses them and
  // are destroyed, last one first, after TearDown has reset the singletons.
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
  // The page is read through TimerSupabaseService directly, not through the sync service, so the
  // checks below see what the server stored.
  SessionsPageQuery q;
  q.activityType = "estudo";
  q.withCount = true;
  auto page = runTask(TimerSupabaseService().fetchSessionsPage(q));
  ASSERT_EQ(page.items.size(), 1u);
  EXPECT_EQ(page.total, 1);
  EXPECT_EQ(page.items[0].id, s.id);
  EXPECT_EQ(page.items[0].durationSeconds, 1500);
  EXPECT_EQ(page.items[0].source, "app");
  // Both sides are cut to whole milliseconds: the test does not ask for the microseconds to
  // survive the round trip.
  EXPECT_EQ(page.items[0].startedAt.epochUs() / 1000, s.startedAt.epochUs() / 1000);
  // An activity key with PostgREST syntax in it is a value, never a filter.
  q.activityType = "estudo,activity_type.neq.x";
  // The row is still there under its real key, so an empty page shows that the whole text, comma
  // included, was compared as one value.
  EXPECT_TRUE(runTask(TimerSupabaseService().fetchSessionsPage(q)).items.empty());
}

TEST_F(TimerBackendTest, StalledUploadWaitsOnThePendingListAndTheRetryUploadsIt) {
  // An interval of 0 holds back the replies for this path; posting null, as below, lets them
  // through again.
  server_.post("/_dev/stall", R"({"path": "/rest/v1/timer_sessions", "every_ms": 0})");
  TimerSyncService sync;
  auto s = session("7c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f", 90, 1800);
  // Launched, not run to its end: the save cannot finish until the clock is moved, and runTask
  // would wait here before the next line could move it.
  auto handle = test::launch(sync.saveSession(s));
  // Reaches the upload's 8 s limit in fake time, so the test does not wait for it.
  clock_.advance(std::chrono::milliseconds(8000));
  // The main loop still has to run after the jump for the save to notice the limit. The ASSERT
  // guards the next line, as a result can be read only from a finished task.
  ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
  EXPECT_EQ(handle.result().status, SessionSaveStatus::pendingOffline);
  EXPECT_EQ(sync.pendingIds(), std::vector<std::string>{s.id});
  // The session stays in the local cache while its id waits on the pending list; the retry has
  // both to work from.
  EXPECT_TRUE(TimerCacheService().containsSession(s.id));

  server_.post("/_dev/stall", R"({"path": "/rest/v1/timer_sessions", "every_ms": null})");
  runTask(sync.retryPendingUploads());
  EXPECT_TRUE(sync.pendingIds().empty());
  // Exactly one row: the stalled attempt and the retry together must not store the session twice.
  EXPECT_EQ(remoteCount(), 1);
}

TEST_F(TimerBackendTest, OverlapIsRejectedWithItsSentenceAndLeavesTheDevice) {
  TimerSyncService sync;
  // This session covers the time from 120 to 70 minutes ago (3000 s are 50 minutes). The ASSERT is
  // needed because without it on the server the next save would have nothing to overlap.
  ASSERT_EQ(
      runTask(sync.saveSession(session("11111111-2222-4333-8444-555555555555", 120, 3000))).status,
      SessionSaveStatus::synced);
  // From 100 to 80 minutes ago, so wholly inside the first one.
  auto overlapping = session("66666666-7777-4888-9999-aaaaaaaaaaaa", 100, 1200);
  auto outcome = runTask(sync.saveSession(overlapping));
  EXPECT_EQ(outcome.status, SessionSaveStatus::rejected);
  EXPECT_EQ(outcome.message,
            "Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro "
            "aparelho.");
  // A refusal is final, unlike a timeout: the session is taken out of the cache and is not queued
  // for a retry.
  EXPECT_FALSE(TimerCacheService().containsSession(overlapping.id));
  EXPECT_TRUE(sync.pendingIds().empty());
  // The table's other rules, each with the sentence the app shows.
  struct Case {
    TimerSessionEntry entry;
    const char* sentence;
  };
  // Starts of 600 and 700 minutes ago keep these entries clear of the stored session and of each
  // other, so the overlap rule cannot answer in place of the rule under test.
  auto unknown = session("bbbbbbbb-cccc-4ddd-8eee-ffffffffffff", 600, 1500);
  unknown.activityType = "violao";
  auto tooManyTags = session("bbbbbbbb-cccc-4ddd-8eee-000000000001", 700, 1500);
  tooManyTags.tags = {"a", "b", "c", "d", "e", "f"};
  // 31 days in minutes, one day past the limit named in the sentence.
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
  // Still the first session alone: none of the four refused ones left a row.
  EXPECT_EQ(remoteCount(), 1);
}

}  // namespace

// The cockpit credits focus XP and the week's goal bonus to the profile, each once: a second
// call, as a replayed one, credits nothing. The server clock is moved to a Saturday evening in
// Brasília, so the whole week lies behind it.
TEST_F(TimerBackendTest, CockpitCreditsFocusXpAndTheGoalBonusOnce) {
  // Advancing by 0 moves nothing and returns the server's present time, from which the jump is
  // worked out.
  auto clockReply = nlohmann::json::parse(server_.post("/_dev/clock", R"({"advance_ms": 0})"));
  auto serverNow = DateTime::parseIso(clockReply["now"].get<std::string>());
  ASSERT_TRUE(serverNow);
  const int64_t nowMs = serverNow->epochUs() / 1000;
  // Brasília is three hours behind UTC, so a local midnight lies at day * kDay + kOffset.
  constexpr int64_t kDay = 86'400'000, kHour = 3'600'000, kOffset = 3 * kHour;
  // Brasília day index and weekday (0 = Sunday; day 0 was a Thursday).
  const int64_t day = (nowMs - kOffset) / kDay;
  // Day 0 gives 4, Thursday; day 2 gives 6, Saturday; day 3 wraps to 0, Sunday.
  const int64_t weekday = (day % 7 + 4) % 7;
  int64_t saturday = day + (6 - weekday);
  const int64_t evening = saturday * kDay + kOffset + 21 * kHour;
  // On a Saturday already past 21:00 the target moves a week on, so that the server clock is
  // always moved forward.
  if (evening <= nowMs) saturday += 7;
  const int64_t target = saturday * kDay + kOffset + 21 * kHour;
  server_.post("/_dev/clock", "{\"advance_ms\": " + std::to_string(target - nowMs) + "}");

  auto& client = SupabaseClient::instance();
  const std::string userId = client.auth().currentUser()->id;
  // A profile without the field reads as -1, which the ASSERT_GE on the starting value catches.
  auto profileXp = [&] {
    auto r =
        runTask(client.from("user_profiles").select("xp").eq("user_id", userId).single().execute());
    return r.data.value("xp", int64_t{-1});
  };
  auto cockpit = [&] { return runTask(client.rpc("get_focus_cockpit")); };
  int n = 0;
  // Writes the row straight to the table, past the sync service, because these sessions are dated
  // by the server's moved clock and not by clock_. The hour is Brasília time.
  auto insert = [&](int64_t dayIndex, int hour, int64_t seconds) {
    const int64_t start = dayIndex * kDay + kOffset + hour * kHour;
    char id[40];
    // The counter gives every row its own id; the text is 36 characters long and fits the buffer
    // with its terminator.
    std::snprintf(id, sizeof id, "c0ffee00-0000-4000-8000-%012d", ++n);
    runTask(client.from("timer_sessions")
                .insert(nlohmann::json{
                    {"id", id},
                    {"user_id", userId},
                    {"started_at", DateTime::fromEpochMs(start, true).toIso()},
                    {"saved_at", DateTime::fromEpochMs(start + seconds * 1000, true).toIso()},
                    {"duration_seconds", seconds},
                    {"activity_type", "estudo"},
                    {"mode", "stopwatch"},
                    {"tags", nlohmann::json::array()},
                    {"source", "app"}})
                .execute());
  };
  runTask(client.rpc("set_weekly_timer_goal", {{"p_minutes", 300}}));
  // Later checks are differences from this value, so the XP the account starts with does not
  // matter.
  const int64_t before = profileXp();
  ASSERT_GE(before, 0);

  // 25 minutes today: 25 XP.
  insert(saturday, 10, 1500);
  auto first = cockpit();
  EXPECT_EQ(first["today"]["xp_credited_seconds"], 1500);
  EXPECT_EQ(first["week"]["bonus_paid"], false);
  EXPECT_EQ(profileXp(), before + 25);
  cockpit();
  EXPECT_EQ(profileXp(), before + 25);

  // Friday: 2 h at full rate (120), 2 h half past the third hour (60 + 30), 35 min beyond the
  // full-rate hours (17); the week reaches its 300 minutes and the bonus of 100 is paid once.
  insert(saturday - 1, 8, 7200);
  insert(saturday - 1, 11, 7200);
  // This brings the week to exactly its goal: 1500 + 7200 + 7200 + 2100 = 18000 s, or 300 minutes.
  insert(saturday - 1, 14, 2100);
  auto second = cockpit();
  EXPECT_EQ(second["week"]["bonus_paid"], true);
  EXPECT_EQ(second["today"]["xp_credited_seconds"], 1500);
  EXPECT_EQ(profileXp(), before + 25 + 120 + 90 + 17 + 100);
  auto third = cockpit();
  EXPECT_EQ(third["week"]["bonus_paid"], true);
  EXPECT_EQ(profileXp(), before + 25 + 120 + 90 + 17 + 100);
  EXPECT_EQ(third["today"]["xp_credited"], 25);

  // Two more sessions of 5 min 30 s today are paid 5 XP each: today's figure is the ledger's
  // 35, not the 36 of their seconds added up.
  insert(saturday, 12, 330);
  insert(saturday, 13, 330);
  auto fourth = cockpit();
  EXPECT_EQ(fourth["today"]["xp_credited_seconds"], 2160);
  EXPECT_EQ(fourth["today"]["xp_credited"], 35);
  // Ten more than after the third call: the two short sessions are paid and the bonus is not paid
  // again.
  EXPECT_EQ(profileXp(), before + 35 + 120 + 90 + 17 + 100);
}

}  // namespace pexaro
