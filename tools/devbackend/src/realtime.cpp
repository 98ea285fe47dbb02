#include "realtime.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace devbackend {

Realtime::Realtime(Backend& backend, Auth& auth) : backend_(backend), auth_(auth) {}

Realtime::~Realtime() {
  for (auto& c : connections_) {
    g_signal_handlers_disconnect_by_data(c->ws, c.get());
    g_object_unref(c->ws);
  }
}

void Realtime::accept(SoupWebsocketConnection* ws) {
  auto c = std::make_unique<Connection>();
  c->ws = SOUP_WEBSOCKET_CONNECTION(g_object_ref(ws));
  c->owner = this;
  // Phoenix clients send heartbeats every 25-30 s; keep the socket alive a bit longer.
  soup_websocket_connection_set_keepalive_interval(ws, 0);
  g_signal_connect(ws, "message", G_CALLBACK(onMessageCb), c.get());
  g_signal_connect(ws, "closed", G_CALLBACK(onClosedCb), c.get());
  connections_.push_back(std::move(c));
}

void Realtime::onMessageCb(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data) {
  auto* c = static_cast<Connection*>(data);
  if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
  gsize len = 0;
  auto* p = static_cast<const char*>(g_bytes_get_data(message, &len));
  c->owner->onMessage(c, std::string(p ? p : "", len));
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

void Realtime::remove(Connection* c) {
  auto it = std::find_if(connections_.begin(), connections_.end(),
                         [&](const auto& p) { return p.get() == c; });
  if (it == connections_.end()) return;
  g_signal_handlers_disconnect_by_data(c->ws, c);
  g_object_unref(c->ws);
  connections_.erase(it);
}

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
  soup_websocket_connection_send_text(
      c->ws, message.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
}

void Realtime::reply(Connection* c, const Json& msg, const std::string& status,
                     const Json& response) {
  send(c, Json{{"topic", msg.value("topic", "")},
               {"event", "phx_reply"},
               {"payload", {{"status", status}, {"response", response}}},
               {"ref", msg.contains("ref") ? msg["ref"] : Json(nullptr)},
               {"join_ref", msg.contains("join_ref") ? msg["join_ref"] : Json(nullptr)}});
}

void Realtime::onMessage(Connection* c, const std::string& text) {
  Json msg = parseClientJson(text);
  if (!msg.is_object() || !msg["topic"].is_string() || !msg["event"].is_string()) return;
  std::string topic = msg["topic"], event = msg["event"];
  Json payload =
      msg.contains("payload") && msg["payload"].is_object() ? msg["payload"] : Json::object();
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
    c->channels.erase(ch);
    reply(c, msg, "ok", Json::object());
    send(c, Json{{"topic", topic},
                 {"event", "phx_close"},
                 {"payload", Json::object()},
                 {"ref", msg.contains("join_ref") ? msg["join_ref"] : Json(nullptr)}});
    return;
  }
  if (event == "access_token") {
    std::string token = payload.value("access_token", "");
    AccessCheck check = auth_.check(token);
    if (!check.userId && !check.anonymous) {
      send(c, Json{{"topic", topic},
                   {"event", "system"},
                   {"payload",
                    {{"status", "error"},
                     {"message", check.error},
                     {"extension", "system"},
                     {"channel", topic.substr(topic.find(':') + 1)}}},
                   {"ref", nullptr}});
      return;
    }
    ch->second.userId = check.userId;
    return;
  }
  if (event == "broadcast") {
    Json out{{"topic", topic}, {"event", "broadcast"}, {"payload", payload}, {"ref", nullptr}};
    for (auto& other : connections_) {
      if (other.get() == c && !ch->second.broadcastSelf) continue;
      if (other->channels.count(topic)) send(other.get(), out);
    }
    if (ch->second.broadcastAck) reply(c, msg, "ok", Json::object());
    return;
  }
  reply(c, msg, "ok", Json::object());
}

