// The statistics services and the history and analytics controllers: replies held back and
// released out of order, cache use, errors that keep the old data, and the dev backend's
// statistics of the demo student.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "fake_http_client.h"
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/services/simulation_analytics_service.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// Drives the statistics services and their two controllers against two backends. The first fixture
// parks each request in a gated HTTP client, so a test picks the order and content of the replies
// and then checks what the controller shows and what the cache kept. Launched loads have to be
// drained before their requests can be counted, because a request shows up once its task has run
// that far. The second fixture signs in to a dev backend process and reads its real replies
// through the same services. Both fixtures share the process-wide statistics cache, so each clears
// it before and after a test.
constexpr const char* kStatsRoom = "6a0b1c2d-3e4f-4a5b-8c6d-7e8f90a1b2c3";
constexpr const char* kStatsRoomB = "6a0b1c2d-3e4f-4a5b-8c6d-7e8f90a1b2c4";

// Holds every request until the test answers it.
class GatedHttp : public HttpClient {
 public:
  // Held by shared_ptr because the suspended send() and the test both use it, and the vector may
  // reallocate while a request still waits.
  struct Pending {
    HttpRequest request;
    Completer<HttpResponse> reply;
    bool answered = false;
  };

  // Records the request, then suspends on the future until answer() completes it. The entry is in
  // the list before the wait starts, so a drained test can index it.
  Task<HttpResponse> send(HttpRequest request) override {
    auto p = std::make_shared<Pending>();
    p->request = std::move(request);
    pending.push_back(p);
    auto future = p->reply.future();
    co_return co_await std::move(future);
  }
  // Not a coroutine, since it has no co_ keyword, so the exception leaves at the call itself and
  // not when a task is awaited.
  Task<HttpResponse> sendStreaming(HttpRequest, HttpLineHandler) override {
    throw std::logic_error("no streaming here");
  }

  // The last path segment is the procedure name: a path ending in "/rpc/get_x" gives "get_x".
  std::string procedure(std::size_t i) const {
    auto path = test::FakeHttpClient::pathOf(pending.at(i)->request.url);
    return path.substr(path.rfind('/') + 1);
  }
  json params(std::size_t i) const { return json::parse(pending.at(i)->request.body); }
  // The HTTP status is 200 whatever the body says, so failures in these tests are told by
  // "success": false or by an unreadable body. Draining before returning lets the waiting
  // controller handle the reply, so expectations can follow directly.
  void answer(std::size_t i, const json& body) {
    auto p = pending.at(i);
    p->answered = true;
    p->reply.complete(test::FakeHttpClient::json(200, body.dump()));
    test::drainMainContext();
  }
  // Walks by index and reads the size on each pass, because answer() runs the main loop and a
  // resumed task may append requests. Iterators into the vector would not survive that.
  void answerAll(const json& body) {
    for (std::size_t i = 0; i < pending.size(); ++i)
      if (!pending[i]->answered) answer(i, body);
  }

  // In order of arrival and never erased from, so an index stays the number of one request for the
  // whole test.
  std::vector<std::shared_ptr<Pending>> pending;
};

// The total is the marker that tells which of several replies ended up in the controller.
json statsIndividualReply(int total) {
  return json{{"success", true}, {"summary", {{"total_simulations", total}}}};
}

// The id is the part a room reply cannot do without; a test below sends a room lacking it and gets
// the error state.
json statsRoomReply(const char* id) {
  return json{{"success", true}, {"room", {{"id", id}, {"title", "Maratona OBMEP"}}}};
}

