/*
 * Formats a minute total and keeps a small ordered list of minutes per activity, updated by key.
 */
#include "features/screens/timer/history/models/history_stats.h"

#include <fmt/format.h>

namespace pexaro {

std::string HistoryStats::totalTimeFormatted() const {
  const int64_t m = totalMinutes;
  if (m < 60) return fmt::format("{}min", m);
  if (m % 60 == 0) return fmt::format("{}h", m / 60);
  return fmt::format("{}h {}min", m / 60, m % 60);
}

void HistoryStats::setActivityMinutes(const std::string& key, int64_t minutes) {
  // A linear search keeps the first-seen order, which std::map would replace.
  for (auto& [k, m] : byActivity)
    if (k == key) {
      m = minutes;
      return;
    }
  byActivity.emplace_back(key, minutes);
}

}  // namespace pexaro
