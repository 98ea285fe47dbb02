// Clients that hold the dev backend's resources without using them: realtime sockets that never
// send a heartbeat, a peer that opens socket after socket, one socket joining channel after
// channel, and requests whose clients hung up before they were answered.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "devbackend_process.h"
#include "support/devbackend_requests.h"

namespace {

using nlohmann::json;
using pexaro::test::DevBackendProcess;
using pexaro::test::devConnect;
using pexaro::test::devRequest;
using pexaro::test::devWaitFor;

bool sendAll(int fd, const std::string& bytes) {
  return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// A WebSocket on the realtime path, spoken by hand: the handshake, masked text frames out and
// the server's frames in.
class RawSocket {
 public:
  // `receiveBuffer` (bytes, 0: the system's) is set before connecting, as a client that
  // means to read little would.
  explicit RawSocket(const DevBackendProcess& server, int receiveBuffer = 0)
      : fd_(receiveBuffer > 0 ? connectWithBuffer(server, receiveBuffer) : devConnect(server)) {
    if (fd_ < 0) return;
    const std::string hello =
        "GET /realtime/v1/websocket?apikey=" + std::string(DevBackendProcess::kKey) +
        "&vsn=1.0.0 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!sendAll(fd_, hello)) return;
    std::string head;
    char c = 0;
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 4096 &&
           recv(fd_, &c, 1, 0) == 1)
      head += c;
    status_ = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
  }
  ~RawSocket() {
    if (fd_ >= 0) close(fd_);
  }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  int status() const { return status_; }
  bool open() const { return status_ == 101; }

  bool sendText(const std::string& text) {
    std::string frame;
    frame += static_cast<char>(0x81);
    const std::size_t n = text.size();
    if (n < 126) {
      frame += static_cast<char>(0x80 | n);
    } else {
      frame += static_cast<char>(0x80 | 126);
      frame += static_cast<char>((n >> 8) & 0xff);
      frame += static_cast<char>(n & 0xff);
    }
    frame += std::string(4, '\0');  // a zero mask leaves the payload as it is
    return sendAll(fd_, frame + text);
  }
  // The next text frame, or none when the server closed (a close frame or the end of the
  // connection) or nothing came in time.
  std::optional<std::string> readText() {
    for (;;) {
      unsigned char h[2];
      if (!readExactly(h, 2)) return std::nullopt;
      std::size_t n = h[1] & 0x7f;
      if (n == 126) {
        unsigned char l[2];
        if (!readExactly(l, 2)) return std::nullopt;
        n = (static_cast<std::size_t>(l[0]) << 8) | l[1];
      } else if (n == 127) {
        unsigned char l[8];
        if (!readExactly(l, 8)) return std::nullopt;
        n = 0;
        for (unsigned char b : l) n = (n << 8) | b;
      }
      std::string payload(n, '\0');
      if (n && !readExactly(reinterpret_cast<unsigned char*>(payload.data()), n))
        return std::nullopt;
      const int opcode = h[0] & 0x0f;
      if (opcode == 0x8) {
        closeReason_ = payload.size() > 2 ? payload.substr(2) : std::string();
        return std::nullopt;
      }
      if (opcode == 0x1) return payload;
    }
  }
  // All that is left to read until the server ends the connection: the bytes of its frames.
  std::size_t drain() {
    std::size_t n = 0;
    while (auto text = readText()) n += text->size();
    return n;
  }
  // The server's answer to a message with this ref.
  std::optional<json> call(const std::string& topic, const std::string& event, const json& payload,
                           const std::string& ref) {
    if (!sendText(
            json{{"topic", topic}, {"event", event}, {"payload", payload}, {"ref", ref}}.dump()))
      return std::nullopt;
    while (auto text = readText()) {
      json frame = json::parse(*text, nullptr, false);
      if (frame.is_object() && frame.value("event", "") == "phx_reply" &&
          frame.value("ref", "") == ref)
        return frame["payload"];
    }
    return std::nullopt;
  }
  // Whether the server has ended the socket (its close frame read, or the end of the stream).
  bool closedByServer() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) != 1) return false;
    return !readText().has_value();
  }
  const std::string& closeReason() const { return closeReason_; }

 private:
  static int connectWithBuffer(const DevBackendProcess& server, int bytes) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }
  bool readExactly(unsigned char* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r = recv(fd_, out + got, n - got, 0);
      if (r <= 0) return false;
      got += static_cast<std::size_t>(r);
    }
    return true;
  }
  int fd_ = -1;
  int status_ = 0;
  std::string closeReason_;
};

json devStats(const DevBackendProcess& server) {
  return json::parse(server.get("/_dev/stats"), nullptr, false);
}

