#include "features/screens/timer/services/user_activity_service.h"

namespace pexaro {

UserActivityService& UserActivityService::instance() {
  static UserActivityService service;
  return service;
}

const ActivityItem& UserActivityService::resolve(std::string_view key) const {
  for (const auto& item : activities_) {
    if (item.key == key) return item;
  }
  return ActivityItem::estudo;
}

}  // namespace pexaro
