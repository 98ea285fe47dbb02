#pragma once
// The totals of one focus-history export range.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pexaro {

struct HistoryStats {
  int64_t totalMinutes = 0;
  int64_t totalSessions = 0;
  int64_t averageMinutes = 0;
  std::map<std::string, int64_t> byActivity;
  std::vector<std::pair<std::string, int64_t>> topTags;  // most first, at most five
  int64_t longestSessionMinutes = 0;
  int64_t uniqueDays = 0;

  static HistoryStats empty() { return {}; }
  // "45min", "2h", "2h 15min", "0min".
  std::string totalTimeFormatted() const;
  bool operator==(const HistoryStats&) const = default;
};

}  // namespace pexaro
