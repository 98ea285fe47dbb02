#pragma once
// The one source of public profile documents: memory (six users, the own one spared), then the
// disk cache, then "get_profile_showcase"; fresh copies are served as they are, stale ones
// served and refetched in the background, one request per user at a time. Also the writes of
// the olympics block. Never throws to its callers.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/async/task.h"
#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/services/profile_cache_service.h"

namespace pexaro {

class ProfileShowcaseService {
 public:
  static constexpr std::size_t kMemoryLimit = 6;
  using Revalidated = std::function<void(ShowcasePtr)>;

  static ProfileShowcaseService& instance();

  // Null when the user does not exist or nothing can be loaded.
  Task<ShowcasePtr> load(std::string username, bool force = false,
                         Revalidated onRevalidated = nullptr);
  ShowcasePtr peek(const std::string& username) const;
  void patch(const std::string& username, ShowcasePtr document);
  void invalidate(const std::string& username);
  void invalidateOwn();
  // Forgets memory and in-flight requests; a reply of a request started before is not kept.
  void clear();

  // None on success, else a code ("goal_limit", "network_error", "error", "unknown"...).
  Task<std::optional<std::string>> saveMedal(std::string olympiadId, std::string result,
                                             int64_t year);
  Task<std::optional<std::string>> deleteMedal(std::string medalId);
  Task<std::optional<std::string>> saveGoal(Json goal);
  Task<std::optional<std::string>> deleteGoal(std::string goalId);

  static std::string normalise(const std::string& username);
  std::optional<std::string> ownKey() const;
  // Keys of the memory map, oldest first (tests).
  std::vector<std::string> memoryKeys() const;
  bool inFlight(const std::string& key) const { return inFlight_.count(key) > 0; }
  void resetForTesting();

 private:
  struct Entry {
    ShowcasePtr document;
    DateTime fetchedAt;
  };
  ProfileShowcaseService() = default;
  const CachePolicy& policyFor(const std::string& key) const;
  Task<ShowcasePtr> fetch(std::string key);
  Task<ShowcasePtr> request(std::string key, uint64_t generation);
  void revalidate(const std::string& key, Revalidated onRevalidated);
  void remember(const std::string& key, ShowcasePtr document, DateTime at);
  Entry* entry(const std::string& key);
  const Entry* entry(const std::string& key) const;
  Task<std::optional<std::string>> write(std::string procedure, Json params);

  std::vector<std::pair<std::string, Entry>> memory_;
  std::map<std::string, SharedTask<ShowcasePtr>> inFlight_;
  uint64_t generation_ = 0;
};

}  // namespace pexaro
