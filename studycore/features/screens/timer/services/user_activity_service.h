#pragma once
// The activity catalogue: the four built-ins and the user's own activities.

#include <string_view>
#include <vector>

#include "features/screens/timer/models/activity_item.h"

namespace pexaro {

class UserActivityService {
 public:
  static UserActivityService& instance();

  const std::vector<ActivityItem>& activities() const { return activities_; }
  // The first item with that key, else the built-in Estudo; never nothing.
  const ActivityItem& resolve(std::string_view key) const;

  void setActivitiesForTesting(std::vector<ActivityItem> items) { activities_ = std::move(items); }

 private:
  UserActivityService() : activities_(ActivityItem::defaults()) {}
  std::vector<ActivityItem> activities_;
};

}  // namespace pexaro
