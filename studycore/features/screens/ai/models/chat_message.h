#pragma once
// Chat message records and the storage form a message keeps inside a stored conversation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

enum class ChatRole { user, assistant };

struct AiProcessStep {
  std::string key;
  std::string label;
  static AiProcessStep fromJson(const Json& j);
  Json toJson() const;
  bool operator==(const AiProcessStep&) const = default;
};

struct AiQuestionAttachment {
  std::string source;
  std::string id;
  std::string label;
  std::string preview;
  static AiQuestionAttachment fromJson(const Json& j);
  Json toJson() const;
  Json toRequestJson() const;
  // The same question when source and id are equal.
  bool operator==(const AiQuestionAttachment& o) const { return source == o.source && id == o.id; }
};

struct AiInsightCard {
  std::string id;
  std::string title;
  std::string value;
  std::optional<std::string> subtitle;
  std::string accent = "purple";
  static AiInsightCard fromJson(const Json& j);
  Json toJson() const;
  bool operator==(const AiInsightCard&) const = default;
};

struct AiSuggestedRoute {
  std::string label;
  std::string route;
  std::optional<std::string> reason;
  static AiSuggestedRoute fromJson(const Json& j);
  Json toJson() const;
  bool operator==(const AiSuggestedRoute&) const = default;
};

struct AiPermissionRequest {
  std::string key;
  std::string title;
  std::string impact;
  bool reversible = true;
  bool requiresConfirmation = true;
  static AiPermissionRequest fromJson(const Json& j);
  Json toJson() const;
  bool operator==(const AiPermissionRequest&) const = default;
};

struct SimulationState {
  bool isSim = true;
  bool readyToCreate = false;
  std::vector<std::string> missingContext;
  int64_t questionCount = 0;
  std::string mode = "individual";
  static SimulationState fromJson(const Json& j);
  Json toJson() const;
  bool operator==(const SimulationState&) const = default;
};

struct SimulationDraft {
  std::string mode = "individual";
  std::string title;
  std::string summary;
  int64_t questionCount = 0;
  std::string sourceLabel = "Banco de questões";
  std::optional<std::string> subject;
  std::optional<std::string> topic;
  std::optional<std::string> olympiad;
  std::optional<std::string> difficulty;
  bool personalized = true;
  std::vector<std::string> participants;
  std::vector<std::string> questionIds;
  std::vector<std::string> questionCandidates;
  std::vector<std::string> missingContext;
  bool ready = false;
  std::optional<std::string> buttonLabel;
  static SimulationDraft fromJson(const Json& j);
  Json toJson() const;
  bool operator==(const SimulationDraft&) const = default;
};

struct ChatMessage;

// What ChatMessage::copyWith replaces; a field left empty keeps the old value (so a field cannot
// be cleared this way). Role, timestamp, images and attachments never change.
struct ChatMessageChanges {
  std::optional<std::string> content{};
  std::optional<std::vector<AiProcessStep>> steps{};
  std::optional<int64_t> thinkingMs{};
  std::optional<std::string> autoLevelLabel{};
  std::optional<bool> isProcessing{};
  std::optional<std::string> sessionSummary{};
  std::optional<std::vector<AiInsightCard>> insightCards{};
  std::optional<std::vector<AiSuggestedRoute>> suggestedRoutes{};
  std::optional<SimulationDraft> simulationDraft{};
  std::optional<SimulationState> simulationState{};
  std::optional<Json> studyCyclePlan{};
  std::optional<AiPermissionRequest> permission{};
  std::optional<std::string> permissionOutcome{};
};

struct ChatMessage {
  ChatRole role = ChatRole::user;
  std::string content;
  DateTime timestamp;
  std::vector<AiProcessStep> steps;
  std::optional<int64_t> thinkingMs;
  std::optional<std::string> autoLevelLabel;
  bool isProcessing = false;
  std::optional<std::string> sessionSummary;
  std::vector<AiInsightCard> insightCards;
  std::vector<AiSuggestedRoute> suggestedRoutes;
  std::optional<SimulationDraft> simulationDraft;
  std::optional<SimulationState> simulationState;
  // The study-cycle plan in its written form (StudyCyclePlan::toJson of what the reply held).
  std::optional<Json> studyCyclePlan;
  // What applying that plan gave back (the created group's id, or "applied"); set once.
  std::optional<std::string> studyCyclePlanApplied;
  std::optional<AiPermissionRequest> permission;
  std::optional<std::string> permissionOutcome;
  std::vector<std::vector<uint8_t>> images;  // memory only, never stored
  std::vector<AiQuestionAttachment> questionAttachments;

  // Reads the storage form (the name is historical). Throws RecordFormatError on a wrong kind.
  static ChatMessage fromHistoryJson(const Json& j);
  Json toStorageJson() const;
  // What goes to the AI service as an earlier turn.
  Json toHistoryJson() const;
  // A copy with the given fields replaced, e.g. m.copyWith({.content = text}).
  ChatMessage copyWith(const ChatMessageChanges& changes) const;

  bool operator==(const ChatMessage&) const = default;
};

}  // namespace pexaro
