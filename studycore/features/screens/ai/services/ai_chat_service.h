#pragma once
// The only client of the AI service: one chat turn as a stream of typed events, the user's AI
// settings and standing permissions, and the mock exams the AI proposes.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "core/async/task.h"
#include "core/services/image/image_compress.h"
#include "features/screens/ai/models/ai_chat_response.h"

namespace pexaro {

class HttpClient;

struct AiChatStatusEvent {
  AiProcessStep step;
  bool operator==(const AiChatStatusEvent&) const = default;
};
struct AiChatDeltaEvent {
  std::string text;
  bool operator==(const AiChatDeltaEvent&) const = default;
};
struct AiChatTitleEvent {
  std::string title;  // trimmed, never empty
  bool operator==(const AiChatTitleEvent&) const = default;
};
struct AiChatResetEvent {
  bool operator==(const AiChatResetEvent&) const = default;
};
struct AiChatCompleteEvent {
  AiChatResponse response;
  bool operator==(const AiChatCompleteEvent&) const = default;
};
struct AiChatErrorEvent {
  std::string error;
  bool operator==(const AiChatErrorEvent&) const = default;
};
struct AiCreditLimitEvent {
  AiUsage usage;
  std::string error = "Seus créditos acabaram.";
  bool operator==(const AiCreditLimitEvent&) const = default;
};
struct AiLevelRequiredEvent {
  int64_t requiredLevel = 5;
  bool operator==(const AiLevelRequiredEvent&) const = default;
};

using AiChatStreamEvent =
    std::variant<AiChatStatusEvent, AiChatDeltaEvent, AiChatTitleEvent, AiChatResetEvent,
                 AiChatCompleteEvent, AiChatErrorEvent, AiCreditLimitEvent, AiLevelRequiredEvent>;
using AiChatEventSink = std::function<void(const AiChatStreamEvent&)>;

class AiChatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AiUserConfig {
  bool flLogEnabled = true;
  std::vector<std::string> grantedPermissions;
  static AiUserConfig fromJson(const Json& j);
  Json toJson() const;  // only {"flLogEnabled": value}
  AiUserConfig copyWith(bool newFlLogEnabled) const {
    AiUserConfig c = *this;
    c.flLogEnabled = newFlLogEnabled;
    return c;
  }
  bool operator==(const AiUserConfig&) const = default;
};

struct AiQualityLevel {
  std::string id;
  std::string label;
  std::string description;
  static AiQualityLevel fromJson(const Json& j);
  static const std::vector<AiQualityLevel>& defaults();
  bool operator==(const AiQualityLevel&) const = default;
};

struct AiSettings {
  int64_t dailyCredits = 0;
  int64_t dailyCreditsRemaining = 0;
  std::map<std::string, int64_t> creditsPerMessage;
  std::vector<AiQualityLevel> qualityLevels;
  std::string defaultQuality = "auto";
  std::optional<AiUserConfig> userConfig;
  std::optional<AiLimits> limits;
  // Throws RecordFormatError when a key read here holds the wrong kind.
  static AiSettings fromJson(const Json& j);
  static const std::map<std::string, int64_t>& defaultCosts();
  bool operator==(const AiSettings&) const = default;
};

struct AiConfigSaveResult {
  std::optional<AiUserConfig> userConfig;  // none: nothing was saved
};

struct SimulationCreateResult {
  std::string id;
};

// One turn's inputs, as the controller builds them.
struct AiChatTurn {
  AiUserConfig aiConfig;
  Json appContext = Json::object();
  std::optional<std::string> flLog;
  std::vector<ChatMessage> history;
  std::optional<std::vector<PickedCompressedImage>> images;
  std::string message;
  std::string quality = "auto";
  std::optional<std::vector<AiQuestionAttachment>> questionAttachments;
  std::optional<std::string> sessionSummary;
};

struct AiChatLimits {
  std::chrono::milliseconds headers{30000};  // until the stream's status and headers
  std::chrono::milliseconds betweenLines{60000};
  std::chrono::milliseconds jsonConnect{30000};
  std::chrono::milliseconds jsonReceive{90000};
  // Largest event payload taken from the stream; a larger one ends the turn.
  std::size_t maxEventBytes = 2 * 1024 * 1024;
  // Largest answer text of one turn (the deltas together): a longer one ends the turn with
  // kTooLong and keeps what arrived, so an endless answer cannot grow the chat without a bound.
  std::size_t maxAnswerBytes = 1024 * 1024;
  // Largest stream of one turn, every line of every event together: events that are each within
  // their bound (statuses, tools) cannot keep the main loop reading without an end. Past it the
  // turn ends with kTooLong, as an endless answer does.
  std::size_t maxStreamBytes = 8 * 1024 * 1024;
};

class AiChatService {
 public:
  using TokenGetter = std::function<std::optional<std::string>()>;

  AiChatService(std::shared_ptr<HttpClient> http, std::string baseUrl, TokenGetter accessToken,
                std::function<void()> onSuspended = {}, AiChatLimits limits = {});
  // Wired to the signed-in session, the app's HTTP client and the AI service's address.
  static std::unique_ptr<AiChatService> create();
  // The AI service's address for create(): the build's setting unless replaced here (a stand-in
  // on another port); empty restores the build's.
  static void setServiceBase(std::string url);
  ~AiChatService();
  AiChatService(const AiChatService&) = delete;
  AiChatService& operator=(const AiChatService&) = delete;

  // Runs one turn; every event goes to `sink` in order, and the task ends with the turn. It
  // never throws: failures arrive as one error event. Starting a turn cancels the one before.
  Task<void> streamMessage(AiChatTurn turn, AiChatEventSink sink);
  // Closes the turn in flight; nothing more of it is delivered.
  void cancelStream();
  bool streaming() const;

  Task<std::optional<AiSettings>> fetchSettings();
  Task<AiConfigSaveResult> saveSettings(AiUserConfig config);
  Task<std::optional<AiUserConfig>> grantPermission(std::string key, bool revoke = false);
  Task<SimulationCreateResult> createSimulation(SimulationDraft draft);

  // Shared by every instance; emptied when the account signs out.
  static std::optional<AiUserConfig>& lastUserConfig();

  // The request body of a turn.
  static Json buildPayload(const AiChatTurn& turn);
  // One dispatched event block; none for the blocks that give nothing. Throws on a payload
  // that cannot be read.
  static std::optional<AiChatStreamEvent> parseStreamEvent(const std::string& name,
                                                           const std::string& data);
  // The error of a refused turn (status 400 and above), or the level event.
  struct Refusal {
    std::optional<AiLevelRequiredEvent> level;
    std::string message;
    bool suspended = false;
  };
  static Refusal readRefusal(int status, const std::string& body);

  static constexpr const char* kNotSignedIn = "Usuário não autenticado";
  static constexpr const char* kTimeout =
      "O Pexaro AI demorou demais para responder. Tente novamente.";
  static constexpr const char* kFailed = "Não foi possível conversar com o Pexaro AI.";
  static constexpr const char* kTooLong =
      "A resposta ficou longa demais e foi interrompida. Peça uma resposta mais curta.";

 private:
  struct Turn;
  Task<Json> sendJson(std::string method, std::string path, std::optional<Json> body);

  std::shared_ptr<HttpClient> http_;
  std::string baseUrl_;
  TokenGetter accessToken_;
  std::function<void()> onSuspended_;
  AiChatLimits limits_;
  std::shared_ptr<Turn> active_;
};

}  // namespace pexaro
