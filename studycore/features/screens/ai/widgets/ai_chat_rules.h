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
#include "features/screens/study_cycle/models/study_cycle_plan.h"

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

// Where an anchored menu goes: just above or below its anchor, on the asked side when it fits
// there, kept inside the window and clear of the insets. All in the overlay's coordinates.
enum class AiDropdownSide { above, below };
enum class AiDropdownAlignment { centreLeft, centreRight, centre };
struct DropdownRect {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};
struct DropdownRequest {
  DropdownRect anchor;
  AiDropdownSide side = AiDropdownSide::below;
  double width = 268;
  AiDropdownAlignment alignment = AiDropdownAlignment::centreLeft;
  double bottomInset = 0, safeTop = 0, safeBottom = 0;
};
struct DropdownPlacement {
  DropdownRect frame;  // the menu's box; its height is at most the limit
  AiDropdownSide placed = AiDropdownSide::below;
  double heightLimit = 0;  // rows taller than this are cut off
};
// `naturalHeight`: what the menu's rows need at the menu's width.
DropdownPlacement placeDropdown(const DropdownRequest& request, double overlayWidth,
                                double overlayHeight, double naturalHeight);

// Empty state: "Boa tarde, Ana." from the local hour and the profile's first name.
std::string greetingTitle(int localHour, const std::optional<std::string>& firstName);

// Study-cycle plan card: its title by the plan's kind ("Novo ciclo", "Ajuste de pesos", ...;
// "Proposta" for a kind this version does not know) and its chips (the group's label, "1
// matéria", "9 conteúdos", "2 ajustes", each only when it says something).
std::string cyclePlanCardTitle(StudyCyclePlanKind kind);
std::vector<std::string> cyclePlanCardChips(const StudyCyclePlan& plan);
// Whether the card offers the plan's review: an applicable plan not applied yet (a second apply
// would create its group or add its topics twice).
bool cyclePlanCardOffersReview(const StudyCyclePlan& plan, bool applied);
// Whether an answer shows its plan card: only the newest plan, and only once a permission the
// answer asked for was granted (a denied one hides it for good).
bool showsCyclePlanCard(bool isLatestCyclePlan, bool hasPlan, bool asksPermission,
                        const std::optional<std::string>& permissionOutcome);

// Insight card: the colour its accent names ("gold", "blue", "green"; anything else purple),
// compared exactly.
uint32_t insightAccentColour(const std::string& accent);

// Mock-exam proposal card: ready and the missing items take the proposal's state when the answer
// carries one; the chips in their order, each with its kind (for its icon).
enum class DraftChipKind { count, subject, topic, olympiad, difficulty, individual, multiplayer };
struct DraftChip {
  DraftChipKind kind;
  std::string text;
  bool operator==(const DraftChip&) const = default;
};
struct DraftCard {
  std::string title;  // "Proposta de Simulado" when the proposal has none
  bool ready = false;
  std::vector<DraftChip> chips;
  std::string missing;  // "Ainda preciso saber: a, b"; empty when nothing is missing
  std::string buttonLabel;
};
// "Fácil", "Médio", "Difícil" by the lower-cased difficulty; another word in lower case; none
// when absent or empty.
std::optional<std::string> difficultyLabel(const std::optional<std::string>& difficulty);
DraftCard draftCard(const SimulationDraft& draft, const std::optional<SimulationState>& state);

// Process timeline: open by default only while the answer streams in the wide layout; the
// student's own choice, once made, holds.
bool timelineExpanded(std::optional<bool> chosen, bool processing, AiLayout layout);
// The shimmer's three stops (left to right) at the 0..1 phase of its 1400 ms cycle.
struct ShimmerStops {
  double a, b, c;
};
ShimmerStops shimmerStops(double t);

// Narrow history drawer: where the panel's left edge lies for a drag offset (the travel is 328,
// the panel 288 wide), the dimming factor there, and whether a drag ending at `offset` with
// `velocity` (pixels per second, rightwards positive) leaves it open.
inline constexpr double kDrawerWidth = 288;
inline constexpr double kDrawerTravel = 328;
double drawerLeftEdge(double dragOffset);
double drawerDim(double leftEdge);
bool drawerSettlesOpen(double dragOffset, double velocity);

}  // namespace pexaro::aichat
