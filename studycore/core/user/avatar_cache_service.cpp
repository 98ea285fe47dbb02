/*
 * Answers avatar config lookups from memory, then from the preferences store, and last from the
 * backend, where misses are gathered into one call. A miss waits on a shared waiter in pending_;
 * flushNow hands the gathered ids to runBatch, whose reply wakes the waiters, and
 * fetchAndCacheConfig then fills both caches. Saving or removing the own config writes to the
 * backend first and touches the caches and the signal only after that succeeded. storeOwn keeps
 * its entry out of recency_, so storeOther does not evict it.
 */
#include "core/user/avatar_cache_service.h"

#include <algorithm>
#include <chrono>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "core/user/profile_backend.h"
#include "core/utils/date_time.h"

namespace pexaro {

AvatarCacheService& AvatarCacheService::instance() {
  static AvatarCacheService* service = new AvatarCacheService();
  return *service;
}

bool AvatarCacheService::expired(const Entry& e) const {
  return DateTime::now().epochUs() - e.storedUs > kMemoryLifetimeUs;
}

// The bumped generation makes fetchAndCacheConfig drop replies to calls already under way, which
// would otherwise bring configs back into memory after a sign-out.
void AvatarCacheService::clearMemory() {
  ++generation_;
  memory_.clear();
  recency_.clear();
  batchTimer_.cancel();
  // Waiters of a batch never sent get "nothing", as after a failed call.
  auto pending = std::move(pending_);
  // pending_ is emptied before the waiters are completed, so a caller that resumes and asks again
  // starts a fresh batch and does not alter the map being walked.
  pending_.clear();
  pendingOrder_.clear();
  for (auto& [id, waiter] : pending)
    if (!waiter->isCompleted()) waiter->complete(std::nullopt);
}

// An empty id gives an empty map, signed in or not, as getOwnConfig also answers empty without a
// current user.
Task<Json> AvatarCacheService::getConfigForUser(std::string userId) {
  auto own = profile_backend::currentUserId();
  if ((own && userId == *own) || userId.empty()) {
    if (userId.empty() && own) co_return Json::object();
    co_return co_await getOwnConfig();
  }
  if (auto it = memory_.find(userId); it != memory_.end() && !expired(it->second)) {
    recency_.remove(userId);
    recency_.push_back(userId);
    co_return it->second.config;
  }
  if (auto disk = loadConfigFromDisk(userId)) {
    // A disk hit gets a full 30 minutes in memory whatever its age; its stamp on disk is not
    // renewed.
    storeOther(userId, *disk);
    co_return *disk;
  }
  co_return co_await fetchAndCacheConfig(userId, false);
}

Task<Json> AvatarCacheService::getOwnConfig() {
  auto own = profile_backend::currentUserId();
  if (!own) co_return Json::object();
  if (auto it = memory_.find(*own); it != memory_.end() && !expired(it->second))
    co_return it->second.config;
  if (auto disk = loadConfigFromDisk(*own)) {
    storeOwn(*own, *disk);
    co_return *disk;
  }
  co_return co_await fetchAndCacheConfig(*own, true);
}

Task<Json> AvatarCacheService::fetchAndCacheConfig(std::string userId, bool own) {
  const uint64_t generation = generation_;
  std::optional<Json> got = co_await enqueueFetch(userId);
  // A failure or a stale generation returns empty without storing, so the next request asks the
  // backend again. A user without an avatar does get an empty map stored.
  if (!got || generation != generation_) co_return Json::object();
  if (own)
    storeOwn(userId, *got);
  else
    storeOther(userId, *got);
  saveConfigToDisk(userId, *got);
  co_return *got;
}

Task<std::optional<Json>> AvatarCacheService::enqueueFetch(std::string userId) {
  std::shared_ptr<Waiter> waiter;
  // A second request for a waiting id joins its waiter, so pendingOrder_ holds each id once and
  // one reply serves both callers.
  if (auto it = pending_.find(userId); it != pending_.end()) {
    waiter = it->second;
  } else {
    waiter = std::make_shared<Waiter>();
    pending_.emplace(userId, waiter);
    pendingOrder_.push_back(userId);
    // The window runs from the first id and later ones do not extend it: ids arriving at 0, 10 and
    // 20 ms leave together at about 25 ms. The 200th distinct id sends the batch at once.
    if (pendingOrder_.size() >= kMaxBatch) {
      flushNow();
    } else if (!batchTimer_.isActive()) {
      batchTimer_.start(std::chrono::milliseconds(kBatchWindowMs), [this] { flushNow(); });
    }
  }
  auto future = waiter->future();
  co_return co_await future;
}

void AvatarCacheService::flushNow() {
  batchTimer_.cancel();
  if (pendingOrder_.empty()) return;
  std::vector<std::string> ids = std::move(pendingOrder_);
  pendingOrder_.clear();
  std::vector<std::shared_ptr<Waiter>> waiters;
  waiters.reserve(ids.size());
  for (const auto& id : ids) waiters.push_back(pending_.at(id));
  pending_.clear();
  spawn(runBatch(std::move(ids), std::move(waiters)));
}

// Static, with ids and waiters passed by value, so it needs nothing from the service while it
// awaits the reply. ids[i] belongs to waiters[i].
Task<void> AvatarCacheService::runBatch(std::vector<std::string> ids,
                                        std::vector<std::shared_ptr<Waiter>> waiters) {
  std::map<std::string, Json> found;
  bool ok = false;
  try {
    SupabaseClient* client = profile_backend::client();
    if (!client) throw std::runtime_error("no backend");
    nlohmann::json params{{"p_user_ids", ids}};
    nlohmann::json reply = co_await client->rpc("get_public_avatars", params);
    if (!reply.is_array()) throw RecordFormatError("get_public_avatars: not a list");
    // One malformed row fails the whole batch, as ok is set only after the last row.
    for (const auto& row : reply) {
      if (!row.is_object() || !row.contains("user_id") || !row["user_id"].is_string())
        throw RecordFormatError("get_public_avatars: bad row");
      const auto& cfg = row.contains("avatar_config") ? row["avatar_config"] : nlohmann::json();
      if (!cfg.is_null() && !cfg.is_object())
        throw RecordFormatError("get_public_avatars: avatar_config is not a map");
      found[row["user_id"].get<std::string>()] =
          cfg.is_null() ? Json::object() : profile_backend::ordered(cfg);
    }
    ok = true;
  } catch (const std::exception& e) {
    debugLog("🖼️ AvatarCacheService: lote de {} falhou ({})", ids.size(), e.what());
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    if (waiters[i]->isCompleted()) continue;
    if (!ok) {
      waiters[i]->complete(std::nullopt);
      continue;
    }
    auto it = found.find(ids[i]);
    // An id the reply left out counts as having no avatar: its empty map is cached, while the
    // nullopt of a failed call is not.
    waiters[i]->complete(it == found.end() ? Json::object() : it->second);
  }
}

void AvatarCacheService::storeOther(const std::string& userId, const Json& config) {
  recency_.remove(userId);
  recency_.push_back(userId);
  memory_[userId] = Entry{config, DateTime::now().epochUs()};
  while (recency_.size() > kMaxOthers) {
    memory_.erase(recency_.front());
    recency_.pop_front();
  }
}

void AvatarCacheService::storeOwn(const std::string& userId, const Json& config) {
  recency_.remove(userId);
  memory_[userId] = Entry{config, DateTime::now().epochUs()};
}

void AvatarCacheService::saveConfigToDisk(const std::string& userId, const Json& config) {
  try {
    Json doc = Json::object();
    doc["c"] = config;
    doc["t"] = Clock::instance().nowMs();
    PreferencesStore::instance().setString(kDiskPrefix + userId, doc.dump());
  } catch (...) {
  }
}

// Text that does not parse, a missing stamp or a "c" that is no map all count as a miss, so the
// caller goes on to the backend.
std::optional<Json> AvatarCacheService::loadConfigFromDisk(const std::string& userId) {
  try {
    auto text = PreferencesStore::instance().getString(kDiskPrefix + userId);
    if (!text) return std::nullopt;
    Json doc = Json::parse(*text);
    auto t = json_kinds::optInteger(doc, "t");
    if (!t) return std::nullopt;
    if (Clock::instance().nowMs() - *t > kDiskLifetimeMs) {
      clearConfigFromDisk(userId);
      return std::nullopt;
    }
    const Json* c = json_kinds::present(doc, "c");
    if (!c || !c->is_object()) return std::nullopt;
    return *c;
  } catch (...) {
    return std::nullopt;
  }
}

void AvatarCacheService::clearConfigFromDisk(const std::string& userId) {
  try {
    PreferencesStore::instance().remove(kDiskPrefix + userId);
  } catch (...) {
  }
}

Task<bool> AvatarCacheService::saveOwnConfig(Json config) {
  try {
    auto own = profile_backend::currentUserId();
    SupabaseClient* client = profile_backend::client();
    if (!own || !client) co_return false;
    if (!config.is_object()) co_return false;
    auto query = client->from("user_profiles");
    query.update(nlohmann::json{{"avatar_config", profile_backend::plain(config)}})
        .eq("user_id", *own);
    // A throw here goes straight to the catch: the caches keep the previous config and no signal
    // goes out.
    co_await query.execute();
    storeOwn(*own, config);
    saveConfigToDisk(*own, config);
    ownChanged_.emit(*own);
    co_return true;
  } catch (const std::exception& e) {
    debugLog("🖼️ AvatarCacheService.saveOwnConfig falhou: {}", e.what());
  }
  co_return false;
}

// Writes an empty map to the backend and drops both cached copies instead of storing an empty one,
// so the next read of the own config asks the backend.
Task<bool> AvatarCacheService::removeOwnAvatar() {
  try {
    auto own = profile_backend::currentUserId();
    SupabaseClient* client = profile_backend::client();
    if (!own || !client) co_return false;
    auto query = client->from("user_profiles");
    query.update(nlohmann::json{{"avatar_config", nlohmann::json::object()}}).eq("user_id", *own);
    co_await query.execute();
    memory_.erase(*own);
    recency_.remove(*own);
    clearConfigFromDisk(*own);
    ownChanged_.emit(*own);
    co_return true;
  } catch (const std::exception& e) {
    debugLog("🖼️ AvatarCacheService.removeOwnAvatar falhou: {}", e.what());
  }
  co_return false;
}

}  // namespace pexaro
