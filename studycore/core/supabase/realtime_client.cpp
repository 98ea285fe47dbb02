/*
 * Runs named channels over one shared WebSocket with Phoenix-style join, leave and heartbeat
 * messages. Subscribing marks a channel as wanted and joins it, connecting first if needed; once
 * the socket is attached, every wanted channel is joined, and incoming frames are checked and
 * routed by topic to the channel's listeners. Lost sockets, refused joins and timeouts lead to
 * retries with growing delays for as long as a channel stays wanted. Timers, socket handlers and
 * coroutines hold weak references, so they do not keep the client alive. Database change listeners
 * belong before subscribe(), because the join message carries them.
 */
#include "core/supabase/realtime_client.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/async/timer.h"
#include "core/json/json_reader.h"
#include "core/log/callback_guard.h"
#include "core/log/log.h"
#include "core/net/http_client.h"
#include "core/net/url.h"
#include "core/net/web_socket.h"

namespace pexaro {

using nlohmann::json;

const char* realtimeStatusName(RealtimeSubscribeStatus s) {
  switch (s) {
    case RealtimeSubscribeStatus::subscribed:
      return "SUBSCRIBED";
    case RealtimeSubscribeStatus::channelError:
      return "CHANNEL_ERROR";
    case RealtimeSubscribeStatus::closed:
      return "CLOSED";
    case RealtimeSubscribeStatus::timedOut:
      return "TIMED_OUT";
  }
  return "?";
}

namespace {

// Channel names carry the ids of what they watch ("sim-room:<room id>:<n>"): the log keeps the
// kind only.
std::string loggableChannelName(const std::string& name) {
  // sim-room:42:1 is logged as sim-room:…, and a name without a colon is logged whole.
  const auto colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(0, colon) + ":…";
}
// These exact texts go out in the join message and are compared with the server's echo in
// bindServerIds(), so a changed spelling would make the join fail as a mismatch.
const char* eventText(PostgresChangeEvent e) {
  switch (e) {
    case PostgresChangeEvent::insert:
      return "INSERT";
    case PostgresChangeEvent::update:
      return "UPDATE";
    case PostgresChangeEvent::remove:
      return "DELETE";
    case PostgresChangeEvent::all:
      return "*";
  }
  return "*";
}

struct ChangeBinding {
  std::string event, schema, table;
  std::optional<std::string> filter;
  std::function<void(const PostgresChangePayload&)> callback;
  // Set from the reply to the latest join and cleared before each new one. While it is empty, the
  // binding receives no changes.
  std::optional<std::int64_t> serverId;
};

struct BroadcastBinding {
  std::string event;
  std::function<void(const json&)> callback;
};

// Frames are read field by field with their JSON kinds checked: a field of the wrong kind makes
// the whole frame unreadable, and it is dropped (a typed read would throw out of the socket's
// signal handler).
namespace realtime_frame {

// Thrown by the readers below and caught in onMessage(), which logs the reason and drops the
// frame.
struct BadFrame : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Missing and null read as absent.
const json* present(const json& obj, const char* key) {
  // A value that is not an object has no fields, so it also reads as absent. The returned pointer
  // points into obj and is valid only while obj lives unchanged.
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

// Three outcomes: absent or null gives nullopt, a text gives its value, and any other kind rejects
// the frame.
std::optional<std::string> optionalText(const json& obj, const char* key) {
  const json* v = present(obj, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw BadFrame(std::string("\"") + key + "\" is not a text");
  return v->get<std::string>();
}

std::string requiredText(const json& obj, const char* key) {
  auto v = optionalText(obj, key);
  if (!v) throw BadFrame(std::string("\"") + key + "\" is missing");
  return *v;
}

const json& emptyObject() {
  // Static, so that objectOrEmpty() can return a reference to it that outlives the call.
  static const json empty = json::object();
  return empty;
}

const json& objectOrEmpty(const json& obj, const char* key) {
  const json* v = present(obj, key);
  if (!v) return emptyObject();
  if (!v->is_object()) throw BadFrame(std::string("\"") + key + "\" is not an object");
  return *v;
}

const json& requiredObject(const json& obj, const char* key) {
  if (!present(obj, key)) throw BadFrame(std::string("\"") + key + "\" is missing");
  return objectOrEmpty(obj, key);
}

std::optional<std::int64_t> optionalInteger(const json& obj, const char* key) {
  const json* v = present(obj, key);
  if (!v) return std::nullopt;
  // The check is on the JSON kind, not the value: 5 passes, while 5.0 is parsed as a float and is
  // refused.
  if (!v->is_number_integer()) throw BadFrame(std::string("\"") + key + "\" is not an integer");
  return v->get<std::int64_t>();
}

// One Postgres-change binding as the join reply echoes it, with the server's id.
struct ServerBinding {
  // Optional while reading, but bindServerIds() refuses a binding that comes without one.
  std::optional<std::int64_t> id;
  std::string event, schema, table;
  std::optional<std::string> filter;
};

std::vector<ServerBinding> serverBindings(const json& response) {
  std::vector<ServerBinding> out;
  const json* list = present(response, "postgres_changes");
  // A channel that watches no tables may get a reply without this list, so absence is not an
  // error.
  if (!list) return out;
  if (!list->is_array()) throw BadFrame("\"postgres_changes\" is not a list");
  for (const json& s : *list) {
    if (!s.is_object()) throw BadFrame("a postgres_changes entry is not an object");
    out.push_back(ServerBinding{optionalInteger(s, "id"), optionalText(s, "event").value_or(""),
                                optionalText(s, "schema").value_or(""),
                                optionalText(s, "table").value_or(""), optionalText(s, "filter")});
  }
  return out;
}

struct ChangeFrame {
  // The server's ids of the bindings this change is meant for; deliverChange() picks the listeners
  // by them.
  std::vector<std::int64_t> ids;
  PostgresChangePayload change;
};

// The hosted service sends "type", "record" and "old_record"; "eventType", "new" and "old" are
// the names its client libraries hand to listeners, read when the wire names are absent.
ChangeFrame readChange(const json& payload) {
  ChangeFrame frame;
  const json* ids = present(payload, "ids");
  // The list must be there but may be empty, in which case the change reaches no listener.
  if (!ids || !ids->is_array()) throw BadFrame("change without a list of ids");
  for (const json& id : *ids) {
    if (!id.is_number_integer()) throw BadFrame("a change id is not an integer");
    frame.ids.push_back(id.get<std::int64_t>());
  }
  const json& data = requiredObject(payload, "data");
  auto type = optionalText(data, "type");
  auto eventType = optionalText(data, "eventType");
  frame.change.eventType = type ? *type : eventType.value_or("");
  frame.change.schema = optionalText(data, "schema").value_or("");
  frame.change.table = optionalText(data, "table").value_or("");
  frame.change.commitTimestamp = optionalText(data, "commit_timestamp").value_or("");
  // All four records are read before choosing, so a wrong kind in any of them drops the frame,
  // even in one that would not be used. With neither name present the record becomes an empty
  // object, as for the old row of an insert.
  const json& record = objectOrEmpty(data, "record");
  const json& fresh = objectOrEmpty(data, "new");
  const json& oldRecord = objectOrEmpty(data, "old_record");
  const json& old = objectOrEmpty(data, "old");
  frame.change.newRecord = present(data, "record") ? record : fresh;
  frame.change.oldRecord = present(data, "old_record") ? oldRecord : old;
  return frame;
}

}  // namespace realtime_frame
}  // namespace

// State of one channel, shared by the public handle and the client's map. The link back to the
// client is weak, so a handle kept by a caller can outlive the client without keeping it alive.
struct RealtimeChannel::Data {
  std::string name, topic;
  RealtimeChannelOptions options;
  ChannelState state = ChannelState::closed;
  bool wanted = false;  // subscribe() called and not left
  std::vector<ChangeBinding> changes;
  std::vector<BroadcastBinding> broadcasts;
  StatusCallback status;
  std::chrono::milliseconds timeout{10000};
  // Ref of the latest join. A reply carrying another ref belongs to an earlier attempt and is
  // ignored.
  std::string joinRef;
  std::string leaveRef;
  // Limits the wait for a join reply and, reused by unsubscribe(), the wait for a leave reply; the
  // two waits do not overlap.
  Timer joinTimer;
  Timer rejoinTimer;
  int rejoinAttempts = 0;
  std::weak_ptr<RealtimeClient::Inner> client;
  // Resumes the coroutine waiting in unsubscribe(); finishLeave() clears it before calling it.
  std::function<void()> leaveDone;
};

// The client's working state, held by shared pointer so that a pending connect or timer can find
// out through a weak pointer that the client is gone.
struct RealtimeClient::Inner : std::enable_shared_from_this<RealtimeClient::Inner> {
  std::string url;
  std::string key;
  std::shared_ptr<WebSocketConnector> connector;
  std::shared_ptr<WebSocket> socket;
  bool connecting = false;
  // Set by disconnect() and cleared by channel(); while set, no connect or retry is started.
  bool stopped = false;
  std::optional<std::string> accessToken;
  // One counter serves joins, leaves, heartbeats and broadcasts, so a ref is not repeated across
  // channels.
  std::int64_t nextRef = 1;
  std::optional<std::string> pendingHeartbeat;
  Timer heartbeat;
  Timer reconnectTimer;
  int reconnectAttempts = 0;
  std::map<std::string, std::shared_ptr<RealtimeChannel::Data>> channels;  // by topic
  // Public handles under the same topics as the map above. Entries are added and erased in pairs,
  // so any change must touch both maps.
  std::map<std::string, std::shared_ptr<RealtimeChannel>> handles;

