#pragma once
// Everything one export of the focus history is made from.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "features/screens/timer/history/models/export_selection.h"
#include "features/screens/timer/history/models/history_stats.h"
#include "features/screens/timer/models/timer_session_entry.h"

namespace pexaro {

// Orders map keys by instant.
struct ExportDayOrder {
  bool operator()(const DateTime& a, const DateTime& b) const { return a.epochUs() < b.epochUs(); }
};

struct ExportData {
  ExportSelection selection;
  HistoryStats stats;
  std::map<DateTime, int64_t, ExportDayOrder> dailyMinutes;    // local midnight → minutes
  std::map<int, int64_t> hourlyMinutes;                        // 0..23, all 24
  std::map<DateTime, int64_t, ExportDayOrder> monthlyMinutes;  // first of month → minutes
  std::optional<std::string> name;
  std::optional<std::string> username;
  std::vector<TimerSessionEntry> sessions;
};

}  // namespace pexaro
