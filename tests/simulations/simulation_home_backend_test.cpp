// The hub controller against the dev backend: the demo student's lists, paging to the end,
// deleting a finished exam, dismissing an invite, starting the weekly challenge, and the week's
// count of rooms created and joined at fixed instants of the backend's clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/date_time.h"
#include "devbackend_process.h"
#include "features/screens/simulations/controllers/sim_home_rules.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// GoogleTest builds a new fixture object per test, so `server_` and `dir_` belong to one test and
// a deletion or a room made there does not reach the next. The singletons and caches outlive the
// fixture, which is why SetUp and TearDown both reset them.
class SimHomeBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    SimulationListCache::instance().clear();
    SimulationStatsCache::instance().clear();
    SimulationsHomeController::resetWeeklyCopyForTesting();
    // Both services are built on the instance initialised above, so they have to come after
    // `initialize`, and TearDown frees them before it resets that instance.
    service_ = std::make_unique<SimulationService>(SupabaseClient::instance());
    history_ = std::make_unique<SimulationHistoryService>(SupabaseClient::instance(),
                                                          SimulationStatsCache::instance());
    auto res = runTask(
        SupabaseClient::instance().auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
    // A fatal failure here keeps the test body from running, while TearDown still runs.
    ASSERT_TRUE(res.user);
  }
  void TearDown() override {
    // Callbacks still queued get their turn while the services, the client and the local stores
    // exist; the steps below take those away.
    test::drainMainContext();
    SimulationListCache::instance().clear();
    SimulationStatsCache::instance().clear();
    SimulationsHomeController::resetWeeklyCopyForTesting();
    service_.reset();
    history_.reset();
    SupabaseClient::resetInstance();
    test::closeLocalStores();
  }
  // The controller is handed raw pointers and owns nothing. The tests keep their controllers as
  // locals, so these are gone before TearDown frees the services.
  SimulationsHomeController::Deps deps() {
    return {service_.get(), history_.get(), &SimulationListCache::instance()};
  }
  // Until the lists, statistics, challenges and invites have all arrived.
  static void settle(SimulationsHomeController& c) {
    // Invites are not part of the condition, so a test that needs one waits for it after this
    // returns. A timeout here ends this helper and marks the test failed, but does not stop the
    // caller.
    ASSERT_TRUE(test::runUntil([&] { return !c.loading() && c.stats() && c.weekly(); }));
    test::drainMainContext();
  }

  test::TempDir dir_{"pexaro-sim-home-be"};
  test::DevBackendProcess server_;
  std::unique_ptr<SimulationService> service_;
  std::unique_ptr<SimulationHistoryService> history_;
};

