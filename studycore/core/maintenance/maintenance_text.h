#pragma once
// Portuguese phrases for maintenance instants, durations and feature lists, always on Brasília
// time (UTC−3, no daylight saving) whatever the device's zone. Instants and durations are in
// microseconds; pure functions that never fail.

#include <cstdint>
#include <string>
#include <vector>

#include "core/maintenance/maintenance_models.h"
#include "core/utils/date_time.h"

namespace pexaro::maintenance_text {

inline constexpr int64_t kSecondUs = 1'000'000;
inline constexpr int64_t kMinuteUs = 60 * kSecondUs;
inline constexpr int64_t kHourUs = 60 * kMinuteUs;
inline constexpr int64_t kDayUs = 24 * kHourUs;

// Brasília wall-clock fields of an instant.
CivilDateTime toBrasilia(int64_t instantUs);
std::string clock(int64_t instantUs);        // "09:05"
std::string spokenClock(int64_t instantUs);  // "14h", "9h05"
std::string dayLabel(int64_t instantUs, int64_t referenceUs);
std::string absolute(int64_t instantUs, int64_t referenceUs);  // "amanhã às 14h"
std::string range(const MaintenanceWindow& window, int64_t referenceUs);
std::string countdown(int64_t durationUs);  // "04:07", "01:02:03"
std::string relative(int64_t durationUs);   // "daqui a 2 horas"
std::string approximateLength(int64_t durationUs);
std::string featureList(const std::vector<MaintenanceFeature>& features);
std::string defaultTitle(const std::vector<MaintenanceFeature>& features);
std::string defaultSummary(bool wholeApp);

}  // namespace pexaro::maintenance_text
