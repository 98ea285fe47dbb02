#pragma once
// The daily XP behind the profile's XP chart: the own series alone (own profile) or beside the
// profile owner's (another user's profile, "get_xp_comparison").

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "features/user/profile/models/profile_showcase.h"

namespace pexaro {

// 999, "1.5K", "12K", "2.5M"; the separator is always a point.
std::string compactXp(int64_t x);

class XpComparisonData {
 public:
  // Throws RecordFormatError on a malformed reply.
  static XpComparisonData fromJson(const Json& map);
  static XpComparisonData solo(std::vector<XpDayPoint> points);

  const std::vector<XpDayPoint>& mine() const { return mine_; }
  const std::vector<XpDayPoint>& theirs() const { return theirs_; }
  bool isSolo() const { return solo_; }

  // 30, 15 or none (no chart).
  std::optional<int> windowDays() const;
  bool showChart() const { return windowDays().has_value(); }
  // Exactly `days` points, oldest first, the last one today (the study day).
  static std::vector<XpDayPoint> filledFor(const std::vector<XpDayPoint>& points, int days);
  // The seven-day moving average of a filled series: point i is the mean of points i-6..i (fewer
  // at the start), rounded to the nearest whole XP, halves away from zero.
  static std::vector<int64_t> movingAverage7(const std::vector<XpDayPoint>& series);
  std::string headline() const;
  std::string support() const;
  int64_t averageOnActiveDays() const;
  std::optional<XpDayPoint> bestDay() const;

 private:
  std::vector<XpDayPoint> mineFilled() const;
  int64_t sumLast(int offset) const;

  std::vector<XpDayPoint> mine_, theirs_;
  bool solo_ = false;
};

}  // namespace pexaro
