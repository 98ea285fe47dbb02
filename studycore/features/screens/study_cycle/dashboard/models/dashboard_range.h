#pragma once
// The ranges the study-cycle dashboard offers, by their number of weeks.

#include <array>

namespace pexaro {

enum class DashboardRange { w4, w12, w26, w52 };

inline constexpr std::array<DashboardRange, 4> kDashboardRanges{
    DashboardRange::w4, DashboardRange::w12, DashboardRange::w26, DashboardRange::w52};

constexpr int dashboardRangeWeeks(DashboardRange range) {
  switch (range) {
    case DashboardRange::w4:
      return 4;
    case DashboardRange::w12:
      return 12;
    case DashboardRange::w26:
      return 26;
    case DashboardRange::w52:
      break;
  }
  return 52;
}

}  // namespace pexaro
