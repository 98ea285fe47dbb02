#pragma once
// Which stage of a maintenance window's approach has been announced: the highest band per window
// in the preferences store (across restarts) and, for the last quarter hour, process memory.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/maintenance/maintenance_models.h"

namespace pexaro {

// The index order is stored and compared.
enum class NoticeBand { distant = 0, today = 1, soon = 2, imminent = 3 };

namespace notice_band {
// None once the window has started (negative time left).
std::optional<NoticeBand> forRemaining(int64_t remainingUs);
}  // namespace notice_band

class MaintenanceNoticeTracker {
 public:
  static constexpr const char* kKeyPrefix = "maintenance_notice_";
  static bool shouldShow(const MaintenanceWindow& window, int64_t nowUs);
  static void markShown(const MaintenanceWindow& window, int64_t nowUs);
  // Forgets every window the status no longer lists.
  static void prune(const std::vector<std::string>& ids);
  static void resetSessionForTesting();
};

namespace maintenance_notice {
// "Manutenção amanhã às 14h"
std::string headline(const MaintenanceWindow& window, int64_t nowUs);
// "os Simulados ficam fora do ar por cerca de 30 minutos. O resto do app continua funcionando."
std::string scopeLine(const MaintenanceWindow& window,
                      const std::vector<MaintenanceFeature>& features);
}  // namespace maintenance_notice

}  // namespace pexaro
