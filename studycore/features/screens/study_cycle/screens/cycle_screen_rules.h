#pragma once
// The cycle screen's decisions, kept apart from its widgets: whether the home is in setup mode,
// which cards each layout shows and in what order, the AI nudge's week test and key, the texts of
// the small home cards and prompts, the welcome-back test and key, the guard that keeps a round
// marked dirty from reloading in a loop, and the menus' entries.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/date_time.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"

namespace pexaro {

class PreferencesStore;

// ---- layouts

enum class CycleHomeCard {
  alerts,
  setupHero,
  firstUseTip,
  strip,
  now,
  checkins,
  today,
  aiNudge,
  list,
  roundHero,
  groups,
  howItWorks,
};

// Not for a cycle of list groups only; else while the setup is not done, or done with an empty
// round.
bool cycleSetupMode(const CycleHomeData& data);

// The narrow layout's cards, top to bottom. `aiNudge` is the nudge's own test on the state.
std::vector<CycleHomeCard> narrowCycleCards(const CycleHomeData& data, bool aiNudge);

struct WideCycleCards {
  bool setup = false;                // one centred column (`left`) instead of two panes
  std::vector<CycleHomeCard> left;   // the single column in setup mode
  std::vector<CycleHomeCard> right;  // empty in setup mode
};
WideCycleCards wideCycleCards(const CycleHomeData& data, bool aiNudge);

// The two panes from this body width on.
inline constexpr double kCycleWideBody = 980;
inline bool cycleBodyIsWide(double width) {
  return width >= kCycleWideBody;
}
// The narrow list's side margins: 24 from 640 wide, 16 below.
inline double cycleNarrowMargin(double width) {
  return width >= 640 ? 24 : 16;
}

// ---- the small home cards

// Thursday to Sunday, a weekly target, less than 40 % of it invested and the setup done; `now`
// on the local clock.
bool cycleAiNudgeConsider(const StudyCycleState& state, const DateTime& now);
// "cycle_ai_nudge_" and the week start's date, taken from the parsed value.
std::string cycleAiNudgeKey(const StudyCycleState& state);
// Invested over target in whole per cent, halves away from zero.
int64_t cycleAiNudgePercent(const StudyCycleState& state);
std::string cycleAiNudgeText(const StudyCycleState& state);
inline constexpr const char* kCycleAiNudgeMessage =
    "Não consegui seguir meu ciclo essa semana. O que dá pra ajustar?";
inline constexpr const char* kCycleFirstUseKey = "ftour_cycle_intro";

std::string cycleCheckinsTitle(size_t count);
std::string cycleCheckinQuestion(const StudyPendingCheckin& checkin);

std::string cycleExamNoticeText(const StudyExamNotice& notice);
// Also the deadline sheet's title; `withLabel` puts the group's label and ": " first.
std::string cycleDeadlineBannerText(const StudyCycleGroup& group, bool withLabel);
std::string cycleDeadlineSheetTitle(const std::optional<DateTime>& target);
// "07/03" of the value's own calendar day.
std::string cycleShortDate(const DateTime& day);

// ---- dialogs

// How-it-works cards per row and each card's width in the inline grid.
int cycleHowItWorksColumns(double width);
double cycleHowItWorksCardWidth(double width);

std::string cycleArchivedCountLine(const StudyCycleGroup& group);

// A date picker's limits: today (local midnight), the day first selected, the last one.
struct CycleDateRange {
  DateTime first, initial, last;
};
CycleDateRange cycleDateRange(const DateTime& now, int initialDays);
// Whether `day` (local) may be picked.
bool cycleDateInRange(const CycleDateRange& range, const DateTime& day);

// ---- welcome back

// "cycle_welcome_back_" and the local date of the last activity.
std::string cycleWelcomeBackKey(const DateTime& lastActivity);
// The absence the prompt would greet: ten days or more without study while the round has
// pending blocks. None when the prompt already showed this run or for this absence (the store
// may be null: then only the run counts). Writes nothing.
struct CycleWelcomeBack {
  std::string key;
  int64_t days = 0;
};
std::optional<CycleWelcomeBack> cycleWelcomeBackDue(const StudyCycleState& state,
                                                    const PreferencesStore* store);
// The prompt is shown: marks the run and the absence (a failed write is ignored).
void cycleWelcomeBackShown(const CycleWelcomeBack& absence, PreferencesStore* store);
void resetCycleWelcomeBackForTesting();

// ---- automatic reloads

// A round marked dirty asks for one reload; another only once a clean round has been seen.
class CycleRecalculationGate {
 public:
  // True when a reload should be scheduled now.
  bool onBlocks(const StudyCycleRoundBlocks* round, bool busy, bool loading);
  bool requested() const { return requested_; }

 private:
  bool requested_ = false;
};

// ---- after a creation

// After an install the exam date is asked for: only for a group that exists, is not a list and
// has no date of its own or detected.
bool cycleAsksForExamDate(const StudyCycleGroup* group);

// The windows editor comes first when the cycle has no weekly time, unless the new group is a
// list (a group not found counts as not a list).
bool cycleCreationNeedsWindows(const StudyCycleState* state, const std::string& groupId,
                               bool hasAvailability);

// ---- menus

struct CycleMenuEntry {
  std::string label, key;
  char32_t icon = 0;
};
std::vector<CycleMenuEntry> cycleDesktopMenu();
std::vector<CycleMenuEntry> cycleCompactMenu();

// The toast after a windows save that changed the block length.
std::string cycleBlockFitMessage(int64_t fromMinutes, int64_t toMinutes);

}  // namespace pexaro
