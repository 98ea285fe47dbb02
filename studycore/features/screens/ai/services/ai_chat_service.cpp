/*
 * Runs AI chat turns over a streamed HTTP response and makes the plain JSON calls for settings,
 * permissions and mock exams. In a turn, streamMessage posts the built payload, and each received
 * line passes through Turn, which collects event blocks, parses them and hands typed events to the
 * sink. Turn is shared by the service, the line handler and the suspended coroutine, so it
 * outlives the service if that is destroyed mid-turn. Cancelling marks the turn before closing its
 * connection, and that mark is what keeps later events and errors from the sink. The JSON calls
 * share sendJson, and the settings calls also refresh one process-wide copy of the user's config.
 */
#include "features/screens/ai/services/ai_chat_service.h"

#include <algorithm>
#include <cmath>

#include "core/account/account_status_service.h"
#include "core/async/timer.h"
#include "core/build_config.h"
#include "core/crypto/digest.h"
#include "core/json/json_reader.h"
#include "core/net/cancellation.h"
#include "core/net/http_client.h"
#include "core/supabase/supabase_client.h"
#include "core/text/utf16.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

using namespace json_kinds;

namespace {

// Counted in UTF-16 code units, not bytes, because buildPayload cuts the log with truncateUtf16.
constexpr std::size_t kFlLogUnits = 1024;
// The service reads a turn's history up to these bounds (and refuses a longer one): a long
// conversation sends its newest messages that fit.
constexpr std::size_t kHistoryEntries = 200;
// Measured on the message contents alone; the JSON around them and its escapes are not counted.
constexpr std::size_t kHistoryBytes = 1'000'000;

// Thrown out of the line handler: the turn stops reading and closes its connection.
struct StreamStopped {};
// Has no handler of its own in streamMessage: it falls to the catch-all and is reported as
// kFailed, or as kTimeout if the watchdog had fired.
struct StreamBroken {};
// Caught by type, so that the user reads kTooLong rather than the general failure.
struct StreamTooLong {};

// The line must already be known to start with the field: substr throws when the line is shorter
// than it. "data: {}" with "data:" gives "{}".
std::string aiFieldValue(std::string_view line, std::string_view field) {
  return trimUnicode(line.substr(field.size()));
}

std::string aiTextOr(const Json& j, const char* key, const char* fallback) {
  std::string t = optText(j, key).value_or("");
  return t.empty() ? std::string(fallback) : t;
}

}  // namespace

struct AiChatService::Turn {
  CancellationSource source;
  // Set by cancelStream alone. The watchdog cancels the source too but leaves this false, so a
  // timeout is still reported while a cancelled turn ends silently.
  bool cancelled = false;
  // The transport bounds the wait for the headers; the silence between lines is ours to bound.
  bool timedOut = false;
  Timer watchdog;
  std::chrono::milliseconds betweenLines{0};
  AiChatEventSink sink;
  std::size_t maxEventBytes = 0;
  std::size_t maxAnswerBytes = 0;
  std::size_t answerBytes = 0;  // delta text taken so far; a reset starts again
  std::size_t maxStreamBytes = 0;
  std::size_t streamBytes = 0;  // every line read so far, its line break included
  // The block being collected; both parts are emptied when a blank line dispatches it.
  std::string name;
  std::string data;

