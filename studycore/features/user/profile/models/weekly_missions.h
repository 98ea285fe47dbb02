#pragma once
// The week's missions of the signed-in user (the "missions" block of the own profile document)
// and the texts of their progress.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct WeeklyMission {
  std::string code, title, description;
  std::string icon = "target";
  Color iconColor = palette::kBrandPurple;
  std::string triggerType;
  int64_t targetValue = 1;
  int64_t progress = 0;
  int64_t xpReward = 0;
  bool isCompleted = false;
  bool isClaimed = false;
  std::optional<DateTime> completedAt;

  // A value of the wrong kind throws RecordFormatError; unreadable dates and colours fall back.
  static WeeklyMission fromJson(const Json& map);
  // The same mission, claimed.
  WeeklyMission copyWith(bool claimed = true) const;
  std::string remainingLabel() const;
  std::string progressLabel() const;
  double progressPercent() const;
  char32_t iconData() const;
  // "#RRGGBB" opaque, "#RGB" opaque shorthand, other forms as 0xAARRGGBB; none, empty or
  // unreadable give #8B45A3.
  static Color parseHex(const std::optional<std::string>& text);
  // "25min", "2h", "1h30min".
  static std::string formatHours(int64_t seconds);
  bool operator==(const WeeklyMission&) const = default;
};

struct WeeklyMissionsData {
  DateTime weekStart;
  DateTime weekEnd;
  std::vector<WeeklyMission> missions;

  static WeeklyMissionsData fromJson(const Json& map);
  bool isEmpty() const { return missions.empty(); }
  int completedCount() const;
  int64_t daysRemaining() const;
  WeeklyMissionsData copyWithMission(const WeeklyMission& mission) const;
  bool operator==(const WeeklyMissionsData&) const = default;
};

}  // namespace pexaro
