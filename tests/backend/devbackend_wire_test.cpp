// The dev backend on the wire as the hosted service's own clients see it: the auth server's
// answer to a signed-out session's token, and realtime frames in both protocol versions.

#include <glib.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <chrono>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devbackend_process.h"
#include "support/devbackend_requests.h"

namespace {

using nlohmann::json;
using pexaro::test::DevBackendProcess;

// Replies read as JSON.
struct WireReply {
  int status = 0;
  json body;
};

// The body is parsed for every reply, whatever its status; callers that expect a 204, which has no
// content, look at `status` alone.
WireReply wireCall(const DevBackendProcess& server, const std::string& method,
                   const std::string& path, const std::string& bearer = {},
                   const std::string& body = {}) {
  pexaro::test::DevReply r = pexaro::test::devRequest(server, method, path, bearer, body);
  return WireReply{r.status, r.json()};
}

std::string wireSignIn(const DevBackendProcess& server, const std::string& email) {
  return pexaro::test::devSignIn(server, email);
}

// Signs the same account in twice, logs out with the first token under each scope, then tries both
// tokens. With `others` the signer still gets 200 and the other token 403; `local` is the reverse,
// and `global` ends both. The server is shared by the three cases, so each signs in afresh instead
// of reusing tokens an earlier case ended.
TEST(DevBackendWire, ASignedOutSessionsTokenIsRefusedByTheAuthServer) {
  DevBackendProcess server;
  // gotrue's answer when the token's session_id names a session that is gone.
  const json kGone{{"code", 403},
                   {"error_code", "session_not_found"},
                   {"msg", "Session from session_id claim in JWT does not exist"}};
  // `signerKept` is about the token that sends the logout, `otherKept` about the second session of
  // the same account.
  struct Case {
    const char* scope;
    bool signerKept, otherKept;
  };
  for (const Case& c :
       {Case{"local", false, true}, Case{"others", true, false}, Case{"global", false, false}}) {
    SCOPED_TRACE(c.scope);
    const std::string signer = wireSignIn(server, "aluna@pexaro.dev");
    const std::string other = wireSignIn(server, "aluna@pexaro.dev");
    // Shows the token works before the logout, so that a 403 further down can only come from the
    // logout.
    ASSERT_EQ(wireCall(server, "GET", "/auth/v1/user", signer).status, 200);
    ASSERT_EQ(
        wireCall(server, "POST", std::string("/auth/v1/logout?scope=") + c.scope, signer).status,
        204);
    const std::vector<std::pair<std::string, bool>> tokens = {{signer, c.signerKept},
                                                              {other, c.otherKept}};
    // In the `local` case the refused token goes first, its second logout included, so the 200 for
    // the other token afterwards also shows that a refused logout ends no session.
    for (const auto& [token, kept] : tokens) {
      WireReply user = wireCall(server, "GET", "/auth/v1/user", token);
      if (kept) {
        EXPECT_EQ(user.status, 200);
        EXPECT_EQ(user.body["email"], "aluna@pexaro.dev");
        continue;
      }
      EXPECT_EQ(user.status, 403);
      // The whole body is compared here, so an extra or missing field fails too; the later
      // refusals check only the error code.
      EXPECT_EQ(user.body, kGone);
      WireReply update =
          wireCall(server, "PUT", "/auth/v1/user", token, R"({"data":{"name":"Outra"}})");
      EXPECT_EQ(update.status, 403);
      EXPECT_EQ(update.body["error_code"], "session_not_found");
      // gotrue-js treats this as already signed out.
      WireReply again = wireCall(server, "POST", "/auth/v1/logout", token);
      EXPECT_EQ(again.status, 403);
      EXPECT_EQ(again.body["error_code"], "session_not_found");
      // The data API checks only signature and expiry, as the hosted one does: the token still
      // reads until it expires.
      EXPECT_EQ(wireCall(server, "GET", "/rest/v1/dev_notes", token).status, 200);
    }
  }
}

// A realtime-js-like client: one socket, frames kept in arrival order.
class WireSocket {
 public:
  // Starts the handshake and runs the main loop until its callback has fired or the time limit of
  // spin() is over. A failed handshake throws nothing: `ws_` stays null, and the test finds out
  // through open().
  WireSocket(const DevBackendProcess& server, const std::string& vsn) {
    std::string url = "ws://127.0.0.1:" + std::to_string(server.port()) +
                      "/realtime/v1/websocket?apikey=" + DevBackendProcess::kKey;
    // An empty `vsn` leaves the parameter out of the URL, which lets a test see which protocol the
    // server falls back to.
    if (!vsn.empty()) url += "&vsn=" + vsn;
    session_ = soup_session_new();
    SoupMessage* m = soup_message_new("GET", url.c_str());
    soup_session_websocket_connect_async(
        session_, m, nullptr, nullptr, G_PRIORITY_DEFAULT, nullptr,
        [](GObject* src, GAsyncResult* res, gpointer data) {
          auto* self = static_cast<WireSocket*>(data);
          self->ws_ = soup_session_websocket_connect_finish(SOUP_SESSION(src), res, nullptr);
          self->connecting_ = false;
          if (!self->ws_) return;
          // The handlers are attached within the callback that completes the handshake, before the
          // main loop can turn again and deliver a frame. Attached any later, they could miss the
          // first one.
          g_signal_connect(self->ws_, "message", G_CALLBACK(onMessage), self);
          g_signal_connect(self->ws_, "closed", G_CALLBACK(onClosed), self);
        },
        this);
    g_object_unref(m);
    spin([&] { return !connecting_; });
  }
  // The handlers go first because they hold a raw pointer to this object, and the connection may
  // outlive it if something else still holds a reference. The close is sent only from the open
  // state, since a connection that is already closing or closed must not be closed again.
  ~WireSocket() {
    if (ws_) {
      g_signal_handlers_disconnect_by_data(ws_, this);
      if (soup_websocket_connection_get_state(ws_) == SOUP_WEBSOCKET_STATE_OPEN)
        soup_websocket_connection_close(ws_, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
      g_object_unref(ws_);
    }
    g_object_unref(session_);
  }
  // A copy would release the same GObject references twice, and the signal handlers would still
  // point at the first object.
  WireSocket(const WireSocket&) = delete;
  WireSocket& operator=(const WireSocket&) = delete;

  // Tells only that the handshake succeeded: it stays true after the server closes the socket, so
  // closeCode() can still be asked.
  bool open() const { return ws_ != nullptr; }
  void send(const json& frame) { sendText(frame.dump()); }
  // The text is passed as a C string and would end at its first NUL byte; sendBinary() passes the
  // length, so bytes such as 00 01 02 go out whole.
  void sendText(const std::string& text) { soup_websocket_connection_send_text(ws_, text.c_str()); }
  void sendBinary(const std::string& bytes) {
    soup_websocket_connection_send_binary(ws_, bytes.data(), bytes.size());
  }
  // The next frame, or null when none comes within a few seconds.
  json next() {
    // A close ends the wait early, but frames that arrived before it are still handed out in
    // order; null comes only when the queue is empty.
    spin([&] { return !frames_.empty() || closed_; });
    if (frames_.empty()) return nullptr;
    json f = std::move(frames_.front());
    frames_.pop_front();
    return f;
  }
  // The next frame whose event (at `eventAt` in an array frame) is `event`.
  json nextEvent(const std::string& event, std::optional<size_t> eventAt = std::nullopt) {
    // Frames that don't match are dropped for good, so a test must ask for events in the order the
    // server sends them. The time limit applies to each frame, not to the whole search. A frame
    // without the field reads as null there and is passed over.
    for (json f = next(); !f.is_null(); f = next()) {
      const json& e = eventAt ? f[*eventAt] : f["event"];
      if (e == event) return f;
    }
    return nullptr;
  }
  // Waits for the server's close; its code (0 when it stays open).
  int closeCode() {
    // Needs a connected socket, so callers check open() first. The wait ends on either the signal
    // or the connection's own state, and the condition is asked once more after spin(), which
    // doesn't tell whether it was met or ran out of time.
    auto ended = [&] {
      return closed_ || soup_websocket_connection_get_state(ws_) == SOUP_WEBSOCKET_STATE_CLOSED;
    };
    spin(ended);
    return ended() ? soup_websocket_connection_get_close_code(ws_) : 0;
  }
  // Call it after closeCode(), since the reason is known only once the close has arrived. No
  // reason gives an empty string.
  std::string closeReason() const {
    const char* r = ws_ ? soup_websocket_connection_get_close_data(ws_) : nullptr;
    return r ? r : "";
  }

 private:
  // Binary messages are ignored. Parsing is told not to throw, because an exception must not pass
  // through GLib's C code; a malformed text is queued as a discarded JSON value instead. The data
  // pointer can be null for an empty message.
  static void onMessage(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
    if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
    gsize len = 0;
    auto* p = static_cast<const char*>(g_bytes_get_data(message, &len));
    static_cast<WireSocket*>(data)->frames_.push_back(
        json::parse(std::string(p ? p : "", len), nullptr, false));
  }
  static void onClosed(SoupWebsocketConnection*, gpointer data) {
    static_cast<WireSocket*>(data)->closed_ = true;
  }
  // Runs the default main context on the test's own thread for at most five seconds. The socket
  // callbacks run inside this loop, so the frame queue and the flags need no lock, and nothing
  // arrives between waits. An iteration that had nothing to dispatch sleeps for a millisecond to
  // spare the processor.
  template <typename Done>
  static void spin(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until)
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }

