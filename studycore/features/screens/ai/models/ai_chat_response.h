#pragma once
// The AI service's final reply of a turn and the usage quota that comes with it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/screens/ai/models/chat_message.h"

namespace pexaro {

enum class AiLimitKind { daily, weekly, monthly };

struct AiLimitWindow {
  AiLimitKind kind = AiLimitKind::daily;
  int64_t limit = 1;      // at least 1
  int64_t remaining = 0;  // 0 ... limit
  bool operator==(const AiLimitWindow&) const = default;
};

struct AiLimits {
  AiLimitWindow daily;
  std::optional<AiLimitWindow> weekly;
  std::optional<AiLimitWindow> monthly;

  // None when the daily total is below 1.
  static std::optional<AiLimits> fromParts(int64_t dailyTotal, int64_t dailyRemaining,
                                           std::optional<int64_t> weeklyTotal = std::nullopt,
                                           std::optional<int64_t> weeklyRemaining = std::nullopt,
                                           std::optional<int64_t> monthlyTotal = std::nullopt,
                                           std::optional<int64_t> monthlyRemaining = std::nullopt);
  // Daily, weekly, monthly; absent ones left out.
  std::vector<AiLimitWindow> windows() const;
  bool operator==(const AiLimits&) const = default;
};

struct AiUsage {
  int64_t dailyLimit = 0;
  int64_t remainingToday = 0;
  std::optional<AiLimits> limits;
  static AiUsage fromJson(const Json& j);
  bool operator==(const AiUsage&) const = default;
};

struct AiChatResponse {
  std::string reply;
  std::optional<std::string> sessionSummary;
  std::vector<AiInsightCard> insightCards;
  std::vector<AiSuggestedRoute> suggestedRoutes;
  std::optional<AiUsage> usage;
  std::optional<SimulationDraft> simulationDraft;
  std::optional<SimulationState> simulationState;
  // The plan in its written form; a plan that cannot be read (no rationale, wrong kind) is
  // dropped on its own, never the whole reply.
  std::optional<Json> studyCyclePlan;
  std::optional<std::string> title;
  std::optional<AiPermissionRequest> permission;
  std::optional<std::string> quality;

  static AiChatResponse fromJson(const Json& j);
  bool operator==(const AiChatResponse&) const = default;
};

namespace ai_json {
// Numbers truncated to integers; a non-number fails the record.
std::optional<int64_t> optTruncated(const Json& j, const char* key);
}  // namespace ai_json

}  // namespace pexaro