// Phoenix's rule: a socket the server has heard nothing from for a minute is closed, whether or
// not it ever joined. The minute passes on the server's test clock; a client that keeps its
// heartbeats is left open across the same jump.
TEST(DevBackendIdleClients, ASocketWithoutHeartbeatsIsClosedAfterAMinute) {
  DevBackendProcess server;
  RawSocket silent(server), joinedSilent(server), beating(server);
  ASSERT_TRUE(silent.open() && joinedSilent.open() && beating.open());
  ASSERT_TRUE(
      joinedSilent.call("realtime:sala", "phx_join", json{{"config", json::object()}}, "1"));
  auto beat = [&](const std::string& ref) {
    auto reply = beating.call("phoenix", "heartbeat", json::object(), ref);
    return reply && reply->value("status", "") == "ok";
  };
  ASSERT_TRUE(beat("1"));
  // Fifty-nine seconds: nobody is closed.
  server.post("/_dev/clock", R"({"advance_ms":59000})");
  ASSERT_TRUE(beat("2"));
  EXPECT_FALSE(silent.closedByServer());
  // Past the minute for the silent one. The joined one sent its join a moment ago in real time:
  // a jump of the test clock makes no live client idle (a room's clock run on by a test still
  // reaches the client that just subscribed to it).
  server.post("/_dev/clock", R"({"advance_ms":2000})");
  EXPECT_TRUE(devWaitFor(10, [&] { return silent.closedByServer(); }));
  EXPECT_EQ(silent.closeReason(), "heartbeat timeout");
  EXPECT_FALSE(joinedSilent.closedByServer());
  EXPECT_TRUE(beat("3"));
  EXPECT_TRUE(devWaitFor(10, [&] { return devStats(server).value("realtime_sockets", -1) == 2; }))
      << devStats(server).dump();
}

// One peer holds a bounded number of sockets (the realtime ones together hold at most half the
// server's connections), and a peer that holds them all still leaves ordinary requests served.
TEST(DevBackendIdleClients, SocketsPerPeerAreBoundedAndRequestsAreStillServed) {
  {
    // The connection bound of 16 leaves 8 to realtime.
    DevBackendProcess server({"--max-connections", "16"});
    std::vector<std::unique_ptr<RawSocket>> held;
    for (int i = 0; i < 8; ++i) {
      held.push_back(std::make_unique<RawSocket>(server));
      ASSERT_TRUE(held.back()->open()) << i;
    }
    RawSocket refused(server);
    EXPECT_EQ(refused.status(), 429);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(pexaro::test::devServerAnswers(server)) << i;
    // A socket closed frees its place.
    held.pop_back();
    EXPECT_TRUE(devWaitFor(10, [&] { return RawSocket(server).open(); }));
  }
  {
    // With the default bound, the probe's thousands of idle sockets stop at the peer's share.
    DevBackendProcess server;
    std::vector<std::unique_ptr<RawSocket>> held;
    for (int i = 0; i < 256; ++i) {
      held.push_back(std::make_unique<RawSocket>(server));
      ASSERT_TRUE(held.back()->open()) << i;
    }
    RawSocket refused(server);
    EXPECT_EQ(refused.status(), 429);
    EXPECT_TRUE(pexaro::test::devServerAnswers(server));
    const std::string token = pexaro::test::devSignIn(server, "aluna@pexaro.dev");
    EXPECT_EQ(devRequest(server, "POST", "/rest/v1/rpc/get_focus_cockpit", token, "{}").status,
              200);
  }
}

// One socket holds a hundred channels at most: a join past them is refused, a join of a channel
// it holds replaces that one, and a channel left makes room again.
TEST(DevBackendIdleClients, ChannelJoinsPerSocketAreBounded) {
  DevBackendProcess server;
  RawSocket ws(server);
  ASSERT_TRUE(ws.open());
  auto join = [&](const std::string& topic, int ref) {
    auto reply = ws.call(topic, "phx_join", json{{"config", json::object()}}, std::to_string(ref));
    return reply ? *reply : json();
  };
  int ref = 0;
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(join("realtime:c" + std::to_string(i), ++ref).value("status", ""), "ok") << i;
  const json past = join("realtime:c100", ++ref);
  EXPECT_EQ(past.value("status", ""), "error");
  EXPECT_EQ(past["response"].value("reason", ""), "Too many channels");
  EXPECT_EQ(join("realtime:c7", ++ref).value("status", ""), "ok");
  auto left = ws.call("realtime:c7", "phx_leave", json::object(), std::to_string(++ref));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->value("status", ""), "ok");
  EXPECT_EQ(join("realtime:c100", ++ref).value("status", ""), "ok");
  EXPECT_EQ(join("realtime:c101", ++ref).value("status", ""), "error");
}

