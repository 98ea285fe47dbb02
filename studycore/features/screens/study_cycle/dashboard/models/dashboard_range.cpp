/*
 * Reads route text as one of the offered ranges: it trims blanks, parses a whole decimal number
 * and looks for a range with that many weeks, so "12" gives w12 while "13" and "12x" give none.
 */
#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"

#include <charconv>

namespace pexaro {

std::optional<DashboardRange> parseDashboardRange(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string_view s = *text;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // from_chars takes a minus sign but no plus, so one leading plus is dropped here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  for (DashboardRange r : kDashboardRanges)
    if (dashboardRangeWeeks(r) == n) return r;
  return std::nullopt;
}

}  // namespace pexaro
