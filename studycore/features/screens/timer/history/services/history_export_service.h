#pragma once
// Gathers one export of the focus history: the session rows of the range (the device's copy when
// the server yields none; none at all for the image), the dashboard's figures when it has them,
// else figures computed from those rows, and the profile's name.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/async/task.h"
#include "features/exports/export_format.h"
#include "features/screens/timer/history/models/export_data.h"
#include "features/screens/timer/models/focus_dashboard.h"
#include "features/screens/timer/services/timer_supabase_service.h"

namespace pexaro {

struct ExportProfileNames {
  std::optional<std::string> name;
  std::optional<std::string> username;
};

class HistoryExportService {
 public:
  static constexpr int64_t kPageSize = 100;
  static constexpr size_t kMaxSessions = 2000;

  // What the service reads; the default sources are the backend, the device's session copy, the
  // dashboard service and the profile service.
  struct Sources {
    std::function<Task<SessionsPage>(SessionsPageQuery)> fetchPage;
    std::function<std::vector<TimerSessionEntry>()> cachedSessions;
    std::function<Task<std::optional<FocusDashboard>>(FocusDashboardQuery)> dashboard;
    std::function<Task<ExportProfileNames>()> profile;
  };

  HistoryExportService();
  explicit HistoryExportService(Sources sources) : sources_(std::move(sources)) {}

  // Fails only when a source throws; no partial value comes back.
  Task<ExportData> buildExportData(ExportSelection selection, ExportFormat format) {
    return buildExportDataAt(std::move(selection), format, DateTime::now());
  }
  Task<ExportData> buildExportDataAt(ExportSelection selection, ExportFormat format, DateTime now);

  // The steps, exposed for the tests and the benchmark.
  static HistoryStats statsFrom(const FocusDashboard& dashboard);
  static HistoryStats computeStats(const std::vector<TimerSessionEntry>& sessions);
  static std::map<DateTime, int64_t, ExportDayOrder> computeDailyMinutes(
      const std::vector<TimerSessionEntry>& sessions, const ExportDateRange& range);
  static std::map<int, int64_t> computeMinutesByHour(
      const std::vector<TimerSessionEntry>& sessions);
  static std::map<DateTime, int64_t, ExportDayOrder> monthlyFromDaily(
      const std::map<DateTime, int64_t, ExportDayOrder>& daily);
  static FocusDashboardQuery dashboardQuery(const ExportDateRange& range);

 private:
  Task<std::vector<TimerSessionEntry>> fetchSessions(ExportDateRange range);
  Sources sources_;
};

// The local midnight of a date-time, and of a dashboard day.
DateTime exportDayStart(const DateTime& t);
DateTime exportDayFromFocusDay(int64_t day);

}  // namespace pexaro