// A join of her own profile's changes, as the app's client sends it.
json profileJoin(const std::string& token, const std::string& userId, int entries = 1) {
  json changes = json::array();
  for (int i = 0; i < entries; ++i)
    changes.push_back(json{{"event", "UPDATE"},
                           {"schema", "public"},
                           {"table", "user_profiles"},
                           {"filter", "user_id=eq." + userId}});
  return json{{"config", {{"postgres_changes", changes}}}, {"access_token", token}};
}

std::string replyStatus(const std::optional<json>& reply) {
  return reply ? reply->value("status", "") : "none";
}
std::string replyReason(const std::optional<json>& reply) {
  return reply && (*reply)["response"].is_object() ? (*reply)["response"].value("reason", "") : "";
}

// A client that never reads gets at most a bounded amount queued for it: past that it is closed
// and nothing more is written for it, while a client that reads the same channels gets every
// change.
TEST(DevBackendIdleClients, ASocketThatDoesNotReadIsClosedPastItsUnsentBound) {
  DevBackendProcess server;
  const std::string token = pexaro::test::devSignIn(server, "aluna@pexaro.dev");
  const std::string uid = devRequest(server, "GET", "/auth/v1/user", token).json().value("id", "");
  ASSERT_FALSE(uid.empty());
  RawSocket reader(server), deaf(server, 4096);
  ASSERT_TRUE(reader.open() && deaf.open());
  ASSERT_EQ(replyStatus(reader.call("realtime:perfil", "phx_join", profileJoin(token, uid), "1")),
            "ok");
  constexpr int kChannels = 20;
  for (int i = 0; i < kChannels; ++i)
    ASSERT_EQ(replyStatus(deaf.call("realtime:perfil" + std::to_string(i), "phx_join",
                                    profileJoin(token, uid), std::to_string(i + 1))),
              "ok")
        << i;
  // Each write's change carries the avatar twice (the row and the row it replaced).
  const std::string avatar(15 * 1024, 'a');
  constexpr int kWrites = 5;
  for (int i = 0; i < kWrites; ++i) {
    const auto written =
        devRequest(server, "PATCH", "/rest/v1/user_profiles?user_id=eq." + uid, token,
                   json{{"avatar_config", {{"hair", avatar.substr(0, avatar.size() - i)}}}}.dump());
    ASSERT_EQ(written.status / 100, 2) << written.body;
  }
  int changes = 0;
  while (changes < kWrites) {
    auto text = reader.readText();
    ASSERT_TRUE(text) << changes;
    changes += json::parse(*text, nullptr, false).value("event", "") == "postgres_changes";
  }
  EXPECT_TRUE(devWaitFor(20, [&] { return devStats(server).value("realtime_sockets", -1) == 1; }))
      << devStats(server).dump();
  // What reached the client that did not read is within the bound and a frame: the rest of
  // the changes (100 frames of 30 KB) were never queued for it.
  const std::size_t got = deaf.drain();
  EXPECT_LE(got, std::size_t{512 * 1024 + 64 * 1024});
  EXPECT_GT(got, std::size_t{30 * 1024});
  EXPECT_TRUE(pexaro::test::devServerAnswers(server));
}

// Sockets a student signed in on count as hers, not her address's: she holds a bounded number,
// and on loopback, where every client is one peer, her sockets leave the others' room.
TEST(DevBackendIdleClients, SocketsAreCountedPerStudentAsWellAsPerPeer) {
  DevBackendProcess server;
  const std::string token = pexaro::test::devSignIn(server, "aluna@pexaro.dev");
  const std::string uid = devRequest(server, "GET", "/auth/v1/user", token).json().value("id", "");
  ASSERT_FALSE(uid.empty());
  std::vector<std::unique_ptr<RawSocket>> hers;
  for (int i = 0; i < 16; ++i) {
    hers.push_back(std::make_unique<RawSocket>(server));
    ASSERT_TRUE(hers.back()->open()) << i;
    ASSERT_EQ(
        replyStatus(hers.back()->call("realtime:perfil", "phx_join", profileJoin(token, uid), "1")),
        "ok")
        << i;
  }
  RawSocket past(server);
  ASSERT_TRUE(past.open());
  const auto refused = past.call("realtime:perfil", "phx_join", profileJoin(token, uid), "1");
  EXPECT_EQ(replyStatus(refused), "error");
  EXPECT_EQ(replyReason(refused), "Too many connections");
  // Still open and without a student, it joins what the publishable key may.
  EXPECT_EQ(
      replyStatus(past.call("realtime:sala", "phx_join", json{{"config", json::object()}}, "2")),
      "ok");
  // The address's share is counted over the sockets without a student: hers leave room for
  // 256 more of those.
  std::vector<std::unique_ptr<RawSocket>> others;
  for (int i = 0; i < 255; ++i) {
    others.push_back(std::make_unique<RawSocket>(server));
    ASSERT_TRUE(others.back()->open()) << i;
  }
  EXPECT_EQ(RawSocket(server).status(), 429);
  // One of hers closed gives her a place again (on a socket the address has room for).
  hers.pop_back();
  others.pop_back();
  EXPECT_TRUE(devWaitFor(10, [&] {
    RawSocket again(server);
    return again.open() && replyStatus(again.call("realtime:perfil", "phx_join",
                                                  profileJoin(token, uid), "1")) == "ok";
  }));
}

