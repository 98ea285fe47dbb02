#pragma once
// Realtime channels over one Phoenix-protocol WebSocket (vsn 1.0.0) under /realtime/v1/websocket:
// joins with Postgres-change subscriptions, broadcast, heartbeats, status reports, automatic
// reconnect and rejoin with backoff, and access-token updates.

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"

namespace pexaro {

class WebSocketConnector;

enum class PostgresChangeEvent { all, insert, update, remove };

struct PostgresChangePayload {
  std::string eventType;  // "INSERT", "UPDATE", "DELETE"
  std::string schema;
  std::string table;
  std::string commitTimestamp;
  nlohmann::json newRecord = nlohmann::json::object();
  nlohmann::json oldRecord = nlohmann::json::object();
};

enum class RealtimeSubscribeStatus { subscribed, channelError, closed, timedOut };
const char* realtimeStatusName(RealtimeSubscribeStatus status);

enum class ChannelState { closed, joining, joined, leaving, errored };

struct RealtimeChannelOptions {
  bool broadcastSelf = false;
  bool broadcastAck = false;
};

class RealtimeClient;

class RealtimeChannel {
 public:
  using StatusCallback =
      std::function<void(RealtimeSubscribeStatus status, const std::optional<std::string>& error)>;

  const std::string& name() const;
  const std::string& topic() const;
  ChannelState state() const;

  // Register before subscribe(). `filter` in the realtime form "column=eq.value".
  RealtimeChannel& onPostgresChanges(PostgresChangeEvent event, std::string schema,
                                     std::string table, std::optional<std::string> filter,
                                     std::function<void(const PostgresChangePayload&)> callback);
  RealtimeChannel& onBroadcast(std::string event,
                               std::function<void(const nlohmann::json& payload)> callback);
  // Joins now and again after every reconnect; `status` hears every change of state.
  RealtimeChannel& subscribe(StatusCallback status = {},
                             std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Dropped when the channel is not joined.
  void sendBroadcast(const std::string& event, nlohmann::json payload);
  // Leaves the channel (waits for the server's reply at most the join time-out).
  Task<void> unsubscribe();

  struct Data;
  explicit RealtimeChannel(std::shared_ptr<Data> data) : data_(std::move(data)) {}

 private:
  std::shared_ptr<Data> data_;
};

class RealtimeClient {
 public:
  static constexpr std::chrono::milliseconds kHeartbeatInterval{25000};
  static constexpr std::chrono::milliseconds kConnectTimeout{10000};

  // `endpoint` is the project address; the socket goes to <endpoint>/realtime/v1/websocket.
  RealtimeClient(std::string endpoint, std::string publishableKey,
                 std::shared_ptr<WebSocketConnector> connector);
  ~RealtimeClient();
  RealtimeClient(const RealtimeClient&) = delete;
  RealtimeClient& operator=(const RealtimeClient&) = delete;

  // The channel of that name (a new one, or the existing one when it is still open).
  std::shared_ptr<RealtimeChannel> channel(const std::string& name,
                                           RealtimeChannelOptions options = {});
  Task<void> removeChannel(std::shared_ptr<RealtimeChannel> channel);
  std::vector<std::shared_ptr<RealtimeChannel>> channels() const;

  // New access token for joins and for every joined channel; none = the publishable key.
  void setAuth(std::optional<std::string> accessToken);
  bool isConnected() const;
  // Closes the socket and stops reconnecting (channels stay registered).
  void disconnect();

  // Delay before reconnect or rejoin attempt n (1-based): 1 s, 2 s, 5 s, then 10 s.
  static std::chrono::milliseconds backoff(int attempt);

  struct Inner;

 private:
  std::shared_ptr<Inner> inner_;
};

}  // namespace pexaro
