// Rooms against a real pexaro-devbackend: the demo room of the seed, joining by code and every
// refusal, leaving, removing and readmitting, starting, closing, extending, a new code, editing,
// profiles and progress, the public preview; then two signed-in clients whose controllers follow
// each other over the room channel, and the poll that takes over when the socket drops.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/net/soup_http_client.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/realtime_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/simulations/controllers/simulation_room_controller.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/log_capture.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;
using test::runUntil;

// Sent as the olympiad_id of the rooms these tests create.
constexpr const char* kRoomObmep = "5bffd467-4c2d-5407-bc86-e1db227f4023";

// One signed-in app client: its backend client, data API and mock-exam service.
struct RoomClient {
  // The HTTP client is shared by the backend client and the data API. The service is given a
  // reference to one and a raw pointer to the other, so it is declared after both and is destroyed
  // before them.
  std::shared_ptr<SoupHttpClient> http = std::make_shared<SoupHttpClient>();
  std::unique_ptr<SupabaseClient> client;
  std::unique_ptr<CloudflareService> data;
  std::unique_ptr<SimulationService> service;
  std::string userId;

  // Returns once the session has started and any sign-in has finished. An empty email leaves the
  // client signed out. A failed sign-in does not stop the test here; it shows as an empty userId.
  // Each client has its own in-memory session, which lets several users be signed in within one
  // process.
  RoomClient(const std::string& url, const std::string& email) {
    client = std::make_unique<SupabaseClient>(
        SupabaseOptions{url, test::DevBackendProcess::kKey, http,
                        std::make_shared<MemorySessionStorage>(), nullptr});
    runTask(client->start());
    data = std::make_unique<CloudflareService>(
        http, CloudflareService::Config{url + "/data", "http://app.test"});
    service = std::make_unique<SimulationService>(*client, data.get());
    if (!email.empty()) {
      auto res = runTask(client->auth().signInWithPassword(email, "pexaro123"));
      userId = res.user ? res.user->id : std::string();
    }
  }
  // Calls a procedure directly and returns its raw reply, without the service's parsing or error
  // codes.
  json rpc(const std::string& name, json params) {
    return runTask(client->rpc(name, std::move(params)));
  }
  // Calls bound to this client, as production() binds the app's instance.
  SimulationRoomCalls calls() {
    SimulationRoomCalls c;
    // The functions below capture this raw pointer, so the RoomClient must outlive any controller
    // that holds them. The tests ensure it by declaring clients before controllers.
    SimulationService* s = service.get();
    c.getRoom = [s](std::string id) { return s->getRoom(std::move(id)); };
    c.getMembers = [s](std::string id) { return s->readRoomMembers(std::move(id)); };
    c.fetchProfiles = [s](std::string id) { return s->fetchMemberProfiles(std::move(id)); };
    c.kickMember = [s](std::string id, std::string u) {
      return s->kickMember(std::move(id), std::move(u));
    };
    c.startRoom = [s](std::string id) { return s->startRoom(std::move(id)); };
    c.regenerateCode = [s](std::string id) { return s->regenerateCode(std::move(id)); };
    c.closeRoom = [s](std::string id) { return s->closeRoom(std::move(id)); };
    c.leaveRoom = [s](std::string id) { return s->leaveRoom(std::move(id)); };
    c.subscribe = [s](std::string id, SimulationService::RoomListener r,
                      SimulationService::StatusListener st, SimulationService::MemberListener m) {
      return s->subscribeRoom(std::move(id), std::move(r), std::move(st), std::move(m));
    };
    c.unsubscribe = [s](std::shared_ptr<RealtimeChannel> ch) {
      return s->unsubscribe(std::move(ch));
    };
    // Stands in for the real preload by finishing at once with no value, which the controller
    // counts as success: the last test expects PreloadState::done. Having no captures matters in a
    // coroutine lambda, since captures live in the lambda object and not in the coroutine frame,
    // while parameters taken by value are kept in the frame.
    c.preload = [](std::string, std::optional<int64_t>) -> Task<std::optional<std::string>> {
      co_return std::nullopt;
    };
    c.olympiadName = [](std::string) -> Task<std::optional<std::string>> {
      co_return std::string("OBMEP");
    };
    // Copied so that the function does not depend on this object. It holds the id as it was when
    // calls() ran.
    std::string id = userId;
    c.currentUserId = [id] { return id; };
    return c;
  }
};