  // Each event passes this check, so a sink that cancels the turn from inside one event gets no
  // further ones.
  void deliver(const AiChatStreamEvent& e) {
    if (!cancelled && sink) sink(e);
  }
  void dispatch() {
    // Both buffers are emptied before parsing, so a block that is ignored or throws leaves nothing
    // behind for the next one.
    std::string n = std::exchange(name, {});
    std::string d = std::exchange(data, {});
    auto e = parseStreamEvent(n, d);
    if (!e) return;
    if (auto* delta = std::get_if<AiChatDeltaEvent>(&*e)) {
      // Added before the delivery, so the delta that crosses the bound is not shown. With a bound
      // of 1,048,576 and 1,048,570 bytes taken, a delta of 6 bytes still passes and one of 7 ends
      // the turn.
      answerBytes += delta->text.size();
      if (answerBytes > maxAnswerBytes) throw StreamTooLong{};
    } else if (std::holds_alternative<AiChatResetEvent>(*e)) {
      // A reset restarts the answer count but not streamBytes, so repeated resets cannot extend a
      // turn past the stream bound.
      answerBytes = 0;
    }
    deliver(*e);
  }
  void arm(std::chrono::milliseconds limit) {
    watchdog.start(limit, [this] {
      // Set before the cancel: the failure it causes is read in streamMessage, where this flag
      // turns it into kTimeout.
      timedOut = true;
      source.cancel();
    });
  }
  void line(std::string_view l) {
    if (cancelled) throw StreamStopped{};
    // Any line restarts the wait, even one that carries no field, so the limit measures silence
    // and not the length of the answer.
    arm(betweenLines);
    if (!isValidUtf8(l)) throw StreamBroken{};
    if (l.rfind("event:", 0) == 0) {
      name = aiFieldValue(l, "event:");
    } else if (l.rfind("data:", 0) == 0) {
      std::string part = aiFieldValue(l, "data:");
      // Checked before appending, so data never grows past the bound, however many data lines a
      // block has.
      if (data.size() + part.size() > maxEventBytes) throw StreamBroken{};
      // The parts are joined with nothing between them: "data: {" followed by "data: }" gives
      // "{}".
      data += part;
    } else if (trimUnicode(l).empty()) {
      // A blank line closes the block. Lines that are neither blank nor one of the two fields are
      // skipped.
      dispatch();
    }
    // The sink may have cancelled the turn during dispatch; throwing here stops the reading at
    // once instead of at the next line.
    if (cancelled) throw StreamStopped{};
  }
  // The transport breaks lines at LF and CR LF; a lone CR ends one too.
  void chunk(std::string_view l) {
    if (cancelled) throw StreamStopped{};
    // The extra one stands for the line break, so even a run of blank lines uses up the bound.
    streamBytes += l.size() + 1;
    if (streamBytes > maxStreamBytes) throw StreamTooLong{};
    // Left in place, this CR would end a line below and produce an empty one after it. "event:
    // delta" followed by CR would then dispatch its name before the data line arrived.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);  // CR LF left whole by a transport
    std::size_t start = 0;
    for (std::size_t cr; (cr = l.find('\r', start)) != std::string_view::npos; start = cr + 1)
      line(l.substr(start, cr - start));
    // The rest after the last CR, or the whole text when there is none. It may be empty, and then
    // it is the blank line that closes a block.
    line(l.substr(start));
  }
};

// ---- records ---------------------------------------------------------------------------------

AiUserConfig AiUserConfig::fromJson(const Json& j) {
  AiUserConfig c;
  // A missing setting counts as enabled.
  c.flLogEnabled = optBool(j, "flLogEnabled").value_or(true);
  if (const Json* list = present(j, "grantedPermissions")) {
    // A value of the wrong kind is an error, while entries in the list that are not strings are
    // just left out.
    if (!list->is_array()) throw RecordFormatError("\"grantedPermissions\" is not a list");
    for (const auto& item : *list)
      if (item.is_string()) c.grantedPermissions.push_back(item.get<std::string>());
  }
  return c;
}

// The granted permissions are not sent with the config; they change through grantPermission, one
// key at a time.
Json AiUserConfig::toJson() const {
  return Json{{"flLogEnabled", flLogEnabled}};
}

AiQualityLevel AiQualityLevel::fromJson(const Json& j) {
  return {optText(j, "id").value_or(""), optText(j, "label").value_or(""),
          optText(j, "description").value_or("")};
}

// The ids here are the keys of AiSettings::defaultCosts, so a level added to one needs its entry
// in the other.
const std::vector<AiQualityLevel>& AiQualityLevel::defaults() {
  static const std::vector<AiQualityLevel> levels{
      {"auto", "Auto", "Pensa mais só quando a pergunta pede."},
      {"fast", "Rápido", "Respostas diretas, sem enrolação."},
      {"balanced", "Equilibrado", "Bom para quase tudo."},
      {"deep", "Avançado", "Pensa mais antes de responder, ideal para questões difíceis."},
  };
  return levels;
}