  SoupSession* session_ = nullptr;
  SoupWebsocketConnection* ws_ = nullptr;
  // Tells a handshake still under way from one that failed, as `ws_` is null in both.
  bool connecting_ = true;
  bool closed_ = false;
  std::deque<json> frames_;
};

// `changes` is the array of subscriptions and goes in as it is. The channel joins with the
// backend's key, not with the token of the user who makes the writes.
json wireJoinPayload(const json& changes) {
  return json{{"config",
               {{"broadcast", {{"self", false}, {"ack", false}}},
                {"presence", {{"key", ""}}},
                {"postgres_changes", changes}}},
              {"access_token", DevBackendProcess::kKey}};
}

// Writes to the public board through the data API as a signed-in user.
void wireBoardWrites(const DevBackendProcess& server, const std::string& token) {
  // The three writes build on each other: k1 is inserted as a, changed to b, then deleted, so the
  // old values to expect are a and then b. A failed ASSERT returns from this helper only, and the
  // calling test goes on.
  ASSERT_EQ(
      wireCall(server, "POST", "/rest/v1/dev_board", token, R"({"key":"k1","value":"a"})").status,
      201);
  ASSERT_EQ(
      wireCall(server, "PATCH", "/rest/v1/dev_board?key=eq.k1", token, R"({"value":"b"})").status,
      204);
  ASSERT_EQ(wireCall(server, "DELETE", "/rest/v1/dev_board?key=eq.k1", token).status, 204);
}

// realtime-js reads `type`, `record` and `old_record` and compares each echoed subscription with
// its own, `filter` included.
TEST(DevBackendWire, ChangeEventsCarryRecordAndOldRecord) {
  DevBackendProcess server;
  const std::string token = wireSignIn(server, "aluno@pexaro.dev");
  WireSocket ws(server, "1.0.0");
  ASSERT_TRUE(ws.open());
  // The first subscription matches every write, the second only updates of k1, so a single update
  // must match both.
  const json changes = json::array({{{"event", "*"}, {"schema", "public"}, {"table", "dev_board"}},
                                    {{"event", "UPDATE"},
                                     {"schema", "public"},
                                     {"table", "dev_board"},
                                     {"filter", "key=eq.k1"}}});
  ws.send({{"topic", "realtime:board"},
           {"event", "phx_join"},
           {"payload", wireJoinPayload(changes)},
           {"ref", "1"},
           {"join_ref", "1"}});
  json reply = ws.nextEvent("phx_reply");
  ASSERT_EQ(reply["payload"]["status"], "ok") << reply.dump();
  // A reference into `reply`, which must therefore stay unchanged while the echoes are compared.
  const json& echoed = reply["payload"]["response"]["postgres_changes"];
  ASSERT_EQ(echoed.size(), 2u) << reply.dump();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(echoed[i]["id"].is_number_integer());
    // The id is the server's addition; without it each echo must equal the subscription sent at
    // the same position.
    json withoutId = echoed[i];
    withoutId.erase("id");
    EXPECT_EQ(withoutId, changes[i]);
  }
  EXPECT_FALSE(echoed[0].contains("filter")) << "a join without a filter gets none back";
  // The writes wait for this frame, so that no change is made before the subscription is reported
  // as ready. If the frame never comes, nextEvent() gives null, whose fields read as null too, and
  // the check fails without throwing.
  EXPECT_EQ(ws.nextEvent("system")["payload"]["status"], "ok");

