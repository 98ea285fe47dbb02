#pragma once
// The focus cockpit: today's totals and sessions, the week against its goal, the all-time
// records, this week's race and the last closed week, read from "get_focus_cockpit". Also the
// celebrations a refresh may bring (a milestone, the goal, a record, a better race position).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"
#include "features/screens/timer/models/focus_common.h"

namespace pexaro {

struct FocusTodayItem {
  std::string id;
  DateTime startedAt;
  int64_t seconds = 0;
  std::string activity = "estudo";

  static FocusTodayItem fromJson(const Json& j);
  bool operator==(const FocusTodayItem&) const = default;
};

struct FocusToday {
  FocusDay day = 0;
  int64_t focusSeconds = 0;
  int64_t sessions = 0;
  int64_t breakSeconds = 0;
  // Today's focus seconds that already earned XP: `creditedToday` of focusXpFor.
  int64_t xpCreditedSeconds = 0;
  // What the ledger paid for today's sessions (each paid on its own); none from an older server.
  std::optional<int64_t> xpCredited;
  std::vector<FocusTodayItem> items;

  static FocusToday fromJson(const Json& j);
  bool operator==(const FocusToday&) const = default;
};

// The current week, Sunday first.
struct FocusWeek {
  FocusDay weekStart = focusDayOf(2000, 1, 1);
  // Below 1: no goal.
  int64_t goalMinutes = 0;
  int64_t focusSeconds = 0;
  // Focus seconds a day, Sunday first; at least 7 entries.
  std::vector<int64_t> days = std::vector<int64_t>(7, 0);
  bool bonusPaid = false;
  int64_t bonusXp = 0;
  int64_t bonusMinGoalMinutes = 0;

  static FocusWeek fromJson(const Json& j);
  bool hasGoal() const { return goalMinutes >= 1; }
  // (focus + running extra) / goal, clamped to 0..1; 0 without a goal.
  double progress(int64_t extraRunningSeconds = 0) const;
  bool operator==(const FocusWeek&) const = default;
};

struct FocusRecord {
  int64_t seconds = 0;
  std::optional<FocusDay> date;

  // None for a value that is not a non-empty object or whose "seconds" is 0 or less.
  static std::optional<FocusRecord> fromJson(const Json& v, std::string_view dateKey);
  bool operator==(const FocusRecord&) const = default;
};

struct FocusRecords {
  std::optional<FocusRecord> bestDay;    // date: the day
  std::optional<FocusRecord> bestWeek;   // date: the week's first day
  std::optional<FocusRecord> bestMonth;  // date: the month's first day
  std::optional<FocusRecord> longestSession;
  int64_t bestStreakDays = 0;
  int64_t currentStreak = 0;
  std::optional<int64_t> bestPosition;
  int64_t weeksRanked = 0;
  int64_t podiums = 0;
  // All-time focus seconds (the milestones).
  int64_t totalSeconds = 0;
  std::optional<FocusDay> firstDay;

  static FocusRecords fromJson(const Json& j);
  bool operator==(const FocusRecords&) const = default;
};

struct FocusRival {
  int64_t position = 0;
  std::optional<std::string> name;
  std::optional<std::string> username;
  int64_t seconds = 0;
  bool isMe = false;

  // None for a value that is absent, not an object or empty. A name of the wrong kind throws.
  static std::optional<FocusRival> fromJson(const Json& v);
  // "@user", else the first word of the name, else "alguém".
  std::string handle() const;
  bool operator==(const FocusRival&) const = default;
};

struct FocusRace {
  int64_t participants = 0;
  std::optional<int64_t> position;
  int64_t seconds = 0;
  std::optional<FocusRival> ahead;
  std::optional<FocusRival> behind;
  std::vector<FocusRival> podium;

  static FocusRace fromJson(const Json& j);
  // Seconds still needed to pass the rival ahead (never below 0); none without one.
  std::optional<int64_t> gapToAhead(int64_t extraRunningSeconds = 0) const;
  bool operator==(const FocusRace&) const = default;
};

struct FocusLastWeek {
  int64_t seconds = 0;
  std::optional<int64_t> position;
  std::optional<int64_t> participants;

  // None for a value that is absent, not an object or empty.
  static std::optional<FocusLastWeek> fromJson(const Json& v);
  bool operator==(const FocusLastWeek&) const = default;
};

struct FocusCockpit {
  FocusToday today;
  FocusWeek week;
  FocusRecords records;
  FocusRace race;
  std::optional<FocusLastWeek> lastWeek;

  // Missing parts read as their defaults; a text key of the wrong kind throws RecordFormatError.
  static FocusCockpit fromJson(const Json& reply);
  bool operator==(const FocusCockpit&) const = default;
};

// ---- celebrations

struct FocusMilestoneCelebration {
  int64_t hours = 0;
  bool operator==(const FocusMilestoneCelebration&) const = default;
};

struct FocusGoalCelebration {
  int64_t goalMinutes = 0;
  // The goal bonus paid with this refresh; 0 when none.
  int64_t bonusXp = 0;
  bool operator==(const FocusGoalCelebration&) const = default;
};

enum class FocusRecordKind { day, week, session };

struct FocusRecordCelebration {
  FocusRecordKind kind = FocusRecordKind::day;
  int64_t seconds = 0;
  bool operator==(const FocusRecordCelebration&) const = default;
};

struct FocusRankCelebration {
  // None when the user was not ranked before.
  std::optional<int64_t> previousPosition;
  int64_t newPosition = 0;
  // The handle of the rival who was ahead before.
  std::optional<std::string> passedRival;
  bool operator==(const FocusRankCelebration&) const = default;
};

// One of the four; the alternatives' order is the presentation order.
using FocusCelebration = std::variant<FocusMilestoneCelebration, FocusGoalCelebration,
                                      FocusRecordCelebration, FocusRankCelebration>;

// Goal, rank and record celebrations between two cockpits of the same user, in detection order.
std::vector<FocusCelebration> detectFocusCelebrations(const FocusCockpit& before,
                                                      const FocusCockpit& after);
// Sorted by kind (milestone, goal, record, rank), detection order kept within a kind.
std::vector<FocusCelebration> orderFocusCelebrations(std::vector<FocusCelebration> list);

}  // namespace pexaro