TEST_F(SimHomeBackendTest, TheHubOpensFullPagesToTheEndAndComesBackFromTheCache) {
  SimulationsHomeController c(deps());
  settle(c);
  EXPECT_FALSE(c.error());
  // The running solo exam and the student's own waiting room.
  auto running = std::find_if(c.ongoing().begin(), c.ongoing().end(),
                              [](const SimulationListItem& i) { return i.isInProgress(); });
  // Guards the dereferences below: `find_if` gives `end()` when no row matches.
  ASSERT_NE(running, c.ongoing().end());
  EXPECT_EQ(running->kind, "simulation");
  EXPECT_FALSE(running->roomCode);
  EXPECT_EQ(running->myAnswered, 3);
  // A solo exam also has a room id, though no room code, and leads to that room. With the id
  // missing, the "?" makes the comparison fail instead of throwing.
  EXPECT_EQ(running->targetRoute(), "/simulations/room/" + running->roomId.value_or("?"));
  auto waiting = std::find_if(c.ongoing().begin(), c.ongoing().end(),
                              [](const SimulationListItem& i) { return i.isWaitingRoom(); });
  ASSERT_NE(waiting, c.ongoing().end());
  EXPECT_FALSE(waiting->isHost);
  EXPECT_EQ(waiting->roomMembersCount, 2);
  EXPECT_EQ(waiting->displayTitle(), "Química com a turma");
  // The friend's invite.
  test::runUntil([&] { return !c.invites().empty(); }, std::chrono::seconds(10));
  ASSERT_EQ(c.invites().size(), 1u);
  EXPECT_EQ(c.invites()[0].fromName, "Lucas Ferreira");
  EXPECT_EQ(c.invites()[0].code, "GEO8KP");
  EXPECT_FALSE(c.weekly()->challenges.empty());

  // Thirty finished exams and more: pages of 20 to the end, newest first, none twice.
  EXPECT_EQ(c.finished().size(), 20u);
  // With pages of 20, a total of at least 30 guarantees that the loop below runs at least once.
  ASSERT_GE(c.finishedTotal(), 30);
  while (c.hasMoreFinished()) {
    const auto before = c.finished().size();
    runTask(c.loadMoreFinished());
    // This also bounds the loop: a page that adds no rows ends the test instead of asking forever.
    ASSERT_GT(c.finished().size(), before);
  }
  EXPECT_EQ(static_cast<int64_t>(c.finished().size()), c.finishedTotal());
  std::set<std::string> ids;
  for (const auto& f : c.finished()) {
    // `insert` reports false in `second` for an id already seen, so a row repeated across two
    // pages fails with its id.
    EXPECT_TRUE(ids.insert(f.id).second) << f.id;
    EXPECT_TRUE(f.historyRoute()) << f.id;
  }
  // Neighbours are compared, hence the start at 1. A row without a completion time counts as 0, so
  // it may stand only after the dated ones.
  for (std::size_t i = 1; i < c.finished().size(); ++i)
    EXPECT_GE(c.finished()[i - 1].completedAtMs.value_or(0),
              c.finished()[i].completedAtMs.value_or(0));
  const bool someRooms = std::any_of(c.finished().begin(), c.finished().end(),
                                     [](const SimulationListItem& i) { return i.isRoom(); });
  const bool someSolo = std::any_of(c.finished().begin(), c.finished().end(),
                                    [](const SimulationListItem& i) { return i.isDeletable(); });
  EXPECT_TRUE(someRooms && someSolo);

  // A second hub shows the cached lists at once, then refreshes them.
  SimulationsHomeController again(deps());
  // The main loop has not run since the constructor, so these rows can only have come from the
  // cache, which also holds the later pages that `c` loaded.
  EXPECT_FALSE(again.loading());
  EXPECT_EQ(again.finished().size(), c.finished().size());
  // The cached list has 30 rows or more, so a size of exactly 20 shows that the refreshed first
  // page has replaced it.
  ASSERT_TRUE(test::runUntil([&] { return again.finished().size() == 20u; }));
  EXPECT_EQ(again.finishedTotal(), c.finishedTotal());
}

TEST_F(SimHomeBackendTest, DeletingAFinishedExamDropsItsRowTheListsAndTheStatistics) {
  SimulationsHomeController c(deps());
  settle(c);
  const int64_t total = c.finishedTotal();
  const int64_t exams = c.stats()->summary.totalSimulations;
  auto it = std::find_if(c.finished().begin(), c.finished().end(),
                         [](const SimulationListItem& i) { return i.isDeletable(); });
  ASSERT_NE(it, c.finished().end());
  // A copy, because `removeFinished` below changes the list that `it` points into.
  const SimulationListItem item = *it;
  // Both caches must be filled beforehand, or finding them empty after the deletion would prove
  // nothing.
  ASSERT_TRUE(SimulationListCache::instance().get("finished"));
  ASSERT_TRUE(SimulationStatsCache::instance().getIndividual());

  // This helper deletes on the server and drops the cached lists and statistics. The controller's
  // own row and total stay until `removeFinished` is called.
  auto done = runTask(simDeleteFinished(*service_, item));
  ASSERT_TRUE(done.ok()) << done.error.value_or("");
  EXPECT_FALSE(SimulationListCache::instance().get("finished"));
  EXPECT_FALSE(SimulationListCache::instance().get("ongoing"));
  EXPECT_FALSE(SimulationStatsCache::instance().getIndividual());
  c.removeFinished(item);
  EXPECT_EQ(c.finishedTotal(), total - 1);
  EXPECT_TRUE(std::none_of(c.finished().begin(), c.finished().end(),
                           [&](const SimulationListItem& i) { return i.id == item.id; }));
  // Removing the row makes the controller ask for its statistics again, and the new figure arrives
  // later, so the test waits for it.
  ASSERT_TRUE(test::runUntil([&] { return c.stats()->summary.totalSimulations == exams - 1; }));

  // The server agrees, and refuses what it cannot delete.
  runTask(c.load(true));
  // The total now comes from the server's reply and no longer from the local subtraction.
  EXPECT_EQ(c.finishedTotal(), total - 1);
  EXPECT_EQ(runTask(service_->deleteSimulation(item.id)).error, "simulation_not_found");
  auto running = std::find_if(c.ongoing().begin(), c.ongoing().end(),
                              [](const SimulationListItem& i) { return i.isInProgress(); });
  ASSERT_NE(running, c.ongoing().end());
  EXPECT_EQ(runTask(service_->deleteSimulation(running->id)).error, "simulation_in_progress");
  auto room = std::find_if(c.finished().begin(), c.finished().end(),
                           [](const SimulationListItem& i) { return i.isRoom(); });
  ASSERT_NE(room, c.finished().end());
  // A room's row carries an id that the deletion call does not know as an exam, so the error
  // equals the one for an exam already gone.
  EXPECT_EQ(runTask(service_->deleteSimulation(room->id)).error, "simulation_not_found");
}