const std::map<std::string, int64_t>& AiSettings::defaultCosts() {
  static const std::map<std::string, int64_t> costs{
      {"auto", 300}, {"fast", 150}, {"balanced", 300}, {"deep", 450}};
  return costs;
}

AiSettings AiSettings::fromJson(const Json& j) {
  using ai_json::optTruncated;
  AiSettings s;
  s.dailyCredits = optTruncated(j, "dailyCredits").value_or(0);
  int64_t dailyOnly = optTruncated(j, "dailyCreditsRemaining").value_or(0);
  // creditsRemaining wins over dailyCreditsRemaining, but the limits below are built from the
  // daily figure. With 120 and 300 in the reply, this field holds 120 and the limits get 300.
  s.dailyCreditsRemaining = optTruncated(j, "creditsRemaining").value_or(dailyOnly);
  if (const Json* costs = present(j, "creditsPerMessage")) {
    if (!costs->is_object()) throw RecordFormatError("\"creditsPerMessage\" is not a map");
    for (const auto& [key, value] : costs->items()) {
      if (!value.is_number()) continue;
      double d = value.get<double>();
      // The bound lies just under the int64_t maximum, about 9.22e18, because casting a double
      // outside the range is undefined. An entry past it is skipped; 149.9 becomes 149.
      if (!std::isfinite(d) || std::fabs(d) > 9.0e18) continue;
      s.creditsPerMessage[key] = static_cast<int64_t>(std::trunc(d));
    }
  }
  // Covers a missing map, an empty one and one whose entries were all skipped.
  if (s.creditsPerMessage.empty()) s.creditsPerMessage = defaultCosts();
  const Json* levels = present(j, "qualityLevels");
  if (levels != nullptr && !levels->is_array())
    throw RecordFormatError("\"qualityLevels\" is not a list");
  if (levels == nullptr || levels->empty()) {
    s.qualityLevels = AiQualityLevel::defaults();
  } else {
    for (const auto& item : *levels) {
      if (!item.is_object()) continue;
      AiQualityLevel level = AiQualityLevel::fromJson(item);
      // A level without an id is dropped.
      if (!level.id.empty()) s.qualityLevels.push_back(std::move(level));
    }
  }
  s.defaultQuality = optText(j, "defaultQuality").value_or("auto");
  if (const Json* config = present(j, "userConfig")) {
    if (!config->is_object()) throw RecordFormatError("\"userConfig\" is not a map");
    s.userConfig = AiUserConfig::fromJson(*config);
  }
  s.limits = AiLimits::fromParts(s.dailyCredits, dailyOnly, optTruncated(j, "weeklyCredits"),
                                 optTruncated(j, "weeklyCreditsRemaining"),
                                 optTruncated(j, "monthlyCredits"),
                                 optTruncated(j, "monthlyCreditsRemaining"));
  return s;
}

// ---- service ---------------------------------------------------------------------------------

AiChatService::AiChatService(std::shared_ptr<HttpClient> http, std::string baseUrl,
                             TokenGetter accessToken, std::function<void()> onSuspended,
                             AiChatLimits limits)
    : http_(std::move(http)),
      baseUrl_(std::move(baseUrl)),
      accessToken_(std::move(accessToken)),
      onSuspended_(std::move(onSuspended)),
      limits_(limits) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

namespace {
std::string& aiServiceBaseOverride() {
  static std::string url;
  return url;
}
}  // namespace

// Affects services created afterwards; one that exists keeps the address it copied in its
// constructor.
void AiChatService::setServiceBase(std::string url) {
  aiServiceBaseOverride() = std::move(url);
}