// A valid room configuration in which only the number of seats varies: five questions in 900
// seconds, that is 15 minutes. Tests that need another mode change the returned object.
json groupConfig(int seats) {
  return json{{"simulation_type", "olympiad"}, {"olympiad_id", kRoomObmep},
              {"title", "Treino de sábado"},   {"mode", "classic"},
              {"question_count", 5},           {"duration_seconds", 900},
              {"max_members", seats},          {"show_progress", true},
              {"shuffle_alternatives", true},  {"order", "random"}};
}

class SimRoomBackendTest : public ::testing::Test {
 protected:
  // The skew is shared by the whole process, so a server clock moved forward by one test would
  // otherwise still shift the times read in the next.
  void SetUp() override { SimulationClock::setSkewMs(0); }
  // Runs what is still queued on the main loop while the fixture, and with it the server, still
  // exists.
  void TearDown() override { test::drainMainContext(); }
  // Uses EXPECT because ASSERT can only be used in functions returning void. On failure the id
  // comes back empty and the test carries on.
  std::string createRoom(RoomClient& host, int seats = 6) {
    json reply = host.rpc("create_room", json{{"p_config", groupConfig(seats)}});
    EXPECT_TRUE(reply.value("success", false)) << reply.dump();
    return reply.value("room_id", "");
  }
  // Reads the code back from the room, so the client must be allowed to read it, as the host is. A
  // room that cannot be read gives an empty string.
  std::string codeOf(RoomClient& c, const std::string& roomId) {
    auto room = runTask(c.service->getRoom(roomId));
    return room ? room->code : std::string();
  }
  // GoogleTest builds a new fixture for each test, so each has its own server object. It outlives
  // the clients, which are local to the test bodies.
  test::DevBackendProcess server_;
};

TEST_F(SimRoomBackendTest, SeededRoomWaitsForTheDemoStudents) {
  RoomClient aluna(server_.url(), "aluna@pexaro.dev");
  // The code is typed in lower case on purpose: the lookup must still find the room, and the
  // preview returns it as TURMA9. The 3 members counted here become 4 below once this user has
  // joined.
  auto preview = runTask(aluna.service->getRoomPreviewByCode("turma9"));
  ASSERT_TRUE(preview.ok()) << preview.error.value_or("");
  EXPECT_EQ(preview.data->code, "TURMA9");
  EXPECT_EQ(preview.data->status, "waiting");
  EXPECT_EQ(preview.data->membersCount, 3);
  EXPECT_EQ(preview.data->olympiadName, "OBMEP");
  EXPECT_FALSE(preview.data->isFull);
  // Not readable before joining; then the whole class is there.
  EXPECT_FALSE(runTask(aluna.service->getRoom(preview.data->id)));
  auto joined = runTask(aluna.service->joinRoom("TURMA9"));
  ASSERT_TRUE(joined.ok()) << joined.error.value_or("");
  auto room = runTask(aluna.service->getRoom(preview.data->id));
  ASSERT_TRUE(room);
  EXPECT_NE(room->hostId, aluna.userId);
  EXPECT_EQ(room->color(), "gold");
  EXPECT_EQ(room->icon(), "trophy");
  auto members = runTask(aluna.service->getRoomMembersHttp(room->id));
  EXPECT_EQ(members.size(), 4u);
  auto profiles = runTask(aluna.service->fetchMemberProfiles(room->id));
  EXPECT_EQ(profiles.size(), 4u);
  // Profiles are looked up by user id. Both the host and the user who has just joined must be
  // there.
  EXPECT_EQ(profiles[room->hostId].value("name", ""), "Marina Costa");
  EXPECT_EQ(profiles[aluna.userId].value("name", ""), "Aluna Demo");
  // Unknown and malformed codes: the preview answers "room_not_found", and a crafted code makes
  // no request at all.
  EXPECT_EQ(runTask(aluna.service->getRoomPreviewByCode("ZZZZZ9")).error, "room_not_found");
  EXPECT_EQ(runTask(aluna.service->getRoomPreviewByCode("TURMA9&code=X")).error, "room_not_found");
  EXPECT_EQ(runTask(aluna.service->joinRoom("../../x")).error, "room_not_found");
  EXPECT_FALSE(runTask(aluna.service->getRoom("not-a-uuid' or 1=1")));
}

