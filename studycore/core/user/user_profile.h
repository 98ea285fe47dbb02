#pragma once
// The signed-in user's row of "user_profiles" as the app holds it: one immutable value, read from
// the backend row or the disk copy and written back to the disk copy in the same JSON form.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

struct UserProfile {
  std::string userId;
  std::string name;
  std::string username;
  std::optional<std::string> avatarUrl;
  Json avatarConfig = Json::object();
  std::optional<std::string> bio;
  std::optional<std::string> state;
  std::optional<std::string> stateCode;
  std::optional<std::string> experience;
  std::vector<std::string> mainGoals;
  std::optional<std::string> dailyTime;
  std::optional<int64_t> birthMonth;
  std::optional<int64_t> birthYear;
  int64_t level = 1;
  int64_t xp = 0;
  int64_t currentStreak = 0;
  int64_t longestStreak = 0;
  int64_t totalQuestionsAnswered = 0;
  int64_t correctAnswers = 0;
  bool onboardingCompleted = false;
  std::optional<DateTime> onboardingCompletedAt;
  std::vector<std::string> userPermissions{"user"};
  bool showInRankings = true;
  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;
  DateTime cachedAt;

  // Throws RecordFormatError for a value of the wrong kind or an unreadable "_cached_at"; never
  // returns a half-built record.
  static UserProfile fromJson(const Json& map);
  // Exactly the 26 keys, in declaration order.
  Json toJson() const;

  struct Changes {
    std::optional<Json> avatarConfig = std::nullopt;
    std::optional<int64_t> currentStreak = std::nullopt;
    std::optional<bool> onboardingCompleted = std::nullopt;
    std::optional<DateTime> onboardingCompletedAt = std::nullopt;
    std::optional<bool> showInRankings = std::nullopt;
  };
  // Same stamp: an edited copy keeps the age of the fetch it came from.
  UserProfile copyWith(const Changes& changes) const;

  // Now minus cachedAt, in microseconds (negative when the clock went back).
  int64_t cacheAgeUs() const;
  bool isFresh() const;       // under 120 s
  bool isCacheValid() const;  // under 24 whole hours
  std::string toString() const;

  bool operator==(const UserProfile&) const = default;
};

}  // namespace pexaro
