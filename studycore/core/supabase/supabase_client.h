#pragma once
// The backend client: auth, tables and procedures, realtime channels, over one HttpClient.
// One instance for the app (initialize / instance); tests make their own.

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/net/http_client.h"
#include "core/supabase/auth_client.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/postgrest_query.h"

namespace pexaro {

class SessionStorage;
class WebSocketConnector;
class RealtimeClient;
class RealtimeChannel;
struct RealtimeChannelOptions;

struct RpcOptions {
  std::optional<std::chrono::milliseconds> timeout;
  CancellationToken cancel;
};

struct SupabaseOptions {
  std::string url;             // project address, e.g. "http://127.0.0.1:54321"
  std::string publishableKey;  // sent as "apikey"
  std::shared_ptr<HttpClient> http;
  std::shared_ptr<SessionStorage> storage;
  std::shared_ptr<WebSocketConnector> webSockets;  // libsoup when none
};

class SupabaseClient {
 public:
  explicit SupabaseClient(SupabaseOptions options);
  ~SupabaseClient();
  SupabaseClient(const SupabaseClient&) = delete;
  SupabaseClient& operator=(const SupabaseClient&) = delete;

  // Creates the app's instance and restores its session.
  static Task<void> initialize(SupabaseOptions options);
  // The app's instance; throws std::logic_error before initialize.
  static SupabaseClient& instance();
  static bool hasInstance();
  // Tests only.
  static void resetInstance();

  // Restores the stored session and emits the initial auth event.
  Task<void> start();

  AuthClient& auth() { return *auth_; }
  PostgrestQuery from(std::string table) { return PostgrestQuery(this, std::move(table)); }

  // POST /rest/v1/rpc/<name> with the parameters as a JSON object; the decoded reply.
  Task<nlohmann::json> rpc(std::string name, nlohmann::json params = nlohmann::json::object(),
                           RpcOptions options = {});

  RealtimeClient& realtime();
  std::shared_ptr<RealtimeChannel> channel(const std::string& name);
  Task<void> removeChannel(std::shared_ptr<RealtimeChannel> channel);

  const std::string& url() const { return options_.url; }
  const std::string& publishableKey() const { return options_.publishableKey; }
  HttpClient& http() { return *options_.http; }

  // Sends a REST request with apikey and the session's bearer; on a 401 it refreshes the session
  // once and repeats the request.
  Task<HttpResponse> sendRest(HttpRequest request);

  // Turns a REST reply into JSON, or its failure into PostgrestException/BackendFormatException.
  // Replies over 256 KiB are decoded on the worker thread.
  static Task<nlohmann::json> decodeReply(HttpResponse response);
  static PostgrestException errorFromReply(const HttpResponse& response);

 private:
  SupabaseOptions options_;
  std::unique_ptr<AuthClient> auth_;
  std::unique_ptr<RealtimeClient> realtime_;
  // Reset (sign-out, tests) can come while a request waits for its reply.
  LifetimeToken lifetime_;
};

}  // namespace pexaro