std::unique_ptr<AiChatService> AiChatService::create() {
  auto& client = SupabaseClient::instance();
  const std::string& base = aiServiceBaseOverride();
  // The deleter does nothing because the HTTP client belongs to SupabaseClient. The pointer
  // therefore does not keep the client alive, and the service must not use it after that instance
  // is gone.
  return std::make_unique<AiChatService>(
      std::shared_ptr<HttpClient>(&client.http(), [](HttpClient*) {}),
      base.empty() ? std::string(build::kAiUrl) : base,
      []() -> std::optional<std::string> {
        // Read at every call: the session changes with sign-in and refresh.
        if (!SupabaseClient::hasInstance()) return std::nullopt;
        const auto& session = SupabaseClient::instance().auth().currentSession();
        if (!session) return std::nullopt;
        return session->accessToken;
      },
      [] { AccountStatusService::instance().onSuspendedResponse(); });
}

// A suspended streamMessage finds its turn cancelled when it resumes and returns before it touches
// a member of the destroyed service.
AiChatService::~AiChatService() {
  cancelStream();
}

// Returned by reference so that callers can clear or replace it. The calls below write it after a
// successful reply, and a failed call leaves the earlier value.
std::optional<AiUserConfig>& AiChatService::lastUserConfig() {
  static std::optional<AiUserConfig> config;
  return config;
}

void AiChatService::cancelStream() {
  // active_ is emptied first, so code that runs during the cancel already sees no turn in flight,
  // and the local pointer keeps the turn alive until the cancel returns.
  if (auto turn = std::exchange(active_, nullptr)) {
    turn->cancelled = true;
    turn->source.cancel();
  }
}

// Turns false when the response ends, not when the completion event arrives: an event dispatched
// from the line handler is delivered while this is still true.
bool AiChatService::streaming() const {
  return active_ != nullptr;
}

Json AiChatService::buildPayload(const AiChatTurn& turn) {
  Json body = Json::object();
  body["message"] = turn.message;
  std::vector<Json> newest;
  std::size_t bytes = 0;
  // Walks from the newest message back and stops at the first that does not fit, so the history
  // sent has no gaps. Of 250 short messages the last 200 go out; a newest message above the byte
  // bound leaves the history empty.
  for (auto it = turn.history.rbegin(); it != turn.history.rend(); ++it) {
    Json entry = it->toHistoryJson();
    bytes += entry["content"].get_ref<const std::string&>().size();
    if (newest.size() == kHistoryEntries || bytes > kHistoryBytes) break;
    newest.push_back(std::move(entry));
  }
  // Collected newest first, so it is turned round to put the oldest message first again.
  Json history = Json::array();
  for (auto it = newest.rbegin(); it != newest.rend(); ++it) history.push_back(std::move(*it));
  body["history"] = std::move(history);
  if (turn.flLog && !turn.flLog->empty()) body["flLog"] = truncateUtf16(*turn.flLog, kFlLogUnits);
  if (turn.sessionSummary) {
    std::string summary = trimUnicode(*turn.sessionSummary);
    if (!summary.empty()) body["sessionSummary"] = summary;
  }
  if (turn.appContext.is_object() && !turn.appContext.empty()) body["appContext"] = turn.appContext;
  if (turn.images && !turn.images->empty()) {
    Json images = Json::array();
    // Each image travels as a data URL, such as "data:image/png;base64," followed by its bytes in
    // base64.
    for (const auto& image : *turn.images)
      images.push_back("data:" + image.mimeType + ";base64," + base64Encode(image.bytes));
    body["images"] = std::move(images);
  }
  if (turn.questionAttachments && !turn.questionAttachments->empty()) {
    Json list = Json::array();
    for (const auto& a : *turn.questionAttachments) list.push_back(a.toRequestJson());
    body["questionAttachments"] = std::move(list);
  }
  // The quality is chosen per turn and is not part of the saved config, so it is added to the
  // config's JSON here.
  Json config = turn.aiConfig.toJson();
  config["quality"] = turn.quality;
  body["aiConfig"] = std::move(config);
  return body;
}