TEST_F(SimRoomBackendTest, JoinLeaveKickAndTheHostOnlyActions) {
  RoomClient host(server_.url(), "aluna@pexaro.dev");
  RoomClient guest(server_.url(), "aluno@pexaro.dev");
  // Three seats hold the host and the guest with one to spare, so leaving and rejoining never
  // meets a full room until the limit is lowered at the end.
  const std::string roomId = createRoom(host, 3);
  ASSERT_FALSE(roomId.empty());
  const std::string code = codeOf(host, roomId);
  // Not a member yet: the room is not readable.
  EXPECT_FALSE(runTask(guest.service->getRoom(roomId)));
  auto joined = runTask(guest.service->joinRoom(code));
  ASSERT_TRUE(joined.ok()) << joined.error.value_or("");
  EXPECT_EQ(joined.data->roomId, roomId);
  EXPECT_TRUE(runTask(guest.service->getRoom(roomId)));
  // Host-only actions refused to the member.
  EXPECT_EQ(runTask(guest.service->startRoom(roomId)).error, "not_authorized");
  EXPECT_EQ(runTask(guest.service->closeRoom(roomId)).error, "not_authorized");
  EXPECT_EQ(runTask(guest.service->extendRoom(roomId)).error, "not_authorized");
  EXPECT_EQ(runTask(guest.service->regenerateCode(roomId)).error, "not_authorized");
  EXPECT_EQ(runTask(guest.service->kickMember(roomId, host.userId)).error, "not_authorized");
  EXPECT_EQ(runTask(guest.service->updateRoomConfig(roomId, Json{{"title", "Minha sala"}})).error,
            "not_authorized");
  // The host is refused with a different code, because what stands in the way is the role and not
  // a missing permission.
  EXPECT_EQ(runTask(host.service->leaveRoom(roomId)).error, "host_cannot_leave");
  // Leave and come back.
  EXPECT_TRUE(runTask(guest.service->leaveRoom(roomId)).ok());
  EXPECT_TRUE(runTask(guest.service->joinRoom(code)).ok());
  // Removed by the host: refused until invited again.
  EXPECT_TRUE(runTask(host.service->kickMember(roomId, guest.userId)).ok());
  auto listed = runTask(host.service->getRoomMembersHttp(roomId));
  // A removed member disappears from the list instead of staying in it with a mark, so just the
  // host remains.
  EXPECT_EQ(listed.size(), 1u);
  EXPECT_EQ(runTask(guest.service->joinRoom(code)).error, "user_banned");
  auto invited = runTask(host.service->inviteToRoom(roomId, {guest.userId}));
  ASSERT_TRUE(invited.ok()) << invited.error.value_or("");
  EXPECT_TRUE(runTask(guest.service->joinRoom(code)).ok());
  // Full room.
  host.rpc("update_room_config", json{{"p_room_id", roomId}, {"p_patch", {{"max_members", 2}}}});
  RoomClient third(server_.url(), "responsavel@pexaro.dev");
  EXPECT_EQ(runTask(third.service->joinRoom(code)).error, "room_full");
}

