/*
 * Keeps two small in-memory caches over the preferences store, one for the chosen quality level
 * and one for whether the unlock celebration was shown. Both build their storage keys from the
 * current Supabase session's user id, and both are singletons that register sign-out hooks on
 * first use, so one account's cached values are dropped before the next signs in. Reads fill a
 * cache once; writes update memory first and then the preferences.
 */
#include "features/screens/ai/services/ai_quality_store.h"

#include <algorithm>

#include "core/auth/auth_service.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/supabase_client.h"
#include "core/user/ai_access.h"
#include "core/user/user_profile_service.h"
#include "core/utils/level_utils.h"

namespace pexaro {

std::optional<std::string> aiCurrentUserId() {
  // Checked before `instance()` is touched, so that a client not yet set up reads as signed out.
  if (!SupabaseClient::hasInstance()) return std::nullopt;
  const auto& session = SupabaseClient::instance().auth().currentSession();
  if (!session) return std::nullopt;
  return session->user.id;
}

namespace {
std::string aiQualityKey() {
  auto uid = aiCurrentUserId();
  // Without a session the choice goes under a key shared by signed-out use.
  return uid ? "ai_quality_level_" + *uid : "ai_quality_level";
}
}  // namespace

AiQualityStore& AiQualityStore::instance() {
  // The static initialiser runs once, even with concurrent first calls, so the hooks are
  // registered a single time. The lambdas can name `s` without capturing it because it has static
  // storage.
  static AiQualityStore& store = []() -> AiQualityStore& {
    static AiQualityStore s;
    AuthService::addSignOutHook("ai_quality_level", [] { s.reset(); });
    // The chat service's last user config is cleared here too, so that hook exists once this store
    // has been used.
    AuthService::addSignOutHook("ai_user_config", [] { AiChatService::lastUserConfig().reset(); });
    return s;
  }();
  return store;
}

void AiQualityStore::reset() {
  value_.reset();
  read_ = false;
}

std::optional<std::string> AiQualityStore::load() {
  if (read_) return value_;
  // Set before the read, so a missing value or a failed read is remembered as none and not tried
  // again until `reset`.
  read_ = true;
  try {
    value_ = PreferencesStore::instance().getString(aiQualityKey());
  } catch (...) {
    value_.reset();
  }
  return value_;
}

void AiQualityStore::save(const std::string& id) {
  // Memory comes first: if the preferences throw, the choice still holds until sign-out or the end
  // of the process.
  value_ = id;
  read_ = true;
  try {
    PreferencesStore::instance().setString(aiQualityKey(), id);
  } catch (...) {
  }
}

// Falls from the selected id to the default id to the first level, so a saved id that is no longer
// offered does no harm. The result is none only for an empty list.
std::optional<AiQualityLevel> AiQualityStore::resolve(const std::vector<AiQualityLevel>& levels,
                                                      const std::optional<std::string>& selectedId,
                                                      const std::string& defaultId) {
  if (levels.empty()) return std::nullopt;
  auto find = [&](const std::string& id) {
    return std::find_if(levels.begin(), levels.end(), [&](const auto& l) { return l.id == id; });
  };
  if (selectedId)
    if (auto it = find(*selectedId); it != levels.end()) return *it;
  if (auto it = find(defaultId); it != levels.end()) return *it;
  return levels.front();
}

AiUnlockService& AiUnlockService::instance() {
  static AiUnlockService& service = []() -> AiUnlockService& {
    static AiUnlockService s;
    AuthService::addSignOutHook("ai_unlock_celebrated", [] { s.reset(); });
    return s;
  }();
  return service;
}

int64_t AiUnlockService::currentLevel() const {
  auto profile = UserProfileService::instance().currentProfile();
  if (!profile) return 0;
  // The higher of the stored level and the one worked out from XP counts: a stored 4 with XP worth
  // 5 unlocks the tutor. With no profile the level is 0, which stays locked.
  return std::max(profile->level, LevelUtils::levelFromXp(profile->xp));
}

bool AiUnlockService::shouldCelebrate() {
  auto uid = aiCurrentUserId();
  if (!uid || !AiAccess::allowed() || !isUnlocked()) return false;
  const std::string key = "ai_unlock_celebrated_" + *uid;
  auto it = celebrated_.find(key);
  // The preferences are read on the first question for an account; later ones are answered from
  // the map. Asking does not mark anything, so this stays true until `markCelebrated` is called.
  if (it == celebrated_.end())
    it = celebrated_.emplace(key, PreferencesStore::instance().getBool(key).value_or(false)).first;
  return !it->second;
}

void AiUnlockService::markCelebrated() {
  auto uid = aiCurrentUserId();
  if (!uid) return;
  // Must be the same key string as in `shouldCelebrate`, which looks it up in both the map and the
  // preferences.
  const std::string key = "ai_unlock_celebrated_" + *uid;
  celebrated_[key] = true;
  PreferencesStore::instance().setBool(key, true);
}

}  // namespace pexaro
