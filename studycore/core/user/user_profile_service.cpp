/*
 * Serves the signed-in user's profile from memory, then disk, then the backend, and keeps the
 * copies in step with edits. A read that finds an ageing copy returns it at once and spawns
 * revalidate(), whose callers share one running fetch, while a forced read goes straight to
 * fetchAndCache(). That fetch replaces both copies with the new row and compares it with the
 * previous one to decide on level-ups, hooks and notifications. Edits go through copyWith, which
 * keeps the cache stamp, so they never make an old copy look fresh.
 */
#include "core/user/user_profile_service.h"

#include <glib.h>

#include "core/log/log.h"
#include "core/net/http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/supabase_client.h"
#include "core/user/avatar_cache_service.h"
#include "core/user/profile_backend.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

// GLib returns a newly allocated buffer, so the text is copied out before g_free, which accepts
// null.
std::string lowerUtf8(const std::string& text) {
  gchar* down = g_utf8_strdown(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = down ? down : text;
  g_free(down);
  return out;
}

// One differing field is enough: xp going from 90 to 100 within the same level still counts as a
// change.
bool numbersDiffer(const UserProfile& a, const UserProfile& b) {
  return a.xp != b.xp || a.level != b.level || a.currentStreak != b.currentStreak ||
         a.longestStreak != b.longestStreak ||
         a.totalQuestionsAnswered != b.totalQuestionsAnswered ||
         a.correctAnswers != b.correctAnswers;
}

// What the shell and the profile views show of a user besides her numbers.
bool identityDiffers(const UserProfile& a, const UserProfile& b) {
  Json x = a.toJson(), y = b.toJson();
  // Both stamps go before the comparison, because each fetch writes a new "_cached_at" and any two
  // copies would otherwise differ.
  for (Json* j : {&x, &y}) {
    j->erase("_cached_at");
    j->erase("updated_at");
  }
  return x != y;
}

}  // namespace

// The instance is never deleted, so no destructor runs at exit while background tasks still reach
// it through instance().
UserProfileService& UserProfileService::instance() {
  static UserProfileService* service = new UserProfileService();
  return *service;
}

void UserProfileService::resetForTesting() {
  memory_.reset();
  // A task still running from before the reset no longer matches this handle, so its settling
  // leaves a newer one alone.
  revalidation_ = SharedTask<void>();
  hooks_.clear();
  pendingLevelUp_.reset();
  fetchTickets_ = appliedTicket_ = 0;
}

// Memory may still hold the previous account's row after a switch, so the owner is checked on each
// read.
std::optional<UserProfile> UserProfileService::currentProfile() const {
  auto uid = profile_backend::currentUserId();
  if (!memory_ || !uid || memory_->userId != *uid) return std::nullopt;
  return memory_;
}

Task<std::optional<UserProfile>> UserProfileService::getProfile(bool forceRefresh) {
  // Integer division counts whole hours: 23 h 59 min gives 23 and is served, 24 h gives 24 and is
  // not. A negative age, after the clock went back, also passes.
  if (!forceRefresh) {
    // Only the signed-in user's own copy is ever served.
    if (auto mine = currentProfile(); mine && mine->cacheAgeUs() / 3'600'000'000LL < 24) {
      if (!mine->isFresh()) spawn(revalidate());
      co_return mine;
    }
    if (auto disk = loadFromDisk(); disk && disk->isCacheValid()) {
      // Held in memory from here on, so later reads skip the disk and the next fetch has a
      // previous copy to compare with.
      memory_ = disk;
      if (!disk->isFresh()) spawn(revalidate());
      co_return disk;
    }
  }
  co_return co_await fetchAndCache();
}

Task<void> UserProfileService::revalidateBody() {
  co_await instance().fetchAndCache();
}

Task<void> UserProfileService::revalidate() {
  if (!revalidation_.valid()) {
    // The settle callback must recognise its own task, whose handle does not exist until the
    // constructor returns, so it reads the handle through this shared slot.
    auto slot = std::make_shared<SharedTask<void>>();
    // Cleared when it settles, unless a reset put another one in its place meanwhile.
    revalidation_ = SharedTask<void>(revalidateBody(), [slot] {
      if (instance().revalidation_.sameAs(*slot)) instance().revalidation_ = SharedTask<void>();
    });
    *slot = revalidation_;
    // Started only once the slot is filled: a fetch without a user or client ends without
    // suspending, so the callback may run inside this call.
    revalidation_.start();
  }
  // The callback clears the member when the fetch settles, so the wait is on a local copy. If it
  // has settled already, the copy is empty and there is nothing to wait for.
  SharedTask<void> running = revalidation_;
  if (running.valid()) co_await running;
}