std::optional<AiChatStreamEvent> AiChatService::parseStreamEvent(const std::string& name,
                                                                 const std::string& data) {
  // Extra blank lines dispatch a block with no name and end here, as does the "[DONE]" marker.
  if (name.empty() || data.empty() || data == "[DONE]") return std::nullopt;
  Json j = parseOrderedJsonOrDiscarded(data);
  // Throwing ends the whole turn with kFailed, whereas valid JSON that is not an object is merely
  // ignored.
  if (j.is_discarded()) throw RecordFormatError("event payload is not JSON");
  if (!j.is_object()) return std::nullopt;
  if (name == "status") {
    return AiChatStatusEvent{AiProcessStep{
        optText(j, "key").value_or(""), optText(j, "label").value_or("Analisando seu contexto")}};
  }
  if (name == "delta") return AiChatDeltaEvent{optText(j, "text").value_or("")};
  if (name == "title") {
    std::string title = trimUnicode(optText(j, "title").value_or(""));
    if (title.empty()) return std::nullopt;
    return AiChatTitleEvent{std::move(title)};
  }
  if (name == "reset") return AiChatResetEvent{};
  if (name == "complete") return AiChatCompleteEvent{AiChatResponse::fromJson(j)};
  // Unknown event names are ignored, so a new kind of event does not break the turn.
  if (name != "error") return std::nullopt;
  std::string code = optText(j, "code").value_or("");
  if (code == "daily_credit_limit_reached" || code == "weekly_limit_reached" ||
      code == "monthly_limit_reached") {
    // The limit event needs the usage figures. Without a usage object the code falls through to
    // the plain error at the end, which still shows the service's own text.
    const Json* usage = present(j, "usage");
    if (usage != nullptr && usage->is_object())
      return AiCreditLimitEvent{AiUsage::fromJson(*usage),
                                aiTextOr(j, "error", "Seus créditos acabaram.")};
  }
  if (code == "too_many_active_turns")
    return AiChatErrorEvent{
        aiTextOr(j, "error", "Você já tem respostas em andamento. Espere elas terminarem.")};
  if (code == "age_restricted")
    return AiChatErrorEvent{"A Pexaro AI está disponível a partir dos 14 anos."};
  if (code == "level_required")
    return AiLevelRequiredEvent{ai_json::optTruncated(j, "requiredLevel").value_or(5)};
  return AiChatErrorEvent{aiTextOr(j, "error", "Erro ao gerar resposta")};
}

AiChatService::Refusal AiChatService::readRefusal(int status, const std::string& body) {
  Json error = parseOrderedJsonOrDiscarded(body);
  bool isObject = error.is_object();
  // An empty object lets the lookups below run on any body; isObject remembers what really came.
  if (!isObject) error = Json::object();
  std::string code;
  if (const Json* c = present(error, "code"); c != nullptr && c->is_string())
    code = c->get<std::string>();
  Refusal r;
  // Status and code must both match; the same code under another status is treated as an ordinary
  // error.
  if (status == 403 && code == "account_suspended") {
    r.suspended = true;
    r.message = "Sua conta está suspensa.";
    return r;
  }
  if (status == 403 && code == "level_required") {
    int64_t level = 5;
    if (const Json* v = present(error, "requiredLevel"); v != nullptr && v->is_number())
      level = static_cast<int64_t>(std::trunc(v->get<double>()));
    // The message stays empty here, so streamMessage looks at level before it uses the message.
    r.level = AiLevelRequiredEvent{level};
    return r;
  }
  std::string text;
  if (const Json* e = present(error, "error"); e != nullptr && e->is_string())
    text = trimUnicode(e->get<std::string>());
  if (text.empty()) {
    // A body that is not a JSON object is shown as it came, cut to 500 UTF-16 units: "Bad gateway"
    // becomes the message itself. An object without a usable error text gives the fixed one.
    text = (!body.empty() && !isObject) ? sanitizeUtf8(truncateUtf16(body, 500))
                                        : "Falha ao iniciar o streaming";
  }
  r.message = std::move(text);
  return r;
}