TEST_F(SimRoomBackendTest, WrongCodesAreBrakedAndClosedRoomsRefuseEntry) {
  RoomClient host(server_.url(), "aluna@pexaro.dev");
  RoomClient guest(server_.url(), "aluno@pexaro.dev");
  const std::string roomId = createRoom(host);
  const std::string code = codeOf(host, roomId);
  // Each of the five wrong codes still gets the ordinary answer. The sixth attempt is refused even
  // though its code is right, so the count is checked before the code.
  for (const char* wrong : {"AAAAA1", "AAAAA2", "AAAAA3", "AAAAA4", "AAAAA5"})
    EXPECT_EQ(runTask(guest.service->joinRoom(wrong)).error, "room_not_found");
  EXPECT_EQ(runTask(guest.service->joinRoom(code)).error, "too_many_attempts");
  // Closing: then joining is refused and closing again too.
  EXPECT_TRUE(runTask(host.service->closeRoom(roomId)).ok());
  EXPECT_EQ(runTask(host.service->closeRoom(roomId)).error, "room_already_closed");
  // A third user is needed because the guest is still held back by the brake. This one gets as far
  // as the room's own state, which also shows that the brake applies per user.
  RoomClient other(server_.url(), "responsavel@pexaro.dev");
  EXPECT_EQ(runTask(other.service->joinRoom(code)).error, "room_not_waiting");
  // An expired wait.
  const std::string second = createRoom(host);
  const std::string code2 = codeOf(host, second);
  // Moves the server's clock 3 hours on, 10,800,000 ms, which is past the two-hour wait of a new
  // room.
  server_.post("/_dev/clock", json{{"advance_ms", 3 * 3'600'000}}.dump());
  EXPECT_EQ(runTask(other.service->joinRoom(code2)).error, "room_expired");
  // The host can still read the lapsed room. The clock of the machine running the test has not
  // moved, so isExpired() has to rely on what the server reported.
  auto lapsed = runTask(host.service->getRoom(second));
  ASSERT_TRUE(lapsed);
  EXPECT_TRUE(lapsed->isExpired());
}