void Realtime::join(Connection* c, const Json& msg) {
  std::string topic = msg["topic"];
  Json payload =
      msg.contains("payload") && msg["payload"].is_object() ? msg["payload"] : Json::object();
  Json config = payload.contains("config") && payload["config"].is_object() ? payload["config"]
                                                                            : Json::object();
  Channel ch;
  ch.joinRef = msg.contains("join_ref") && msg["join_ref"].is_string()
                   ? msg["join_ref"].get<std::string>()
                   : "";
  std::string token = payload.value("access_token", "");
  AccessCheck check = auth_.check(token);
  if (!check.userId && !check.anonymous) {
    reply(c, msg, "error", Json{{"reason", check.error}});
    return;
  }
  ch.userId = check.userId;
  if (config.contains("broadcast") && config["broadcast"].is_object()) {
    ch.broadcastSelf = config["broadcast"].value("self", false);
    ch.broadcastAck = config["broadcast"].value("ack", false);
  }
  Json answered = Json::array();
  if (config.contains("postgres_changes") && config["postgres_changes"].is_array()) {
    for (const auto& pc : config["postgres_changes"]) {
      if (!pc.is_object()) continue;
      Subscription s;
      s.id = nextSubscriptionId_++;
      s.event = pc.value("event", "*");
      std::string schema = pc.value("schema", "public");
      s.table = pc.value("table", "");
      std::string filter = pc.value("filter", "");
      bool ok = schema == "public" && (s.event == "*" || s.event == "INSERT" ||
                                       s.event == "UPDATE" || s.event == "DELETE");
      const Table* t =
          Registry::validIdentifier(s.table) ? backend_.registry().table(s.table) : nullptr;
      ok = ok && t && t->realtime;
      if (ok && !filter.empty()) {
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
        reply(c, msg, "error",
              Json{{"reason",
                    "Unable to subscribe to changes with given parameters. Please check "
                    "Realtime is enabled for the given connect parameters: [" +
                        pc.dump() + "]"}});
        return;
      }
      answered.push_back(Json{{"id", s.id},
                              {"event", s.event},
                              {"schema", schema},
                              {"table", s.table},
                              {"filter", filter}});
      ch.subscriptions.push_back(std::move(s));
    }
  }
  bool hasChanges = !ch.subscriptions.empty();
  c->channels[topic] = std::move(ch);
  reply(c, msg, "ok", Json{{"postgres_changes", answered}});
  if (hasChanges)
    send(c, Json{{"topic", topic},
                 {"event", "system"},
                 {"payload",
                  {{"status", "ok"},
                   {"message", "Subscribed to PostgreSQL"},
                   {"extension", "postgres_changes"},
                   {"channel", topic.substr(topic.find(':') + 1)}}},
                 {"ref", nullptr}});
}

namespace {
std::string textOf(const Json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

bool compare(const Json& v, const std::string& op, const std::string& want) {
  if (v.is_null()) return false;
  if (op == "in") {
    if (want.size() < 2 || want.front() != '(' || want.back() != ')') return false;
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
  if (v.is_number()) {
    double w = 0;
    const auto res = std::from_chars(want.data(), want.data() + want.size(), w);
    if (res.ec != std::errc() || res.ptr != want.data() + want.size()) return false;
    double d = v.get<double>();
    cmp = d < w ? -1 : d > w ? 1 : 0;
  } else {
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
  if (!row.is_object() || !row.contains(s.filterColumn)) return false;
  return compare(row[s.filterColumn], s.filterOp, s.filterValue);
}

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
  }
  return false;
}

void Realtime::onChange(const ChangeEvent& e) {
  const Table* t = backend_.registry().table(e.table);
  if (!t) return;
  const Json& row = e.type == "DELETE" ? e.oldRow : e.newRow;
  Json columns = Json::array();
  for (const auto& col : t->columns) columns.push_back(Json{{"name", col.name}, {"type", "text"}});
  for (auto& c : connections_) {
    for (auto& [topic, ch] : c->channels) {
      Json ids = Json::array();
      for (const auto& s : ch.subscriptions)
        if (s.table == e.table && (s.event == "*" || s.event == e.type) && filterMatches(s, row))
          ids.push_back(s.id);
      if (ids.empty() || !canSee(ch, *t, row)) continue;
      send(c.get(), Json{{"topic", topic},
                         {"event", "postgres_changes"},
                         {"payload",
                          {{"ids", ids},
                           {"data",
                            {{"schema", "public"},
                             {"table", e.table},
                             {"commit_timestamp", e.commitTimestamp},
                             {"eventType", e.type},
                             {"type", e.type},
                             {"new", e.newRow},
                             {"old", e.oldRow},
                             {"columns", columns},
                             {"errors", nullptr}}}}},
                         {"ref", nullptr}});
    }
  }
}

}  // namespace devbackend
