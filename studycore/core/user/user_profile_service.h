#pragma once
// The one source of the signed-in user's profile: memory copy, then the per-user disk copy in the
// preferences store ("profile_v2_" + id), then the backend row. Stale copies are served at once
// and revalidated in the background, one revalidation at a time. Never throws to its callers.
// Listeners hear every change of the held profile (numbers, name, avatar, settings).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/user/user_profile.h"
#include "core/utils/level_utils.h"

namespace pexaro {

struct UsernameCheck {
  bool available = false;
  std::optional<std::string> reason;
  bool operator==(const UsernameCheck&) const = default;
};

class UserProfileService : public ChangeNotifier {
 public:
  static constexpr const char* kDiskPrefix = "profile_v2_";
  using NumbersChangedHook = std::function<void(const UserProfile&)>;

  static UserProfileService& instance();

  Task<std::optional<UserProfile>> getProfile(bool forceRefresh = false);
  Task<std::optional<UserProfile>> refresh() { return getProfile(true); }
  // Single flight: concurrent callers share one background fetch.
  Task<void> revalidate();
  Task<void> onAppResumed();

  void addNumbersChangedHook(NumbersChangedHook hook);
  std::optional<LevelUpInfo> consumeLevelUp();
  const std::optional<LevelUpInfo>& pendingLevelUp() const { return pendingLevelUp_; }

  void updateStreakInMemory(int64_t streak);
  Task<void> markOnboardingComplete();
  Task<UsernameCheck> checkUsername(std::string username);
  Task<bool> updateShowInRankings(bool show);
  // Own avatar save and removal through the avatar config cache, mirrored into both copies.
  Task<bool> saveAvatarConfig(Json config);
  Task<bool> removeAvatar();

  // Forgets the memory copy and deletes the signed-in user's disk copy (none after sign-out).
  void clearCache();
  // After an edit the server made (a name, a username, a state): the row again from the
  // backend, and every listener told.
  Task<void> reload();

  // The memory copy when it belongs to the signed-in user.
  std::optional<UserProfile> currentProfile() const;
  bool revalidating() const { return revalidation_.valid(); }

  // Back to a fresh instance (tests).
  void resetForTesting();

 private:
  UserProfileService() = default;
  Task<std::optional<UserProfile>> fetchAndCache();
  std::optional<UserProfile> loadFromDisk() const;
  static void saveToDisk(const UserProfile& profile);
  void fireNumbersChanged(const UserProfile& profile);
  static Task<void> revalidateBody();

  std::optional<UserProfile> memory_;
  SharedTask<void> revalidation_;
  std::vector<NumbersChangedHook> hooks_;
  std::optional<LevelUpInfo> pendingLevelUp_;
  uint64_t fetchTickets_ = 0, appliedTicket_ = 0;
};

}  // namespace pexaro
