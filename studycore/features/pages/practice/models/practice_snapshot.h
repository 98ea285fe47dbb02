#pragma once
// What the Practice tab draws, as one value built fresh on every read: the tools with their
// statistic lines and maintenance seals, the quick starts and the coming olympiad dates. The
// statistic texts are made here from plain numbers, so they are tested without any service.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/date_time.h"
#include "features/pages/today/models/today_snapshot.h"

namespace pexaro {

struct CalendarEvent;
enum class MaintenanceFeature;

struct PracticeTool {
  std::string id;
  std::string title;
  std::string description;
  char32_t icon = 0;
  uint32_t color = 0;  // 0xRRGGBB
  std::string route;
  std::optional<std::string> stat;
  std::optional<std::string> seal;
  bool operator==(const PracticeTool&) const = default;
};

struct PracticeQuickStart {
  std::string title;
  std::string subtitle;
  char32_t icon = 0;
  uint32_t color = 0;
  std::string route;
  bool operator==(const PracticeQuickStart&) const = default;
};

struct PracticeSnapshot {
  static constexpr size_t kMaxEvents = 6;
  std::vector<PracticeTool> tools;
  std::vector<PracticeQuickStart> quickStarts;
  std::vector<TodayEvent> events;
  bool aiAllowed = false;
  bool operator==(const PracticeSnapshot&) const = default;
};

// The rooms of the current week that the user created and joined.
struct WeeklyRooms {
  int64_t created = 0;
  int64_t joined = 0;
  bool operator==(const WeeklyRooms&) const = default;
};

// What the study-cycle line reads of the cycle state.
struct CycleStatInput {
  bool hasGroups = false;
  int64_t poolMinutesWeek = 0;
  std::optional<int64_t> blocksTotal;  // none without a block summary
  int64_t blocksDone = 0;
  int64_t targetSecondsWeek = 0;
  bool operator==(const CycleStatInput&) const = default;
};

namespace practice {

// "1 resolvida", "N resolvidas"; none below 1 or unknown.
std::optional<std::string> questionsStatLabel(std::optional<int64_t> answered);
std::optional<std::string> simulationsStatLabel(const std::optional<WeeklyRooms>& rooms);
std::optional<std::string> studyCycleStatLabel(const std::optional<CycleStatInput>& cycle);
// "59min de foco hoje", "2h de foco hoje", "2h 15min hoje".
std::optional<std::string> focusStatLabel(std::optional<int64_t> minutes);

struct ToolInputs {
  std::optional<std::string> questionsStat, simulationsStat, studyCycleStat, focusStat;
  bool aiAllowed = false;
  std::function<bool(MaintenanceFeature)> featureDown;
  // Whether a location has a screen; a tool whose screen is missing is left out.
  std::function<bool(const std::string&)> routeExists;
};
// The tools in their fixed order, the AI tutor last and only when allowed.
std::vector<PracticeTool> buildTools(const ToolInputs& in);

// The four quick starts, in order, before the route filter.
const std::vector<PracticeQuickStart>& allQuickStarts();
std::vector<PracticeQuickStart> buildQuickStarts(
    const std::function<bool(const std::string&)>& routeExists);

// Events not ended before `today` and not meant for school staff, nearest deadline first, six at
// most. `today` is the study day (date only).
std::vector<CalendarEvent> upcomingEvents(std::vector<CalendarEvent> all, const DateTime& today);
std::vector<TodayEvent> eventRows(const std::vector<CalendarEvent>& upcoming,
                                  const DateTime& today);

// The search entry's placeholder.
std::string searchPlaceholder(bool aiAllowed);

}  // namespace practice
}  // namespace pexaro