TEST_F(SimHomeBackendTest, InvitesDismissedStayDismissedAndTheWeeklyChallengeOpensARoom) {
  {
    // The inner block destroys this controller before the next one is made, so the dismissal
    // cannot survive merely as that object's own state.
    SimulationsHomeController c(deps());
    settle(c);
    test::runUntil([&] { return !c.invites().empty(); }, std::chrono::seconds(10));
    ASSERT_EQ(c.invites().size(), 1u);
    c.dismissInvite(c.invites()[0]);
    EXPECT_TRUE(c.invites().empty());
    test::drainMainContext();
  }
  SimulationsHomeController c(deps());
  settle(c);
  runTask(c.load(true));
  EXPECT_TRUE(c.invites().empty());

  const auto ongoingBefore = c.ongoing().size();
  // Launched rather than run to the end, so the track can be seen while the request is under way;
  // the check below runs before the main loop turns again.
  auto started = test::launch(c.startWeekly("olympiad"));
  EXPECT_EQ(c.startingTrack(), "olympiad");
  ASSERT_TRUE(test::runUntil([&] { return started.done(); }));
  auto result = started.result();
  ASSERT_TRUE(result.ok()) << result.error.value_or("");
  EXPECT_FALSE(c.startingTrack());
  // Starting a room makes the cached ongoing list out of date, so it is dropped.
  EXPECT_FALSE(SimulationListCache::instance().get("ongoing"));
  runTask(c.load());
  EXPECT_EQ(c.ongoing().size(), ongoingBefore + 1);
  // Collected for the failure message alone.
  std::string ids;
  for (const auto& i : c.ongoing()) ids += i.kind + ":" + i.id + "/" + i.roomId.value_or("-") + " ";
  EXPECT_TRUE(std::any_of(
      c.ongoing().begin(), c.ongoing().end(),
      [&](const SimulationListItem& i) { return i.navigableRoomId() == result.data->roomId; }))
      << result.data->roomId << " among " << ids;
}