// The services are built on the gated client and the shared cache, and no one signs in. dir_ is
// declared first, so it is destroyed last, after everything that might still use the files.
class SimStatsControllerTest : public ::testing::Test {
 protected:
  // The stores are opened before the cache is cleared because clearing also touches the stored
  // entries. With no session, a fixed owner stands in for the signed-in account.
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    cache().clear();
    cache().setOwnerSourceForTesting([] { return std::string("user-aluna"); });
  }
  // Requests still waiting are answered first, so their coroutines finish while the client and
  // services exist. The cache is cleared while its stores are still open, and they close last.
  void TearDown() override {
    http_->answerAll(json{{"success", false}, {"error", "teardown"}});
    test::drainMainContext();
    cache().clear();
    cache().setOwnerSourceForTesting({});
    test::closeLocalStores();
  }
  static SimulationStatsCache& cache() { return SimulationStatsCache::instance(); }

  test::TempDir dir_{"pexaro-sim-stats-ctl"};
  // No test here advances it, so cached entries do not age while a test runs.
  test::FakeClock clock_;
  std::shared_ptr<GatedHttp> http_ = std::make_shared<GatedHttp>();
  SupabaseClient client_{SupabaseOptions{"http://backend.test", "pk-test", http_,
                                         std::make_shared<MemorySessionStorage>(), nullptr}};
  SimulationHistoryService history_{client_, cache()};
  SimulationAnalyticsService analytics_{client_, cache()};
};

TEST_F(SimStatsControllerTest, IndividualKeepsTheLatestReplyAndOldDataOnError) {
  SimulationHistoryController c(history_);
  int notes = 0;
  auto sub = c.addListener([&] { ++notes; });
  // Both loads are forced, so the second sends its own request and does not settle for the first.
  // Two requests for the same data are then open at once.
  auto first = test::launch(c.loadIndividual(true));
  auto second = test::launch(c.loadIndividual(true));
  test::drainMainContext();
  ASSERT_EQ(http_->pending.size(), 2u);
  EXPECT_EQ(http_->procedure(0), "get_individual_simulation_stats");
  EXPECT_EQ(http_->params(0), (json{{"p_limit", 30}}));
  // The newer request is answered first, which makes 7 the value to keep and 3 the stale one.
  http_->answer(1, statsIndividualReply(7));
  http_->answer(0, statsIndividualReply(3));  // the older request, late
  // The outdated load finishes too: its result is ignored, but its task does not hang.
  ASSERT_TRUE(first.done() && second.done());
  EXPECT_EQ(c.individualState(), HistoryLoadState::loaded);
  EXPECT_EQ(c.individual()->summary.totalSimulations, 7);

  // Loaded and not forced: nothing happens; then a failed forced reload keeps the data.
  runTask(c.loadIndividual());
  EXPECT_EQ(http_->pending.size(), 2u);
  auto failing = test::launch(c.loadIndividual(true));
  test::drainMainContext();
  http_->answer(2, json{{"success", false}, {"error", "boom"}});
  EXPECT_EQ(c.individualState(), HistoryLoadState::error);
  EXPECT_EQ(c.individualError(), "Não foi possível carregar o histórico.");
  EXPECT_EQ(c.individual()->summary.totalSimulations, 7);
  // A failed reply is not cached; the successful one was.
  EXPECT_EQ((*cache().getIndividual())["summary"]["total_simulations"], 7);
}