  wireBoardWrites(server, token);
  struct Expected {
    const char* type;
    json record, oldRecord;  // null: the field is absent
  };
  const std::vector<Expected> expected = {
      {"INSERT", {{"key", "k1"}, {"value", "a"}}, nullptr},
      {"UPDATE", {{"key", "k1"}, {"value", "b"}}, {{"key", "k1"}, {"value", "a"}}},
      {"DELETE", nullptr, {{"key", "k1"}, {"value", "b"}}},
  };
  for (const auto& e : expected) {
    json frame = ws.nextEvent("postgres_changes");
    ASSERT_FALSE(frame.is_null()) << e.type;
    json data = frame["payload"]["data"];  // a copy: a missing field reads as null
    EXPECT_EQ(data["type"], e.type);
    EXPECT_EQ(data["schema"], "public");
    EXPECT_EQ(data["table"], "dev_board");
    EXPECT_TRUE(data["commit_timestamp"].is_string());
    // One frame lists the ids of all matching subscriptions: the update has two, the insert and
    // the delete one each. A separate frame per subscription would also put a second UPDATE where
    // the loop expects the DELETE.
    EXPECT_EQ(frame["payload"]["ids"].size(), std::string(e.type) == "UPDATE" ? 2u : 1u);
    const std::vector<std::pair<const char*, json>> fields = {{"record", e.record},
                                                              {"old_record", e.oldRecord}};
    for (const auto& [field, want] : fields) {
      if (want.is_null()) {
        EXPECT_FALSE(data.contains(field)) << e.type << " " << field;
        continue;
      }
      ASSERT_TRUE(data.contains(field) && data[field].is_object())
          << e.type << " " << field << ": " << data.dump();
      // Only the two written fields are compared, since the row has others, such as `updated_by`.
      EXPECT_EQ(data[field]["key"], want["key"]);
      EXPECT_EQ(data[field]["value"], want["value"]);
    }
    for (const char* clientSide : {"eventType", "new", "old"})
      EXPECT_FALSE(data.contains(clientSide)) << clientSide << " is realtime-js's, not the wire's";
    // Columns are checked by position, so their order matters. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(data["columns"][0], (json{{"name", "key"}, {"type", "text"}}));
    EXPECT_EQ(data["columns"][2], (json{{"name", "updated_by"}, {"type", "uuid"}}));
  }
}

