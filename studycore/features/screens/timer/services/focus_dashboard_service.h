#pragma once
// The focus dashboard per query: a memory copy fresh for 120 s (at most 12 queries), a disk copy
// for 24 h, one call per query at a time, and an older copy marked stale when the fetch fails.

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/async/task.h"
#include "features/screens/timer/models/focus_dashboard.h"

namespace pexaro {

class FocusDashboardService {
 public:
  static constexpr int64_t kFreshMs = 120'000;
  static constexpr int64_t kDiskLifetimeMs = 86'400'000;
  static constexpr size_t kMemoryEntries = 12;
  static constexpr const char* kCachePrefix = "focus_dash_v1";

  static FocusDashboardService& instance();

  // Signed out: (none, false) without a call.
  Task<FocusDashboardLoad> load(FocusDashboardQuery query, bool force = false);
  // The memory copy whatever its age, else the disk copy; no network call.
  std::optional<FocusDashboard> peek(const FocusDashboardQuery& query);
  // Forgets every memory copy and the user's disk copies. A fetch already running when this is
  // called still answers its caller but stores nothing.
  Task<void> invalidate();
  // Forgets memory and running fetches (sign-out); disk copies stay.
  void reset();

  size_t memoryEntries() const { return memory_.size(); }
  size_t fetchesInFlight() const { return inFlight_.size(); }
  static std::string fullKey(const std::string& userId, const FocusDashboardQuery& query) {
    return std::string(kCachePrefix) + "_" + userId + "_" + query.key();
  }

 private:
  FocusDashboardService() = default;
  struct Entry {
    FocusDashboard dashboard;
    int64_t fetchedMs = 0;
  };
  Task<std::optional<FocusDashboard>> deduped(std::string key, FocusDashboardQuery query);
  Task<std::optional<FocusDashboard>> fetch(std::string key, FocusDashboardQuery query,
                                            uint64_t generation);
  void remember(const std::string& key, FocusDashboard dashboard, int64_t fetchedMs);
  const Entry* entry(const std::string& key) const;

  // Oldest stored first.
  std::list<std::pair<std::string, Entry>> memory_;
  std::map<std::string, SharedTask<std::optional<FocusDashboard>>> inFlight_;
  // Counts invalidations and resets: a fetch started before one stores nothing.
  uint64_t generation_ = 0;
};

}  // namespace pexaro
