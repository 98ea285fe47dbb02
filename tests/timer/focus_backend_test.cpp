// The focus summaries against a real pexaro-devbackend with the demo student's seeded weeks: the
// cockpit (fresh for 45 s, one call at a time, its disk copy, the goal and the celebrations of a
// saved session), the dashboard (fresh for 120 s, one call per query, disk copies, stale
// fallback, no reply stored after an invalidation), the advanced analytics and the activity
// catalogue. Calls are counted by a wrapper around the real HTTP client, which can also fail or
// hold them.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "core/async/completer.h"
#include "core/db/adapters/activity_item_hive_adapter.h"
#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/study_day.h"
#include "devbackend_process.h"
#include "features/screens/timer/history/controllers/history_controller.h"
#include "features/screens/timer/history/services/history_excel_export_service.h"
#include "features/screens/timer/history/services/history_export_service.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_service.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/focus_dashboard_service.h"
#include "features/screens/timer/services/timer_supabase_service.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"
#include "timer_backend_prefs.h"

namespace pexaro {
namespace {

using test::runTask;
using namespace std::chrono_literals;

int64_t focusWallNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Counts requests by the path after the host, and can fail or hold those of one path.
class GateHttpClient : public ForwardingHttpClient {
 public:
  using ForwardingHttpClient::ForwardingHttpClient;

  Task<HttpResponse> send(HttpRequest request) override {
    const std::string path = pathOf(request.url);
    ++calls[path];
    if (path == failing) throw HttpError(HttpError::Kind::connection, "sem rede (teste)");
    if (path == holding) {
      auto gate = std::make_shared<Completer<void>>();
      gates.push_back(gate);
      co_await gate->future();
    }
    // Read after the gate, so a held request answers with the body set while it waited.
    if (auto it = canned.find(path); it != canned.end()) {
      HttpResponse r;
      r.status = 200;
      r.headers.set("Content-Type", "application/json");
      r.body = it->second;
      r.url = request.url;
      co_return r;
    }
    co_return co_await inner()->send(std::move(request));
  }
  void release() {
    auto open = std::move(gates);
    gates.clear();
    for (auto& g : open) g->complete();
  }
  static std::string pathOf(const std::string& url) {
    auto start = url.find('/', url.find("//") + 2);
    auto end = url.find('?', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }

  std::map<std::string, int> calls;
  std::string failing;
  std::string holding;
  // Path → the reply body served in place of the backend's.
  std::map<std::string, std::string> canned;
  std::vector<std::shared_ptr<Completer<void>>> gates;
};

constexpr const char* kCockpitPath = "/rest/v1/rpc/get_focus_cockpit";
constexpr const char* kDashboardPath = "/rest/v1/rpc/get_focus_dashboard";

class FocusBackendTest : public ::testing::Test {
 protected:
  FocusBackendTest() = default;
  // A server and an app clock that start at `epochMs`, for figures that depend on the day.
  explicit FocusBackendTest(long long epochMs)
      : server_(test::DevBackendProcess::at(epochMs)), clock_(epochMs) {}