// vsn 2.0.0: every frame is [join_ref, ref, topic, event, payload].
TEST(DevBackendWire, ProtocolVersionTwoSpeaksArrayFrames) {
  DevBackendProcess server;
  const std::string token = wireSignIn(server, "aluno@pexaro.dev");
  WireSocket ws(server, "2.0.0");
  ASSERT_TRUE(ws.open());
  ws.send(
      json::array({"1", "1", "realtime:board", "phx_join",
                   wireJoinPayload(json::array(
                       {{{"event", "INSERT"}, {"schema", "public"}, {"table", "dev_board"}}}))}));
  // Taken with next(), not nextEvent(), so the join's reply must be the very first frame.
  json reply = ws.next();
  ASSERT_TRUE(reply.is_array()) << reply.dump();
  ASSERT_EQ(reply.size(), 5u);
  EXPECT_EQ(reply[0], "1");
  EXPECT_EQ(reply[1], "1");
  EXPECT_EQ(reply[2], "realtime:board");
  EXPECT_EQ(reply[3], "phx_reply");
  EXPECT_EQ(reply[4]["status"], "ok");
  EXPECT_EQ(reply[4]["response"]["postgres_changes"][0]["table"], "dev_board");
  // Channel pushes carry the join reference and no ref.
  json system = ws.nextEvent("system", 3);
  ASSERT_TRUE(system.is_array());
  EXPECT_EQ(system[0], "1");
  EXPECT_TRUE(system[1].is_null());
  EXPECT_EQ(system[4]["message"], "Subscribed to PostgreSQL");

  // A heartbeat belongs to no channel: its join reference is null, and the reply must repeat that
  // null along with ref 2.
  ws.send(json::array({nullptr, "2", "phoenix", "heartbeat", json::object()}));
  json beat = ws.nextEvent("phx_reply", 3);
  EXPECT_EQ(beat, json::array({nullptr,
                               "2",
                               "phoenix",
                               "phx_reply",
                               {{"status", "ok"}, {"response", json::object()}}}));

  ASSERT_EQ(
      wireCall(server, "POST", "/rest/v1/dev_board", token, R"({"key":"k2","value":"v"})").status,
      201);
  json change = ws.nextEvent("postgres_changes", 3);
  ASSERT_TRUE(change.is_array()) << "no change event";
  EXPECT_EQ(change[0], "1");
  EXPECT_EQ(change[2], "realtime:board");
  EXPECT_EQ(change[4]["data"]["type"], "INSERT");
  EXPECT_EQ(change[4]["data"]["record"]["value"], "v");

  ws.send(json::array({"1", "3", "realtime:board", "phx_leave", json::object()}));
  // The reply to the leave must come before `phx_close`: in the other order this search would drop
  // the close and the next one would find nothing.
  EXPECT_EQ(ws.nextEvent("phx_reply", 3)[1], "3");
  json closed = ws.nextEvent("phx_close", 3);
  ASSERT_TRUE(closed.is_array());
  EXPECT_EQ(closed[0], "1");
}