Task<void> AiChatService::streamMessage(AiChatTurn input, AiChatEventSink sink) {
  // Read before cancelStream, so a call made while signed out reports its error and leaves a
  // running turn alone.
  std::optional<std::string> token = accessToken_ ? accessToken_() : std::nullopt;
  if (!token) {
    if (sink) sink(AiChatErrorEvent{kNotSignedIn});
    co_return;
  }
  cancelStream();
  auto turn = std::make_shared<Turn>();
  turn->sink = std::move(sink);
  turn->maxEventBytes = limits_.maxEventBytes;
  turn->maxAnswerBytes = limits_.maxAnswerBytes;
  turn->maxStreamBytes = limits_.maxStreamBytes;
  turn->betweenLines = limits_.betweenLines;
  // Headers first (the transport's limit), then the first line within the line limit.
  turn->arm(limits_.headers + limits_.betweenLines);
  active_ = turn;

  HttpRequest request;
  request.method = "POST";
  request.url = baseUrl_ + "/ai/chat/stream";
  request.headers.set("Authorization", "Bearer " + *token);
  request.headers.set("Content-Type", "application/json");
  request.headers.set("Accept", "text/event-stream");
  request.body = buildPayload(input).dump();
  request.timeout = limits_.headers;
  request.connectTimeout = limits_.headers;
  // The transport gets the same silence limit as the watchdog, which started before the request
  // and by default allows 30 + 60 = 90 seconds for the first line.
  request.receiveTimeout = limits_.betweenLines;
  request.cancel = turn->source.token();
  // Held in the coroutine's own frame, because the service and its http_ may be destroyed during
  // the await.
  std::shared_ptr<HttpClient> http = http_;

  std::optional<std::string> failure;
  HttpResponse response;
  bool received = false;
  // Named, not a temporary inside the co_await: GCC 12 destroys such a lambda twice, and with it
  // the turn's reference, freeing the turn while this frame still reads it.
  HttpLineHandler onLine = [turn](std::string_view line) { turn->chunk(line); };
  try {
    response = co_await http->sendStreaming(std::move(request), std::move(onLine));
    received = true;
  } catch (const HttpError& e) {
    // A watchdog cancel may surface as another kind of HttpError, so timedOut is checked as well.
    failure = (e.kind() == HttpError::Kind::timeout || turn->timedOut) ? kTimeout : kFailed;
  } catch (const StreamStopped&) {
  } catch (const StreamTooLong&) {
    failure = kTooLong;
  } catch (...) {
    // Broken events, invalid UTF-8, fields of the wrong kind.
    failure = turn->timedOut ? kTimeout : kFailed;
  }
  turn->watchdog.cancel();
  // Cancelled by cancelStream or by the service's end: nothing more, and `this` may be gone.
  if (turn->cancelled) co_return;
  // Cleared before the last events go out, so a sink that starts a new turn from one of them finds
  // none in flight.
  if (active_ == turn) active_ = nullptr;
  if (failure) {
    turn->deliver(AiChatErrorEvent{*failure});
    co_return;
  }
  // Reached with neither a failure nor a response when the line handler stopped the reading with
  // StreamStopped.
  if (!received) co_return;
  if (response.status >= 400) {
    Refusal refusal = readRefusal(response.status, response.body);
    // Runs before the error is delivered. If the callback cancels streams, deliver drops the
    // message, since the turn is then marked cancelled.
    if (refusal.suspended && onSuspended_) onSuspended_();
    if (refusal.level)
      turn->deliver(*refusal.level);
    else
      turn->deliver(AiChatErrorEvent{refusal.message});
    co_return;
  }
  try {
    // Delivers a last block that the stream ended without a blank line. With nothing collected it
    // does nothing.
    turn->dispatch();
  } catch (const StreamTooLong&) {
    turn->deliver(AiChatErrorEvent{kTooLong});
  } catch (...) {
    turn->deliver(AiChatErrorEvent{kFailed});
  }
}

