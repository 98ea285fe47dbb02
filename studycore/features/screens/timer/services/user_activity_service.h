#pragma once
// The activity catalogue: the four built-ins and the user's own activities.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "features/screens/timer/models/activity_item.h"

namespace pexaro {

class UserActivityService {
 public:
  static UserActivityService& instance();

  const std::vector<ActivityItem>& activities() const { return activities_; }
  // The first item with that key, else the built-in Estudo; never nothing.
  const ActivityItem& resolve(std::string_view key) const;
  static constexpr size_t kMaxActivities = 6;
  // The merged list, built-ins included; the selector refuses a new one at the limit.
  size_t totalCount() const { return activities_.size(); }
  bool canAddMore() const { return totalCount() < kMaxActivities; }

  // The merged catalogue as loaded; the built-ins alone after a user change.
  void replaceActivities(std::vector<ActivityItem> items) { activities_ = std::move(items); }

 private:
  UserActivityService() : activities_(ActivityItem::defaults()) {}
  std::vector<ActivityItem> activities_;
};

}  // namespace pexaro
