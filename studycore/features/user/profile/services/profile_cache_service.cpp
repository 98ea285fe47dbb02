/*
 * Stores profile replies as timestamped JSON text in the preferences store and judges their age
 * when they are read back. Reading removes entries that are expired or malformed, and writing
 * refuses replies that report a failure. Other users' showcases also pass through a list ordered
 * by last write, which decides whose entries are evicted. Storage errors on the write and wipe
 * paths are logged or swallowed, so callers carry on without a cache.
 */
#include "features/user/profile/services/profile_cache_service.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"

namespace pexaro {

// With the own showcase policy of 120 and 86,400 seconds, an age of 119 s is fresh, exactly 120 s
// is stale and exactly 86,400 s is expired.
CacheFreshness CachePolicy::evaluate(const DateTime& cachedAt) const {
  int64_t ageUs = DateTime::now().epochUs() - cachedAt.epochUs();
  if (ageUs < freshSeconds * 1'000'000) return CacheFreshness::fresh;
  if (ageUs < staleSeconds * 1'000'000) return CacheFreshness::stale;
  return CacheFreshness::expired;
}

ProfileCacheService& ProfileCacheService::instance() {
  static ProfileCacheService s;
  return s;
}

// The user goes in as given, so callers must use one spelling per user or the entries will not be
// found again.
std::string ProfileCacheService::key(const std::string& kind, const std::string& user) {
  return "profile_cache_v2_" + kind + "_" + user;
}

// A missing "found" is accepted, but one that is present must be the boolean true. An "error" key
// rejects the reply even when its value is null.
bool ProfileCacheService::isCacheable(const Json& data) {
  if (!data.is_object() || data.empty()) return false;
  if (auto it = data.find("found"); it != data.end() && !(it->is_boolean() && it->get<bool>()))
    return false;
  return !data.contains("error");
}

// Swallows everything because read() also calls it from inside its catch handler, where a second
// exception would escape to the caller.
void ProfileCacheService::safeRemove(const std::string& k) {
  try {
    PreferencesStore::instance().remove(k);
  } catch (...) {
  }
}

std::optional<CachedPayload> ProfileCacheService::read(const std::string& kind,
                                                       const std::string& user,
                                                       const CachePolicy& policy) {
  const std::string k = key(kind, user);
  auto text = PreferencesStore::instance().getString(k);
  if (!text) return std::nullopt;
  try {
    Json entry = Json::parse(*text);
    if (!entry.is_object()) throw RecordFormatError("entrada não é objeto");
    auto at = entry.find("cached_at");
    // A missing or unreadable time counts as a miss and leaves the entry in place, unlike the
    // throws here, which end in its removal.
    if (at == entry.end() || !at->is_string()) return std::nullopt;
    auto cachedAt = DateTime::parseIso(at->get_ref<const std::string&>(), true);
    if (!cachedAt) return std::nullopt;
    CacheFreshness freshness = policy.evaluate(*cachedAt);
    if (freshness == CacheFreshness::expired) {
      safeRemove(k);
      return std::nullopt;
    }
    auto data = entry.find("data");
    if (data == entry.end() || !data->is_object()) throw RecordFormatError("\"data\" ausente");
    return CachedPayload{*data, *cachedAt, freshness};
  } catch (const std::exception& e) {
    debugLog("Falha ao ler cache {}/{}: {}", kind, user, e.what());
    safeRemove(k);
    return std::nullopt;
  }
}

void ProfileCacheService::write(const std::string& kind, const std::string& user,
                                const Json& data) {
  // A refused reply leaves the earlier entry untouched, so a failed lookup does not wipe a good
  // copy.
  if (!isCacheable(data)) {
    debugLog("Ignorando gravação não-cacheável em {}/{}", kind, user);
    return;
  }
  try {
    Json entry = Json::object();
    entry["cached_at"] = DateTime::now().toLocal().toIso();
    entry["data"] = data;
    PreferencesStore::instance().setString(key(kind, user), entry.dump());
  } catch (const std::exception& e) {
    debugLog("Falha ao gravar cache {}/{}: {}", kind, user, e.what());
  }
}

void ProfileCacheService::writeOtherProfile(const std::string& user, const Json& data) {
  write("showcase", user, data);
  try {
    auto& prefs = PreferencesStore::instance();
    auto list = prefs.getStringList(kLruKey).value_or(std::vector<std::string>{});
    // The list runs from oldest to newest write. Taking the name out before appending moves it to
    // the end without a duplicate: a, b, c with b written again becomes a, c, b.
    if (auto it = std::find(list.begin(), list.end(), user); it != list.end()) list.erase(it);
    list.push_back(user);
    // With five names held, a sixth pushes out the front one. Its breakdown goes along with its
    // showcase, since nothing else here limits how many breakdowns stay on disk.
    while (list.size() > kMaxOthers) {
      std::string oldest = list.front();
      list.erase(list.begin());
      safeRemove(key("showcase", oldest));
      safeRemove(key("breakdown", oldest));
      debugLog("♻️ evict disco: {}", oldest);
    }
    prefs.setStringList(kLruKey, list);
  } catch (const std::exception& e) {
    debugLog("Falha ao atualizar LRU: {}", e.what());
  }
}

void ProfileCacheService::invalidateUser(const std::string& user) {
  safeRemove(key("showcase", user));
  safeRemove(key("breakdown", user));
}

void ProfileCacheService::clearAll() {
  try {
    auto& prefs = PreferencesStore::instance();
    std::size_t n = 0;
    // kLruKey starts with the same prefix, so the list is wiped together with the entries it
    // names.
    for (const auto& k : prefs.keys())
      if (k.rfind(kPrefix, 0) == 0) {
        safeRemove(k);
        ++n;
      }
    debugLog("🗑️ cache de disco limpo ({} chaves)", n);
  } catch (const std::exception& e) {
    debugLog("Falha ao limpar cache: {}", e.what());
  }
}

}  // namespace pexaro
