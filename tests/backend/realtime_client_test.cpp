// Realtime channels over a scripted socket: joins, change delivery, status reports, reconnect and
// rejoin with backoff, heartbeats and token updates.

#include <gtest/gtest.h>

#include "core/net/http_client.h"
#include "core/net/web_socket.h"
#include "core/supabase/realtime_client.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

struct FakeSocket : WebSocket {
  std::vector<json> sent;
  bool open = true;
  int closeCode = 0;
  std::string closeReason;
  void sendText(std::string_view text) override { sent.push_back(json::parse(text)); }
  void close(int code, std::string_view reason) override {
    if (!open) return;
    open = false;
    closeCode = code;
    closeReason = reason;
    if (onClosed) onClosed(code, reason);
  }
  bool isOpen() const override { return open; }
  // The server's side.
  void deliver(const json& msg) { onText(msg.dump()); }
  void drop() {
    open = false;
    if (onClosed) onClosed(1006, "");
  }
  std::vector<json> sentEvents(const std::string& event) const {
    std::vector<json> out;
    for (const auto& m : sent)
      if (m["event"] == event) out.push_back(m);
    return out;
  }
};

struct FakeConnector : WebSocketConnector {
  std::vector<std::shared_ptr<FakeSocket>> sockets;
  std::vector<std::string> urls;
  int failNext = 0;
  Task<std::shared_ptr<WebSocket>> connect(std::string url, HttpHeaders,
                                           std::chrono::milliseconds) override {
    urls.push_back(url);
    if (failNext > 0) {
      --failNext;
      throw HttpError(HttpError::Kind::connection, "refused");
    }
    auto s = std::make_shared<FakeSocket>();
    sockets.push_back(s);
    co_return s;
  }
};

struct RealtimeFixture : ::testing::Test {
  test::FakeClock clock;
  std::shared_ptr<FakeConnector> connector = std::make_shared<FakeConnector>();
  RealtimeClient client{"http://backend.test", "pk", connector};
  std::vector<RealtimeSubscribeStatus> statuses;
  std::vector<PostgresChangePayload> changes;

  std::shared_ptr<RealtimeChannel> subscribeRoom() {
    auto ch = client.channel("sim-room:r1:0");
    ch->onPostgresChanges(PostgresChangeEvent::update, "public", "simulation_rooms", "id=eq.r1",
                          [this](const PostgresChangePayload& p) { changes.push_back(p); })
        .onPostgresChanges(PostgresChangeEvent::all, "public", "simulation_room_members",
                           "room_id=eq.r1",
                           [this](const PostgresChangePayload& p) { changes.push_back(p); })
        .subscribe([this](RealtimeSubscribeStatus s, const std::optional<std::string>&) {
          statuses.push_back(s);
        });
    test::drainMainContext();
    return ch;
  }

  FakeSocket& socket() { return *connector->sockets.back(); }

  // Answers the latest join on the current socket.
  void acceptJoin(bool ok = true, std::int64_t firstId = 10) {
    auto joins = socket().sentEvents("phx_join");
    ASSERT_FALSE(joins.empty());
    const json& join = joins.back();
    json answered = json::array();
    std::int64_t id = firstId;
    for (const auto& pc : join["payload"]["config"]["postgres_changes"]) {
      json a = pc;
      a["id"] = id++;
      answered.push_back(a);
    }
    socket().deliver(
        json{{"topic", join["topic"]},
             {"event", "phx_reply"},
             {"ref", join["ref"]},
             {"payload", ok ? json{{"status", "ok"}, {"response", {{"postgres_changes", answered}}}}
                            : json{{"status", "error"}, {"response", {{"reason", "nope"}}}}}});
  }

