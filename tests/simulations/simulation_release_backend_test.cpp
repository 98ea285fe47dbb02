// Room release against a real pexaro-devbackend: results stay withheld while a member is still
// in the exam, and are released (and pushed on the room channel) when everyone has handed in or
// the room's time has run out; a removed member never holds them back. The waiting screen's
// controller follows it over the channel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/net/soup_http_client.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/simulations/controllers/simulation_waiting_results_controller.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "sim_backend_client.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;
using test::runUntil;

constexpr const char* kReleaseObmep = "5bffd467-4c2d-5407-bc86-e1db227f4023";

struct ReleaseClient : test::SimBackendClient {
  using SimBackendClient::SimBackendClient;
  WaitingResultsCalls calls() {
    WaitingResultsCalls c;
    SimulationService* s = service.get();
    c.getRoomProgress = [s](std::string id) { return s->getRoomProgress(std::move(id)); };
    c.getRoom = [s](std::string id) { return s->getRoom(std::move(id)); };
    c.subscribe = [s](std::string id, SimulationService::RoomListener r,
                      SimulationService::StatusListener st) {
      return s->subscribeRoom(std::move(id), std::move(r), std::move(st));
    };
    c.unsubscribe = [s](std::shared_ptr<RealtimeChannel> ch) {
      return s->unsubscribe(std::move(ch));
    };
    return c;
  }
  json finish(const std::string& roomId) {
    return rpc("finish_simulation",
               json{{"p_room_id", roomId}, {"p_changes", json::array()}, {"p_timed_out", false}});
  }
};

class SimReleaseBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { SimulationClock::setSkewMs(0); }
  void TearDown() override { test::drainMainContext(); }

  // A started two-member room of five questions and 15 minutes.
  std::string startedRoom(ReleaseClient& host, ReleaseClient& guest) {
    json config{{"simulation_type", "olympiad"},
                {"olympiad_id", kReleaseObmep},
                {"title", "Revisão de sexta"},
                {"mode", "classic"},
                {"question_count", 5},
                {"duration_seconds", 900},
                {"max_members", 4},
                {"show_progress", true},
                {"shuffle_alternatives", false},
                {"order", "random"}};
    json created = host.rpc("create_room", json{{"p_config", config}});
    const std::string roomId = created.value("room_id", "");
    auto room = runTask(host.service->getRoom(roomId));
    EXPECT_TRUE(room);
    if (!room) return roomId;
    EXPECT_TRUE(runTask(guest.service->joinRoom(room->code)).ok());
    EXPECT_TRUE(runTask(host.service->startRoom(roomId)).ok());
    passStartLead();
    return roomId;
  }
  // The start is announced a few seconds ahead; hand-ins count from then on.
  void passStartLead() { server_.post("/_dev/clock", json{{"advance_ms", 5'000}}.dump()); }
  test::DevBackendProcess server_;
};

TEST_F(SimReleaseBackendTest, WithheldUntilTheLastHandInThenPushedToTheWaitingMember) {
  ReleaseClient aluna(server_.url(), "aluna@pexaro.dev");
  ReleaseClient aluno(server_.url(), "aluno@pexaro.dev");
  const std::string roomId = startedRoom(aluna, aluno);
  ASSERT_TRUE(aluna.finish(roomId).value("success", false));

  auto progress = runTask(aluna.service->getRoomProgress(roomId));
  ASSERT_TRUE(progress);
  EXPECT_TRUE(progress->waitingResults);
  EXPECT_EQ(progress->membersFinished, 1);
  EXPECT_EQ(progress->membersTotal, 2);
  ASSERT_EQ(progress->pendingMembers.size(), 1u);
  EXPECT_EQ(progress->pendingMembers[0].userId, aluno.userId);
  auto held = runTask(aluna.service->getSimulationResults(roomId));
  ASSERT_TRUE(held.ok());
  EXPECT_TRUE(held.data->waitingResults);

  // The first finisher waits; the second hands in and the room's row change moves her on.
  std::vector<std::string> went;
  SimulationWaitingResultsController waiting(
      roomId, [&](const std::string& l) { went.push_back(l); }, aluna.calls());
  waiting.start();
  // Its room clock counts down the room's own 15 minutes.
  ASSERT_TRUE(
      runUntil([&] { return waiting.membersTotal() == 2 && waiting.remainingSeconds() > 0; }));
  EXPECT_FALSE(waiting.alone());
  EXPECT_LE(waiting.remainingSeconds(), 900);
  ASSERT_TRUE(aluno.finish(roomId).value("success", false));
  ASSERT_TRUE(runUntil([&] { return !went.empty(); }));
  EXPECT_EQ(went, std::vector<std::string>{"/simulations/results/" + roomId});
  test::drainMainContext();
  EXPECT_EQ(went.size(), 1u);

  auto released = runTask(aluna.service->getSimulationResults(roomId));
  ASSERT_TRUE(released.ok());
  EXPECT_FALSE(released.data->waitingResults);
  ASSERT_TRUE(released.data->standing);
  EXPECT_EQ(released.data->standing->rankedTotal, 2);
}

TEST_F(SimReleaseBackendTest, TimeRunningOutReleasesAndHandsInTheLateMember) {
  ReleaseClient aluna(server_.url(), "aluna@pexaro.dev");
  ReleaseClient aluno(server_.url(), "aluno@pexaro.dev");
  const std::string roomId = startedRoom(aluna, aluno);
  ASSERT_TRUE(aluna.finish(roomId).value("success", false));
  std::string pushed;
  bool subscribed = false;
  auto channel = aluna.service->subscribeRoom(
      roomId, [&](const SimulationRoom& r) { pushed = r.status; },
      [&](bool ok) { subscribed = subscribed || ok; });
  ASSERT_TRUE(runUntil([&] { return subscribed; }));

  // Within the late hand-in's grace the room still waits for aluno.
  server_.post("/_dev/clock", json{{"advance_ms", 16 * 60'000}}.dump());
  auto progress = runTask(aluna.service->getRoomProgress(roomId));
  ASSERT_TRUE(progress);
  EXPECT_TRUE(progress->waitingResults);
  // Past it, the server's own sweep closes the room and pushes the change.
  server_.post("/_dev/clock", json{{"advance_ms", 3 * 60'000}}.dump());
  ASSERT_TRUE(runUntil([&] { return pushed == "finished"; }));
  progress = runTask(aluna.service->getRoomProgress(roomId));
  ASSERT_TRUE(progress);
  EXPECT_FALSE(progress->waitingResults);
  EXPECT_EQ(progress->membersFinished, 2);
  auto late = runTask(aluno.service->getSimulationResults(roomId));
  ASSERT_TRUE(late.ok()) << late.error.value_or("");
  EXPECT_TRUE(late.data->timedOut);
  EXPECT_FALSE(late.data->waitingResults);
  EXPECT_EQ(aluno.finish(roomId).value("error", ""), "simulation_already_submitted");
  runTask(aluna.service->unsubscribe(channel));
}

TEST_F(SimReleaseBackendTest, ARemovedMemberDoesNotHoldTheResults) {
  ReleaseClient aluna(server_.url(), "aluna@pexaro.dev");
  ReleaseClient aluno(server_.url(), "aluno@pexaro.dev");
  json config{{"simulation_type", "olympiad"},
              {"olympiad_id", kReleaseObmep},
              {"title", "Sala enxuta"},
              {"mode", "classic"},
              {"question_count", 5},
              {"duration_seconds", 900},
              {"max_members", 4},
              {"order", "random"}};
  const std::string roomId =
      aluna.rpc("create_room", json{{"p_config", config}}).value("room_id", "");
  auto room = runTask(aluna.service->getRoom(roomId));
  ASSERT_TRUE(room);
  ASSERT_TRUE(runTask(aluno.service->joinRoom(room->code)).ok());
  ASSERT_TRUE(runTask(aluna.service->kickMember(roomId, aluno.userId)).ok());
  ASSERT_TRUE(runTask(aluna.service->startRoom(roomId)).ok());
  passStartLead();
  json done = aluna.finish(roomId);
  EXPECT_TRUE(done.value("all_done", false)) << done.dump();
  auto progress = runTask(aluna.service->getRoomProgress(roomId));
  ASSERT_TRUE(progress);
  EXPECT_FALSE(progress->waitingResults);
}

}  // namespace
}  // namespace pexaro