TEST_F(SimStatsControllerTest, RoomLoadsDedupeAndTheLatestRoomWins) {
  SimulationHistoryController c(history_);
  auto a = test::launch(c.loadRoom(kStatsRoom));
  auto again = test::launch(c.loadRoom(kStatsRoom));
  test::drainMainContext();
  ASSERT_EQ(http_->pending.size(), 2u);  // stats and insights, once
  // Finished before any answer: a repeated call for the room being loaded returns at once and does
  // not wait for the first.
  EXPECT_TRUE(again.done());
  auto b = test::launch(c.loadRoom(kStatsRoomB));
  test::drainMainContext();
  ASSERT_EQ(http_->pending.size(), 4u);
  // Answers by procedure name, so the test does not depend on whether stats or insights is asked
  // first.
  for (std::size_t i = 2; i < 4; ++i)
    http_->answer(i, http_->procedure(i) == "get_room_simulation_stats"
                         ? statsRoomReply(kStatsRoomB)
                         : json{{"success", false}, {"error", "not_authorized"}});
  EXPECT_EQ(c.roomState(), HistoryLoadState::loaded);
  EXPECT_EQ(c.roomStats()->room.id, kStatsRoomB);
  EXPECT_FALSE(c.insights());  // insights failing alone do not fail the room
  // Both late replies belong to the first room, and the controller must stay on the second one.
  for (std::size_t i = 0; i < 2; ++i) http_->answer(i, statsRoomReply(kStatsRoom));
  EXPECT_EQ(c.roomStats()->room.id, kStatsRoomB);
  EXPECT_EQ(c.roomId(), kStatsRoomB);

  // The room's reply was cached; a room without id is unreadable and gives the error.
  runTask(history_.getRoomStats(kStatsRoomB));
  EXPECT_EQ(http_->pending.size(), 4u);
  // The room is loaded and cached by now, yet a retry goes to the backend: requests 4 and 5.
  auto retry = test::launch(c.retryRoom(kStatsRoomB));
  test::drainMainContext();
  for (std::size_t i = 4; i < http_->pending.size(); ++i)
    http_->answer(i, json{{"success", true}, {"room", {{"title", "sem id"}}}});
  EXPECT_EQ(c.roomState(), HistoryLoadState::error);
  EXPECT_EQ(c.roomError(), "Não foi possível carregar as estatísticas da sala.");
  // As with the individual stats, an error leaves the last good record in place beside the
  // message.
  EXPECT_EQ(c.roomStats()->room.id, kStatsRoomB);
  // A room id that is no UUID never reaches the backend.
  EXPECT_FALSE(runTask(history_.getRoomStats("x' OR 1=1 --")));
  // Two loads and one retry at two requests each make six, so the bad id added none.
  EXPECT_EQ(http_->pending.size(), 6u);
}

TEST_F(SimStatsControllerTest, AnalyticsFiltersLatestWinsAndRivals) {
  SimulationAnalyticsController c(analytics_);
  EXPECT_EQ(c.window(), AnalyticsWindow::quarter);
  c.setWindow(AnalyticsWindow::quarter);  // the current chip: nothing
  test::drainMainContext();
  EXPECT_TRUE(http_->pending.empty());
  // Each changed filter sends a request without waiting for the previous one: 365 days, then 30
  // days, then 30 days with "enem". An unset filter goes out as an explicit null.
  c.setWindow(AnalyticsWindow::year);
  c.setWindow(AnalyticsWindow::month);
  c.setSource(AnalyticsSource::enem);
  test::drainMainContext();
  ASSERT_EQ(http_->pending.size(), 3u);
  EXPECT_EQ(http_->params(0),
            (json{{"p_days", 365}, {"p_source", nullptr}, {"p_sections", nullptr}}));
  EXPECT_EQ(http_->params(2),
            (json{{"p_days", 30}, {"p_source", "enem"}, {"p_sections", nullptr}}));
  // The last request is answered first, and the two stale ones carry 10 and 20, so a wrong winner
  // would show in the percentage. 66.5 is rounded up to 67.
  http_->answer(2, json{{"success", true}, {"summary", {{"accuracy_pct", 66.5}}}});
  http_->answer(0, json{{"success", true}, {"summary", {{"accuracy_pct", 10}}}});
  http_->answer(1, json{{"success", true}, {"summary", {{"accuracy_pct", 20}}}});
  EXPECT_EQ(c.analyticsState(), AnalyticsLoadState::loaded);
  EXPECT_EQ(c.analytics()->summary.accuracyPct, 67);
  // Both stale replies were still cached under their own keys.
  EXPECT_TRUE(cache().getAnalytics(365, std::nullopt));
  // This key belongs to request 2, the reply on show, while the one above belongs to request 0.
  EXPECT_TRUE(cache().getAnalytics(30, "enem"));

  auto rivals = test::launch(c.loadRivals());
  test::drainMainContext();
  EXPECT_EQ(http_->params(3), (json{{"p_limit", 10}, {"p_days", nullptr}}));
  // A "rivals" value that is no list reads as an empty list and still counts as loaded, not as an
  // error.
  http_->answer(3, json{{"success", true}, {"rivals", "nenhum"}});
  EXPECT_EQ(c.rivalsState(), AnalyticsLoadState::loaded);
  EXPECT_TRUE(c.rivals().empty());
  auto refresh = test::launch(c.refreshAll());
  test::drainMainContext();
  // Four requests so far, plus one for the analysis and one for the rivals.
  ASSERT_EQ(http_->pending.size(), 6u);
  http_->answerAll(json{{"success", false}});
  EXPECT_TRUE(refresh.done());
  EXPECT_EQ(c.analyticsError(), "Não foi possível carregar sua análise.");
  EXPECT_EQ(c.rivalsError(), "Não foi possível carregar seus adversários.");
  // The percentage from before the refresh is still there under the error.
  EXPECT_EQ(c.analytics()->summary.accuracyPct, 67);
}