  json change(std::vector<std::int64_t> ids, const std::string& type, json row) {
    return json{{"topic", "realtime:sim-room:r1:0"},
                {"event", "postgres_changes"},
                {"ref", nullptr},
                {"payload",
                 {{"ids", ids},
                  {"data",
                   {{"schema", "public"},
                    {"table", "x"},
                    {"eventType", type},
                    {"commit_timestamp", "2025-01-01T12:00:00Z"},
                    {"new", row},
                    {"old", json::object()}}}}}};
  }
};

TEST_F(RealtimeFixture, JoinsWithConfigAndDeliversChangesToTheirBindings) {
  auto ch = subscribeRoom();
  ASSERT_EQ(connector->urls.size(), 1u);
  EXPECT_EQ(connector->urls[0], "ws://backend.test/realtime/v1/websocket?apikey=pk&vsn=1.0.0");
  auto join = socket().sentEvents("phx_join").at(0);
  EXPECT_EQ(join["topic"], "realtime:sim-room:r1:0");
  EXPECT_EQ(join["payload"]["access_token"], "pk");
  EXPECT_EQ(join["payload"]["config"]["postgres_changes"][0], (json{{"event", "UPDATE"},
                                                                    {"schema", "public"},
                                                                    {"table", "simulation_rooms"},
                                                                    {"filter", "id=eq.r1"}}));
  EXPECT_EQ(join["payload"]["config"]["postgres_changes"][1]["event"], "*");

  acceptJoin();
  EXPECT_EQ(statuses, std::vector{RealtimeSubscribeStatus::subscribed});
  EXPECT_EQ(ch->state(), ChannelState::joined);

  socket().deliver(change({11}, "INSERT", {{"id", "m1"}}));
  socket().deliver(change({10, 11}, "UPDATE", {{"id", "r1"}}));
  socket().deliver(change({99}, "UPDATE", {{"id", "other"}}));
  // Malformed pushes are dropped without disturbing the channel.
  socket().onText("not json");
  socket().deliver(json{{"topic", "realtime:sim-room:r1:0"},
                        {"event", "postgres_changes"},
                        {"payload", {{"ids", "x"}}}});
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].eventType, "INSERT");
  EXPECT_EQ(changes[0].newRecord["id"], "m1");
  EXPECT_EQ(changes[1].newRecord["id"], "r1");
  EXPECT_EQ(changes[2].newRecord["id"], "r1");
  EXPECT_EQ(ch->state(), ChannelState::joined);
}

TEST_F(RealtimeFixture, DroppedSocketReconnectsWithBackoffAndRejoins) {
  auto ch = subscribeRoom();
  acceptJoin();
  connector->failNext = 1;
  socket().drop();
  EXPECT_EQ(statuses.back(), RealtimeSubscribeStatus::channelError);
  EXPECT_EQ(connector->urls.size(), 1u);

  clock.advance(999ms);
  EXPECT_EQ(connector->urls.size(), 1u);
  clock.advance(1ms);  // first attempt after 1 s fails
  EXPECT_EQ(connector->urls.size(), 2u);
  clock.advance(1999ms);
  EXPECT_EQ(connector->urls.size(), 2u);
  clock.advance(1ms);  // second after 2 s more succeeds and rejoins
  ASSERT_EQ(connector->urls.size(), 3u);
  ASSERT_EQ(socket().sentEvents("phx_join").size(), 1u);
  acceptJoin(true, 20);
  EXPECT_EQ(statuses.back(), RealtimeSubscribeStatus::subscribed);
  socket().deliver(change({20}, "UPDATE", {{"id", "r1"}}));
  socket().deliver(change({10}, "UPDATE", {{"id", "stale id"}}));
  ASSERT_EQ(changes.size(), 1u);
}

TEST_F(RealtimeFixture, JoinTimeoutAndRefusalReportAndRetry) {
  auto ch = subscribeRoom();
  clock.advance(10s);
  EXPECT_EQ(statuses, std::vector{RealtimeSubscribeStatus::timedOut});
  clock.advance(1s);
  EXPECT_EQ(socket().sentEvents("phx_join").size(), 2u);
  acceptJoin(false);
  EXPECT_EQ(statuses.back(), RealtimeSubscribeStatus::channelError);
  EXPECT_EQ(ch->state(), ChannelState::errored);
  clock.advance(2s);
  EXPECT_EQ(socket().sentEvents("phx_join").size(), 3u);
  acceptJoin();
  EXPECT_EQ(statuses.back(), RealtimeSubscribeStatus::subscribed);
}

