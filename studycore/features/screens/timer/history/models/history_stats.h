#pragma once
// The totals of one focus-history export range.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pexaro {

struct HistoryStats {
  int64_t totalMinutes = 0;
  int64_t totalSessions = 0;
  int64_t averageMinutes = 0;
  // Minutes per activity in the order the activities were first met (the dashboard's order when
  // taken from it), so every report lists them, and breaks their ties, alike.
  std::vector<std::pair<std::string, int64_t>> byActivity;
  // A key already listed keeps its place and takes the new minutes (a map's assignment).
  void setActivityMinutes(const std::string& key, int64_t minutes);
  std::vector<std::pair<std::string, int64_t>> topTags;  // most first, at most five
  int64_t longestSessionMinutes = 0;
  int64_t uniqueDays = 0;

  static HistoryStats empty() { return {}; }
  // "45min", "2h", "2h 15min", "0min".
  std::string totalTimeFormatted() const;
  bool operator==(const HistoryStats&) const = default;
};

}  // namespace pexaro