Task<void> UserProfileService::onAppResumed() {
  if (!profile_backend::currentUserId()) co_return;
  co_await revalidate();
}

Task<std::optional<UserProfile>> UserProfileService::fetchAndCache() {
  // Kept across the await below, so the reply can be matched against whoever is signed in when it
  // lands.
  auto uid = profile_backend::currentUserId();
  SupabaseClient* client = profile_backend::client();
  if (!uid || !client) co_return std::nullopt;
  // Replies can land out of order (a revalidation asked before a credit, a refresh after it):
  // one asked before the newest applied reply is not the row any more.
  const uint64_t ticket = ++fetchTickets_;
  std::optional<UserProfile> fresh;
  try {
    auto query = client->from("user_profiles");
    query.select("*, avatar_config").eq("user_id", *uid).maybeSingle();
    PostgrestResponse res = co_await query.execute();
    // The account changed while the request was out: this row is no longer anybody's to show.
    if (profile_backend::currentUserId() != uid) {
      debugLog("👤 UserProfileService: fetch de outra conta descartado");
      co_return std::nullopt;
    }
    // With no row for this user the caller gets none, and the memory and disk copies stay as they
    // were.
    if (!res.data.is_object()) co_return std::nullopt;
    Json row = profile_backend::ordered(res.data);
    // The stamp must be in the row before parsing, since fromJson rejects an unreadable one. It is
    // saved with the row, so the copy's age survives a restart.
    row["_cached_at"] = DateTime::now().toIso();
    fresh = UserProfile::fromJson(row);
  } catch (const std::exception& e) {
    debugLog("👤 UserProfileService.fetch falhou: {}", e.what());
    // A failed request or a malformed row falls back to the disk copy whatever its age, and memory
    // is left untouched.
    co_return loadFromDisk();
  }
  // With fetches 1 and 2 both out, if 2 lands first it sets appliedTicket_ to 2; then 1 < 2, and
  // the late reply yields the held copy instead. A failed fetch never gets here, so it does not
  // shut out an older one.
  if (ticket < appliedTicket_) co_return currentProfile();
  appliedTicket_ = ticket;
  std::optional<UserProfile> previous;
  // Only the same user's copy is compared, so switching accounts cannot look like a level-up or a
  // change of numbers.
  if (memory_ && memory_->userId == fresh->userId) previous = memory_;
  if (previous) {
    // A reply without a level-up leaves an earlier pending one in place until consumeLevelUp()
    // takes it.
    if (auto up = LevelUtils::checkLevelUp(previous->xp, fresh->xp)) pendingLevelUp_ = up;
  }
  memory_ = fresh;
  saveToDisk(*fresh);
  // Both copies are already updated here, so a hook that reads currentProfile() sees the new row.
  const bool numbers = previous && numbersDiffer(*previous, *fresh);
  if (numbers) fireNumbersChanged(*fresh);
  // fireNumbersChanged() has told the listeners already, so an identity change in the same reply
  // is not announced again. A pending level-up notifies after each applied reply until it is
  // consumed.
  if (pendingLevelUp_)
    notifyListeners();
  else if (!numbers && previous && identityDiffers(*previous, *fresh))
    notifyListeners();
  co_return fresh;
}

// Age is not judged here: getProfile() checks it, while a failed fetch accepts any age.
std::optional<UserProfile> UserProfileService::loadFromDisk() const {
  auto uid = profile_backend::currentUserId();
  if (!uid) return std::nullopt;
  try {
    auto text = PreferencesStore::instance().getString(kDiskPrefix + *uid);
    if (!text) return std::nullopt;
    Json decoded = Json::parse(*text);
    if (!decoded.is_object()) return std::nullopt;
    UserProfile p = UserProfile::fromJson(decoded);
    if (p.userId != *uid) return std::nullopt;
    return p;
  } catch (const std::exception& e) {
    debugLog("👤 UserProfileService: cópia em disco ilegível ({})", e.what());
    return std::nullopt;
  }
}

// A failed write is only logged, and the memory copy goes on serving.
void UserProfileService::saveToDisk(const UserProfile& profile) {
  try {
    PreferencesStore::instance().setString(kDiskPrefix + profile.userId, profile.toJson().dump());
  } catch (const std::exception& e) {
    debugLog("👤 UserProfileService: cópia em disco não gravada ({})", e.what());
  }
}

void UserProfileService::fireNumbersChanged(const UserProfile& profile) {
  // Iterates over a copy, because a hook that registers another would change hooks_ during the
  // loop.
  auto hooks = hooks_;
  for (auto& hook : hooks) {
    try {
      hook(profile);
    } catch (const std::exception& e) {
      debugLog("👤 UserProfileService: hook falhou ({})", e.what());
    } catch (...) {
    }
  }
  notifyListeners();
}