// Change subscriptions are bounded per channel and per socket: a join past either is refused
// before any of its entries is kept, and a channel left gives its entries back.
TEST(DevBackendIdleClients, ChangeSubscriptionsPerChannelAndSocketAreBounded) {
  DevBackendProcess server;
  RawSocket ws(server);
  ASSERT_TRUE(ws.open());
  auto join = [&](const std::string& topic, int entries, int ref) {
    json changes = json::array();
    for (int i = 0; i < entries; ++i)
      changes.push_back(json{{"event", "*"}, {"schema", "public"}, {"table", "user_profiles"}});
    return ws.call(topic, "phx_join", json{{"config", {{"postgres_changes", changes}}}},
                   std::to_string(ref));
  };
  const auto tooMany = join("realtime:c0", 101, 1);
  EXPECT_EQ(replyStatus(tooMany), "error");
  EXPECT_EQ(replyReason(tooMany), "Too many postgres_changes subscriptions in one channel");
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(replyStatus(join("realtime:c" + std::to_string(i), 100, 2 + i)), "ok") << i;
  const auto past = join("realtime:c5", 1, 10);
  EXPECT_EQ(replyStatus(past), "error");
  EXPECT_EQ(replyReason(past), "Too many postgres_changes subscriptions");
  // A channel joined again replaces its own entries; one left frees them.
  EXPECT_EQ(replyStatus(join("realtime:c4", 100, 11)), "ok");
  EXPECT_EQ(replyStatus(join("realtime:c4", 40, 12)), "ok");
  EXPECT_EQ(replyStatus(join("realtime:c5", 60, 13)), "ok");
  EXPECT_EQ(replyStatus(join("realtime:c6", 1, 14)), "error");
  ASSERT_EQ(replyStatus(ws.call("realtime:c0", "phx_leave", json::object(), "15")), "ok");
  EXPECT_EQ(replyStatus(join("realtime:c6", 100, 16)), "ok");
}

// Requests whose clients hung up before the server read them are not run: a burst of AI turns
// sent and dropped at once costs the server nothing, and the next client is answered.
TEST(DevBackendIdleClients, RequestsWhoseClientsHungUpAreNotRun) {
  DevBackendProcess server;
  const std::string token = pexaro::test::devSignIn(server, "aluna@pexaro.dev");
  ASSERT_FALSE(token.empty());
  server.post("/ai/_dev/pace", json{{"pace_ms", 0}}.dump());
  const std::string body = R"({"message":"Explique a lei de Ohm"})";
  const std::string turn =
      "POST /ai/chat/stream HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " +
      std::string(DevBackendProcess::kKey) + "\r\nAuthorization: Bearer " + token +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n" + body;
  // With the server stopped, each turn and its client's hang-up wait together in the kernel.
  ASSERT_EQ(kill(server.pid(), SIGSTOP), 0);
  constexpr int kTurns = 40;
  for (int i = 0; i < kTurns; ++i) {
    const int fd = devConnect(server);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(sendAll(fd, turn));
    close(fd);
  }
  ASSERT_EQ(kill(server.pid(), SIGCONT), 0);
  EXPECT_TRUE(devWaitFor(10, [&] {
    return devStats(server).value("dropped_requests", 0) == kTurns;
  })) << devStats(server).dump();
  // A client that waits for its turn gets the whole answer.
  const auto answered = devRequest(server, "POST", "/ai/chat/stream", token, body);
  EXPECT_EQ(answered.status, 200) << answered.body.substr(0, 300);
  EXPECT_NE(answered.body.find("[DONE]"), std::string::npos) << answered.body.substr(0, 300);
  EXPECT_EQ(devStats(server).value("dropped_requests", 0), kTurns);
}

}  // namespace
