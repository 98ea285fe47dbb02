/*
 * Serves row changes and broadcasts over WebSockets, in the framing of Phoenix channels. A frame
 * enters through onMessageCb, onMessage brings both protocol versions to one object form, and a
 * join stores a channel with its subscriptions on the connection. onChange later matches a row
 * change against those subscriptions, checks that the channel's user may see the row and builds
 * the frame. All text leaves through sendText, which weighs the bytes handed over against those
 * the peer acknowledged and closes a socket that falls too far behind. A closed connection is
 * freed from an idle callback, not inside its own signal.
 */
#include "realtime.h"
#include "key_audit.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace devbackend {

namespace {

// A string field of a client's object, or `fallback` when missing or of another kind.
std::string realtimeText(const Json& object, const char* key, const std::string& fallback = {}) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Only the JSON value true counts: the string "true" or the number 1 reads as false.
bool realtimeFlag(const Json& object, const char* key) {
  if (!object.is_object()) return false;
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Falling back to an empty object lets callers go down nested settings (payload, config,
// broadcast) without checking each level.
Json realtimeObject(const Json& object, const char* key) {
  if (!object.is_object()) return Json::object();
  auto it = object.find(key);
  return it != object.end() && it->is_object() ? *it : Json::object();
}

// Column types as Postgres names them in change events.
const char* realtimeTypeName(ColumnType t) {
  switch (t) {
    case ColumnType::integer:
      return "int8";
    case ColumnType::real:
      return "float8";
    case ColumnType::boolean:
      return "bool";
    case ColumnType::json:
      return "jsonb";
    case ColumnType::timestamp:
      return "timestamptz";
    case ColumnType::uuid:
      return "uuid";
    case ColumnType::text:
      break;
  }
  return "text";
}

}  // namespace

Realtime::Realtime(Backend& backend, Auth& auth) : backend_(backend), auth_(auth) {}

namespace {
// Bytes of this socket's sent data its peer has acknowledged (none when the transport cannot
// say).
std::optional<unsigned long long> realtimeAcked(GSocket* socket) {
  if (!socket) return std::nullopt;
  tcp_info info{};
  socklen_t len = sizeof info;
  // The kernel returns how much of the structure it filled. One that stops before tcpi_bytes_acked
  // would leave the initial zero there, which would look like a peer that has taken nothing.
  if (getsockopt(g_socket_get_fd(socket), IPPROTO_TCP, TCP_INFO, &info, &len) != 0 ||
      len < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked)
    return std::nullopt;
  return info.tcpi_bytes_acked;
}
}  // namespace

Realtime::~Realtime() {
  for (auto& c : connections_) {
    // The handlers carry the raw Connection pointer and others may still hold the socket, so they
    // are disconnected before the Connection goes away.
    g_signal_handlers_disconnect_by_data(c->ws, c.get());
    g_object_unref(c->ws);
    if (c->socket) g_object_unref(c->socket);
  }
}

void Realtime::accept(SoupWebsocketConnection* ws, const std::string& vsn, const std::string& peer,
                      GSocket* socket) {
  // A missing version counts as 1.0.0. Any other unknown one is refused here, before a Connection
  // exists, so nothing needs to be undone.
  int version = vsn.empty() || vsn == "1.0.0" ? 1 : vsn == "2.0.0" ? 2 : 0;
  if (version == 0) {
    soup_websocket_connection_close(ws, SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR,
                                    "unsupported protocol version: 1.0.0 and 2.0.0 are served");
    return;
  }
  auto c = std::make_unique<Connection>();
  // This reference, and the one on the transport socket below, are given back in remove() or in
  // the destructor.
  c->ws = SOUP_WEBSOCKET_CONNECTION(g_object_ref(ws));
  c->owner = this;
  c->vsn = version;
  c->peer = peer;
  // Without a transport that tells what its peer took, nothing is bounded.
  if (const auto acked = realtimeAcked(socket)) {
    c->socket = G_SOCKET(g_object_ref(socket));
    // The kernel's counter covers the whole life of the socket. What was acknowledged before now,
    // such as the HTTP upgrade, is the baseline that unsent() subtracts.
    c->ackedStart = *acked;
  }
  c->heardMs = backend_.nowMs();
  // The client's heartbeats keep a socket open (closeIdle), not pings of ours.
  soup_websocket_connection_set_keepalive_interval(ws, 0);
  g_signal_connect(ws, "message", G_CALLBACK(onMessageCb), c.get());
  g_signal_connect(ws, "closed", G_CALLBACK(onClosedCb), c.get());
  // The signal handlers already hold the Connection's address. It stays valid when the vector
  // grows, because only the owning pointers move.
  connections_.push_back(std::move(c));
}

bool Realtime::roomFor(const std::string& peer, std::size_t most) const {
  if (connections_.size() >= most) return false;
  std::size_t same = 0;
  // Only sockets without a user count against their address: many students may share one. Once
  // signed in, a socket falls under the per-user bound in join() instead, though it still counts
  // in the total above.
  for (const auto& c : connections_) same += c->peer == peer && !c->user ? 1 : 0;
  return same < kMostPerPeer;
}

namespace {
// Real time within which a client heard from (a heartbeat, a join, any frame) is taken as alive
// across a jump of the test clock: a heartbeat period (25 to 30 s) and some slack. A client that
// has just joined has sent no heartbeat yet, and is as alive as one that has.
constexpr gint64 kHeartbeatWindowUs = 35 * G_USEC_PER_SEC;
// How long a socket asked to close may take to answer before its connection is cut.
constexpr gint64 kCloseAnswerUs = 5 * G_USEC_PER_SEC;
}  // namespace

// Shifts the last-heard time of live clients along with the clock, so that a jump is not taken for
// silence. With a jump of 600000 ms, a client heard 10 s ago keeps its 10 s of idle time, while
// one silent for 40 s of real time ages by the full ten minutes.
void Realtime::clockAdvanced(long long ms) {
  const gint64 now = g_get_monotonic_time();
  for (auto& c : connections_)
    if (c->heardUs >= 0 && now - c->heardUs <= kHeartbeatWindowUs) c->heardMs += ms;
}

// Works in two steps over repeated calls. The first call that finds a socket idle for more than
// kIdleMs sends a close and stamps closingUs; a later call, at least five seconds of real time on,
// cuts the stream if the peer has not answered. Idleness follows the backend's clock, which tests
// can move, but the wait for an answer follows the monotonic one.
void Realtime::closeIdle() {
  const long long now = backend_.nowMs();
  for (auto& c : connections_) {
    const SoupWebsocketState state = soup_websocket_connection_get_state(c->ws);
    if (state == SOUP_WEBSOCKET_STATE_CLOSED) continue;
    if (c->closingUs >= 0) {
      // No answer to the close: the connection is cut, as a dead peer's would be.
      if (g_get_monotonic_time() - c->closingUs >= kCloseAnswerUs)
        g_io_stream_close(soup_websocket_connection_get_io_stream(c->ws), nullptr, nullptr);
      continue;
    }
    if (state != SOUP_WEBSOCKET_STATE_OPEN || now - c->heardMs <= kIdleMs) continue;
    c->closingUs = g_get_monotonic_time();
    soup_websocket_connection_close(c->ws, SOUP_WEBSOCKET_CLOSE_NORMAL, "heartbeat timeout");
  }
}

void Realtime::refuse(Connection* c, SoupWebsocketCloseCode code, const char* reason) {
  // libsoup accepts one close per connection, so a socket that is already closing is left as it
  // is.
  if (soup_websocket_connection_get_state(c->ws) == SOUP_WEBSOCKET_STATE_OPEN)
    soup_websocket_connection_close(c->ws, code, reason);
}

void Realtime::onMessageCb(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
  auto* c = static_cast<Connection*>(data);
  if (type != SOUP_WEBSOCKET_DATA_TEXT) {
    refuse(c, SOUP_WEBSOCKET_CLOSE_UNSUPPORTED_DATA, "binary frames are not served");
    return;
  }
  // Any frame counts as heard from, as Phoenix's transport counts it.
  c->heardMs = c->owner->backend_.nowMs();
  // Two clocks are kept: heardMs is compared with the backend's time in closeIdle(), heardUs with
  // real time in clockAdvanced().
  c->heardUs = g_get_monotonic_time();
  gsize len = 0;
  auto* p = static_cast<const char*>(g_bytes_get_data(message, &len));
  // Nothing may unwind into libsoup.
  try {
    // For an empty message GLib may return a null data pointer, which must not reach the string
    // constructor.
    c->owner->onMessage(c, std::string(p ? p : "", len));
  } catch (const std::exception& e) {
    c->owner->backend_.log(std::string("⚠️ realtime: ") + e.what());
    refuse(c, SOUP_WEBSOCKET_CLOSE_SERVER_ERROR, "internal error");
  }
}

void Realtime::onClosedCb(SoupWebsocketConnection*, gpointer data) {
  auto* c = static_cast<Connection*>(data);
  // Defer: the connection is still inside its own signal emission.
  auto* owner = c->owner;
  struct Job {
    Realtime* owner;
    Connection* c;
  };
  g_idle_add(
      [](gpointer p) -> gboolean {
        auto* j = static_cast<Job*>(p);
        j->owner->remove(j->c);
        delete j;
        return G_SOURCE_REMOVE;
      },
      new Job{owner, c});
}

// The address is only compared until it is found in the list, never followed, so a second removal
// of the same connection does nothing.
void Realtime::remove(Connection* c) {
  auto it = std::find_if(connections_.begin(), connections_.end(),
                         [&](const auto& p) { return p.get() == c; });
  if (it == connections_.end()) return;
  g_signal_handlers_disconnect_by_data(c->ws, c);
  g_object_unref(c->ws);
  if (c->socket) g_object_unref(c->socket);
  connections_.erase(it);
}

// Cuts the streams of open sockets without a close frame, as a lost network would, and returns how
// many there were. The list is not changed here: removal waits for an idle callback, so the loop
// stays valid even if a closed signal fires at once.
int Realtime::dropAll() {
  int n = 0;
  for (auto& c : connections_) {
    if (soup_websocket_connection_get_state(c->ws) != SOUP_WEBSOCKET_STATE_OPEN) continue;
    g_io_stream_close(soup_websocket_connection_get_io_stream(c->ws), nullptr, nullptr);
    ++n;
  }
  return n;
}

void Realtime::send(Connection* c, const Json& message) {
  if (soup_websocket_connection_get_state(c->ws) != SOUP_WEBSOCKET_STATE_OPEN) return;
  Json frame = message;
  if (c->vsn == 2) {
    // A version 2 frame is an array of fixed positions, so a key the message lacks must still fill
    // its place, as null.
    auto field = [&](const char* key) {
      auto it = message.find(key);
      return it == message.end() ? Json(nullptr) : *it;
    };
    frame = Json::array(
        {field("join_ref"), field("ref"), field("topic"), field("event"), field("payload")});
  }
  // By default dump() throws on invalid UTF-8. Replacing the bad bytes keeps one odd string from
  // failing the whole frame.
  sendText(c, frame.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Bytes handed to the socket that the peer has not acknowledged. With ackedStart at 200, a kernel
// count of 1200 and 1500 bytes handed over, acked is 1000 and 500 are left. Without `fresh` the
// last reading is used; as acknowledgements only grow, an old reading can overstate the backlog
// but not hide it. Zero for a connection without a socket to ask, which lifts the bound in
// sendText().
std::size_t Realtime::unsent(Connection* c, bool fresh) {
  if (!c->socket) return 0;
  if (fresh)
    if (const auto total = realtimeAcked(c->socket))
      c->acked = *total > c->ackedStart ? *total - c->ackedStart : 0;
  // The peer also acknowledges bytes that `handed` does not count, such as control frames, so
  // acked can be the larger one. An unsigned subtraction would then wrap to a huge backlog.
  return c->handed > c->acked ? static_cast<std::size_t>(c->handed - c->acked) : 0;
}

void Realtime::sendText(Connection* c, const std::string& text) {
  if (keyAuditOn()) auditReplyKeys("realtime", text);
  if (c->slow || soup_websocket_connection_get_state(c->ws) != SOUP_WEBSOCKET_STATE_OPEN) return;
  const std::size_t n = text.size();
  // Adds the WebSocket header of an unmasked server frame: 2 bytes, 4 from a length of 126, 10
  // from 65536. A text of 200 bytes counts as 204.
  const std::size_t frame = n + (n < 126 ? 2 : n < 65536 ? 4 : 10);
  // The transport is asked only when the last reading leaves too little room: a client that
  // reads costs no call per frame. A frame larger than the bound still goes to one that has
  // taken everything.
  if (unsent(c, false) + frame > kMostUnsentBytes) {
    const std::size_t left = unsent(c, true);
    if (left > 0 && left + frame > kMostUnsentBytes) {
      // From here on sendText() drops whatever else is meant for this socket, and onChange() skips
      // it. The stamp in closingUs lets closeIdle() cut the connection if the peer does not answer
      // the close either.
      c->slow = true;
      c->closingUs = g_get_monotonic_time();
      backend_.log("⚠️ realtime: socket closed with " + std::to_string(left) +
                   " bytes it did not read");
      soup_websocket_connection_close(c->ws, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION,
                                      "too slow: frames left unread");
      return;
    }
  }
  c->handed += frame;
  // The text goes out as a C string. JSON output escapes control characters, so no raw zero byte
  // can end it early.
  soup_websocket_connection_send_text(c->ws, text.c_str());
}

void Realtime::push(Connection* c, const std::string& topic, const std::string& event,
                    const Json& payload) {
  Json message{{"topic", topic}, {"event", event}, {"payload", payload}, {"ref", nullptr}};
  if (c->vsn == 2) {
    // In version 2 a server message names the join it belongs to, so that the client can tell it
    // from one meant for an earlier join of the same topic.
    auto ch = c->channels.find(topic);
    if (ch != c->channels.end() && !ch->second.joinRef.empty())
      message["join_ref"] = ch->second.joinRef;
  }
  send(c, message);
}

// The client's ref and join_ref go back as they came, whatever their JSON type, because the client
// pairs the reply with its request by them. The message is const here, and operator[] must not be
// given a missing key on a const object, hence the contains() checks.
void Realtime::reply(Connection* c, const Json& msg, const std::string& status,
                     const Json& response) {
  send(c, Json{{"topic", realtimeText(msg, "topic")},
               {"event", "phx_reply"},
               {"payload", {{"status", status}, {"response", response}}},
               {"ref", msg.contains("ref") ? msg["ref"] : Json(nullptr)},
               {"join_ref", msg.contains("join_ref") ? msg["join_ref"] : Json(nullptr)}});
}

void Realtime::onMessage(Connection* c, const std::string& text) {
  Json frame = parseClientJson(text);
  Json msg;
  if (c->vsn == 2 && frame.is_array() && frame.size() == 5)
    msg = Json{{"join_ref", frame[0]},
               {"ref", frame[1]},
               {"topic", frame[2]},
               {"event", frame[3]},
               {"payload", frame[4]}};
  else if (c->vsn == 1 && frame.is_object())
    msg = frame;
  // msg is still null when neither form matched, so is_object() has to be tested first. On an
  // object, operator[] adds a missing key as null, which then fails is_string() and leads to the
  // refusal instead of an exception.
  if (!msg.is_object() || !msg["topic"].is_string() || !msg["event"].is_string()) {
    // Phoenix ends a socket whose frame it cannot decode; say why instead of going quiet.
    if (c->vsn == 1 && frame.is_array())
      refuse(c, SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR, "array frames need vsn=2.0.0");
    else if (c->vsn == 2)
      refuse(c, SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR,
             "vsn 2.0.0 frames are [join_ref, ref, topic, event, payload]");
    else
      refuse(c, SOUP_WEBSOCKET_CLOSE_PROTOCOL_ERROR, "frames are {topic, event, payload, ref}");
    return;
  }
  std::string topic = msg["topic"], event = msg["event"];
  Json payload = realtimeObject(msg, "payload");
  // Heartbeats and joins are handled before the channel lookup, as neither needs a channel that is
  // already joined.
  if (topic == "phoenix" && event == "heartbeat") {
    reply(c, msg, "ok", Json::object());
    return;
  }
  if (event == "phx_join") {
    join(c, msg);
    return;
  }
  auto ch = c->channels.find(topic);
  if (ch == c->channels.end()) {
    reply(c, msg, "error", Json{{"reason", "unmatched topic"}});
    return;
  }
  if (event == "phx_leave") {
    Json joinRef = msg.contains("join_ref") ? msg["join_ref"] : Json(nullptr);
    // `changes` is kept equal to the number of subscriptions over all channels of the socket;
    // onChange() skips a socket where it is zero. It is lowered before the erase, which
    // invalidates `ch`.
    c->changes -= ch->second.subscriptions.size();
    c->channels.erase(ch);
    reply(c, msg, "ok", Json::object());
    send(c, Json{{"topic", topic},
                 {"event", "phx_close"},
                 {"payload", Json::object()},
                 {"ref", joinRef},
                 {"join_ref", joinRef}});
    return;
  }
  if (event == "access_token") {
    std::string token = realtimeText(payload, "access_token");
    AccessCheck check = auth_.check(token);
    if (!check.userId && !check.anonymous) {
      // A refused token leaves the channel joined with the user it had. The channel name is the
      // topic after its first colon: "realtime:room" gives "room". Without a colon, npos + 1 wraps
      // to 0 and the whole topic is used.
      push(c, topic, "system",
           {{"status", "error"},
            {"message", check.error},
            {"extension", "system"},
            {"channel", topic.substr(topic.find(':') + 1)}});
      return;
    }
    // Only this channel changes its user, and canSee() uses it from the next change on. The socket
    // keeps the user it was first counted under.
    ch->second.userId = check.userId;
    return;
  }
  if (event == "broadcast") {
    // Written once for each protocol version, whatever the number of listeners.
    std::string text[2];
    for (auto& other : connections_) {
      // The sender has joined the topic, or the lookup above would have answered already. It hears
      // its own message only if it asked for that when joining.
      if (other.get() == c && !ch->second.broadcastSelf) continue;
      if (!other->channels.count(topic)) continue;
      std::string& t = text[other->vsn == 2 ? 1 : 0];
      if (t.empty()) {
        // The text is shared by all version 2 listeners, whose join refs differ, so join_ref stays
        // null.
        Json out = other->vsn == 2 ? Json::array({nullptr, nullptr, topic, "broadcast", payload})
                                   : Json{{"topic", topic},
                                          {"event", "broadcast"},
                                          {"payload", payload},
                                          {"ref", nullptr}};
        t = out.dump(-1, ' ', false, Json::error_handler_t::replace);
      }
      // This may close a slow listener, but the list keeps its entry until the idle callback, so
      // the loop can go on.
      sendText(other.get(), t);
    }
    if (ch->second.broadcastAck) reply(c, msg, "ok", Json::object());
    return;
  }
  reply(c, msg, "ok", Json::object());
}

// Builds the new channel in a local variable and touches the connection only after the last check.
// A refused join therefore leaves an earlier channel of the same topic, its subscriptions and the
// socket's counts as they were.
void Realtime::join(Connection* c, const Json& msg) {
  std::string topic = msg["topic"];
  // A join of a channel the socket holds replaces it; a new one past the bound is refused.
  if (!c->channels.count(topic) && c->channels.size() >= kMostChannels) {
    reply(c, msg, "error", Json{{"reason", "Too many channels"}});
    return;
  }
  Json payload = realtimeObject(msg, "payload");
  Json config = realtimeObject(payload, "config");
  Channel ch;
  ch.joinRef = realtimeText(msg, "join_ref");
  std::string token = realtimeText(payload, "access_token");
  AccessCheck check = auth_.check(token);
  if (!check.userId && !check.anonymous) {
    reply(c, msg, "error", Json{{"reason", check.error}});
    return;
  }
  ch.userId = check.userId;
  // A student's sockets count as hers, wherever they come from: one more past her share is
  // refused at its first signed-in join.
  if (check.userId && !c->user) {
    // This socket has no user yet, so it is not among those counted: a user who already holds
    // kMostPerUser open sockets is refused one more. Sockets that are closing or marked slow no
    // longer take up a place.
    std::size_t hers = 0;
    for (const auto& other : connections_)
      hers += other->user == check.userId && !other->slow &&
                      soup_websocket_connection_get_state(other->ws) == SOUP_WEBSOCKET_STATE_OPEN
                  ? 1
                  : 0;
    if (hers >= kMostPerUser) {
      reply(c, msg, "error", Json{{"reason", "Too many connections"}});
      return;
    }
  }
  // Every change is matched against every subscription: their number is bounded per channel
  // and per socket, before any is read.
  const auto held = c->channels.find(topic);
  // A join replaces the subscriptions of the same topic, so those do not count against it. If the
  // socket holds 8 and 3 belong to this topic, `others` is 5, and a request for 4 is tested as 9.
  const std::size_t others =
      c->changes - (held == c->channels.end() ? 0 : held->second.subscriptions.size());
  if (config.contains("postgres_changes") && config["postgres_changes"].is_array()) {
    // Counts the raw entries, including ones that are not objects and get skipped below, so the
    // real number can only be smaller.
    const std::size_t asked = config["postgres_changes"].size();
    if (asked > kMostChangesPerChannel || others + asked > kMostChangesPerSocket) {
      reply(c, msg, "error",
            Json{{"reason", asked > kMostChangesPerChannel
                                ? "Too many postgres_changes subscriptions in one channel"
                                : "Too many postgres_changes subscriptions"}});
      return;
    }
  }
  Json broadcast = realtimeObject(config, "broadcast");
  ch.broadcastSelf = realtimeFlag(broadcast, "self");
  ch.broadcastAck = realtimeFlag(broadcast, "ack");
  Json answered = Json::array();
  if (config.contains("postgres_changes") && config["postgres_changes"].is_array()) {
    for (const auto& pc : config["postgres_changes"]) {
      if (!pc.is_object()) continue;
      Subscription s;
      // The counter is shared by all sockets, so an id names one subscription across the server. A
      // join refused further on leaves a gap in the numbers.
      s.id = nextSubscriptionId_++;
      s.event = realtimeText(pc, "event", "*");
      std::string schema = realtimeText(pc, "schema", "public");
      s.table = realtimeText(pc, "table");
      std::string filter = realtimeText(pc, "filter");
      bool ok = schema == "public" && (s.event == "*" || s.event == "INSERT" ||
                                       s.event == "UPDATE" || s.event == "DELETE");
      // realtimeText() hides a value of the wrong kind behind its fallback: an event of 5 would
      // pass as "*" and subscribe to everything. Such values are refused here; only the filter may
      // be null, which means no filter.
      for (const char* key : {"event", "schema", "table", "filter"})
        if (pc.contains(key) && !pc[key].is_string() &&
            !(pc[key].is_null() && std::string_view(key) == "filter"))
          ok = false;
      // The name comes from the client, so its form is checked before the registry is asked.
      const Table* t =
          Registry::validIdentifier(s.table) ? backend_.registry().table(s.table) : nullptr;
      ok = ok && t && t->realtime;
      if (ok && !filter.empty()) {
        // Splits at the first '=' and the first dot after it, so the value may itself contain
        // either. In "id=eq.4.5" they sit at 2 and 5, which gives the column "id", the operator
        // "eq" and the value "4.5".
        auto eq = filter.find('=');
        auto dot = eq == std::string::npos ? std::string::npos : filter.find('.', eq);
        if (dot == std::string::npos) {
          ok = false;
        } else {
          s.filterColumn = filter.substr(0, eq);
          s.filterOp = filter.substr(eq + 1, dot - eq - 1);
          s.filterValue = filter.substr(dot + 1);
          static const char* ops[] = {"eq", "neq", "lt", "lte", "gt", "gte", "in"};
          ok = t->column(s.filterColumn) &&
               std::any_of(std::begin(ops), std::end(ops),
                           [&](const char* o) { return s.filterOp == o; });
        }
      }
      if (!ok) {
        // One bad entry refuses the whole join. The subscriptions already read vanish with the
        // local channel.
        reply(c, msg, "error",
              Json{{"reason",
                    "Unable to subscribe to changes with given parameters. Please check "
                    "Realtime is enabled for the given connect parameters: [" +
                        pc.dump(-1, ' ', false, Json::error_handler_t::replace) + "]"}});
        return;
      }
      // The subscription as the client sent it, with its id: a join without a filter gets
      // none back.
      Json echo = pc;
      echo["id"] = s.id;
      answered.push_back(std::move(echo));
      ch.subscriptions.push_back(std::move(s));
    }
  }
  bool hasChanges = !ch.subscriptions.empty();
  // Sets the total afresh instead of adding to it, so that joining a topic again does not count
  // its old subscriptions twice.
  c->changes = others + ch.subscriptions.size();
  if (check.userId && !c->user) c->user = check.userId;
  c->channels[topic] = std::move(ch);
  // The reply goes out first, as it gives the client the ids that later change events refer to.
  reply(c, msg, "ok", Json{{"postgres_changes", answered}});
  if (hasChanges)
    push(c, topic, "system",
         {{"status", "ok"},
          {"message", "Subscribed to PostgreSQL"},
          {"extension", "postgres_changes"},
          {"channel", topic.substr(topic.find(':') + 1)}});
}

namespace {
// Strings come without their JSON quotes, so they compare directly with the text of a filter;
// other values take their JSON form, such as true or 5.
std::string textOf(const Json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

bool compare(const Json& v, const std::string& op, const std::string& want) {
  // As in SQL, null matches no comparison, not even "neq".
  if (v.is_null()) return false;
  if (op == "in") {
    if (want.size() < 2 || want.front() != '(' || want.back() != ')') return false;
    // The list is compared item by item as text, with one pair of quotes around an item removed.
    // For (1,"2") the items are 1 and 2, so the number 2 matches the second. An empty list "()"
    // still yields one empty item, which matches only an empty string.
    std::string inner = want.substr(1, want.size() - 2), item;
    size_t pos = 0;
    while (true) {
      auto comma = inner.find(',', pos);
      item = inner.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
      if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
        item = item.substr(1, item.size() - 2);
      if (textOf(v) == item) return true;
      if (comma == std::string::npos) return false;
      pos = comma + 1;
    }
  }
  int cmp;
  // Numbers are compared by value, since as text "10" would sort before "9".
  if (v.is_number()) {
    double w = 0;
    const auto res = std::from_chars(want.data(), want.data() + want.size(), w);
    // The whole text must be a number. A filter value such as "5x" matches no numeric row,
    // whatever the operator, "neq" included.
    if (res.ec != std::errc() || res.ptr != want.data() + want.size()) return false;
    double d = v.get<double>();
    cmp = d < w ? -1 : d > w ? 1 : 0;
  } else {
    // Everything else is ordered by its bytes, so "lt" on timestamps follows time only where both
    // sides are written in the same format.
    std::string s = textOf(v);
    cmp = s < want ? -1 : s > want ? 1 : 0;
  }
  if (op == "eq") return cmp == 0;
  if (op == "neq") return cmp != 0;
  if (op == "lt") return cmp < 0;
  if (op == "lte") return cmp <= 0;
  if (op == "gt") return cmp > 0;
  if (op == "gte") return cmp >= 0;
  return false;
}
}  // namespace

bool Realtime::filterMatches(const Subscription& s, const Json& row) const {
  if (s.filterColumn.empty()) return true;
  // A row that lacks the filtered column does not match, whatever the operator.
  if (!row.is_object() || !row.contains(s.filterColumn)) return false;
  return compare(row[s.filterColumn], s.filterOp, s.filterValue);
}

// Decides from the table's read rule whether the channel's user may see this row. A missing user,
// a row that is not an object or a missing owner or group column hides the row in the owner and
// member cases.
bool Realtime::canSee(const Channel& ch, const Table& t, const Json& row) const {
  switch (t.read) {
    case Access::anyone:
      return true;
    case Access::authenticated:
      return ch.userId.has_value();
    case Access::nobody:
      return false;
    case Access::owner:
      return ch.userId && row.is_object() && row.contains(t.ownerColumn) &&
             row[t.ownerColumn] == Json(*ch.userId);
    case Access::member: {
      const Membership& m = t.membership;
      if (!ch.userId || !row.is_object() || !row.contains(m.groupColumn)) return false;
      // The user's own row is shown without asking the database, even if the group does not list
      // them.
      if (!m.ownRowColumn.empty() && row.contains(m.ownRowColumn) &&
          row[m.ownRowColumn] == Json(*ch.userId))
        return true;
      std::string sql = "SELECT 1 FROM " + quoteIdent(m.table) + " WHERE " +
                        quoteIdent(m.memberGroupColumn) + " = ? AND " +
                        quoteIdent(m.memberUserColumn) + " = ?";
      std::vector<Json> params{row[m.groupColumn], *ch.userId};
      if (!m.memberExcludeColumn.empty()) {
        // IS NOT treats null as an ordinary value, so a member whose exclude column is null still
        // counts. With <> the comparison would give null and drop that member.
        sql += " AND " + quoteIdent(m.memberExcludeColumn) + " IS NOT ?";
        params.push_back(m.memberExcludeValue);
      }
      return !backend_.db().query(sql + " LIMIT 1", params).empty();
    }
  }
  return false;
}

void Realtime::onChange(const ChangeEvent& e) {
  const Table* t = backend_.registry().table(e.table);
  if (!t) return;
  // A deleted row exists only in its old form. For an update, the filters and the read check look
  // at the new row.
  const Json& row = e.type == "DELETE" ? e.oldRow : e.newRow;
  // The message is made once, for the first subscriber it goes to: a change nobody listens to
  // (a bulk delete, a seed) costs nothing more.
  std::optional<Json> message;
  auto wire = [&]() -> const Json& {
    if (message) return *message;
    Json columns = Json::array();
    for (const auto& col : t->columns)
      columns.push_back(Json{{"name", col.name}, {"type", realtimeTypeName(col.type)}});
    // The hosted wire form: `record` for inserts and updates, `old_record` for updates and
    // deletes.
    Json data{{"schema", "public"}, {"table", e.table},   {"commit_timestamp", e.commitTimestamp},
              {"type", e.type},     {"columns", columns}, {"errors", nullptr}};
    if (e.type != "DELETE") data["record"] = e.newRow;
    if (e.type != "INSERT") data["old_record"] = e.oldRow;
    return *(message = std::move(data));
  };
  auto text = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
  // The event's data as text, written once: for everyone, or once for each reader of a table
  // whose rows are shown as their reader may read them (none: a change that shows that reader
  // nothing new).
  std::optional<std::string> shared;
  // Keyed by user, with all signed-out readers under the empty key. An empty value means this
  // reader gets nothing; it is stored too, so the redaction runs once per reader and not again for
  // each channel.
  std::map<std::optional<std::string>, std::optional<std::string>> seenBy;
  auto dataFor = [&](const Channel& ch) -> const std::string* {
    if (!t->redact) {
      if (!shared) shared = text(wire());
      return &*shared;
    }
    auto it = seenBy.find(ch.userId);
    if (it == seenBy.end()) {
      Json seen = wire();
      if (seen.contains("record")) seen["record"] = t->redact(backend_.db(), e.newRow, ch.userId);
      if (seen.contains("old_record"))
        seen["old_record"] = t->redact(backend_.db(), e.oldRow, ch.userId);
      std::optional<std::string> out;
      // An update carries both records, so both keys exist here. When only columns hidden from
      // this reader changed, the two redacted rows are equal and no event goes out, which would
      // otherwise reveal that something had changed.
      if (!(e.type == "UPDATE" && seen["record"] == seen["old_record"])) out = text(seen);
      it = seenBy.emplace(ch.userId, std::move(out)).first;
    }
    return it->second ? &*it->second : nullptr;
  };
  // Readers whose sight does not hang on other rows are told apart before any subscription is
  // matched.
  const bool seenAtOnce = t->read != Access::member;
  for (auto& c : connections_) {
    if (c->changes == 0 || c->slow) continue;
    for (auto& [topic, ch] : c->channels) {
      if (ch.subscriptions.empty()) continue;
      if (seenAtOnce && !canSee(ch, *t, row)) continue;
      // A channel gets one frame per change, however many of its subscriptions match: with 4 and 7
      // matching, ids is [4,7].
      Json ids = Json::array();
      for (const auto& s : ch.subscriptions)
        if (s.table == e.table && (s.event == "*" || s.event == e.type) && filterMatches(s, row))
          ids.push_back(s.id);
      // For member tables the read check runs a query, so it comes last and only for channels with
      // a matching subscription.
      if (ids.empty() || (!seenAtOnce && !canSee(ch, *t, row))) continue;
      const std::string* data = dataFor(ch);
      if (!data) continue;
      // The frame around the data, as send() would write it: payload {data, ids}.
      const std::string payload = "{\"data\":" + *data + ",\"ids\":" + ids.dump() + "}";
      if (c->vsn == 2)
        sendText(c.get(), "[" + (ch.joinRef.empty() ? std::string("null") : text(ch.joinRef)) +
                              ",null," + text(topic) + ",\"postgres_changes\"," + payload + "]");
      else
        sendText(c.get(), "{\"event\":\"postgres_changes\",\"payload\":" + payload +
                              ",\"ref\":null,\"topic\":" + text(topic) + "}");
      // The send above may have marked the socket slow. Its other channels are passed over, and
      // the loop goes on with the next connection.
      if (c->slow) break;
    }
  }
}

}  // namespace devbackend
