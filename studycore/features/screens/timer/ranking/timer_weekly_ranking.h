#pragma once
// The weekly focus board: rows ranked by the week's focused time, national or by state. The same
// JSON is the procedure's reply and the cached copy.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/user/name_style.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct TimerWeeklyRankingEntry {
  int64_t position = 0;
  std::string userId;
  std::string name;
  std::string username;
  std::optional<std::string> avatarUrl;
  int64_t totalSeconds = 0;
  int64_t currentStreak = 0;
  bool isCurrentUser = false;
  std::optional<std::string> stateCode;
  NameStyleConfig nameStyle;

  // A value of the wrong JSON type throws RecordFormatError.
  static TimerWeeklyRankingEntry fromJson(const Json& map);
  Json toJson() const;
  // The trimmed name, else "@username", else "Usuário".
  std::string displayName() const;
  // "< 1min", "45min", "2h", "1h 5min".
  std::string timeLabel() const;
  bool operator==(const TimerWeeklyRankingEntry&) const = default;
};

struct TimerWeeklyRankingData {
  std::vector<TimerWeeklyRankingEntry> entries;
  std::optional<TimerWeeklyRankingEntry> currentUser;
  std::string scope = "nacional";
  std::optional<std::string> stateCode;
  std::optional<DateTime> weekStart;

  static TimerWeeklyRankingData fromJson(const Json& map);
  Json toJson() const;
  bool currentUserInEntries() const;
  bool operator==(const TimerWeeklyRankingData&) const = default;
};

// "< 1min", "45min", "2h", "1h 5min" from whole seconds.
std::string weeklyRankingTimeLabel(int64_t totalSeconds);

}  // namespace pexaro