TEST_F(SimStatsControllerTest, UnreadableCacheIsAMissAndDisposedControllersStayQuiet) {
  // A cached reply that no longer reads is dropped and fetched again.
  cache().putIndividual(Json::parse(R"({"success":true,"week_streak":{"current":"4"}})"));
  auto c = std::make_unique<SimulationHistoryController>(history_);
  int notes = 0;
  auto sub = c->addListener([&] { ++notes; });
  // Not forced, so the cache is asked first. Its "current" is text, which the record refuses, and
  // the load goes on to the backend.
  auto load = test::launch(c->loadIndividual());
  test::drainMainContext();
  ASSERT_EQ(http_->pending.size(), 1u);
  http_->answer(0, statsIndividualReply(2));
  EXPECT_EQ(c->individualState(), HistoryLoadState::loaded);

  auto late = test::launch(c->loadIndividual(true));
  test::drainMainContext();
  // Taken after the load began, so its loading notice is already counted and a later one would
  // stand out.
  const int before = notes;
  // Disposed with a request open. The object itself lives on in the unique_ptr, so the resumed
  // task still has a valid controller and its old data can be read.
  c->dispose();
  http_->answer(1, statsIndividualReply(9));
  EXPECT_TRUE(late.done());
  EXPECT_EQ(notes, before);
  EXPECT_EQ(c->individual()->summary.totalSimulations, 2);
  // Deleting a room while its read is under way: the reply is not put back.
  auto read = test::launch(history_.getRoomStats(kStatsRoom, true));
  test::drainMainContext();
  // The deletion falls between request and reply, which leaves the read with an outdated claim on
  // the cache.
  cache().onSimulationDeleted(std::string(kStatsRoom));
  http_->answer(2, statsRoomReply(kStatsRoom));
  EXPECT_TRUE(read.done());
  EXPECT_FALSE(cache().getRoom(kStatsRoom));
}

// ---- against the dev backend

class SimStatsBackendTest : public ::testing::Test {
 protected:
  // Any earlier client is dropped before the new one is set up against this fixture's server. The
  // session lives in memory, so no sign-in is carried over from elsewhere.
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    SimulationStatsCache::instance().clear();
  }
  void TearDown() override {
    SimulationStatsCache::instance().clear();
    test::drainMainContext();
    SupabaseClient::resetInstance();
    test::closeLocalStores();
  }
  // A failed ASSERT here leaves this helper only; the calling test goes on.
  void signIn(const std::string& email) {
    auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
    ASSERT_TRUE(res.user);
  }
  // Goes past the services to the raw reply, because the tests below compare the backend's error
  // codes, which the services do not hand out.
  json rpc(const std::string& name, json params) {
    return runTask(SupabaseClient::instance().rpc(name, std::move(params)));
  }

  test::TempDir dir_{"pexaro-sim-stats-be"};
  test::DevBackendProcess server_;
};

