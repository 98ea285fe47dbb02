#pragma once
// What the focus rails say and where the day timeline draws, worked out without a display:
// today's captions, the race's headline, line and bar, the podium and last-week lines, and the
// two halves of the narrow strip. L is the running focus session's whole seconds (0 when none).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/palette.h"
#include "core/utils/date_time.h"
#include "features/screens/timer/models/activity_item.h"
#include "features/screens/timer/models/focus_cockpit.h"

namespace pexaro::timer_ui {

inline constexpr uint32_t kRankGold = palette::kAccentGold.argb();
inline constexpr uint32_t kRankSilver = palette::kSilver.argb();
inline constexpr uint32_t kRankBronze = palette::kBronze.argb();
inline constexpr uint32_t kRailGreen = palette::kSuccess.argb();
inline constexpr uint32_t kRailGrey = palette::kTertiaryText.argb();
inline constexpr uint32_t kRailSecondary = palette::kSecondaryText.argb();

uint32_t rankColour(std::optional<int64_t> position);

struct TodayRailText {
  std::string total;  // dur(F + L), "0min" when nothing
  bool totalDim = false;
  std::string sessions;  // "3 sessões"
  std::string xp;        // "+12 XP"
  std::optional<std::string> breaks;
  bool live = false;
  bool halfXpNotice = false;
};
TodayRailText todayRail(const FocusToday& today, int64_t live);
inline constexpr const char* kHalfXpNotice =
    "Passou de 3 h hoje: o foco agora rende meio XP por minuto.";

struct TimelineBlock {
  double x = 0, width = 0, height = 0;
  uint32_t colour = 0;
  bool isBreak = false;
  std::string tooltip;
};
struct DayTimeline {
  std::vector<TimelineBlock> blocks;
  std::optional<TimelineBlock> running;
  double nowX = 0;
};
using ActivityResolver = std::function<ActivityItem(const std::string&)>;
// `now` is the device's local time; the strip spans its calendar day.
DayTimeline dayTimeline(const std::vector<FocusTodayItem>& items, int64_t live, double width,
                        const DateTime& now, const ActivityResolver& resolve);
// "14:05" in local time.
std::string hourMinute(const DateTime& t);

struct RaceRailText {
  std::string headline;
  std::optional<std::string> line;
  std::optional<double> progress;
  bool highlighted = false;
  std::string badge;  // "4º", empty: the ranking glyph
  uint32_t badgeColour = 0;
};
RaceRailText raceRail(const FocusRace& race, int64_t live);
inline constexpr const char* kRaceRunningNote =
    "A sessão em andamento entra no ranking quando você salvar.";

struct PodiumRowText {
  std::string position;
  uint32_t positionColour = 0;
  std::string name;
  bool isMe = false;
  std::string duration;
};
PodiumRowText podiumRow(const FocusRival& rival, int64_t extraSeconds);
std::string lastWeekLine(const FocusLastWeek& last);

struct StripHalf {
  std::string title, detail;
  uint32_t detailColour = kRailGrey;
  double ring = 0;  // goal half only
  uint32_t accent = 0;
};
StripHalf stripGoalHalf(const FocusWeek& week, int64_t live);
StripHalf stripRaceHalf(const FocusRace& race, int64_t live);

// Zen mode's line under the dial: today's focus, the week's share of its goal and the race
// position, each only when there is one, joined by "   ·   ".
std::string zenContextLine(const FocusCockpit& cockpit, int64_t live);

// The goal editor's value texts and slider: minutes shown as "10h30", a seventh of them as
// "1h26" or "43min", the slider's 60..2400 in steps of 30.
std::string goalLabel(double minutes);
std::string goalPerDay(double minutes);
double goalSliderValue(double minutes);
double goalSliderSnap(double value);
inline double goalEditorStart(int64_t currentMinutes) {
  return currentMinutes >= 1 ? static_cast<double>(currentMinutes) : 600.0;
}
std::string goalPresetSubtitle(int hours);

// The running pill: "mm:ss" below an hour, "h:mm:ss" from one; clamped to 0..359 999 s.
std::string pillClock(int64_t seconds);
// The seconds the pill shows at `nowMs`: elapsed, or left of a target; a paused run's frozen
// elapsed time when it carries one.
int64_t pillSeconds(int64_t startedAtMs, std::optional<int64_t> targetMs, bool paused,
                    std::optional<int64_t> pausedElapsedMs, int64_t nowMs);

}  // namespace pexaro::timer_ui