  std::string makeRef() { return std::to_string(nextRef++); }
  bool open() const { return socket && socket->isOpen(); }

  void push(const std::string& topic, const std::string& event, json payload,
            const std::string& ref, std::optional<std::string> joinRef = std::nullopt) {
    // A message for a socket that is not open is dropped, not queued. Joins are made up for in
    // attach(), which joins every wanted channel again.
    if (!open()) return;
    json msg{{"topic", topic}, {"event", event}, {"payload", std::move(payload)}, {"ref", ref}};
    if (joinRef) msg["join_ref"] = *joinRef;
    socket->sendText(msg.dump());
  }

  static void report(RealtimeChannel::Data& ch, RealtimeSubscribeStatus s,
                     std::optional<std::string> error = std::nullopt) {
    if (error)
      debugLog("⚠️ realtime {}: {} {}", loggableChannelName(ch.name), realtimeStatusName(s),
               *error);
    else
      debugLog("📡 realtime {}: {}", loggableChannelName(ch.name), realtimeStatusName(s));
    if (ch.status) {
      // The listener is copied because it may call subscribe() and replace the stored one while it
      // is still running.
      auto cb = ch.status;
      guardCallback("realtime status listener", [&] { cb(s, error); });
    }
  }

  void connect() {
    // Makes repeated calls harmless: several channels subscribing at once share one connection
    // attempt.
    if (stopped || connecting || open()) return;
    connecting = true;
    reconnectTimer.cancel();
    spawn(connectTask(weak_from_this()));
  }

