#pragma once
// The chat screen's rules that need no display: the layout by width, the credit figures of the
// chip and the limits panel, when a quota window starts again and how that is worded, the
// process timeline's summary, the history panel's groups and ages, the empty state's greeting.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/date_time.h"
#include "features/screens/ai/models/ai_chat_response.h"
#include "features/screens/ai/models/ai_conversation.h"

namespace pexaro::aichat {

enum class AiLayout { compact, wide };
inline constexpr int kWideFromWidth = 900;
inline AiLayout layoutForWidth(int width) {
  return width >= kWideFromWidth ? AiLayout::wide : AiLayout::compact;
}

// The credits chip: its label ("7/10", or the bare credits when no whole message fits the day),
// its ring ratio, and whether it is drawn in the running-low colour.
struct CreditsChip {
  std::string label;
  double ratio = 0;
  bool exhausted = false;
  bool low = false;
};
CreditsChip creditsChip(int64_t creditsRemaining, int64_t messagesRemaining, int64_t messagesTotal);

// One quota window of the limits panel.
double usedRatio(const AiLimitWindow& w);
int64_t messagesLeft(const AiLimitWindow& w, int64_t costPerMessage);
int usedPercent(const AiLimitWindow& w);
std::string limitName(AiLimitKind kind);
std::string messagesLeftText(const AiLimitWindow& w, int64_t costPerMessage);
// The moment the window starts again: Brasília midnight (03:00 UTC) of the next day, Monday or
// first of the month.
DateTime limitResetAt(AiLimitKind kind, DateTime now);
std::string aiLimitResetText(DateTime resetAt, DateTime now);

// The process timeline's header once the answer is done.
std::string doneLabel(std::optional<int64_t> thinkingMs,
                      const std::optional<std::string>& autoLevelLabel);

// History panel.
struct ConversationGroup {
  std::string label;
  std::vector<const AiConversation*> conversations;
};
std::vector<ConversationGroup> groupByAge(const std::vector<AiConversation>& conversations,
                                          DateTime now);
std::vector<const AiConversation*> filterByTitle(const std::vector<AiConversation>& conversations,
                                                 const std::string& query);
std::string relativeTime(DateTime time, DateTime now);

// Empty state: "Boa tarde, Ana." from the local hour and the profile's first name.
std::string greetingTitle(int localHour, const std::optional<std::string>& firstName);

}  // namespace pexaro::aichat