  void SetUp() override {
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
    CacheService::resetForTesting();
    BoxStore::instance().init(dir_.path() / "pexaro_db");
    timer_test::useOneBackendPreferencesStore();
    HiveDB::instance().init();
    FocusCockpitService::instance().reset();
    FocusDashboardService::instance().reset();
    UserActivityService::instance().reset();
    SupabaseClient::resetInstance();
    http_ = std::make_shared<GateHttpClient>(std::make_shared<SoupHttpClient>());
    runTask(SupabaseClient::initialize(
        SupabaseOptions{server_.url(), test::DevBackendProcess::kKey, http_,
                        std::make_shared<MemorySessionStorage>(), nullptr}));
    auto res = runTask(
        SupabaseClient::instance().auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
    ASSERT_TRUE(res.user);
    userId_ = res.user->id;
    PreferencesStore::instance().remove(std::string(FocusCockpitService::kMilestonePrefKey) + "_" +
                                        userId_);
  }
  void TearDown() override {
    http_->holding.clear();
    http_->release();
    // Work started without waiting (achievement checks, reloads) ends before the client goes.
    test::runUntil([] { return detail::liveDetachedCount() == 0; }, 20s);
    test::drainMainContext();
    FocusCockpitService::instance().reset();
    FocusDashboardService::instance().reset();
    UserActivityService::instance().reset();
    SupabaseClient::resetInstance();
    CacheService::resetForTesting();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
  }

  int calls(const char* path) const {
    auto it = http_->calls.find(path);
    return it == http_->calls.end() ? 0 : it->second;
  }
  void advance(std::chrono::milliseconds d) { clock_.advance(d); }
  void jump(std::chrono::milliseconds d) { clock_.setNowMs(clock_.nowMs() + d.count()); }

  // A session of `seconds` that ends before now and overlaps none of the demo student's rows.
  static TimerSessionEntry freeSession(std::string id, int64_t seconds,
                                       std::string activity = "estudo") {
    SessionsPageQuery q;
    q.pageSize = 200;
    q.from = DateTime::now().addUs(-2LL * 86'400'000'000);
    auto rows = runTask(TimerSupabaseService().fetchSessionsPage(q)).items;
    int64_t end = DateTime::now().epochUs() - 2LL * 60'000'000;
    for (bool moved = true; moved;) {
      moved = false;
      for (const auto& r : rows) {
        int64_t rs = r.startedAt.epochUs();
        int64_t re = rs + r.durationSeconds * 1'000'000;
        if (end - seconds * 1'000'000 < re && rs < end) {
          end = rs - 60'000'000;
          moved = true;
        }
      }
    }
    TimerSessionEntry e;
    e.id = std::move(id);
    e.startedAt = DateTime::fromEpochUs(end - seconds * 1'000'000);
    e.durationSeconds = seconds;
    e.savedAt = DateTime::fromEpochUs(end);
    e.activityType = std::move(activity);
    return e;
  }

  static FocusDashboardQuery monthQuery() {
    CivilDateTime t = StudyDay::now();
    FocusDay today = focusDayOf(t.year, t.month, t.day);
    return FocusDashboardQuery{today - 29, today, std::nullopt, FocusGrain::day};
  }

  test::DevBackendProcess server_;
  test::TempDir dir_;
  test::FakeClock clock_{focusWallNowMs()};
  std::shared_ptr<GateHttpClient> http_;
  std::string userId_;
};

TEST_F(FocusBackendTest, CockpitReadsTheSeededWeekRaceAndRecords) {
  auto& cockpit = FocusCockpitService::instance();
  auto c = runTask(cockpit.refresh());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->week.goalMinutes, 600);
  EXPECT_EQ(c->week.days.size(), 7u);
  EXPECT_GT(c->records.totalSeconds, 30 * 3600);  // six weeks of study
  EXPECT_TRUE(c->records.bestDay);
  EXPECT_TRUE(c->records.longestSession);
  // This week's race is the national weekly board: her place on it and its size. It may not
  // have started yet (early on a Sunday); the closed week has.
  auto board = runTask(TimerWeeklyRankingService::instance().getRanking(true, "nacional"));
  ASSERT_TRUE(board && board->currentUser);
  EXPECT_EQ(c->race.position.value_or(0), board->currentUser->position);
  EXPECT_GT(c->race.participants, 13) << "more than the students she follows";
  if (c->race.position) {
    ASSERT_FALSE(c->race.podium.empty());
    EXPECT_EQ(c->race.podium[0].position, 1);
    EXPECT_NE(c->race.podium[0].handle(), "alguém");
  }
  ASSERT_TRUE(c->lastWeek);
  EXPECT_GT(c->lastWeek->participants.value_or(0), 5);
  EXPECT_GE(c->lastWeek->position.value_or(0), 1);
  EXPECT_EQ(cockpit.value(), c);
  // Practice's line reads the same figure from the fresh copy, without a call.
  const int before = calls(kCockpitPath);
  EXPECT_EQ(runTask(TimerSupabaseService().fetchTodayMinutes(false)), c->today.focusSeconds / 60);
  EXPECT_EQ(calls(kCockpitPath), before);
}

TEST_F(FocusBackendTest, CockpitIsFreshFor45SecondsAndRefreshesShareOneCall) {
  auto& cockpit = FocusCockpitService::instance();
  auto first = test::launch(cockpit.refresh());
  auto second = test::launch(cockpit.refresh(true));
  ASSERT_TRUE(test::runUntil([&] { return first.done() && second.done(); }));
  EXPECT_EQ(calls(kCockpitPath), 1);
  EXPECT_EQ(first.result(), second.result());

  advance(44'900ms);
  runTask(cockpit.loadFresh());
  cockpit.ensure();
  test::drainMainContext();
  EXPECT_EQ(calls(kCockpitPath), 1);
  advance(100ms);
  runTask(cockpit.loadFresh());
  EXPECT_EQ(calls(kCockpitPath), 2);

  // A failed refresh gives the memory copy and keeps its fetch time.
  const auto fetched = cockpit.fetchTimeMs();
  http_->failing = kCockpitPath;
  advance(60'000ms);
  auto fallback = runTask(cockpit.refresh());
  EXPECT_EQ(fallback, cockpit.value());
  ASSERT_TRUE(fallback);
  EXPECT_EQ(cockpit.fetchTimeMs(), fetched);
}

// Wednesday 30 December 2026, 15:00 in Brasília: the cockpit's copy is of one study day, which a
// run at the machine's clock may leave at midnight between the fetch and the read.
class FocusCockpitCopyTest : public FocusBackendTest {
 protected:
  FocusCockpitCopyTest() : FocusBackendTest(1798653600000) {}
};

TEST_F(FocusCockpitCopyTest, CockpitDiskCopyServesTheFirstPaintFor45Seconds) {
  auto& cockpit = FocusCockpitService::instance();
  auto fresh = runTask(cockpit.refresh());
  ASSERT_TRUE(fresh);
  advance(30'000ms);
  cockpit.reset();  // a new run of the app: memory is empty, the disk copy stays
  EXPECT_FALSE(cockpit.value());
  cockpit.ensure();
  EXPECT_EQ(cockpit.value(), fresh);
  test::drainMainContext();
  EXPECT_EQ(calls(kCockpitPath), 1);  // written 30 s ago counts as fetched now
  advance(45'000ms);
  cockpit.ensure();
  ASSERT_TRUE(
      test::runUntil([&] { return calls(kCockpitPath) == 2 && !cockpit.refreshInFlight(); }));

  // Offline start a day later: the disk copy is of another study day and is not shown.
  http_->failing = kCockpitPath;
  cockpit.reset();
  jump(24h);
  cockpit.ensure();
  EXPECT_FALSE(cockpit.value());
  ASSERT_TRUE(test::runUntil([&] { return !cockpit.refreshInFlight(); }));
  EXPECT_FALSE(cockpit.value());
}

TEST_F(FocusBackendTest, GoalChangesAndASavedSessionBringsItsCelebrations) {
  auto& cockpit = FocusCockpitService::instance();
  auto c = runTask(cockpit.refresh());
  ASSERT_TRUE(c);
  // A goal just above this week's focus: a 30-minute session reaches it.
  const int64_t goal = c->week.focusSeconds / 60 + 10;
  ASSERT_TRUE(runTask(cockpit.setGoal(goal)));
  ASSERT_EQ(cockpit.value()->week.goalMinutes, goal);
  EXPECT_TRUE(cockpit.takeCelebrations().empty());

  auto s = freeSession("c0ffee00-1111-4222-8333-444455556666", 1800);
  auto outcome = runTask(TimerSyncService().saveSession(s));
  ASSERT_EQ(outcome.status, SessionSaveStatus::synced);
  auto sundayWeek = [](int64_t ms) {
    const int64_t day = (ms + StudyDay::kOffsetMs) / 86'400'000;
    return day - (day + 4) % 7;
  };
  if (sundayWeek(s.startedAt.epochMs()) != sundayWeek(DateTime::now().epochMs()))
    GTEST_SKIP() << "the session fell in the week before (just after midnight on a Sunday)";
  // The sync's invalidation refreshes with detection; the screen's own refresh shares it.
  runTask(cockpit.refresh(true));
  ASSERT_TRUE(test::runUntil([&] { return !cockpit.refreshInFlight(); }));
  auto celebrations = cockpit.takeCelebrations();
  ASSERT_FALSE(celebrations.empty());
  ASSERT_TRUE(std::holds_alternative<FocusGoalCelebration>(celebrations[0]));
  EXPECT_EQ(std::get<FocusGoalCelebration>(celebrations[0]).goalMinutes, goal);
  EXPECT_TRUE(cockpit.takeCelebrations().empty());

  EXPECT_TRUE(runTask(cockpit.setGoal(0)));
  EXPECT_FALSE(cockpit.value()->week.hasGoal());
  http_->failing = "/rest/v1/rpc/set_weekly_timer_goal";
  EXPECT_FALSE(runTask(cockpit.setGoal(300)));
  EXPECT_FALSE(cockpit.value()->week.hasGoal());
}

TEST_F(FocusBackendTest, DashboardIsFreshFor120SecondsWithDiskCopiesAndStaleFallback) {
  auto& dash = FocusDashboardService::instance();
  const auto q = monthQuery();
  auto first = test::launch(dash.load(q));
  auto shared = test::launch(dash.load(q));
  ASSERT_TRUE(test::runUntil([&] { return first.done() && shared.done(); }));
  ASSERT_TRUE(first.result().dashboard);
  EXPECT_FALSE(first.result().stale);
  EXPECT_EQ(calls(kDashboardPath), 1);
  const FocusDashboard d = *first.result().dashboard;
  EXPECT_EQ(d.denseSeries().size(), 30u);
  EXPECT_GT(d.kpi.focusSeconds, 0);
  EXPECT_TRUE(d.hasComparison());
  EXPECT_FALSE(d.activities.empty());
  EXPECT_FALSE(d.tags.empty());
  EXPECT_FALSE(d.heatmap.empty());

  advance(119'000ms);
  EXPECT_EQ(runTask(dash.load(q)).dashboard, d);
  EXPECT_EQ(calls(kDashboardPath), 1);
  advance(1'000ms);
  runTask(dash.load(q));
  EXPECT_EQ(calls(kDashboardPath), 2);

  // Forced while the network is down: the memory copy, marked stale.
  http_->failing = kDashboardPath;
  auto forced = runTask(dash.load(q, true));
  EXPECT_TRUE(forced.stale);
  EXPECT_EQ(forced.dashboard, d);

  // A new run of the app, still offline: the disk copy 23 h on, none at 25 h.
  dash.reset();
  jump(23h);
  auto fromDisk = runTask(dash.load(q));
  EXPECT_TRUE(fromDisk.stale);
  EXPECT_EQ(fromDisk.dashboard, d);
  dash.reset();
  jump(2h);
  auto none = runTask(dash.load(q));
  EXPECT_FALSE(none.dashboard);
  EXPECT_FALSE(none.stale);
}

TEST_F(FocusBackendTest, DashboardMemoryKeepsTwelveQueriesAndPeekRestoresFromDisk) {
  auto& dash = FocusDashboardService::instance();
  const auto base = monthQuery();
  for (int i = 0; i < 13; ++i) {
    auto q = base;
    q.from = *base.from - i;
    ASSERT_TRUE(runTask(dash.load(q)).dashboard);
  }
  EXPECT_EQ(dash.memoryEntries(), 12u);
  advance(60'000ms);
  // The first query left memory; peek brings it back from disk as fetched a minute ago, so a
  // load right after is answered without a call.
  ASSERT_TRUE(dash.peek(base));
  const int before = calls(kDashboardPath);
  runTask(dash.load(base));
  EXPECT_EQ(calls(kDashboardPath), before);
}

TEST_F(FocusBackendTest, AReplyFetchedBeforeAnInvalidationIsNotStoredAfterIt) {
  auto& dash = FocusDashboardService::instance();
  const auto q = monthQuery();
  http_->holding = kDashboardPath;
  auto pending = test::launch(dash.load(q));
  ASSERT_TRUE(test::runUntil([&] { return !http_->gates.empty(); }));
  runTask(dash.invalidate());
  http_->holding.clear();
  http_->release();
  ASSERT_TRUE(test::runUntil([&] { return pending.done(); }));
  EXPECT_TRUE(pending.result().dashboard);  // its caller still gets it
  EXPECT_EQ(dash.memoryEntries(), 0u);
  EXPECT_FALSE(dash.peek(q));
  const int before = calls(kDashboardPath);
  runTask(dash.load(q));
  EXPECT_EQ(calls(kDashboardPath), before + 1);

  // An upload invalidates the stored copies too.
  ASSERT_TRUE(dash.peek(q));
  auto s = freeSession("d0ffee00-1111-4222-8333-444455556666", 1500);
  ASSERT_EQ(runTask(TimerSyncService().saveSession(s)).status, SessionSaveStatus::synced);
  EXPECT_FALSE(dash.peek(q));
}

TEST_F(FocusBackendTest, AdvancedAnalyticsAreReadAndEveryFailureGivesNone) {
  TimerSupabaseService remote;
  auto all = runTask(remote.fetchProAnalyticsRpc(std::nullopt, std::nullopt, std::nullopt));
  ASSERT_TRUE(all);
  EXPECT_GT(all->activeDays, 20);
  EXPECT_GE(all->focusScore, 0);
  EXPECT_LE(all->focusScore, 100);
  EXPECT_TRUE(all->hasBestWeekday());
  EXPECT_GT(all->pomodoro.workSessions, 0);
  ASSERT_TRUE(all->bestTag);
  EXPECT_FALSE(all->bestTag->tag.empty());

  DateTime end = DateTime::now();
  // Today's sessions each carry a tag of their own: the tag that took the most time still stands
  // out (the insight never says "Sem tag" over a day of tagged sessions).
  {
    constexpr int64_t kDayUs = 86'400'000'000, kBrasiliaUs = 3LL * 3'600'000'000;
    const int64_t sinceMidnight = ((end.epochUs() - kBrasiliaUs) % kDayUs + kDayUs) % kDayUs;
    if (sinceMidnight > 15LL * 60'000'000) {
      auto today =
          runTask(remote.fetchProAnalyticsRpc(std::nullopt, end.addUs(-sinceMidnight), end));
      ASSERT_TRUE(today);
      ASSERT_TRUE(today->bestTag);
      EXPECT_FALSE(today->bestTag->tag.empty());
    }
  }
  // Seven study days: from the start of the day six days back (a plain 7 × 24 h reaches into an
  // eighth day whenever it does not start at midnight).
  const int64_t dayStartUs =
      ((end.epochUs() - 3LL * 3'600'000'000) % 86'400'000'000 + 86'400'000'000) % 86'400'000'000;
  auto week = runTask(
      remote.fetchProAnalyticsRpc("estudo", end.addUs(-dayStartUs - 6LL * 86'400'000'000), end));
  ASSERT_TRUE(week);
  EXPECT_LE(week->activeDays, 7);
  // A period that ends before it starts is refused (P0001): no analytics, no error.
  EXPECT_FALSE(runTask(remote.fetchProAnalyticsRpc(std::nullopt, end, end.addUs(-1000))));
  SupabaseClient::resetInstance();
  EXPECT_FALSE(runTask(remote.fetchProAnalyticsRpc(std::nullopt, std::nullopt, std::nullopt)));
}

TEST_F(FocusBackendTest, CatalogueLoadsUpsertsDeletesAndRetriesAFailedLoad) {
  auto& service = UserActivityService::instance();
  http_->failing = "/rest/v1/user_activities";
  runTask(service.load());
  EXPECT_FALSE(service.loaded());
  http_->failing.clear();
  runTask(service.load());  // the next use tries again
  EXPECT_TRUE(service.loaded());
  const int loads = calls("/rest/v1/user_activities");
  runTask(service.load());
  EXPECT_EQ(calls("/rest/v1/user_activities"), loads);

  ActivityItem violao;
  violao.key = "violao";
  violao.label = "Violão";
  violao.iconName = "music";
  violao.color = Color(0xFF12AB34);
  auto stored = runTask(service.upsert(violao));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->colorHex(), "#12AB34");
  violao.label = "Violão clássico";
  ASSERT_TRUE(runTask(service.upsert(violao)));
  ASSERT_EQ(service.storedRows().size(), 1u);
  EXPECT_EQ(service.resolve("violao").label, "Violão clássico");
  // A session with the new activity is now accepted by the table's rules.
  auto s = freeSession("e0ffee00-1111-4222-8333-444455556666", 900, "violao");
  EXPECT_EQ(runTask(TimerSyncService().saveSession(s)).status, SessionSaveStatus::synced);

  // Another run of the app reads the row back from the backend.
  service.reset();
  runTask(service.load());
  EXPECT_EQ(service.resolve("violao").label, "Violão clássico");
  EXPECT_TRUE(runTask(service.remove("violao")));
  EXPECT_EQ(service.resolve("violao").key, "estudo");
  http_->failing = "/rest/v1/user_activities";
  EXPECT_FALSE(runTask(service.remove("treino")));
}

TEST_F(FocusBackendTest, RepliesOfTheWrongKindAreNeverFatal) {
  auto& cockpit = FocusCockpitService::instance();
  auto good = runTask(cockpit.refresh());
  ASSERT_TRUE(good);
  const auto fetched = cockpit.fetchTimeMs();
  for (const char* body : {R"({"race": {"ahead": {"name": 5}}})", "[1, 2]", "null"}) {
    http_->canned[kCockpitPath] = body;
    advance(60'000ms);
    EXPECT_EQ(runTask(cockpit.refresh()), good) << body;
    EXPECT_EQ(cockpit.fetchTimeMs(), fetched) << body;
  }

  auto& dash = FocusDashboardService::instance();
  const auto q = monthQuery();
  auto loaded = runTask(dash.load(q));
  ASSERT_TRUE(loaded.dashboard);
  http_->canned[kDashboardPath] = R"({"range": {"activity": 7}})";
  auto fallback = runTask(dash.load(q, true));
  EXPECT_TRUE(fallback.stale);
  EXPECT_EQ(fallback.dashboard, loaded.dashboard);

  http_->canned["/rest/v1/rpc/get_timer_pro_analytics"] = R"({"focus_score": "87"})";
  EXPECT_FALSE(runTask(
      TimerSupabaseService().fetchProAnalyticsRpc(std::nullopt, std::nullopt, std::nullopt)));

  // A catalogue row without its label fails the load: the device rows stay, the next use retries.
  auto& service = UserActivityService::instance();
  http_->canned["/rest/v1/user_activities"] =
      R"([{"key": "violao", "label": "Violão", "icon_name": "music"}, {"key": "x", "icon_name": "star"}])";
  ActivityItem leitura;
  leitura.key = "leitura";
  leitura.label = "Leitura";
  leitura.iconName = "library";
  HiveDB::instance().activities().put(
      "items",
      BoxValue(BoxValue::List{BoxValue::record(ActivityItemHiveAdapter::kTypeId, leitura)}));
  runTask(service.load());
  EXPECT_FALSE(service.loaded());
  EXPECT_EQ(service.totalCount(), 5u);  // the device copy stays in use
  EXPECT_EQ(service.resolve("leitura").label, "Leitura");
  http_->canned["/rest/v1/user_activities"] =
      R"([{"key": "violao", "label": "Violão", "icon_name": "music", "display_order": 0}])";
  runTask(service.load());
  EXPECT_TRUE(service.loaded());
  EXPECT_EQ(service.resolve("violao").label, "Violão");
}

// A cockpit reply of today with these records and race.
std::string cannedCockpit(int64_t totalHours, int position, const char* ahead) {
  CivilDateTime t = StudyDay::now();
  return Json{
      {"today", {{"day", StudyDay::iso(t)}}},
      {"records", {{"total_seconds", totalHours * 3600}}},
      {"race", {{"participants", 10}, {"position", position}, {"ahead", Json::parse(ahead)}}}}
      .dump();
}

TEST_F(FocusBackendTest, MilestonesAndDetectionFollowTheRefreshThatAskedForIt) {
  auto& cockpit = FocusCockpitService::instance();
  const std::string prefKey = std::string(FocusCockpitService::kMilestonePrefKey) + "_" + userId_;
  // The first milestone seen is stored silently.
  http_->canned[kCockpitPath] = cannedCockpit(120, 5, R"({"position": 4, "username": "lu"})");
  ASSERT_TRUE(runTask(cockpit.refresh()));
  EXPECT_EQ(PreferencesStore::instance().getInt(prefKey), 100);
  EXPECT_TRUE(cockpit.takeCelebrations().empty());

  // A refresh with detection that joins one without gets its result and detects nothing.
  http_->holding = kCockpitPath;
  http_->canned[kCockpitPath] = cannedCockpit(250, 3, R"({"position": 2, "username": "bia"})");
  auto plain = test::launch(cockpit.refresh());
  ASSERT_TRUE(test::runUntil([&] { return http_->gates.size() == 1; }));
  auto joined = test::launch(cockpit.refresh(true));
  http_->release();
  ASSERT_TRUE(test::runUntil([&] { return plain.done() && joined.done(); }));
  EXPECT_EQ(calls(kCockpitPath), 2);
  EXPECT_TRUE(cockpit.takeCelebrations().empty());
  EXPECT_EQ(PreferencesStore::instance().getInt(prefKey), 250);

  // invalidate() waits for the running refresh, then asks again with detection.
  auto running = test::launch(cockpit.refresh());
  ASSERT_TRUE(test::runUntil([&] { return http_->gates.size() == 1; }));
  auto invalidated = test::launch(cockpit.invalidate());
  http_->release();
  ASSERT_TRUE(test::runUntil([&] { return running.done() && http_->gates.size() == 1; }));
  http_->canned[kCockpitPath] = cannedCockpit(500, 2, R"({"position": 1, "username": "ana"})");
  http_->holding.clear();
  http_->release();
  ASSERT_TRUE(test::runUntil([&] { return invalidated.done(); }));
  const std::vector<FocusCelebration> expected = {FocusMilestoneCelebration{500},
                                                  FocusRankCelebration{3, 2, std::string("@bia")}};
  EXPECT_EQ(cockpit.takeCelebrations(), expected);
  EXPECT_TRUE(cockpit.takeCelebrations().empty());
}

// ---- the dashboard screen's controller over the same backend

constexpr const char* kSessionsPath = "/rest/v1/timer_sessions";

bool listFitsRange(const HistoryController& c) {
  auto range = historyInstantRange(c.query());
  if (!range) return true;
  for (const auto& s : c.sessions)
    if (s.startedAt.epochUs() < range->startUs || s.startedAt.epochUs() >= range->endUs)
      return false;
  return true;
}

// Suites of their own, so the history and the ranking run beside the cockpit and dashboard.
using FocusHistoryBackendTest = FocusBackendTest;
using FocusRankingBackendTest = FocusBackendTest;

TEST_F(FocusHistoryBackendTest, HistoryTwoPeriodChangesEndOnTheSecondInEveryReplyOrder) {
  for (bool secondFirst : {false, true}) {
    SCOPED_TRACE(secondFirst ? "second reply first" : "first reply first");
    FocusDashboardService::instance().reset();
    runTask(FocusDashboardService::instance().invalidate());
    HistoryController c;
    int notified = 0;
    auto sub = c.addListener([&] { ++notified; });
    runTask(c.init());
    ASSERT_TRUE(c.dashboard);
    const auto monthFrom = c.dashboard->from;
    EXPECT_FALSE(c.loading);

    http_->holding = kDashboardPath;
    c.setPeriod(HistoryPeriod::week7);
    c.setPeriod(HistoryPeriod::week7);  // the same period starts nothing
    c.setPeriod(HistoryPeriod::today);
    ASSERT_TRUE(test::runUntil([&] { return http_->gates.size() == 2; }));
    // No copy of either: the month stays on screen with the loading mark.
    EXPECT_TRUE(c.loading);
    EXPECT_EQ(c.dashboard->from, monthFrom);
    http_->holding.clear();
    auto gates = std::move(http_->gates);
    http_->gates.clear();
    if (secondFirst) std::swap(gates[0], gates[1]);
    gates[0]->complete();
    test::drainMainContext();
    gates[1]->complete();
    ASSERT_TRUE(test::runUntil([&] { return !c.loading && c.analytics; }));
    test::drainMainContext();
    EXPECT_EQ(c.period, HistoryPeriod::today);
    ASSERT_TRUE(c.dashboard);
    EXPECT_EQ(c.dashboard->from, c.query().to);
    EXPECT_EQ(c.dashboard->to, c.query().to);
    EXPECT_EQ(c.dashboard->days, 1);
    EXPECT_TRUE(listFitsRange(c));
    EXPECT_FALSE(c.stale);
    EXPECT_GT(notified, 0);
    c.dispose();
  }
}

TEST_F(FocusHistoryBackendTest, HistoryPagesOfTwentyFiveToTheEndAndADroppedPageNeverSticks) {
  HistoryController c;
  c.setPeriod(HistoryPeriod::all);  // before init: no load yet without a dashboard to show
  runTask(c.init());
  ASSERT_TRUE(c.dashboard);
  ASSERT_TRUE(c.sessionsTotal);
  const int64_t total = *c.sessionsTotal;
  ASSERT_GT(total, 50);  // six weeks of study
  EXPECT_EQ(c.sessions.size(), 25u);
  EXPECT_TRUE(c.hasMoreSessions);
  EXPECT_FALSE(c.sessionsOffline);

  // A page answered after a newer load began is dropped, and paging runs again afterwards.
  http_->holding = kSessionsPath;
  auto more = test::launch(c.loadMoreSessions());
  ASSERT_TRUE(test::runUntil([&] { return http_->gates.size() == 1; }));
  EXPECT_TRUE(c.loadingMoreSessions);
  runTask(c.loadMoreSessions());  // a second call while one runs does nothing
  EXPECT_EQ(http_->gates.size(), 1u);
  http_->holding.clear();
  auto reload = test::launch(c.refresh());
  ASSERT_TRUE(test::runUntil([&] { return reload.done(); }));
  http_->release();
  ASSERT_TRUE(test::runUntil([&] { return more.done(); }));
  EXPECT_FALSE(c.loadingMoreSessions);
  EXPECT_EQ(c.sessions.size(), 25u);

  int pages = 1;
  while (c.hasMoreSessions) {
    ASSERT_LT(pages, 200);
    runTask(c.loadMoreSessions());
    ++pages;
  }
  EXPECT_EQ(static_cast<int64_t>(c.sessions.size()), total);
  EXPECT_EQ(pages, static_cast<int>((total + 24) / 25 + (total % 25 == 0 ? 1 : 0)));
  std::set<std::string> ids;
  for (size_t i = 0; i < c.sessions.size(); ++i) {
    ids.insert(c.sessions[i].id);
    if (i > 0) EXPECT_GE(c.sessions[i - 1].startedAt.epochUs(), c.sessions[i].startedAt.epochUs());
  }
  EXPECT_EQ(static_cast<int64_t>(ids.size()), total);
}

TEST_F(FocusHistoryBackendTest, HistoryOfflineShowsTwoHundredOfTheDevicesSessionsWithoutPaging) {
  TimerCacheService cache;
  const int64_t nowUs = DateTime::now().epochUs();
  for (int i = 0; i < 350; ++i) {
    TimerSessionEntry e;
    char id[40];
    std::snprintf(id, sizeof id, "0ff11e00-0000-4000-8000-%012d", i);
    e.id = id;
    e.startedAt = DateTime::fromEpochUs(nowUs - 900'000'000LL - int64_t(i) * 180'000'000LL);
    e.durationSeconds = 600;
    e.savedAt = e.startedAt.addUs(600'000'000);
    e.activityType = i % 7 == 0 ? "leitura" : "estudo";
    cache.addSession(e);
  }
  http_->failing = kSessionsPath;
  HistoryController c;
  c.setPeriod(HistoryPeriod::week7);
  runTask(c.init());
  EXPECT_TRUE(c.sessionsOffline);
  EXPECT_EQ(c.sessions.size(), 200u);
  EXPECT_EQ(c.sessionsTotal, 350);
  EXPECT_FALSE(c.hasMoreSessions);
  EXPECT_EQ(c.sessions.front().id, "0ff11e00-0000-4000-8000-000000000000");
  const int before = calls(kSessionsPath);
  runTask(c.loadMoreSessions());
  EXPECT_EQ(calls(kSessionsPath), before);

  // The filter applies to the device's copy too.
  c.setActivity(std::string("leitura"));
  ASSERT_TRUE(test::runUntil([&] { return !c.loading && c.activity; }));
  test::drainMainContext();
  EXPECT_EQ(c.sessionsTotal, 50);
  for (const auto& s : c.sessions) EXPECT_EQ(s.activityType, "leitura");

  // Nothing on the device for the filter: an empty list without a count.
  c.setActivity(std::string("musica"));
  ASSERT_TRUE(test::runUntil([&] { return !c.loading && c.sessions.empty(); }));
  EXPECT_FALSE(c.sessionsTotal);
  EXPECT_FALSE(c.sessionsOffline);
}

TEST_F(FocusHistoryBackendTest, HistoryDeleteLowersTheCountAndReloadsAfter900Ms) {
  HistoryController c;
  runTask(c.init());
  ASSERT_FALSE(c.sessions.empty());
  ASSERT_TRUE(c.sessionsTotal);
  const int64_t total = *c.sessionsTotal;
  const auto victim = c.sessions.front();
  const int dashCalls = calls(kDashboardPath);
  runTask(c.deleteSession(victim));
  EXPECT_EQ(c.sessionsTotal, total - 1);
  for (const auto& s : c.sessions) EXPECT_NE(s.id, victim.id);
  test::drainMainContext();
  EXPECT_EQ(calls(kDashboardPath), dashCalls);  // not before 900 ms
  advance(899ms);
  test::drainMainContext();
  EXPECT_EQ(calls(kDashboardPath), dashCalls);
  advance(1ms);
  ASSERT_TRUE(test::runUntil([&] { return calls(kDashboardPath) == dashCalls + 1; }));
  // The server forgot it: a fresh first page no longer counts it.
  runTask(c.refresh());
  EXPECT_EQ(c.sessionsTotal, total - 1);

  // A disposed controller drops every reply.
  http_->holding = kDashboardPath;
  auto pending = test::launch(c.refresh());
  ASSERT_TRUE(test::runUntil([&] { return !http_->gates.empty(); }));
  c.dispose();
  http_->holding.clear();
  http_->release();
  ASSERT_TRUE(test::runUntil([&] { return pending.done(); }));
  EXPECT_TRUE(c.loading);
}

// ---- the weekly focus ranking

constexpr const char* kRankingPath = "/rest/v1/rpc/get_timer_weekly_ranking";
constexpr const char* kTriggerPath = "/rest/v1/rpc/trigger_achievement_check";

bool cachedKey(const std::string& key) {
  return CacheService().getAllKeys().count("cache_" + key) != 0;
}

TEST_F(FocusRankingBackendTest, RankingBoardsRankTheWeekWithTheDemoStudentFourthInSaoPaulo) {
  auto& ranking = TimerWeeklyRankingService::instance();
  runTask(ranking.invalidateAll());
  auto national = runTask(ranking.getRanking(false, "nacional"));
  ASSERT_TRUE(national);
  EXPECT_EQ(national->scope, "nacional");
  EXPECT_GE(national->entries.size(), 20u);
  EXPECT_LE(national->entries.size(), 30u);
  for (size_t i = 0; i < national->entries.size(); ++i) {
    EXPECT_EQ(national->entries[i].position, static_cast<int64_t>(i) + 1);
    EXPECT_FALSE(national->entries[i].name.empty());
    if (i > 0) EXPECT_GE(national->entries[i - 1].totalSeconds, national->entries[i].totalSeconds);
  }
  ASSERT_TRUE(national->currentUser);
  EXPECT_TRUE(national->weekStart);
  EXPECT_TRUE(cachedKey("timer_weekly_ranking_nacional_v1"));

  // Her own state when none is asked for; the board names it, so it is cached under SP.
  auto state = runTask(ranking.getRanking(false, "estadual"));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->stateCode, "SP");
  ASSERT_TRUE(state->currentUser);
  EXPECT_EQ(state->currentUser->position, 4);
  EXPECT_TRUE(state->currentUserInEntries());
  for (const auto& e : state->entries) EXPECT_EQ(e.stateCode, "SP");
  EXPECT_TRUE(cachedKey("timer_weekly_ranking_estadual_SP_v1"));
  EXPECT_FALSE(cachedKey("timer_weekly_ranking_estadual_v1"));
  EXPECT_EQ(runTask(ranking.getCachedPosition("estadual", std::string("SP"))), 4);

  auto rs = runTask(ranking.getRanking(false, "estadual", std::string("RS")));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->stateCode, "RS");
  EXPECT_FALSE(rs->entries.empty());
  EXPECT_EQ(rs->currentUser->position, 0);  // not her state
  EXPECT_FALSE(runTask(ranking.getCachedPosition("estadual", std::string("RS"))));

  // Every board goes, the state board without a state too.
  http_->canned[kRankingPath] = R"({"entries": [], "scope": "estadual", "state_code": null})";
  ASSERT_TRUE(runTask(ranking.getRanking(false, "estadual", std::string("PE"))));
  EXPECT_TRUE(cachedKey("timer_weekly_ranking_estadual_v1"));
  runTask(ranking.invalidateAll());
  for (const char* k : {"timer_weekly_ranking_nacional_v1", "timer_weekly_ranking_estadual_SP_v1",
                        "timer_weekly_ranking_estadual_RS_v1", "timer_weekly_ranking_estadual_v1"})
    EXPECT_FALSE(cachedKey(k)) << k;
}

TEST_F(FocusRankingBackendTest, RankingCacheLivesFifteenMinutesAndRefreshesWaitThirtySeconds) {
  auto& ranking = TimerWeeklyRankingService::instance();
  runTask(ranking.invalidateAll());
  ASSERT_TRUE(runTask(ranking.getRanking(false, "nacional")));
  EXPECT_EQ(calls(kRankingPath), 1);
  jump(899s);
  ASSERT_TRUE(runTask(ranking.getRanking(false, "nacional")));
  EXPECT_EQ(calls(kRankingPath), 1);

  // A forced refresh within 30 s of the last fetch: the cached copy and the seconds to wait.
  ASSERT_TRUE(runTask(ranking.getRanking(true, "nacional")));  // 899 s after: allowed
  EXPECT_EQ(calls(kRankingPath), 2);
  jump(18s);
  EXPECT_EQ(runTask(ranking.secondsUntilRefresh("nacional", std::nullopt)), 12);
  ASSERT_TRUE(runTask(ranking.getRanking(true, "nacional")));
  EXPECT_EQ(calls(kRankingPath), 2);
  jump(11'500ms);
  EXPECT_EQ(runTask(ranking.secondsUntilRefresh("nacional", std::nullopt)), 0);  // last second
  jump(500ms);
  ASSERT_TRUE(runTask(ranking.getRanking(true, "nacional")));
  EXPECT_EQ(calls(kRankingPath), 3);

  // The position reads up to 6 h; an ordinary read past 15 minutes drops the board.
  jump(1000s);
  EXPECT_TRUE(runTask(ranking.getCachedPosition("nacional")));
  jump(21'600s - 1000s + 1s);
  EXPECT_FALSE(runTask(ranking.getCachedPosition("nacional")));
  ASSERT_TRUE(runTask(ranking.getRanking(false, "nacional")));
  EXPECT_EQ(calls(kRankingPath), 4);
  jump(901s);
  ASSERT_TRUE(runTask(ranking.getRanking(false, "nacional")));
  EXPECT_EQ(calls(kRankingPath), 5);

  // Inside the window after an invalidation: nothing cached, nothing fetched.
  runTask(ranking.invalidateAll());
  EXPECT_FALSE(runTask(ranking.getRanking(true, "nacional")));
  EXPECT_EQ(calls(kRankingPath), 5);
}

TEST_F(FocusRankingBackendTest, RankingTriggersTheCheckOnlyForANationalBoardWithHerRow) {
  auto& ranking = TimerWeeklyRankingService::instance();
  runTask(ranking.invalidateAll());
  ASSERT_TRUE(runTask(ranking.getRanking(false, "estadual", std::string("SP"))));
  test::drainMainContext();
  EXPECT_EQ(calls(kTriggerPath), 0);
  ASSERT_TRUE(runTask(ranking.getRanking(false, "nacional")));
  ASSERT_TRUE(test::runUntil([&] { return calls(kTriggerPath) == 1; }));

  runTask(ranking.invalidateAll());
  http_->canned[kRankingPath] = R"({"entries": [{"position": 1, "user_id": "x", "name": "Ana",
                                    "total_seconds": 3600}], "scope": "nacional"})";
  ASSERT_TRUE(runTask(ranking.getRanking(false, "nacional")));
  test::drainMainContext();
  EXPECT_EQ(calls(kTriggerPath), 1);
}

TEST_F(FocusRankingBackendTest, RankingRepliesOfTheWrongShapeFailAndOnlyKnownBoardsAreCached) {
  auto& ranking = TimerWeeklyRankingService::instance();
  runTask(ranking.invalidateAll());
  // A wrong type fails the reply: nothing cached, no refresh mark, a retry allowed at once.
  for (const char* body : {R"({"entries": [{"position": "1"}]})", R"([1, 2])",
                           R"({"entries": [{"total_seconds": true}]})"}) {
    SCOPED_TRACE(body);
    http_->canned[kRankingPath] = body;
    EXPECT_FALSE(runTask(ranking.getRanking(true, "nacional")));
    EXPECT_FALSE(cachedKey("timer_weekly_ranking_nacional_v1"));
    EXPECT_TRUE(CacheService().canRefresh("timer_weekly_ranking_nacional_v1"));
  }
  // Negative seconds and a 0-second week read as they are; the board is still a board.
  http_->canned[kRankingPath] =
      R"({"entries": [{"position": 1, "total_seconds": -40}], "scope": "nacional"})";
  auto odd = runTask(ranking.getRanking(false, "nacional"));
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->entries[0].timeLabel(), "< 1min");

  // A reply naming a board that is none of ours answers its caller but makes no key.
  runTask(ranking.invalidateAll());
  for (const char* body : {R"({"entries": [], "scope": "estadual", "state_code": "../SP"})",
                           R"({"entries": [], "scope": "global"})"}) {
    http_->canned[kRankingPath] = body;
    EXPECT_TRUE(runTask(ranking.getRanking(false, "estadual", std::string("SP"))));
  }
  for (const auto& k : CacheService().getAllKeys()) {
    EXPECT_NE(k.rfind("cache_timer_weekly_ranking", 0), 0u) << k;
    EXPECT_EQ(k.find(".."), std::string::npos) << k;
    EXPECT_EQ(k.find("global"), std::string::npos) << k;
  }
  // Nor does a request for one.
  EXPECT_FALSE(runTask(ranking.getRanking(false, "estadual", std::string("ZZ"))));

  // Concurrent loads of one board share one call.
  http_->canned.clear();
  const int before = calls(kRankingPath);
  http_->holding = kRankingPath;
  auto a = test::launch(ranking.getRanking(false, "nacional"));
  auto b = test::launch(ranking.getRanking(false, "nacional"));
  ASSERT_TRUE(test::runUntil([&] { return !http_->gates.empty(); }));
  test::drainMainContext();
  http_->holding.clear();
  http_->release();
  ASSERT_TRUE(test::runUntil([&] { return a.done() && b.done(); }));
  EXPECT_EQ(calls(kRankingPath), before + 1);
  EXPECT_TRUE(a.result());
  EXPECT_EQ(a.result(), b.result());
}

// ---- the workbook's figures over the demo student's seeded month, at a fixed instant

// Wednesday 16 December 2026, 20:00 in Brasília.
constexpr long long kExportNowMs = 1'797'462'000'000;

class FocusExportBackendTest : public FocusBackendTest {
 protected:
  FocusExportBackendTest() : FocusBackendTest(kExportNowMs) {}
};

int64_t numberAt(const XlsxWorkbook& b, size_t sheet, uint32_t row, uint32_t col) {
  const auto* c = b.cell(sheet, row, col);
  if (!c) return -1;
  if (const auto* n = std::get_if<int64_t>(&c->value)) return *n;
  return -1;
}

std::string textIn(const XlsxWorkbook& b, size_t sheet, uint32_t row, uint32_t col) {
  const auto* c = b.cell(sheet, row, col);
  const auto* t = c ? std::get_if<std::string>(&c->value) : nullptr;
  return t ? *t : std::string();
}

TEST_F(FocusExportBackendTest, EveryCountAndMinuteOfTheWorkbookHasOneSource) {
  const DateTime now = DateTime::fromEpochUs(kExportNowMs * 1000);
  const ExportSelection month{ExportPeriod::thisMonth, std::nullopt};
  HistoryExportService exports;
  const ExportData online = runTask(exports.buildExportDataAt(month, ExportFormat::excel, now));
  ASSERT_GT(online.stats.totalSessions, 10);
  const auto isBreak = [](const TimerSessionEntry& s) {
    return !TimerSessionLimits::isFocus(s.activityType);
  };
  const auto breaks = std::count_if(online.sessions.begin(), online.sessions.end(), isBreak);
  ASSERT_GT(breaks, 0) << "the demo student's month holds breaks, which the dashboard leaves out";

  // The same rows without the dashboard (offline) give the dashboard's figures.
  const HistoryStats offline = HistoryExportService::computeStats(online.sessions);
  EXPECT_EQ(offline.totalSessions, online.stats.totalSessions);
  EXPECT_EQ(offline.totalMinutes, online.stats.totalMinutes);
  EXPECT_EQ(offline.averageMinutes, online.stats.averageMinutes);
  EXPECT_EQ(offline.uniqueDays, online.stats.uniqueDays);
  EXPECT_EQ(offline.byActivity, online.stats.byActivity);
  const auto offlineDaily =
      HistoryExportService::computeDailyMinutes(online.sessions, month.effectiveRangeAt(now));
  for (const auto& [day, minutes] : offlineDaily) {
    auto it = online.dailyMinutes.find(day);
    EXPECT_EQ(it == online.dailyMinutes.end() ? 0 : it->second, minutes) << exportDateText(day);
  }

  HistoryExcelExportService service;
  ExportAnalysisRanges r;
  const XlsxWorkbook b = service.buildWorkbook(online, now, &r);
  constexpr size_t kResumo = 0, kAnalises = 2, kSessoes = 3;
  const int64_t total = numberAt(b, kResumo, 4, 2);
  EXPECT_EQ(total, online.stats.totalSessions);
  EXPECT_EQ(textIn(b, kSessoes, 1, 0),
            fmt::format("{} | {} sessoes | {} {}", month.labelAt(now), total, breaks,
                        breaks == 1 ? "pausa" : "pausas"));

  // A day, its weekday and its month add up to the same figures; so do the counts.
  int64_t dayMinutes = 0, daySessions = 0, hourSessions = 0, activitySessions = 0;
  std::array<int64_t, 7> weekday{};
  for (uint32_t row = 2; row < r.daily; ++row) {
    const int64_t m = numberAt(b, kAnalises, row, 1);
    dayMinutes += m;
    daySessions += numberAt(b, kAnalises, row, 3);
    const auto* date = std::get_if<XlsxDateTime>(&b.cell(kAnalises, row, 0)->value);
    ASSERT_TRUE(date);
    weekday[static_cast<size_t>(
        DateTime::local(date->year, date->month, date->day).toLocal().fields().weekday - 1)] += m;
  }
  for (uint32_t row = 2; row < r.hourly; ++row) hourSessions += numberAt(b, kAnalises, row, 13);
  for (uint32_t row = 2; row < r.activity; ++row)
    activitySessions += numberAt(b, kAnalises, row, 9);
  EXPECT_EQ(daySessions, total);
  EXPECT_EQ(hourSessions, total);
  EXPECT_EQ(activitySessions, total);
  int64_t weekdaySessions = 0;
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(numberAt(b, kAnalises, 2 + i, 21), weekday[i]) << textIn(b, kAnalises, 2 + i, 20);
    weekdaySessions += numberAt(b, kAnalises, 2 + i, 22);
  }
  EXPECT_EQ(weekdaySessions, total);
  EXPECT_EQ(r.monthly, 3u) << "one month";
  EXPECT_EQ(numberAt(b, kAnalises, 2, 16), dayMinutes);
  EXPECT_EQ(numberAt(b, kAnalises, 2, 18), total);
  EXPECT_EQ(dayMinutes, online.stats.totalMinutes);

  // The summary's top tags read as the analyses' tag table.
  ASSERT_FALSE(online.stats.topTags.empty());
  std::map<std::string, int64_t> tagTable;
  for (uint32_t row = 2; row < r.tags; ++row)
    tagTable[textIn(b, kAnalises, row, 24)] = numberAt(b, kAnalises, row, 25);
  for (const auto& [tag, minutes] : online.stats.topTags) EXPECT_EQ(tagTable[tag], minutes) << tag;
}

}  // namespace
}  // namespace pexaro
