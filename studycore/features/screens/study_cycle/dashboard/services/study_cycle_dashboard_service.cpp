#include "features/screens/study_cycle/dashboard/services/study_cycle_dashboard_service.h"

#include <vector>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/log/log.h"
#include "core/supabase/supabase_client.h"

namespace pexaro {

StudyCycleDashboardService& StudyCycleDashboardService::instance() {
  static StudyCycleDashboardService service;
  return service;
}

Task<void> StudyCycleDashboardService::reset() {
  memory_.clear();
  try {
    if (HiveDB::instance().isReady()) HiveDB::instance().cycleDashboard().raw().clear();
  } catch (const std::exception&) {
  }
  co_return;
}

Task<void> StudyCycleDashboardService::invalidate() {
  try {
    if (!SupabaseClient::hasInstance()) co_return;
    auto user = SupabaseClient::instance().auth().currentUser();
    if (!user || !HiveDB::instance().isReady()) co_return;
    const std::string prefix = user->id + "_";
    Box& box = HiveDB::instance().cycleDashboard().raw();
    std::vector<std::string> doomed;
    for (const auto& key : box.keys())
      if (key.rfind(prefix, 0) == 0) doomed.push_back(key);
    box.removeAll(doomed);
    for (auto it = memory_.begin(); it != memory_.end();)
      it = it->first.rfind(prefix, 0) == 0 ? memory_.erase(it) : std::next(it);
  } catch (const std::exception& e) {
    debugLog("❌ StudyCycleDashboardService.invalidate: {}", e.what());
  }
}

}  // namespace pexaro
