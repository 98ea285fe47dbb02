#pragma once
// The ranges the study-cycle dashboard offers, by their number of weeks.

#include <array>
#include <optional>
#include <string_view>

namespace pexaro {

enum class DashboardRange { w4, w12, w26, w52 };

inline constexpr std::array<DashboardRange, 4> kDashboardRanges{
    DashboardRange::w4, DashboardRange::w12, DashboardRange::w26, DashboardRange::w52};

inline constexpr DashboardRange kDefaultDashboardRange = DashboardRange::w12;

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

// Shown in the exports.
constexpr std::string_view dashboardRangeLabel(DashboardRange range) {
  switch (range) {
    case DashboardRange::w4:
      return "4 semanas";
    case DashboardRange::w12:
      return "12 semanas";
    case DashboardRange::w26:
      return "6 meses";
    case DashboardRange::w52:
      break;
  }
  return "1 ano";
}

// Shown on the range chips.
constexpr std::string_view dashboardRangeShortLabel(DashboardRange range) {
  switch (range) {
    case DashboardRange::w4:
      return "4 sem";
    case DashboardRange::w12:
      return "12 sem";
    case DashboardRange::w26:
      return "6 meses";
    case DashboardRange::w52:
      break;
  }
  return "1 ano";
}

// The range of a week count as the route carries it ("4", "12", "26", "52"); none for anything
// else, a missing text included.
std::optional<DashboardRange> parseDashboardRange(std::optional<std::string_view> text);

}  // namespace pexaro
