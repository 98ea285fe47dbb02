#pragma once
// What the Today page's views show for given numbers, without any widget: the colour roles, the
// hero's choice, the plan's connector and progress, the goal sentence, ring and week bars, the
// league sentence, badge and change, the streak pill and the small texts they are made of.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"

namespace pexaro {

// The dark colour roles of the Today, Practice and League pages (they have no light variant).
namespace today_colour {
inline constexpr Color kPage{palette::kPageBackground};
inline constexpr Color kPanel{palette::kSurface};
inline constexpr Color kPanelBorder{palette::kRaisedSurface};
inline constexpr Color kRaised{palette::kTile};
inline constexpr Color kStrongBorder{palette::kOutline};
inline constexpr Color kTrack{0xFF383838};  // One-off: the ring's track.
inline constexpr Color kWell{palette::kGrey1F};
inline constexpr Color kMuted{palette::kTertiaryText};
inline constexpr Color kSecondary{palette::kSecondaryText};
inline constexpr Color kAccent{palette::kAccentGold};
inline constexpr Color kSuccess{palette::kSuccess};
inline constexpr Color kWarning{palette::kStreakOrange};
inline constexpr Color kDanger{palette::kErrorRed};
inline constexpr Color kAiPurple{palette::kAiPurple};
inline constexpr Color kNewsBlue{palette::kInfo};
inline constexpr Color kSealAmber{palette::kWarning};
inline constexpr Color kSilver{palette::kSilver};
inline constexpr Color kBronze{palette::kBronze};
inline constexpr Color kText{palette::kWhite};
}  // namespace today_colour

inline constexpr int kTodayDailyGoalXp = 50;
// The wide layout from this available width on.
inline constexpr double kTodayWideFrom = 980;
inline bool todayWideLayout(double width) {
  return width >= kTodayWideFrom;
}

enum class TodayStreakTone { safe, atRisk, none };

// ---- hero and plan ----

enum class TodayHeroKind { skeleton, dayClosed, closeTheGoal, step };
TodayHeroKind todayHeroKind(bool loading, bool hasNextStep, int todayXp);
// The step hero's identity: a new identity cross-fades, the same one stays in place.
std::string todayHeroIdentity(TodayHeroKind kind, int stepKind, std::string_view title);
inline bool todayHeroCrossFades(const std::optional<std::string>& shown, const std::string& next) {
  return shown && *shown != next;
}
inline constexpr int kTodayHeroFadeMs = 260;

std::string todayDayClosedLine(int todayXp, int streakDays);
std::string todayCloseGoalTitle(int todayXp);
const char* todayStepHint(bool atRisk);
std::string todayHeroLabel(std::string_view eyebrow, std::string_view title);

// The connector line of a plan row: none (a plan of one step), through the whole row, from the
// node down (first row) or from the top down to the node (last row).
enum class TodayConnector { none, full, fromNode, toNode };
TodayConnector todayConnector(bool first, bool last);

struct TodayPlanProgress {
  std::vector<bool> segments;  // true: done (success colour)
  std::string text;
};
TodayPlanProgress todayPlanProgress(int done, int required);

// What Enter (and the wide page's start) opens.
enum class TodayStart { nextStep, nextOptional, practice };
TodayStart todayStartNext(bool hasNextStep, bool hasNextOptional);

// ---- goal, week and level ----

std::string todayGoalLine(int todayXp);
struct TodayRingLook {
  bool reached = false;
  Color arc;
  std::string xpText;    // today's XP (not shown when reached)
  std::string goalText;  // "/50 XP"
};
TodayRingLook todayRingLook(double progress, int todayXp, int goal = kTodayDailyGoalXp);

struct TodayWeekBar {
  double ratio = 0;
  double height = 0;
  Color colour;
  bool today = false;
};
std::vector<TodayWeekBar> todayWeekBars(const std::vector<int>& values, int todayIndex,
                                        double tallest);
const char* todayWeekLetter(int index);
int todayWeekSum(const std::vector<int>& values);
double todayLevelProgress(int xpInLevel, int xpForLevel);

// ---- league, events, news ----

std::string todayLeagueSentence(int position, std::optional<int> xpToNext,
                                const std::optional<std::string>& rivalName);
// Silver for second, bronze for third, the accent for every other place (first included).
Color todayMedalColour(int position);
// The position number of a board row: accent, silver, bronze, muted.
Color todayRowPositionColour(int position);
std::string todayRowName(std::string_view name, bool isMe);

struct TodayDeltaLook {
  bool shown = false;
  bool up = false;
  Color colour;
  int amount = 0;
};
TodayDeltaLook todayDeltaLook(std::optional<int> change);

std::string todayEventSubline(std::string_view olympiad, std::string_view when);
// An olympiad slug is used in a location only when made of letters, digits and hyphens.
bool todaySafeSlug(std::string_view slug);
// Where an event row leads: its olympiad's page when the slug is safe, else the calendar; none
// when that screen does not exist (`exists` tells).
std::optional<std::string> todayEventRoute(const std::optional<std::string>& slug,
                                           const std::function<bool(const std::string&)>& exists);

// ---- header ----

struct TodayStreakPillLook {
  Color icon, fill, number;
  std::optional<Color> outline;
  std::string count;
  std::string label;  // for assistive technologies
};
TodayStreakPillLook todayStreakPill(TodayStreakTone tone, int days);
std::string todayGreetingLine(std::string_view greeting, std::string_view firstName);
// The first letter in upper case ("sábado, 12 dez" → "Sábado, 12 dez").
std::string todayCapitalised(std::string_view text);
const char* todaySearchPlaceholder(bool aiOffered);

}  // namespace pexaro
