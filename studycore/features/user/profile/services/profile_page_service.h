#pragma once
// Everything the profile pages ask of the backend besides the document itself: own settings,
// name and username changes, edits, follow lists and follows, the XP comparison, performance
// breakdowns (memory, disk, procedure) and mission claims; and the own-profile revision counter
// every successful own write raises. Never throws to its callers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/notify/value_notifier.h"
#include "core/user/name_style.h"
#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/models/profile_settings_model.h"
#include "features/user/profile/models/xp_comparison.h"

namespace pexaro {

struct FollowUserModel {
  std::string userId, name, username;
  int64_t level = 1;
  bool isFollowing = false;
  NameStyleConfig nameStyle;
  // A present value of the wrong kind throws RecordFormatError.
  static FollowUserModel fromJson(const Json& map);
  FollowUserModel copyWith(bool following) const {
    FollowUserModel m = *this;
    m.isFollowing = following;
    return m;
  }
  bool operator==(const FollowUserModel&) const = default;
};

struct UsernameChangeResult {
  std::optional<int64_t> daysRemaining;
  std::optional<std::string> error;
  bool success = false;
};

struct NameChangeResult {
  std::optional<std::string> error;
  std::optional<int64_t> hoursRemaining;
  bool success = false;
};

struct UsernameInfo {
  std::optional<DateTime> lastChange;
  std::optional<std::string> previousUsername;
  std::string username;
};

struct ClaimResult {
  bool claimed = false;
  int64_t xpGained = 0;
};

class ProfilePageService {
 public:
  static constexpr int64_t kMemoryTtlSeconds = 600;
  static constexpr std::size_t kBreakdownLimit = 6;
  using BreakdownCallback = std::function<void(const PerformanceBreakdown&)>;

  static ProfilePageService& instance();
  // Raised after every successful own-profile write; listeners only react to the change.
  static ValueNotifier<int64_t>& revision();
  static void raiseRevision();

  Task<std::optional<XpComparisonData>> getXpComparison(std::string userId);
  Task<std::optional<PerformanceBreakdown>> getPerformanceBreakdown(
      std::string username, BreakdownCallback onFresh = nullptr);
  // type: "followers" or "following".
  Task<std::vector<FollowUserModel>> getFollowList(std::string username, std::string type);
  Task<bool> followUser(std::string userId);
  Task<bool> unfollowUser(std::string userId);
  Task<bool> removeFollower(std::string followerId);
  Task<UsernameChangeResult> changeUsername(std::string username);
  Task<NameChangeResult> changeName(std::string name);
  Task<UsernameInfo> getUsernameInfo();
  Task<std::optional<ProfileSettingsModel>> getSettings();
  Task<std::optional<std::string>> saveProfileEdits(std::optional<std::string> bio,
                                                    std::optional<NameStyleConfig> nameStyle,
                                                    ProfileSettingsModel settings);
  Task<std::optional<std::string>> saveSettingsPatch(Json patch);
  Task<ClaimResult> claimMission(std::string code);
  void invalidateProfile(const std::string& username);
  // Every profile cache, memory and disk (sign-out, account deletion, the debug wipe).
  void clearCache();

  std::optional<ProfileSettingsModel> cachedSettings() const;
  std::vector<std::string> breakdownKeys() const;
  void resetForTesting();

 private:
  template <typename T>
  struct CacheEntry {
    T data;
    DateTime storedAt;
    bool isExpired() const;
  };
  ProfilePageService() = default;
  Task<std::optional<PerformanceBreakdown>> fetchBreakdown(std::string username, std::string key,
                                                           uint64_t generation);
  void storeBreakdown(const std::string& key, PerformanceBreakdown breakdown);
  Task<bool> socialRpc(std::string name, Json params);
  Task<std::optional<std::string>> sendEdits(Json params, bool logFailures);
  void ownEdited();

  std::optional<CacheEntry<ProfileSettingsModel>> settingsEntry_;
  std::vector<std::pair<std::string, CacheEntry<PerformanceBreakdown>>> breakdowns_;
  uint64_t generation_ = 0;
};

}  // namespace pexaro