TEST_F(RealtimeFixture, UnansweredHeartbeatClosesTheSocket) {
  subscribeRoom();
  acceptJoin();
  clock.advance(RealtimeClient::kHeartbeatInterval);
  auto beats = socket().sentEvents("heartbeat");
  ASSERT_EQ(beats.size(), 1u);
  EXPECT_EQ(beats[0]["topic"], "phoenix");
  socket().deliver(json{{"topic", "phoenix"},
                        {"event", "phx_reply"},
                        {"ref", beats[0]["ref"]},
                        {"payload", {{"status", "ok"}, {"response", json::object()}}}});
  clock.advance(RealtimeClient::kHeartbeatInterval);
  EXPECT_TRUE(socket().isOpen());
  clock.advance(RealtimeClient::kHeartbeatInterval);  // second beat unanswered
  EXPECT_FALSE(connector->sockets[0]->isOpen());
  EXPECT_EQ(statuses.back(), RealtimeSubscribeStatus::channelError);
}

TEST_F(RealtimeFixture, TokenUpdatesReachJoinedChannelsAndLaterJoins) {
  auto ch = subscribeRoom();
  acceptJoin();
  client.setAuth("jwt-2");
  auto updates = socket().sentEvents("access_token");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0]["payload"]["access_token"], "jwt-2");
  socket().drop();
  clock.advance(1s);
  EXPECT_EQ(socket().sentEvents("phx_join").at(0)["payload"]["access_token"], "jwt-2");
}

TEST_F(RealtimeFixture, UnsubscribeLeavesAndReportsClosed) {
  auto ch = subscribeRoom();
  acceptJoin();
  auto leaving = test::launch(client.removeChannel(ch));
  auto leave = socket().sentEvents("phx_leave").at(0);
  EXPECT_FALSE(leaving.done());
  socket().deliver(json{{"topic", leave["topic"]},
                        {"event", "phx_reply"},
                        {"ref", leave["ref"]},
                        {"payload", {{"status", "ok"}, {"response", json::object()}}}});
  test::drainMainContext();
  EXPECT_TRUE(leaving.done());
  EXPECT_EQ(statuses.back(), RealtimeSubscribeStatus::closed);
  EXPECT_TRUE(client.channels().empty());
  // No channel left: no reconnect after the socket goes.
  clock.advance(30s);
  EXPECT_EQ(connector->urls.size(), 1u);
}

