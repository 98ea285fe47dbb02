#pragma once
// Raw profile replies kept in the preferences store so that a profile opens at once after a
// restart: "profile_cache_v2_<kind>_<user>" holds {"cached_at", "data"}; at most five other
// users' showcases (with their breakdowns) stay on disk, the signed-in user's own never count.
// The store is in memory with batched file writes, so every call completes before it returns:
// two updates of the recently-written list can never interleave, and a wipe is over before
// anything else reads.

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

enum class CacheFreshness { fresh, stale, expired };

struct CachePolicy {
  int64_t freshSeconds;
  int64_t staleSeconds;
  // Strict bounds; a time in the future is fresh.
  CacheFreshness evaluate(const DateTime& cachedAt) const;
};

inline constexpr CachePolicy kOwnShowcasePolicy{120, 86'400};
inline constexpr CachePolicy kOtherShowcasePolicy{600, 259'200};
inline constexpr CachePolicy kBreakdownPolicy{3'600, 604'800};

struct CachedPayload {
  Json data;
  DateTime cachedAt;
  CacheFreshness freshness = CacheFreshness::fresh;
};

class ProfileCacheService {
 public:
  static constexpr const char* kPrefix = "profile_cache_";
  static constexpr const char* kLruKey = "profile_cache_v2_lru_others";
  static constexpr std::size_t kMaxOthers = 5;

  static ProfileCacheService& instance();

  std::optional<CachedPayload> read(const std::string& kind, const std::string& user,
                                    const CachePolicy& policy);
  void write(const std::string& kind, const std::string& user, const Json& data);
  void writeOtherProfile(const std::string& user, const Json& data);
  void invalidateUser(const std::string& user);
  void clearAll();

  static bool isCacheable(const Json& data);
  static std::string key(const std::string& kind, const std::string& user);

 private:
  ProfileCacheService() = default;
  static void safeRemove(const std::string& key);
};

}  // namespace pexaro
