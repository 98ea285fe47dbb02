#pragma once
// The signed-in user's focus cockpit: one copy in memory (observable by the timer screens) and
// one on disk for 24 h (a fast first paint). A copy younger than 45 s is fresh; concurrent
// refreshes share one call; the refreshes that follow a saved session collect celebrations.
// Also writes the weekly focus goal.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/async/task.h"
#include "core/notify/value_notifier.h"
#include "features/screens/timer/models/focus_cockpit.h"

namespace pexaro {

class FocusCockpitService {
 public:
  static constexpr int64_t kFreshMs = 45'000;
  static constexpr int64_t kDiskLifetimeMs = 86'400'000;
  static constexpr const char* kCachePrefix = "focus_cockpit_v1";
  static constexpr const char* kMilestonePrefKey = "timer_celebrated_milestone";

  static FocusCockpitService& instance();

  // The memory copy when it belongs to the signed-in user, else none.
  std::optional<FocusCockpit> value() const;
  // The memory copy as held; screens listen to it.
  ValueNotifier<std::optional<FocusCockpit>>& notifier() { return notifier_; }

  // Settles the memory copy (the disk copy when memory is empty) and starts a refresh, without
  // waiting for it, when the copy is missing or 45 s old.
  void ensure();
  // The fresh cockpit, or the memory copy (possibly none) when the call gives nothing. A refresh
  // already running is shared, whatever its `detect`.
  Task<std::optional<FocusCockpit>> refresh(bool detect = false);
  // The memory copy when younger than 45 s, else refresh().
  Task<std::optional<FocusCockpit>> loadFresh();
  // Marks the copy stale and refreshes with detection (after the running refresh, if any).
  Task<std::optional<FocusCockpit>> invalidate();
  // Stores the weekly goal in minutes (0 removes it), then refreshes; false on any failure.
  Task<bool> setGoal(int64_t minutes);
  // The pending celebrations in presentation order; the list is emptied.
  std::vector<FocusCelebration> takeCelebrations();
  // Forgets the memory copy (sign-out); disk copies stay.
  void reset();

  // Epoch ms of the memory copy's fetch; none when never fetched or invalidated.
  std::optional<int64_t> fetchTimeMs() const { return fetchMs_; }
  bool refreshInFlight() const { return inFlight_.valid() && !inFlight_.done(); }
  static std::string diskKey(const std::string& userId) {
    return std::string(kCachePrefix) + "_" + userId;
  }

 private:
  FocusCockpitService() = default;
  static std::optional<std::string> uid();
  void resetMemory(std::optional<std::string> id);
  std::optional<std::pair<FocusCockpit, int64_t>> readDisk(const std::string& id) const;
  Task<std::optional<FocusCockpit>> fetch(bool detect);
  void detectMilestone(const std::string& id, const FocusCockpit& fresh, bool detect);

  std::optional<std::string> owner_;
  ValueNotifier<std::optional<FocusCockpit>> notifier_;
  std::optional<int64_t> fetchMs_;
  SharedTask<std::optional<FocusCockpit>> inFlight_;
  std::vector<FocusCelebration> pending_;
};

}  // namespace pexaro
