#pragma once
// The one suggestion of the own profile page: the first of a fixed list of candidates that
// applies to the document and the performance breakdown.

#include <optional>
#include <string>

#include "core/theme/color.h"
#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/models/profile_showcase.h"

namespace pexaro {

enum class NextStepKind { claim, start, streak, weakSpot, nearEmblem, focus, keepGoing };

struct ProfileNextStep {
  NextStepKind kind = NextStepKind::keepGoing;
  std::string eyebrow, title, body, actionLabel;
  char32_t icon = 0;
  Color color;
  std::optional<std::string> route;
  std::optional<std::string> missionCode;

  static ProfileNextStep decide(const std::optional<PerformanceBreakdown>& breakdown,
                                const ProfileShowcase& document);
  static std::string routeForCategory(AchievementCategory category);
  static std::string routeForSlice(const PerformanceSlice& slice);
  static std::string leftPhrase(AchievementCategory category, int64_t left);
};

}  // namespace pexaro