// The week runs Monday to Sunday on the Brasília clock (UTC-3): a count kept by the UTC week
// would still hold the rooms at Sunday 23:59 there, three hours into Monday in UTC, and one kept
// from Sunday would drop them a day early. The clock is moved to a Wednesday noon two weeks past
// the seeds, so the week starts empty whatever day the run is on.
TEST_F(SimHomeBackendTest, TheWeeksRoomsCreatedAndJoinedCountFromMondayInBrasilia) {
  // Brasília midnight is 03:00 in UTC, so `kBrasilia` is subtracted to go from UTC to the local
  // clock and added to come back.
  constexpr int64_t kHour = 3'600'000, kDay = 24 * kHour, kBrasilia = 3 * kHour;
  // An advance of 0 reads the clock without moving it. An unreadable time is recorded as a failure
  // and gives 0 instead of dereferencing an empty value.
  auto serverNow = [&] {
    auto reply = json::parse(server_.post("/_dev/clock", R"({"advance_ms": 0})"));
    auto at = DateTime::parseIso(reply["now"].get<std::string>());
    EXPECT_TRUE(at);
    return at ? at->epochUs() / 1000 : 0;
  };
  // The endpoint takes a step, not a time, so the target is turned into its distance from now.
  auto moveTo = [&](int64_t target) {
    server_.post("/_dev/clock", json{{"advance_ms", target - serverNow()}}.dump());
  };
  // A missing reply becomes -1 and -1, which equals none of the counts expected below.
  auto usage = [&] {
    auto u = runTask(service_->getWeeklyUsage());
    EXPECT_TRUE(u);
    return u ? std::pair<int64_t, int64_t>{u->roomsCreated, u->roomsJoined}
             : std::pair<int64_t, int64_t>{-1, -1};
  };
  using Counts = std::pair<int64_t, int64_t>;

  // Wednesday 12:00 in Brasília, in the week after next.
  const int64_t day = (serverNow() - kBrasilia) / kDay;  // days since 1970 on the Brasília clock
  // Adding 3 makes the remainder count days since Monday: day 0, a Thursday, gives 3. For day
  // 20000 the remainder is 4, a Friday, so its Monday is 19996 and the result 20010.
  const int64_t monday = day - ((day + 3) % 7) + 14;     // 1970-01-01 was a Thursday
  const int64_t mondayMs = monday * kDay + kBrasilia;
  moveTo(mondayMs + 2 * kDay + 12 * kHour);
  EXPECT_EQ(usage(), (Counts{0, 0})) << "the seeded weeks lie behind";

  auto config = [](int seats) {
    return json{{"simulation_type", "olympiad"},
                {"olympiad_id", "5bffd467-4c2d-5407-bc86-e1db227f4023"},
                {"title", "Treino da semana"},
                {"mode", "classic"},
                {"question_count", 5},
                {"duration_seconds", 900},
                {"max_members", seats},
                {"show_progress", true},
                {"order", "random"}};
  };
  // Two exams of her own and a classmate's room she joins by its code.
  for (int seats : {1, 4}) {
    // The room with a single seat counts as created just like the one with four.
    json made =
        runTask(SupabaseClient::instance().rpc("create_room", json{{"p_config", config(seats)}}));
    ASSERT_TRUE(made.value("success", false)) << made.dump();
  }
  // A separate client with its own session storage, so this sign-in leaves the student's session
  // in the singleton alone.
  SupabaseClient classmate(SupabaseOptions{server_.url(), test::DevBackendProcess::kKey,
                                           std::make_shared<SoupHttpClient>(),
                                           std::make_shared<MemorySessionStorage>(), nullptr});
  runTask(classmate.start());
  ASSERT_TRUE(runTask(classmate.auth().signInWithPassword("aluno@pexaro.dev", "pexaro123")).user);
  json theirs = runTask(classmate.rpc("create_room", json{{"p_config", config(4)}}));
  ASSERT_TRUE(theirs.value("success", false)) << theirs.dump();
  SimulationService classmateService(classmate);
  // The creation reply is used for its room id; the code needed to join is read from the room
  // itself.
  auto room = runTask(classmateService.getRoom(theirs.value("room_id", "")));
  ASSERT_TRUE(room);
  auto joined = runTask(service_->joinRoom(room->code));
  ASSERT_TRUE(joined.ok()) << joined.error.value_or("");
  // The student's own two rooms do not count as joined.
  EXPECT_EQ(usage(), (Counts{2, 1}));
  {
    auto other = runTask(classmateService.getWeeklyUsage());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->roomsCreated, 1) << "the classmate's own room; nobody joined hers";
    EXPECT_EQ(other->roomsJoined, 0);
  }

  // Sunday 23:59 in Brasília is Monday 02:59 in UTC: still this week.
  moveTo(mondayMs + 7 * kDay - 60'000);
  EXPECT_EQ(usage(), (Counts{2, 1}));
  // Monday 00:00 in Brasília: a new week.
  moveTo(mondayMs + 7 * kDay);
  // No room was touched since the last count, so the moved clock alone brings both numbers to
  // zero.
  EXPECT_EQ(usage(), (Counts{0, 0}));
  // Without a signed-in user there is no count.
  runTask(SupabaseClient::instance().auth().signOut());
  // An empty result, distinct from the zeros of a quiet week.
  EXPECT_FALSE(runTask(service_->getWeeklyUsage()));
}

TEST(SimWeeklyUsageReply, BothCountsOrNone) {
  using U = SimulationService::WeeklyUsage;
  // The texts used below are all valid JSON, so a refusal comes from `fromJson` and not from the
  // parser.
  auto read = [](const char* text) { return U::fromJson(Json::parse(text)); };
  auto ok = read(R"({"success": true, "rooms_created": 3, "rooms_joined": 2})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->roomsCreated, 3);
  EXPECT_EQ(ok->roomsJoined, 2);
  // A negative count is raised to 0 and the reply is still accepted. It has no "success" field
  // either, so the reading rests on the two counts.
  auto negative = read(R"({"rooms_created": -4, "rooms_joined": 1})");
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->roomsCreated, 0);
  // A missing count, a number in quotes, a fraction or a body that is no object refuses the whole
  // reply, so a half-read pair cannot pass for a real one.
  for (const char* bad : {R"({"rooms_created": 3})", R"({"rooms_created": "3", "rooms_joined": 1})",
                          R"({"rooms_created": 2.5, "rooms_joined": 1})", R"([])", R"(null)"})
    EXPECT_FALSE(read(bad)) << bad;
}

}  // namespace
}  // namespace pexaro
