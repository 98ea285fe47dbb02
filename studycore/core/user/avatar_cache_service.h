#pragma once
// Avatar configs of every user on screen: memory (30 min), then the preferences store
// ("avatar_cfg_v2_" + id, 7 days), then one batched call of "get_public_avatars" for all the
// requests that arrive within 25 ms (at most 200 ids). Reads never fail: an empty map stands for
// "no avatar" and for "cannot be had now".

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "core/async/completer.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/models/json_kinds.h"

namespace pexaro {

class AvatarCacheService {
 public:
  static constexpr const char* kDiskPrefix = "avatar_cfg_v2_";
  static constexpr int64_t kMemoryLifetimeUs = 1'800'000'000;
  static constexpr int64_t kDiskLifetimeMs = 604'800'000;
  static constexpr std::size_t kMaxOthers = 200;
  static constexpr std::size_t kMaxBatch = 200;
  static constexpr int kBatchWindowMs = 25;

  static AvatarCacheService& instance();

  Task<Json> getConfigForUser(std::string userId);
  Task<Json> getOwnConfig();
  Task<bool> saveOwnConfig(Json config);
  Task<bool> removeOwnAvatar();

  // Emitted with the own id after the own config was saved or removed, so the views that show
  // it load it again.
  sigc::signal<void(const std::string&)>& signalOwnChanged() { return ownChanged_; }

  // Forgets every memory entry and pending batch (sign-out; disk copies stay).
  void clearMemory();
  void resetForTesting() { clearMemory(); }

  // For tests: other users' ids, least recently used first; whether an id has a memory entry.
  std::vector<std::string> recency() const { return {recency_.begin(), recency_.end()}; }
  bool hasMemoryEntry(const std::string& userId) const { return memory_.count(userId) > 0; }
  std::size_t pendingCount() const { return pendingOrder_.size(); }

 private:
  struct Entry {
    Json config;
    int64_t storedUs = 0;
  };
  using Waiter = Completer<std::optional<Json>>;

  AvatarCacheService() = default;
  bool expired(const Entry& e) const;
  Task<Json> fetchAndCacheConfig(std::string userId, bool own);
  Task<std::optional<Json>> enqueueFetch(std::string userId);
  void flushNow();
  static Task<void> runBatch(std::vector<std::string> ids,
                             std::vector<std::shared_ptr<Waiter>> waiters);
  void storeOther(const std::string& userId, const Json& config);
  void storeOwn(const std::string& userId, const Json& config);
  static void saveConfigToDisk(const std::string& userId, const Json& config);
  static std::optional<Json> loadConfigFromDisk(const std::string& userId);
  static void clearConfigFromDisk(const std::string& userId);

  std::map<std::string, Entry> memory_;
  std::list<std::string> recency_;
  std::map<std::string, std::shared_ptr<Waiter>> pending_;
  std::vector<std::string> pendingOrder_;
  Timer batchTimer_;
  // Bumped by clearMemory: a reply to a call sent before it is dropped, not stored.
  uint64_t generation_ = 0;
  sigc::signal<void(const std::string&)> ownChanged_;
};

}  // namespace pexaro
