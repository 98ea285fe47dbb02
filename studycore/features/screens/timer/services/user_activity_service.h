#pragma once
// The activity catalogue: the four built-ins merged with the user's own activities, stored in
// "user_activities" with a device copy. Listeners hear every change of the stored rows.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/timer/models/activity_item.h"

namespace pexaro {

class UserActivityService : public ChangeNotifier {
 public:
  static UserActivityService& instance();

  // Fills the catalogue from the device copy, then the backend. Once per user and run: a call
  // while one runs returns at once; a failed load is tried again by the next call; another
  // signed-in user starts afresh.
  Task<void> load();
  bool loaded() const { return loaded_; }

  // The merged catalogue, rebuilt on each read: the built-ins (or the user's rows redefining
  // them) in order estudo, treino, descanso, pausa, then the user's own in stored order.
  std::vector<ActivityItem> activities() const;
  // The first item with that key, else the built-in Estudo; never nothing.
  ActivityItem resolve(std::string_view key) const;
  static constexpr size_t kMaxActivities = 6;
  size_t totalCount() const { return activities().size(); }
  bool canAddMore() const { return totalCount() < kMaxActivities; }

  // Stores the item for the signed-in user; the stored item, or none when signed out or on a
  // failure other than a backend refusal, which is rethrown (PostgrestException).
  Task<std::optional<ActivityItem>> upsert(ActivityItem item);
  // False when signed out or on any failure.
  Task<bool> remove(std::string key);

  // The user's stored rows as held (tests, and the timer's own set-up).
  const std::vector<ActivityItem>& storedRows() const { return rows_; }
  void replaceActivities(std::vector<ActivityItem> rows);
  // Forgets rows and flags (sign-out, another user).
  void reset();

 private:
  UserActivityService() = default;
  void saveToCache() const;

  std::vector<ActivityItem> rows_;
  bool loaded_ = false;
  bool loading_ = false;
  // Whose rows these are.
  std::optional<std::string> owner_;
};

}  // namespace pexaro
