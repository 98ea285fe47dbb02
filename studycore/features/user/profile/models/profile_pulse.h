#pragma once
// This week's XP against last week and the best week: the texts of the "ESTA SEMANA" board.

#include <cstdint>
#include <string>

namespace pexaro {

struct ProfilePulse {
  int64_t weekXp = 0, activeDays = 0, lastWeekXp = 0, bestWeekXp = 0, bestDayXp = 0;

  int64_t xpToBeatLastWeek() const;
  int64_t xpToBeatBestWeek() const;
  double weekProgress() const;
  std::string daysLine() const;
  std::string headline() const;
  std::string support() const;
  bool operator==(const ProfilePulse&) const = default;

 private:
  bool firstWeek() const { return bestWeekXp == 0 && weekXp == 0 && bestDayXp == 0; }
};

}  // namespace pexaro