  static Task<void> connectTask(std::weak_ptr<Inner> weak) {
    std::shared_ptr<WebSocket> ws;
    std::string error;
    {
      auto self = weak.lock();
      if (!self) co_return;
      auto connector = self->connector;
      std::string url = self->url;
      // The strong reference is dropped before waiting, so a slow connect does not keep a
      // discarded client alive. The local copies of connector and URL are all the attempt needs.
      self.reset();
      try {
        HttpHeaders headers;
        Task<std::shared_ptr<WebSocket>> connecting =
            connector->connect(url, headers, kConnectTimeout);
        ws = co_await std::move(connecting);
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    // Anything may have happened during the wait, so the client is looked up again, and its
    // stopped flag is tested below before the socket is used.
    auto self = weak.lock();
    if (!self) co_return;
    self->connecting = false;
    if (!ws) {
      debugLog("⚠️ realtime: connect failed: {}", error);
      // Iterates over a copy because a status listener may add or remove channels, which would
      // invalidate iterators into the real map. The copied pointers also keep each channel alive
      // during its report.
      auto snapshot = self->channels;
      // A channel already in error is not reported again, so a long outage with many failed
      // attempts gives one report and not one per attempt.
      for (auto& [topic, ch] : snapshot)
        if (ch->wanted && ch->state != ChannelState::errored) {
          ch->state = ChannelState::errored;
          report(*ch, RealtimeSubscribeStatus::channelError, error);
        }
      self->scheduleReconnect();
      co_return;
    }
    // disconnect() ran while the connection was being made, so the new socket is closed without
    // being attached.
    if (self->stopped) {
      ws->close(1000, "");
      co_return;
    }
    self->attach(ws);
  }

  void attach(std::shared_ptr<WebSocket> ws) {
    socket = ws;
    // A successful connection starts the delays over: the next loss waits one second again.
    reconnectAttempts = 0;
    pendingHeartbeat.reset();
    std::weak_ptr<Inner> weak = weak_from_this();
    ws->onText = [weak](std::string_view text) {
      if (auto self = weak.lock()) self->onMessage(text);
    };
    // The handler is stored inside this very socket, so a strong pointer in it would be a cycle
    // that keeps the socket from being freed.
    std::weak_ptr<WebSocket> weakWs = ws;
    ws->onClosed = [weak, weakWs](int code, std::string_view reason) {
      if (auto self = weak.lock()) self->onSocketClosed(weakWs.lock(), code, std::string(reason));
    };
    heartbeat.startPeriodic(kHeartbeatInterval, [weak] {
      if (auto self = weak.lock()) self->sendHeartbeat();
    });
    debugLog("📡 realtime: connected");
    auto snapshot = channels;
    for (auto& [topic, ch] : snapshot)
      if (ch->wanted) join(ch);
  }

  void sendHeartbeat() {
    if (!open()) return;
    // At most one beat is outstanding. A beat sent at one tick and still unanswered at the next
    // closes the socket, and the close handler then does the cleanup and the reconnect.
    if (pendingHeartbeat) {
      // The previous beat got no answer: the connection is dead even if TCP has not noticed.
      debugLog("⚠️ realtime: heartbeat timeout, reconnecting");
      pendingHeartbeat.reset();
      socket->close(1000, "heartbeat timeout");
      return;
    }
    pendingHeartbeat = makeRef();
    push("phoenix", "heartbeat", json::object(), *pendingHeartbeat);
  }

  void onSocketClosed(std::shared_ptr<WebSocket> ws, int code, const std::string& reason) {
    // A late close from a socket that has since been replaced must not tear down the current one.
    if (ws && socket && ws != socket) return;
    socket.reset();
    heartbeat.cancel();
    pendingHeartbeat.reset();
    debugLog("📡 realtime: socket closed ({} {})", code, reason);
    auto snapshot = channels;
    for (auto& [topic, ch] : snapshot) {
      ch->joinTimer.cancel();
      // No leave reply can arrive any more, so the leave is completed here; otherwise
      // unsubscribe() would stay suspended with its timer just cancelled.
      if (ch->state == ChannelState::leaving) {
        finishLeave(*ch);
        continue;
      }
      if (ch->wanted && ch->state != ChannelState::errored) {
        ch->state = ChannelState::errored;
        report(*ch, RealtimeSubscribeStatus::channelError, "socket closed");
      }
    }
    scheduleReconnect();
  }

  void scheduleReconnect() {
    if (stopped) return;
    bool anyWanted = false;
    for (auto& [t, ch] : channels) anyWanted = anyWanted || ch->wanted;
    // With no channel wanted there is nothing to reconnect for; a later subscribe() connects by
    // itself.
    if (!anyWanted) return;
    // Incremented before use, so the first retry is attempt 1 and waits 1000 ms.
    auto delay = RealtimeClient::backoff(++reconnectAttempts);
    std::weak_ptr<Inner> weak = weak_from_this();
    reconnectTimer.start(delay, [weak] {
      if (auto self = weak.lock()) self->connect();
    });
  }

  json joinPayload(const RealtimeChannel::Data& ch) const {
    json changes = json::array();
    // The order matters: the server's reply is matched to these bindings by position in
    // bindServerIds().
    for (const auto& b : ch.changes) {
      json c{{"event", b.event}, {"schema", b.schema}, {"table", b.table}};
      if (b.filter) c["filter"] = *b.filter;
      changes.push_back(std::move(c));
    }
    // Without a signed-in user's token the publishable key takes its place. The token is read at
    // each join, so a rejoin uses the one set last.
    return json{
        {"config",
         {{"broadcast", {{"self", ch.options.broadcastSelf}, {"ack", ch.options.broadcastAck}}},
          {"presence", {{"key", ""}}},
          {"postgres_changes", changes},
          {"private", false}}},
        {"access_token", accessToken ? *accessToken : key}};
  }

  void join(const std::shared_ptr<RealtimeChannel::Data>& ch) {
    ch->rejoinTimer.cancel();
    // Not a lost join: the channel is already marked as wanted, so attach() calls back here once
    // the socket is up.
    if (!open()) {
      connect();
      return;
    }
    ch->state = ChannelState::joining;
    // A fresh ref for each attempt makes a late answer to an earlier join recognisable.
    ch->joinRef = makeRef();
    // Ids from a previous join no longer apply; clearing them stops delivery until the server
    // assigns new ones.
    for (auto& b : ch->changes) b.serverId.reset();
    push(ch->topic, "phx_join", joinPayload(*ch), ch->joinRef, ch->joinRef);
    std::weak_ptr<RealtimeChannel::Data> weakCh = ch;
    std::weak_ptr<Inner> weak = weak_from_this();
    ch->joinTimer.start(ch->timeout, [weak, weakCh] {
      auto self = weak.lock();
      auto c = weakCh.lock();
      // The state is tested again because the channel may have been joined, closed or removed by
      // now. A reply arriving after the timeout is ignored, since the state is no longer joining.
      if (!self || !c || c->state != ChannelState::joining) return;
      c->state = ChannelState::errored;
      report(*c, RealtimeSubscribeStatus::timedOut);
      self->scheduleRejoin(c);
    });
  }

  void scheduleRejoin(const std::shared_ptr<RealtimeChannel::Data>& ch) {
    if (!ch->wanted || stopped) return;
    // The count is kept per channel, apart from the socket's own, so one refused channel does not
    // slow down the others or the reconnect.
    auto delay = RealtimeClient::backoff(++ch->rejoinAttempts);
    std::weak_ptr<RealtimeChannel::Data> weakCh = ch;
    std::weak_ptr<Inner> weak = weak_from_this();
    ch->rejoinTimer.start(delay, [weak, weakCh] {
      auto self = weak.lock();
      auto c = weakCh.lock();
      if (self && c && c->wanted && c->state != ChannelState::joined) self->join(c);
    });
  }

  static void finishLeave(RealtimeChannel::Data& ch) {
    ch.joinTimer.cancel();
    ch.rejoinTimer.cancel();
    ch.state = ChannelState::closed;
    // The state is already closed when the listener runs, and the listener hears of it before the
    // waiting coroutine resumes.
    report(ch, RealtimeSubscribeStatus::closed);
    // The exchange empties the slot first, so a second call cannot resume the same coroutine
    // twice. It stays last because the resumed code runs right here and may let go of the channel.
    if (ch.leaveDone) std::exchange(ch.leaveDone, nullptr)();
  }

  void onMessage(std::string_view text) {
    json msg = parseJsonOrDiscarded(text);
    if (msg.is_array()) {
      // Array frames are protocol 2.0.0; this socket asked for 1.0.0 and speaks nothing else.
      debugLog("⚠️ realtime: the server sent a protocol 2.0.0 frame; closing");
      if (socket) socket->close(1003, "unsupported realtime protocol version");
      return;
    }
    try {
      // Anything that is not a JSON object is turned away inside, as are fields of the wrong kind;
      // the socket stays open in both cases.
      dispatch(msg);
    } catch (const realtime_frame::BadFrame& e) {
      debugLog("⚠️ realtime: unreadable message dropped ({})", e.what());
    }
  }

  void dispatch(const json& msg) {
    namespace rf = realtime_frame;
    if (!msg.is_object()) throw rf::BadFrame("not an object");
    const std::string topic = rf::requiredText(msg, "topic");
    const std::string event = rf::requiredText(msg, "event");
    const json& payload = rf::objectOrEmpty(msg, "payload");
    const std::string ref = rf::optionalText(msg, "ref").value_or("");
    (void)rf::optionalText(msg, "join_ref");
    // This topic belongs to the socket itself. Only the answer to the outstanding heartbeat
    // matters, and clearing it keeps the next tick from closing the connection.
    if (topic == "phoenix") {
      if (event == "phx_reply" && pendingHeartbeat && ref == *pendingHeartbeat)
        pendingHeartbeat.reset();
      return;
    }
    auto it = channels.find(topic);
    // Frames may still arrive for a channel that was just removed, so an unknown topic is ignored.
    if (it == channels.end()) return;
    // This copy keeps the channel alive if a listener removes it during the call.
    auto ch = it->second;
    if (event == "phx_reply") {
      // The whole reply is read before any state changes, so a malformed one leaves the channel as
      // it was and the join timer running.
      const std::string status = rf::requiredText(payload, "status");
      const json& response = rf::objectOrEmpty(payload, "response");
      const std::string reason = rf::optionalText(response, "reason").value_or(status);
      std::vector<rf::ServerBinding> server = rf::serverBindings(response);
      if (ch->state == ChannelState::leaving && ref == ch->leaveRef) {
        finishLeave(*ch);
        return;
      }
      // Passes only the answer to the current join: replies to broadcasts, token updates and
      // timed-out joins end here.
      if (ref != ch->joinRef || ch->state != ChannelState::joining) return;
      ch->joinTimer.cancel();
      if (status != "ok") {
        ch->state = ChannelState::errored;
        report(*ch, RealtimeSubscribeStatus::channelError, reason);
        scheduleRejoin(ch);
        return;
      }
      if (!bindServerIds(*ch, server)) {
        ch->state = ChannelState::errored;
        // Retrying would send the same bindings again, so the channel is given up: it leaves on
        // the server and stays in error until subscribe() is called anew.
        ch->wanted = false;
        push(ch->topic, "phx_leave", json::object(), makeRef(), ch->joinRef);
        report(*ch, RealtimeSubscribeStatus::channelError,
               "mismatch between server and client bindings for postgres changes");
        return;
      }
      // Set before the report, so a listener can call sendBroadcast() as soon as it hears of the
      // subscription.
      ch->state = ChannelState::joined;
      ch->rejoinAttempts = 0;
      report(*ch, RealtimeSubscribeStatus::subscribed);
      return;
    }
    if (event == "phx_error") {
      if (ch->state == ChannelState::leaving) {
        finishLeave(*ch);
        return;
      }
      // Unlike a close, an error keeps the channel wanted, so a rejoin follows after the delay.
      ch->state = ChannelState::errored;
      report(*ch, RealtimeSubscribeStatus::channelError, "channel error");
      scheduleRejoin(ch);
      return;
    }
    if (event == "phx_close") {
      if (ch->state == ChannelState::leaving) {
        finishLeave(*ch);
        return;
      }
      // The server ended the channel, so it counts as left and is not joined again on a reconnect.
      ch->wanted = false;
      finishLeave(*ch);
      return;
    }
    if (event == "system") {
      const std::string status = rf::optionalText(payload, "status").value_or("");
      const std::string message = rf::optionalText(payload, "message").value_or("system error");
      // Only errors are passed on. The channel keeps its state and is not rejoined, so changes and
      // broadcasts may go on arriving.
      if (status == "error") report(*ch, RealtimeSubscribeStatus::channelError, message);
      return;
    }
    if (event == "postgres_changes") {
      deliverChange(*ch, rf::readChange(payload));
      return;
    }
    if (event == "broadcast") {
      const std::string name = rf::requiredText(payload, "event");
      const json& inner = rf::objectOrEmpty(payload, "payload");
      // Copied because a listener may register further ones, which could reallocate the vector in
      // the middle of the loop.
      auto bindings = ch->broadcasts;
      for (auto& b : bindings)
        if (b.event == name || b.event == "*")
          guardCallback("realtime broadcast listener", [&] { b.callback(inner); });
    }
  }

  static bool bindServerIds(RealtimeChannel::Data& ch,
                            const std::vector<realtime_frame::ServerBinding>& server) {
    // A different number of bindings is a mismatch, unless this channel asked for none, when
    // whatever the server lists is of no interest.
    if (server.size() != ch.changes.size()) return ch.changes.empty();
    for (size_t i = 0; i < ch.changes.size(); ++i) {
      const realtime_frame::ServerBinding& s = server[i];
      auto& b = ch.changes[i];
      // Compared position by position. A missing filter equals an empty one, so a server that
      // echoes "" for a binding without a filter still matches.
      if (!s.id || s.event != b.event || s.schema != b.schema || s.table != b.table ||
          s.filter.value_or("") != b.filter.value_or(""))
        return false;
      b.serverId = *s.id;
    }
    return true;
  }

  static void deliverChange(RealtimeChannel::Data& ch, const realtime_frame::ChangeFrame& frame) {
    auto bindings = ch.changes;
    for (auto& b : bindings) {
      if (!b.serverId) continue;
      // With ids 7 and 9 in the frame, a binding with server id 7 is called and one with 8 is not.
      // Two bindings sharing an id are both called.
      if (std::find(frame.ids.begin(), frame.ids.end(), *b.serverId) == frame.ids.end()) continue;
      guardCallback("realtime change listener", [&] { b.callback(frame.change); });
    }
  }
};

// --- RealtimeChannel ---

const std::string& RealtimeChannel::name() const {
  return data_->name;
}
const std::string& RealtimeChannel::topic() const {
  return data_->topic;
}
ChannelState RealtimeChannel::state() const {
  return data_->state;
}

RealtimeChannel& RealtimeChannel::onPostgresChanges(
    PostgresChangeEvent event, std::string schema, std::string table,
    std::optional<std::string> filter, std::function<void(const PostgresChangePayload&)> callback) {
  // Only stored here. A binding added after the join has no server id and stays silent until a
  // later join carries it to the server.
  data_->changes.push_back(ChangeBinding{eventText(event), std::move(schema), std::move(table),
                                         std::move(filter), std::move(callback), std::nullopt});
  return *this;
}

RealtimeChannel& RealtimeChannel::onBroadcast(std::string event,
                                              std::function<void(const json&)> callback) {
  // Event names are matched on this side as frames arrive, so unlike a database binding this one
  // also works when added after the join. The name * receives every event.
  data_->broadcasts.push_back(BroadcastBinding{std::move(event), std::move(callback)});
  return *this;
}

RealtimeChannel& RealtimeChannel::subscribe(StatusCallback status,
                                            std::chrono::milliseconds timeout) {
  data_->status = std::move(status);
  data_->timeout = timeout;
  // Listener, timeout and this flag are set before join(), which uses the timeout at once or,
  // without an open socket, leaves the joining to attach(), where unwanted channels are skipped.
  data_->wanted = true;
  data_->rejoinAttempts = 0;
  if (auto client = data_->client.lock()) client->join(data_);
  return *this;
}

void RealtimeChannel::sendBroadcast(const std::string& event, json payload) {
  auto client = data_->client.lock();
  // Outside the joined state the message is dropped without an error or a queue; callers who need
  // it delivered should wait for the subscribed status.
  if (!client || data_->state != ChannelState::joined) return;
  client->push(data_->topic, "broadcast",
               json{{"type", "broadcast"}, {"event", event}, {"payload", std::move(payload)}},
               client->makeRef(), data_->joinRef);
}

namespace {
struct LeaveAwaiter {
  std::shared_ptr<RealtimeChannel::Data> ch;
  // Skips the suspension if the leave has already finished by the time it is awaited; otherwise
  // nobody would be left to resume the coroutine.
  bool await_ready() const noexcept { return ch->state != ChannelState::leaving; }
  void await_suspend(std::coroutine_handle<> h) {
    ch->leaveDone = [h] { h.resume(); };
  }
  void await_resume() const noexcept {}
};
}  // namespace

Task<void> RealtimeChannel::unsubscribe() {
  // A copy in the coroutine frame, because the channel object itself may be destroyed while the
  // leave is pending.
  auto ch = data_;
  ch->wanted = false;
  ch->rejoinTimer.cancel();
  auto client = ch->client.lock();
  // With no open socket or no join in place there is nothing to tell the server, so the channel
  // closes at once. The listener hears of it only if the channel was not closed already.
  if (!client || !client->open() ||
      (ch->state != ChannelState::joined && ch->state != ChannelState::joining)) {
    ch->joinTimer.cancel();
    bool wasOpen = ch->state != ChannelState::closed;
    ch->state = ChannelState::closed;
    if (wasOpen) RealtimeClient::Inner::report(*ch, RealtimeSubscribeStatus::closed);
    co_return;
  }
  ch->joinTimer.cancel();
  // Set before sending, so that the reply, a channel error or a lost socket is taken as the end of
  // the leave.
  ch->state = ChannelState::leaving;
  ch->leaveRef = client->makeRef();
  client->push(ch->topic, "phx_leave", json::object(), ch->leaveRef, ch->joinRef);
  std::weak_ptr<RealtimeChannel::Data> weakCh = ch;
  std::weak_ptr<RealtimeClient::Inner> weak = client;
  // Releases the client before suspending, so a pending leave does not hold it.
  client.reset();
  ch->joinTimer.start(ch->timeout, [weak, weakCh] {
    auto c = weakCh.lock();
    // A server that does not answer cannot hold the caller up: after the channel's timeout the
    // leave counts as done.
    if (c && c->state == ChannelState::leaving) RealtimeClient::Inner::finishLeave(*c);
  });
  LeaveAwaiter leaving{ch};  // named: GCC 12 destroys awaiter temporaries twice
  co_await leaving;
}

// --- RealtimeClient ---

RealtimeClient::RealtimeClient(std::string endpoint, std::string publishableKey,
                               std::shared_ptr<WebSocketConnector> connector)
    : inner_(std::make_shared<Inner>()) {
  while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
  if (endpoint.rfind("https://", 0) == 0)
    endpoint = "wss://" + endpoint.substr(8);
  else if (endpoint.rfind("http://", 0) == 0)
    endpoint = "ws://" + endpoint.substr(7);
  // Uses the key before it is moved into the client two lines on. The version asked for here is
  // what onMessage() relies on when it refuses array frames.
  inner_->url = appendQuery(endpoint + "/realtime/v1/websocket",
                            {{"apikey", publishableKey}, {"vsn", "1.0.0"}});
  inner_->key = std::move(publishableKey);
  inner_->connector = std::move(connector);
}

RealtimeClient::~RealtimeClient() {
  disconnect();
}

// Gives 1, 2, 5 and 10 seconds for attempts 1 to 4 and stays at 10 from there; attempts below 1
// count as the first.
std::chrono::milliseconds RealtimeClient::backoff(int attempt) {
  static constexpr std::chrono::milliseconds steps[] = {
      std::chrono::milliseconds(1000), std::chrono::milliseconds(2000),
      std::chrono::milliseconds(5000), std::chrono::milliseconds(10000)};
  if (attempt < 1) attempt = 1;
  return steps[std::min(attempt, 4) - 1];
}

std::shared_ptr<RealtimeChannel> RealtimeClient::channel(const std::string& name,
                                                         RealtimeChannelOptions options) {
  std::string topic = "realtime:" + name;
  // Asking for a known name returns the same channel, and the options passed this time are
  // ignored.
  if (auto it = inner_->handles.find(topic); it != inner_->handles.end()) return it->second;
  auto data = std::make_shared<RealtimeChannel::Data>();
  data->name = name;
  data->topic = topic;
  data->options = options;
  data->client = inner_;
  auto handle = std::make_shared<RealtimeChannel>(data);
  inner_->channels[topic] = data;
  inner_->handles[topic] = handle;
  // Creating a channel makes a disconnected client usable again.
  inner_->stopped = false;
  return handle;
}

std::vector<std::shared_ptr<RealtimeChannel>> RealtimeClient::channels() const {
  std::vector<std::shared_ptr<RealtimeChannel>> out;
  for (const auto& [t, h] : inner_->handles) out.push_back(h);
  return out;
}

Task<void> RealtimeClient::removeChannel(std::shared_ptr<RealtimeChannel> channel) {
  // Keeps the shared state alive through the wait, even if the client is destroyed in the
  // meantime.
  auto inner = inner_;
  std::string topic = channel->topic();
  co_await channel->unsubscribe();
  // During the wait the topic may have been removed or given to a new channel; only the entry that
  // still holds this channel is erased.
  if (auto it = inner->handles.find(topic); it != inner->handles.end() && it->second == channel) {
    inner->handles.erase(it);
    inner->channels.erase(topic);
  }
  if (inner->channels.empty() && inner->socket) {
    // Nothing left to listen to: let the socket go.
    inner->heartbeat.cancel();
    inner->reconnectTimer.cancel();
    auto ws = std::exchange(inner->socket, nullptr);
    // Detached first, so that this deliberate close is not handled as a lost connection.
    ws->onClosed = nullptr;
    ws->close(1000, "");
  }
}

void RealtimeClient::setAuth(std::optional<std::string> accessToken) {
  inner_->accessToken = std::move(accessToken);
  std::string token = inner_->accessToken ? *inner_->accessToken : inner_->key;
  // Joined channels get the new token at once; the others pick it up from their next join message.
  // Passing nullopt sends the publishable key instead.
  for (auto& [topic, ch] : inner_->channels)
    if (ch->state == ChannelState::joined)
      inner_->push(topic, "access_token", json{{"access_token", token}}, inner_->makeRef(),
                   ch->joinRef);
}

bool RealtimeClient::isConnected() const {
  return inner_->open();
}

void RealtimeClient::disconnect() {
  inner_->stopped = true;
  inner_->heartbeat.cancel();
  inner_->reconnectTimer.cancel();
  // The channels are closed without status reports. As no listener runs, the map can be walked
  // directly and the destructor can call this without entering user code.
  for (auto& [t, ch] : inner_->channels) {
    ch->joinTimer.cancel();
    ch->rejoinTimer.cancel();
    if (ch->state != ChannelState::closed) ch->state = ChannelState::closed;
  }
  if (inner_->socket) {
    auto ws = std::exchange(inner_->socket, nullptr);
    // Both handlers are removed before closing, so nothing from this socket reaches the client
    // afterwards.
    ws->onClosed = nullptr;
    ws->onText = nullptr;
    ws->close(1000, "");
  }
}

}  // namespace pexaro