Task<Json> AiChatService::sendJson(std::string method, std::string path, std::optional<Json> body) {
  std::optional<std::string> token = accessToken_ ? accessToken_() : std::nullopt;
  if (!token) throw AiChatException(kNotSignedIn);
  HttpRequest request;
  request.method = std::move(method);
  request.url = baseUrl_ + path;
  request.headers.set("Authorization", "Bearer " + *token);
  request.headers.set("Content-Type", "application/json");
  if (body) request.body = body->dump();
  request.connectTimeout = limits_.jsonConnect;
  request.receiveTimeout = limits_.jsonReceive;
  // The whole call may take both limits together, 30 + 90 = 120 seconds by default.
  request.timeout = limits_.jsonConnect + limits_.jsonReceive;
  std::shared_ptr<HttpClient> http = http_;
  HttpResponse response = co_await http->send(std::move(request));
  if (!response.ok()) throw AiChatException(readRefusal(response.status, response.body).message);
  // An empty body on success counts as an empty object, so callers see missing keys rather than an
  // error.
  if (response.body.empty()) co_return Json::object();
  Json parsed = parseOrderedJsonOrDiscarded(response.body);
  if (!parsed.is_object()) throw AiChatException("Resposta inválida do servidor");
  co_return parsed;
}

Task<std::optional<AiSettings>> AiChatService::fetchSettings() {
  if (!accessToken_ || !accessToken_()) co_return std::nullopt;
  try {
    Json reply = co_await sendJson("GET", "/ai/settings", std::nullopt);
    AiSettings settings = AiSettings::fromJson(reply);
    // A reply without a config keeps the stored one.
    if (settings.userConfig) lastUserConfig() = settings.userConfig;
    co_return settings;
  } catch (...) {
    co_return std::nullopt;
  }
}

Task<AiConfigSaveResult> AiChatService::saveSettings(AiUserConfig config) {
  if (!accessToken_ || !accessToken_()) co_return AiConfigSaveResult{};
  try {
    // Built before the await: g++ 12 rejects a braced initializer list inside a co_await.
    Json body = Json::object();
    body["flLogEnabled"] = config.flLogEnabled;
    Json reply = co_await sendJson("PUT", "/ai/settings", std::move(body));
    // The config in the reply wins over the one sent; without one, the sent config is taken as in
    // force.
    AiUserConfig inForce = config;
    if (const Json* c = present(reply, "userConfig"); c != nullptr && c->is_object())
      inForce = AiUserConfig::fromJson(*c);
    lastUserConfig() = inForce;
    co_return AiConfigSaveResult{inForce};
  } catch (...) {
    co_return AiConfigSaveResult{};
  }
}

Task<std::optional<AiUserConfig>> AiChatService::grantPermission(std::string key, bool revoke) {
  if (!accessToken_ || !accessToken_()) co_return std::nullopt;
  try {
    Json body = Json::object();
    body[revoke ? "revokePermission" : "grantPermission"] = key;
    Json reply = co_await sendJson("PUT", "/ai/settings", std::move(body));
    const Json* c = present(reply, "userConfig");
    // Unlike saveSettings, nothing is assumed here: without a config in the reply the result is
    // none and the stored copy stays as it was.
    if (c == nullptr || !c->is_object()) co_return std::nullopt;
    AiUserConfig config = AiUserConfig::fromJson(*c);
    lastUserConfig() = config;
    co_return config;
  } catch (...) {
    co_return std::nullopt;
  }
}

Task<SimulationCreateResult> AiChatService::createSimulation(SimulationDraft draft) {
  // Unlike the settings calls, this one lets its exceptions reach the caller, who must catch them
  // to show the message.
  if (!accessToken_ || !accessToken_()) throw AiChatException(kNotSignedIn);
  Json body = Json::object();
  body["simulationDraft"] = draft.toJson();
  Json reply = co_await sendJson("POST", "/ai/questions/create", std::move(body));
  const Json* created = present(reply, "created");
  if (created == nullptr || !created->is_object())
    throw AiChatException("Resposta inválida do servidor");
  // A created object without an id still counts as success, with an empty id.
  co_return SimulationCreateResult{optText(*created, "id").value_or("")};
}

}  // namespace pexaro