// What a socket cannot speak ends it with a close that says why.
TEST(DevBackendWire, FramesOfAnotherProtocolEndTheSocketWithAReason) {
  DevBackendProcess server;
  // `reason` is a fragment looked for in the close reason, not the full text. `text` is a
  // std::string because the binary case starts with a NUL byte and needs its explicit length of 3.
  struct Case {
    const char* vsn;
    std::string text;  // empty: nothing sent
    bool binary;
    int code;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"3.0.0", "", false, SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR, "1.0.0 and 2.0.0"},
      {"1.0.0", R"(["1","1","realtime:x","phx_join",{}])", false,
       SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR, "vsn=2.0.0"},
      {"", R"(["1","1","realtime:x","phx_join",{}])", false, SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR,
       "vsn=2.0.0"},
      {"2.0.0", R"({"topic":"realtime:x","event":"phx_join","payload":{},"ref":"1"})", false,
       SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR, "[join_ref, ref, topic, event, payload]"},
      {"2.0.0", R"(["1","1",7,"phx_join",{}])", false, SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR,
       "[join_ref, ref, topic, event, payload]"},
      {"1.0.0", "not json", false, SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR, "{topic"},
      {"2.0.0", std::string("\x00\x01\x02", 3), true, SOUP_WEBSOCKET_CLOSE_UNSUPPORTED_DATA,
       "binary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vsn) + " " + c.text);
    WireSocket ws(server, c.vsn);
    // Even the unsupported version gets through the handshake: the refusal comes as a close frame,
    // where a client can read the code and the reason.
    ASSERT_TRUE(ws.open());
    if (c.binary)
      ws.sendBinary(c.text);
    else if (!c.text.empty())
      ws.sendText(c.text);
    EXPECT_EQ(ws.closeCode(), c.code);
    EXPECT_NE(ws.closeReason().find(c.reason), std::string::npos) << ws.closeReason();
  }
  // Fields of the wrong kind in a readable frame are refused, not fatal to the server.
  WireSocket ws(server, "1.0.0");
  // Here `event` and `access_token` are numbers where a join carries strings. The join must be
  // answered with an error while the socket stays open.
  ws.send({{"topic", "realtime:x"},
           {"event", "phx_join"},
           {"payload",
            {{"config", {{"postgres_changes", {{{"event", 5}, {"table", "dev_board"}}}}}},
             {"access_token", 42}}},
           {"ref", "1"}});
  EXPECT_EQ(ws.nextEvent("phx_reply")["payload"]["status"], "error");
  ws.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", {}}, {"ref", "2"}});
  // Ref 2 ties the reply to the heartbeat sent on the same socket, which shows that both the
  // connection and the server outlived the refused join.
  EXPECT_EQ(ws.nextEvent("phx_reply")["ref"], "2");
}

}  // namespace