void UserProfileService::addNumbersChangedHook(NumbersChangedHook hook) {
  hooks_.push_back(std::move(hook));
}

std::optional<LevelUpInfo> UserProfileService::consumeLevelUp() {
  // Reading also clears it, so each level-up is handed out once.
  return std::exchange(pendingLevelUp_, std::nullopt);
}

// Changes memory only; the disk copy keeps its old streak until the next save. An equal streak
// returns early, so hooks do not run for nothing.
void UserProfileService::updateStreakInMemory(int64_t streak) {
  if (!memory_ || memory_->currentStreak == streak) return;
  memory_ = memory_->copyWith({.currentStreak = streak});
  fireNumbersChanged(*memory_);
}

Task<void> UserProfileService::markOnboardingComplete() {
  if (!memory_) co_return;
  // An existing completion time is kept, so a repeated call does not move it. Neither hooks nor
  // listeners are called.
  memory_ = memory_->copyWith(
      {.onboardingCompleted = true,
       .onboardingCompletedAt = memory_->onboardingCompletedAt.value_or(DateTime::now())});
  saveToDisk(*memory_);
}

Task<UsernameCheck> UserProfileService::checkUsername(std::string username) {
  try {
    SupabaseClient* client = profile_backend::client();
    if (!client) throw std::runtime_error("no backend");
    // Trimmed and lowercased before asking, so " Ana " is checked as "ana".
    nlohmann::json params{{"p_username", lowerUtf8(trimUnicode(username))}};
    nlohmann::json reply = co_await client->rpc("check_username_available", params);
    if (!reply.is_object()) throw RecordFormatError("reply is not a map");
    Json r = profile_backend::ordered(reply);
    UsernameCheck out;
    // A reply without the flag counts as not available.
    out.available = json_kinds::optBool(r, "available").value_or(false);
    out.reason = json_kinds::optText(r, "reason");
    co_return out;
  } catch (const HttpError& e) {
    debugLog("👤 UserProfileService.checkUsername sem resposta: {}", e.what());
    // No answer at all: the page says the connection is at fault and asks again later.
    if (e.kind() != HttpError::Kind::cancelled) co_return UsernameCheck{false, "network"};
  } catch (const std::exception& e) {
    debugLog("👤 UserProfileService.checkUsername falhou: {}", e.what());
  }
  // Reached by a cancelled request, a missing backend client or a malformed reply.
  co_return UsernameCheck{false, "error"};
}

Task<bool> UserProfileService::updateShowInRankings(bool show) {
  try {
    auto uid = profile_backend::currentUserId();
    SupabaseClient* client = profile_backend::client();
    // Caught below, so a missing sign-in ends in false just like a failed request.
    if (!uid || !client) throw AppException("not_authenticated", "Usuário não autenticado");
    auto query = client->from("user_profiles");
    query.update(nlohmann::json{{"show_in_rankings", show}}).eq("user_id", *uid);
    co_await query.execute();
    // The account may have changed during the await, so memory is patched only if it still belongs
    // to the user whose row was updated.
    if (memory_ && memory_->userId == *uid) {
      memory_ = memory_->copyWith({.showInRankings = show});
      saveToDisk(*memory_);
    }
    co_return true;
  } catch (const std::exception& e) {
    debugLog("👤 UserProfileService.updateShowInRankings falhou: {}", e.what());
  }
  co_return false;
}

Task<bool> UserProfileService::saveAvatarConfig(Json config) {
  bool ok = co_await AvatarCacheService::instance().saveOwnConfig(config);
  // The profile copies follow only after the avatar service reports success. Without a memory copy
  // there is nothing to patch, and the result is still true.
  if (ok && memory_) {
    memory_ = memory_->copyWith({.avatarConfig = config});
    saveToDisk(*memory_);
  }
  co_return ok;
}

Task<bool> UserProfileService::removeAvatar() {
  bool ok = co_await AvatarCacheService::instance().removeOwnAvatar();
  if (ok && memory_) {
    // An empty object, the field's default, stands for having no avatar configuration.
    memory_ = memory_->copyWith({.avatarConfig = Json::object()});
    saveToDisk(*memory_);
  }
  co_return ok;
}

Task<void> UserProfileService::reload() {
  co_await getProfile(true);
}

void UserProfileService::clearCache() {
  memory_.reset();
  // The disk key needs the current id, so this must run before sign-out for the stored copy to go
  // too.
  if (auto uid = profile_backend::currentUserId()) {
    try {
      PreferencesStore::instance().remove(kDiskPrefix + *uid);
    } catch (...) {
    }
  }
}

}  // namespace pexaro