TEST_F(SimStatsBackendTest, TheDemoStudentsTenWeeksReadIntoEveryRecord) {
  signIn("aluna@pexaro.dev");
  SimulationHistoryService history(SupabaseClient::instance(), SimulationStatsCache::instance());
  SimulationAnalyticsService analytics(SupabaseClient::instance(),
                                       SimulationStatsCache::instance());
  auto stats = runTask(history.getIndividualStats(true));
  ASSERT_TRUE(stats);
  EXPECT_GE(stats->summary.totalSimulations, 28);
  EXPECT_LE(stats->summary.totalSimulations, 32);
  EXPECT_EQ(stats->weekStreakCurrent, 4);
  EXPECT_TRUE(stats->thisWeek);
  EXPECT_GT(stats->gold + stats->silver + stats->bronze, 0);
  // Ten entries against at least 28 simulations: the list covers a part of the runs.
  EXPECT_EQ(stats->recent.size(), 10u);
  EXPECT_GE(stats->byOlympiad.size(), 4u);

  std::string roomId;
  // Each match overwrites the one before, so the last multiplayer run in the list supplies the
  // room.
  for (const auto& r : stats->recent)
    if (r.isMultiplayer && r.roomId) roomId = *r.roomId;
  // Every room call below needs this id, so the test stops here without one.
  ASSERT_FALSE(roomId.empty());
  auto room = runTask(history.getRoomStats(roomId, true));
  ASSERT_TRUE(room);
  EXPECT_GE(room->leaderboard.size(), 2u);
  ASSERT_TRUE(room->myResult);
  EXPECT_GE(room->myResult->rank, 1);
  EXPECT_EQ(room->gabarito.size(), room->questionStats.size());
  auto insights = runTask(history.getSoloInsights(roomId, true));
  ASSERT_TRUE(insights);
  EXPECT_FALSE(insights->questions.empty());
  EXPECT_TRUE(insights->trend.back().isCurrent);

  auto all = runTask(analytics.getAnalytics(true, AnalyticsSource::all, AnalyticsWindow::all));
  ASSERT_TRUE(all);
  EXPECT_FALSE(all->byTag.empty());
  EXPECT_FALSE(all->byDifficulty.empty());
  auto enem = runTask(analytics.getAnalytics(true, AnalyticsSource::enem, AnalyticsWindow::all));
  ASSERT_TRUE(enem);
  EXPECT_EQ(enem->period.source, "enem");
  // Strictly fewer than under "all" shows that the source filter took effect and that other
  // sources have runs too.
  EXPECT_LT(enem->summary.simulations, all->summary.simulations);
  auto rivals = runTask(analytics.getRivals(true));
  ASSERT_TRUE(rivals);
  ASSERT_FALSE(rivals->empty());
  EXPECT_GE(rivals->front().roomsTogether, 2);

  // The other demo account has none of it, and cannot read the student's room.
  runTask(SupabaseClient::instance().auth().signOut());
  signIn("aluno@pexaro.dev");
  EXPECT_EQ(rpc("get_room_simulation_stats", json{{"p_room_id", roomId}})["error"],
            "not_authorized");
  EXPECT_EQ(rpc("get_simulation_insights", json{{"p_room_id", roomId}})["error"], "not_authorized");
  // A well-formed id of no room gets a different code from a room that exists but is closed to
  // this account.
  EXPECT_EQ(rpc("get_room_simulation_stats",
                json{{"p_room_id", "00000000-0000-4000-8000-000000000000"}})["error"],
            "room_not_found");
  // Forced, so the answer comes from the backend for the account now signed in.
  auto theirs = runTask(history.getIndividualStats(true));
  ASSERT_TRUE(theirs);
  EXPECT_EQ(theirs->summary.totalSimulations, 0);
  auto none = runTask(analytics.getRivals(true));
  ASSERT_TRUE(none);
  // No rivals is a present but empty list, distinct from the missing value of a failed read.
  EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace pexaro