// The hosted service's own frame: "type", "record" and "old_record", with "columns", "errors" and
// a null ref beside them.
TEST_F(RealtimeFixture, ChangesInTheHostedServicesWireShape) {
  subscribeRoom();
  acceptJoin();
  socket().onText(R"({"event":"postgres_changes","payload":{"data":{
      "columns":[{"name":"id","type":"uuid"},{"name":"status","type":"text"}],
      "commit_timestamp":"2025-03-14T12:00:00.123Z","errors":null,
      "old_record":{"id":"r1"},"record":{"id":"r1","status":"running"},
      "schema":"public","table":"simulation_rooms","type":"UPDATE"},"ids":[10]},
      "ref":null,"topic":"realtime:sim-room:r1:0"})");
  socket().onText(R"({"event":"postgres_changes","payload":{"data":{
      "columns":[],"commit_timestamp":"2025-03-14T12:00:01Z","errors":null,
      "old_record":{"id":"m1"},"schema":"public","table":"simulation_room_members",
      "type":"DELETE"},"ids":[11]},"ref":null,"topic":"realtime:sim-room:r1:0"})");
  // Both names at once: the wire's win over the client libraries' own.
  socket().onText(R"({"event":"postgres_changes","payload":{"data":{
      "type":"INSERT","eventType":"UPDATE","record":{"id":"wire"},"new":{"id":"lib"},
      "schema":"public","table":"simulation_room_members"},"ids":[11]},
      "ref":null,"topic":"realtime:sim-room:r1:0"})");
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].eventType, "UPDATE");
  EXPECT_EQ(changes[0].table, "simulation_rooms");
  EXPECT_EQ(changes[0].commitTimestamp, "2025-03-14T12:00:00.123Z");
  EXPECT_EQ(changes[0].newRecord, (json{{"id", "r1"}, {"status", "running"}}));
  EXPECT_EQ(changes[0].oldRecord, (json{{"id", "r1"}}));
  EXPECT_EQ(changes[1].eventType, "DELETE");
  EXPECT_EQ(changes[1].newRecord, json::object());
  EXPECT_EQ(changes[1].oldRecord, (json{{"id", "m1"}}));
  EXPECT_EQ(changes[2].eventType, "INSERT");
  EXPECT_EQ(changes[2].newRecord, (json{{"id", "wire"}}));
}

// Every field is read with its kind checked: a frame with one field of the wrong kind is dropped
// whole, and the channel goes on as if it had never come.
TEST_F(RealtimeFixture, FramesWithFieldsOfTheWrongKindAreDropped) {
  auto ch = subscribeRoom();
  const std::string topic = "realtime:sim-room:r1:0";
  const json joinRef = socket().sentEvents("phx_join").back()["ref"];
  auto reply = [&](json payload) {
    return json{{"topic", topic}, {"event", "phx_reply"}, {"ref", joinRef}, {"payload", payload}};
  };
  auto push = [&](const char* event, json payload) {
    return json{{"topic", topic}, {"event", event}, {"ref", nullptr}, {"payload", payload}};
  };
  auto binding = [](const char* key, json value) {
    json b = {{"id", 10},
              {"event", "UPDATE"},
              {"schema", "public"},
              {"table", "simulation_rooms"},
              {"filter", "id=eq.r1"}};
    b[key] = std::move(value);
    return b;
  };
  const std::vector<json> joinReplies = {
      reply({{"status", 5}}),
      reply({{"status", nullptr}}),
      reply({{"status", "error"}, {"response", {{"reason", 7}}}}),
      reply({{"status", "ok"}, {"response", "tudo certo"}}),
      reply({{"status", "ok"}, {"response", {{"postgres_changes", "x"}}}}),
      reply({{"status", "ok"}, {"response", {{"postgres_changes", {1, 2}}}}}),
      reply({{"status", "ok"},
             {"response", {{"postgres_changes", json::array({binding("id", "10")})}}}}),
      reply({{"status", "ok"},
             {"response", {{"postgres_changes", json::array({binding("filter", 3)})}}}}),
      json{{"topic", topic}, {"event", "phx_reply"}, {"ref", 1}, {"payload", {{"status", "ok"}}}},
      json{{"topic", topic}, {"event", "phx_reply"}, {"ref", joinRef}, {"payload", "ok"}},
      json{{"topic", topic},
           {"event", "phx_reply"},
           {"ref", joinRef},
           {"join_ref", true},
           {"payload", {{"status", "ok"}}}},
  };
  for (const auto& frame : joinReplies) {
    SCOPED_TRACE(frame.dump());
    socket().deliver(frame);
    EXPECT_EQ(ch->state(), ChannelState::joining);
    EXPECT_TRUE(statuses.empty());
  }
  acceptJoin();
  ASSERT_EQ(statuses, std::vector{RealtimeSubscribeStatus::subscribed});

  const std::vector<json> pushes = {
      json{{"topic", 5}, {"event", "system"}, {"payload", json::object()}},
      json{{"topic", topic}, {"event", json::array()}, {"payload", json::object()}},
      push("system", {{"status", "error"}, {"message", {{"text", "caiu"}}}}),
      push("system", {{"status", 1}, {"message", "caiu"}}),
      push("broadcast", {{"event", 3}, {"payload", json::object()}}),
      push("broadcast", {{"event", "ping"}, {"payload", "x"}}),
      push("postgres_changes", {{"ids", {"10"}}, {"data", json::object()}}),
      push("postgres_changes", {{"ids", {10}}, {"data", "x"}}),
      push("postgres_changes", {{"ids", {10}}}),
      push("postgres_changes", {{"ids", {10}}, {"data", {{"type", 1}}}}),
      push("postgres_changes", {{"ids", {10}}, {"data", {{"table", false}}}}),
      push("postgres_changes", {{"ids", {10}}, {"data", {{"record", "x"}}}}),
      push("postgres_changes", {{"ids", {10}}, {"data", {{"old_record", {1}}}}}),
      push("postgres_changes", {{"ids", {10}}, {"data", {{"new", 2}}}}),
      push("postgres_changes", {{"ids", {10}}, {"data", {{"commit_timestamp", 1.5}}}}),
  };
  for (const auto& frame : pushes) {
    SCOPED_TRACE(frame.dump());
    socket().deliver(frame);
  }
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(statuses, std::vector{RealtimeSubscribeStatus::subscribed});
  EXPECT_EQ(ch->state(), ChannelState::joined);
  EXPECT_TRUE(socket().isOpen());
  socket().deliver(change({10}, "UPDATE", {{"id", "r1"}}));
  EXPECT_EQ(changes.size(), 1u);
}

