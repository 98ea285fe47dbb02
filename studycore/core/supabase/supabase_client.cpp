#include "core/supabase/supabase_client.h"

#include "core/async/worker.h"
#include "core/json/json_reader.h"
#include "core/log/log.h"
#include "core/net/url.h"
#include "core/net/web_socket.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/realtime_client.h"
#include "core/supabase/session_storage.h"

namespace pexaro {

using nlohmann::json;

namespace {
std::unique_ptr<SupabaseClient>& supabaseSlot() {
  static std::unique_ptr<SupabaseClient> client;
  return client;
}

constexpr size_t kWorkerDecodeBytes = 256 * 1024;

// "sb-<first label of the host>-auth-token", the key the hosted client library uses.
std::string storageKeyFor(const std::string& url) {
  std::string host = url;
  if (auto p = host.find("://"); p != std::string::npos) host = host.substr(p + 3);
  host = host.substr(0, host.find_first_of(".:/"));
  if (host.empty()) host = "local";
  return "sb-" + host + "-auth-token";
}
}  // namespace

SupabaseClient::SupabaseClient(SupabaseOptions options) : options_(std::move(options)) {
  while (!options_.url.empty() && options_.url.back() == '/') options_.url.pop_back();
  if (!options_.http) throw std::invalid_argument("SupabaseClient needs an HttpClient");
  if (!options_.storage) options_.storage = std::make_shared<MemorySessionStorage>();
  if (!options_.webSockets) options_.webSockets = std::make_shared<SoupWebSocketConnector>();
  auth_ = std::make_unique<AuthClient>(options_.url, options_.publishableKey, options_.http,
                                       options_.storage, storageKeyFor(options_.url));
  realtime_ =
      std::make_unique<RealtimeClient>(options_.url, options_.publishableKey, options_.webSockets);
  auth_->onAccessTokenChanged = [this](const std::optional<std::string>& token) {
    realtime_->setAuth(token);
  };
}

SupabaseClient::~SupabaseClient() {
  auth_->onAccessTokenChanged = nullptr;
  realtime_->disconnect();
}

Task<void> SupabaseClient::initialize(SupabaseOptions options) {
  supabaseSlot() = std::make_unique<SupabaseClient>(std::move(options));
  co_await supabaseSlot()->start();
}

SupabaseClient& SupabaseClient::instance() {
  if (!supabaseSlot()) throw std::logic_error("SupabaseClient.instance before initialize");
  return *supabaseSlot();
}

bool SupabaseClient::hasInstance() {
  return static_cast<bool>(supabaseSlot());
}
void SupabaseClient::resetInstance() {
  supabaseSlot().reset();
}

Task<void> SupabaseClient::start() {
  co_await auth_->initialize();
}

RealtimeClient& SupabaseClient::realtime() {
  return *realtime_;
}

std::shared_ptr<RealtimeChannel> SupabaseClient::channel(const std::string& name) {
  return realtime_->channel(name);
}

Task<void> SupabaseClient::removeChannel(std::shared_ptr<RealtimeChannel> channel) {
  co_await realtime_->removeChannel(std::move(channel));
}

Task<HttpResponse> SupabaseClient::sendRest(HttpRequest request) {
  auto alive = lifetime_.observer();
  std::shared_ptr<HttpClient> http = options_.http;
  std::optional<std::string> token = co_await auth_->validAccessToken();
  if (!alive) throw HttpError(HttpError::Kind::cancelled, "backend client closed");
  request.headers.set("apikey", options_.publishableKey);
  request.headers.set("Authorization", "Bearer " + (token ? *token : options_.publishableKey));
  request.headers.set("X-Client-Info", "pexaro-cpp");
  HttpRequest again = request;
  HttpResponse res = co_await http->send(std::move(request));
  // Without the client nobody can refresh: the refusal is the answer.
  if (res.status != 401 || !token || !alive) co_return res;
  // The access token was refused (expired early, clock skew): refresh once and repeat.
  debugLog("🔐 SupabaseClient: 401 on {}, refreshing", again.method);
  std::optional<std::string> fresh = co_await auth_->refreshAfterUnauthorized(*token);
  if (!alive) throw HttpError(HttpError::Kind::cancelled, "backend client closed");
  if (!fresh) co_return res;
  again.headers.set("Authorization", "Bearer " + *fresh);
  co_return co_await http->send(std::move(again));
}

PostgrestException SupabaseClient::errorFromReply(const HttpResponse& res) {
  json body = parseJsonOrDiscarded(res.body);
  auto text = [&](const char* k) {
    return body.is_object() && body.contains(k) && body[k].is_string() ? body[k].get<std::string>()
                                                                       : std::string();
  };
  if (body.is_object() && (body.contains("message") || body.contains("code"))) {
    std::string message = text("message");
    if (message.empty()) message = "HTTP " + std::to_string(res.status);
    return PostgrestException(message, text("code"), text("details"), text("hint"), res.status);
  }
  // Not the backend's JSON (a proxy's HTML page, a truncated reply): keep a short excerpt.
  std::string excerpt = res.body.substr(0, 200);
  return PostgrestException(res.reason.empty() ? "HTTP " + std::to_string(res.status) : res.reason,
                            "", excerpt, "", res.status);
}

Task<json> SupabaseClient::decodeReply(HttpResponse res) {
  if (res.body.empty()) co_return json();
  int status = res.status;
  json parsed;
  if (res.body.size() >= kWorkerDecodeBytes) {
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    auto body = std::make_shared<std::string>(std::move(res.body));
    Task<json> decoding = runOnWorker([body]() { return parseJsonOrDiscarded(*body); });
    parsed = co_await std::move(decoding);
  } else {
    parsed = parseJsonOrDiscarded(res.body);
  }
  if (parsed.is_discarded()) throw BackendFormatException("reply is not valid JSON", status);
  co_return parsed;
}

Task<json> SupabaseClient::rpc(std::string name, json params, RpcOptions options) {
  if (!params.is_object()) throw std::invalid_argument("rpc parameters must be a JSON object");
  HttpRequest req;
  req.method = "POST";
  req.url = options_.url + "/rest/v1/rpc/" + percentEncode(name);
  req.headers.set("Content-Type", "application/json");
  req.headers.set("Accept", "application/json");
  req.body = params.dump();
  req.timeout = options.timeout;
  req.cancel = options.cancel;
  HttpResponse res = co_await sendRest(std::move(req));
  if (!res.ok()) throw errorFromReply(res);
  co_return co_await decodeReply(std::move(res));
}

}  // namespace pexaro