TEST_F(SimRoomBackendTest, StartExtendNewCodeAndEditing) {
  RoomClient host(server_.url(), "aluna@pexaro.dev");
  RoomClient guest(server_.url(), "aluno@pexaro.dev");
  const std::string roomId = createRoom(host);
  const std::string code = codeOf(host, roomId);
  ASSERT_TRUE(runTask(guest.service->joinRoom(code)).ok());
  // The wait is capped at two hours ahead: a fresh room is already there.
  EXPECT_EQ(runTask(host.service->extendRoom(roomId)).error, "extend_limit");
  // After 40 minutes, 80 of the 120 are left. Adding 30 gives 110, which stays under the cap, so
  // the extension is granted in full.
  server_.post("/_dev/clock", json{{"advance_ms", 40 * 60'000}}.dump());
  // Must be read before extending, as the check compares the new end with this one: 30 minutes are
  // 1,800,000 ms.
  auto before = runTask(host.service->getRoom(roomId));
  auto extended = runTask(host.service->extendRoom(roomId));
  ASSERT_TRUE(extended.ok()) << extended.error.value_or("");
  EXPECT_EQ(*extended.data - *before->expiresAtMs, 30 * 60'000);
  // New code, then the brake on a second one right after.
  auto fresh = runTask(host.service->regenerateCode(roomId));
  ASSERT_TRUE(fresh.ok());
  EXPECT_NE(*fresh.data, code);
  EXPECT_EQ(runTask(host.service->regenerateCode(roomId)).error, "rate_limited");
  // The old code stops working as soon as the new one exists, even for someone who is already in
  // the room.
  EXPECT_EQ(runTask(guest.service->getRoomPreviewByCode(code)).error, "room_not_found");
  // Editing.
  EXPECT_EQ(runTask(host.service->updateRoomConfig(roomId, Json{{"title", "  "}})).error,
            "title_invalid");
  EXPECT_EQ(runTask(host.service->updateRoomConfig(roomId,
                                                   Json{{"message", "chama no zap 11 99999-8888"}}))
                .error,
            "message_invalid");
  auto edited = runTask(host.service->updateRoomConfig(roomId, Json{{"title", "Treino de domingo"},
                                                                    {"question_count", 6},
                                                                    {"duration_seconds", 900},
                                                                    {"color", "cyan"},
                                                                    {"message", "Foco!"}}));
  ASSERT_TRUE(edited.ok()) << edited.error.value_or("");
  // Read through the guest, which shows that the edit is stored on the server and visible to the
  // other members.
  auto room = runTask(guest.service->getRoom(roomId));
  ASSERT_TRUE(room);
  EXPECT_EQ(room->title, "Treino de domingo");
  EXPECT_EQ(room->questionCount(), 6);
  EXPECT_EQ(room->color(), "cyan");
  EXPECT_EQ(room->message(), "Foco!");
  // The duel keeps its seats.
  json duel = groupConfig(2);
  duel["mode"] = "duel";
  json reply = host.rpc("create_room", json{{"p_config", duel}});
  ASSERT_TRUE(reply.value("success", false)) << reply.dump();
  EXPECT_EQ(
      runTask(host.service->updateRoomConfig(reply["room_id"], Json{{"max_members", 4}})).error,
      "mode_locked");
  // Start: a few seconds ahead, server time observed.
  auto started = runTask(host.service->startRoom(roomId));
  ASSERT_TRUE(started.ok()) << started.error.value_or("");
  room = runTask(guest.service->getRoom(roomId));
  ASSERT_TRUE(room);
  EXPECT_EQ(room->status, "started");
  // The range leaves room for the time that passes between the start call and this read.
  EXPECT_GE(room->secondsUntilStart(), 3);
  EXPECT_LE(room->secondsUntilStart(), 5);
  EXPECT_EQ(runTask(host.service->closeRoom(roomId)).error, "room_already_started");
  EXPECT_EQ(runTask(guest.service->leaveRoom(roomId)).error, "room_not_waiting");
  auto progress = runTask(guest.service->getRoomProgress(roomId));
  ASSERT_TRUE(progress);
  // Both members are in the exam and neither has finished, so 0 finished and 2 pending add up to
  // the total of 2.
  EXPECT_EQ(progress->membersTotal, 2);
  EXPECT_EQ(progress->membersFinished, 0);
  EXPECT_EQ(progress->pendingMembers.size(), 2u);
}

TEST_F(SimRoomBackendTest, CodesAndRoomIdsStayOutOfTheLog) {
  RoomClient host(server_.url(), "aluna@pexaro.dev");
  RoomClient guest(server_.url(), "aluno@pexaro.dev");
  const std::string roomId = createRoom(host);
  const std::string code = codeOf(host, roomId);
  // Capturing starts after the room is created and its code read, so the lines checked below come
  // from the calls that follow.
  test::LogCapture log;
  runTask(guest.service->getRoomPreviewByCode(code));
  ASSERT_TRUE(runTask(guest.service->joinRoom(code)).ok());
  EXPECT_EQ(runTask(guest.service->joinRoom("QQQQQ1")).error, "room_not_found");
  // Puts the code inside the message text, so a log of request contents would reveal it. The
  // result is not checked because the log is what matters here.
  runTask(host.service->updateRoomConfig(roomId, Json{{"message", "Bora, turma " + code}}));
  bool connected = false;
  auto channel = guest.service->subscribeRoom(
      roomId, [](const SimulationRoom&) {}, [&](bool c) { connected = c; });
  // The subscription is made for this room id, so waiting for the connection brings the channel's
  // own log lines into the check as well.
  ASSERT_TRUE(runUntil([&] { return connected; }));
  runTask(host.service->startRoom(roomId));
  runTask(guest.service->unsubscribe(channel));
  // Without this, an empty capture would let the loop below pass without checking anything.
  ASSERT_FALSE(log.lines().empty());
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find(roomId), std::string::npos) << line;
    EXPECT_EQ(line.find(code), std::string::npos) << line;
    EXPECT_EQ(line.find("QQQQQ1"), std::string::npos) << line;
  }
}

TEST_F(SimRoomBackendTest, TwoClientsFollowEachOtherOverTheChannel) {
  RoomClient host(server_.url(), "aluna@pexaro.dev");
  RoomClient guest(server_.url(), "aluno@pexaro.dev");
  const std::string roomId = createRoom(host);
  const std::string code = codeOf(host, roomId);
  // Times in microseconds, with 0 meaning that the countdown has not ended. Both controllers run
  // in one process, so their monotonic times can be compared directly.
  int64_t hostEnd = 0, guestEnd = 0;
  SimulationRoomController hostCtl(
      roomId, [&] { hostEnd = g_get_monotonic_time(); }, host.calls());
  ASSERT_TRUE(runUntil([&] { return hostCtl.realtimeConnected(); }));
  // Someone outside the room may subscribe to its channel but hears nothing of it.
  RoomClient outsider(server_.url(), "responsavel@pexaro.dev");
  int outsiderRooms = 0, outsiderMembers = 0;
  bool outsiderConnected = false;
  auto spy = outsider.service->subscribeRoom(
      roomId, [&](const SimulationRoom&) { ++outsiderRooms; },
      [&](bool connected) { outsiderConnected = connected; },
      [&](const RoomMemberChange&) { ++outsiderMembers; });
  // The outsider must be connected before anything happens in the room; otherwise its silence
  // could merely mean that it subscribed too late.
  ASSERT_TRUE(runUntil([&] { return outsiderConnected; }));
  EXPECT_FALSE(hostCtl.polling());
  EXPECT_EQ(hostCtl.members().size(), 1u);
  // The guest joins by code; the host's list gains them by the channel alone (no poll runs).
  ASSERT_TRUE(runTask(guest.service->joinRoom(code)).ok());
  ASSERT_TRUE(runUntil([&] { return hostCtl.members().size() == 2; }));
  // The host comes first and the new member after, already with a display name and not just an id.
  EXPECT_EQ(hostCtl.members()[0].userId, host.userId);
  EXPECT_EQ(hostCtl.members()[1].displayName(), "Aluno Demo");
  {
    // Lives in its own block so that this controller, which has been told of its removal, is gone
    // before the guest is readmitted. A new one follows the room from then on.
    SimulationRoomController guestCtl(
        roomId, [] {}, guest.calls());
    ASSERT_TRUE(
        runUntil([&] { return guestCtl.realtimeConnected() && guestCtl.members().size() == 2; }));
    // Kicked: the guest's lobby learns it from the pushed row.
    runTask(hostCtl.kickMember(guest.userId));
    ASSERT_TRUE(runUntil([&] { return guestCtl.removedFromRoom(); }));
    ASSERT_TRUE(runUntil([&] { return hostCtl.members().size() == 1; }));
  }
  // Readmitted by an invitation.
  ASSERT_TRUE(runTask(host.service->inviteToRoom(roomId, {guest.userId})).ok());
  ASSERT_TRUE(runTask(guest.service->joinRoom(code)).ok());
  ASSERT_TRUE(runUntil([&] { return hostCtl.members().size() == 2; }));
  // By now the room has seen a join, a removal and a second join, and none of them reached the
  // outsider, neither as a room update nor as a member change.
  EXPECT_EQ(outsiderRooms, 0);
  EXPECT_EQ(outsiderMembers, 0);
  runTask(outsider.service->unsubscribe(spy));
  SimulationRoomController guestCtl(
      roomId, [&] { guestEnd = g_get_monotonic_time(); }, guest.calls());
  ASSERT_TRUE(runUntil([&] {
    return guestCtl.realtimeConnected() && guestCtl.loadState() == RoomLoadState::ready;
  }));
  EXPECT_FALSE(guestCtl.isHost());
  // The socket drops: both fall back to the 15 s poll, and the channel comes back.
  server_.post("/_dev/realtime/drop", "{}");
  // The drop is noticed a little later, hence the wait. Once the controller sees the channel as
  // down, polling must already be on, and it must be off again when the channel is back, so the
  // two do not run side by side.
  ASSERT_TRUE(runUntil([&] { return !hostCtl.realtimeConnected(); }));
  EXPECT_TRUE(hostCtl.polling());
  ASSERT_TRUE(runUntil([&] { return hostCtl.realtimeConnected() && guestCtl.realtimeConnected(); },
                       std::chrono::seconds(20)));
  EXPECT_FALSE(hostCtl.polling());
  // Start: both countdowns end within 250 ms of each other.
  runTask(hostCtl.startRoom());
  // Each callback writes its time once the countdown ends, so both values being non-zero means
  // that both have finished.
  ASSERT_TRUE(runUntil([&] { return hostEnd && guestEnd; }));
  // The limit is in microseconds: 250,000 is 250 ms. Ends at 5,000,000 and 5,180,000 differ by
  // 180,000 and would pass.
  EXPECT_LE(std::abs(hostEnd - guestEnd), 250'000);
  EXPECT_EQ(hostCtl.preloadState(), PreloadState::done);
  EXPECT_FALSE(hostCtl.polling());
}

}  // namespace
}  // namespace pexaro