// A listener that throws loses its own event only: the others still hear it.
TEST_F(RealtimeFixture, AThrowingListenerDoesNotStopTheOthers) {
  auto ch = client.channel("sim-room:r1:0");
  int heard = 0;
  ch->onPostgresChanges(PostgresChangeEvent::all, "public", "a", std::nullopt,
                        [](const PostgresChangePayload& p) { (void)p.newRecord.at("missing"); })
      .onPostgresChanges(PostgresChangeEvent::all, "public", "b", std::nullopt,
                         [&](const PostgresChangePayload&) { ++heard; })
      .subscribe([](RealtimeSubscribeStatus, const std::optional<std::string>&) {
        throw std::runtime_error("status listener failed");
      });
  test::drainMainContext();
  acceptJoin();
  EXPECT_EQ(ch->state(), ChannelState::joined);
  socket().deliver(change({10, 11}, "INSERT", {{"id", "x"}}));
  EXPECT_EQ(heard, 1);
}

// This client speaks protocol 1.0.0: a server that answers in 2.0.0 array frames is told so by a
// close, never ignored frame after frame.
TEST_F(RealtimeFixture, ArrayFramesOfProtocolTwoCloseTheSocket) {
  subscribeRoom();
  auto joinRef = socket().sentEvents("phx_join").back()["ref"];
  socket().deliver(json{joinRef,
                        joinRef,
                        "realtime:sim-room:r1:0",
                        "phx_reply",
                        {{"status", "ok"}, {"response", json::object()}}});
  EXPECT_FALSE(socket().isOpen());
  EXPECT_EQ(socket().closeCode, 1003);
  EXPECT_NE(socket().closeReason.find("protocol"), std::string::npos);
  EXPECT_EQ(statuses.back(), RealtimeSubscribeStatus::channelError);
}

TEST(RealtimeBackoff, StepsThenPlateau) {
  EXPECT_EQ(RealtimeClient::backoff(1), 1s);
  EXPECT_EQ(RealtimeClient::backoff(2), 2s);
  EXPECT_EQ(RealtimeClient::backoff(3), 5s);
  EXPECT_EQ(RealtimeClient::backoff(4), 10s);
  EXPECT_EQ(RealtimeClient::backoff(40), 10s);
}

}  // namespace
}  // namespace pexaro
