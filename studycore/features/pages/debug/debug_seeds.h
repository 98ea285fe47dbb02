#pragma once
// Made-up data for two data-heavy screens, so their layouts can be looked at without a real
// study history: a complete study-cycle dashboard reply shaped by one of five profiles, and a
// fixed focus-history export per period. Pure functions of their arguments and the date.

#include <array>
#include <optional>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"
#include "features/screens/timer/history/models/export_data.h"

namespace pexaro {

enum class CycleDebugProfile { pouco, muito, alto, diario, semanal };

struct CycleDebugProfileInfo {
  const char* label;
  const char* description;
  double studyChance;
  int minMinutes, maxMinutes;
  int weeklyTargetHours;
  int groups;
  int topicsPerSubject;
  bool weekendsOnly;
};

inline constexpr std::array<CycleDebugProfile, 5> kCycleDebugProfiles{
    CycleDebugProfile::pouco, CycleDebugProfile::muito, CycleDebugProfile::alto,
    CycleDebugProfile::diario, CycleDebugProfile::semanal};
const CycleDebugProfileInfo& cycleDebugProfileInfo(CycleDebugProfile profile);

// The dashboard reply as a record (dates as year-month-day texts); `now` is the current instant.
Json buildFakeCycleDashboardJson(CycleDebugProfile profile, DashboardRange range,
                                 const DateTime& now);
StudyCycleDashboard buildFakeCycleDashboard(CycleDebugProfile profile, DashboardRange range);

// None for `custom`. `now` is the device's local time.
std::optional<ExportData> buildMockExportDataAt(ExportPeriod period, const DateTime& now);
std::optional<ExportData> buildMockExportData(ExportPeriod period);

}  // namespace pexaro
