/*
 * Serves statistics replies from a memory map backed by JSON text in the preferences store, with
 * typed get and put pairs that build a key and go through one shared read and one shared write. A
 * read tries memory, then the stored text, which it copies back into memory. A caller takes a
 * ticket before its request and hands it to the put, where the generation, the account and the
 * issue number decide whether the reply is kept. Invalidations advance the generation before
 * removing entries, so replies still on their way cannot bring old data back.
 */
#include "features/screens/simulations/services/simulation_stats_cache.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "core/auth/auth_service.h"
#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"

namespace pexaro {

namespace {

// Also matches kIndexKey, so a removal by this prefix takes the index list with it.
constexpr std::string_view kStatsPrefix = "sim_stats_";
// These must stay the beginnings of the keys built below. Room and insight keys are left out,
// which is how they survive invalidateIndividual.
constexpr std::array<std::string_view, 3> kIndividualStatsPrefixes{
    "sim_stats_individual_", "sim_stats_analytics_", "sim_stats_rivals_"};

bool statsCacheStartsWith(const std::string& key, std::string_view prefix) {
  return key.rfind(prefix, 0) == 0;
}

bool statsCacheIsIndividual(const std::string& key) {
  for (auto prefix : kIndividualStatsPrefixes)
    if (statsCacheStartsWith(key, prefix)) return true;
  return false;
}

std::string statsCacheDays(std::optional<int> days) {
  return days ? std::to_string(*days) : std::string("all");
}

std::string statsCacheSignedInUser() {
  try {
    auto user = SupabaseClient::instance().auth().currentUser();
    return user ? user->id : std::string();
  } catch (const std::exception&) {
    // A failed lookup counts as no account: the owner is the empty string, and entries written
    // under it match only while the owner is empty again.
    return {};
  }
}

}  // namespace

SimulationStatsCache::SimulationStatsCache() : ownerSource_(statsCacheSignedInUser) {}

SimulationStatsCache& SimulationStatsCache::instance() {
  // The initializer runs once, so the sign-out hook is registered a single time, on first use of
  // the cache.
  static SimulationStatsCache& cache = []() -> SimulationStatsCache& {
    static SimulationStatsCache c;
    // The keys are not per account: sign-out empties both levels.
    AuthService::addSignOutHook("sim_stats", [] { SimulationStatsCache::instance().clear(); });
    return c;
  }();
  return cache;
}

std::string SimulationStatsCache::individualKey() {
  return "sim_stats_individual_30";
}

// Each filter pair has its own entry: 30 days with source "enem" gives
// "sim_stats_analytics_30_enem", no filters give "sim_stats_analytics_all_all".
std::string SimulationStatsCache::analyticsKey(std::optional<int> days,
                                               std::optional<std::string_view> source) {
  return "sim_stats_analytics_" + statsCacheDays(days) + "_" +
         (source ? std::string(*source) : std::string("all"));
}

std::string SimulationStatsCache::rivalsKey(std::optional<int> days) {
  return "sim_stats_rivals_10_" + statsCacheDays(days);
}

std::string SimulationStatsCache::insightsKey(std::string_view roomId) {
  return "sim_stats_insights_" + std::string(roomId);
}

std::string SimulationStatsCache::roomKey(std::string_view roomId) {
  return "sim_stats_room_" + std::string(roomId);
}

void SimulationStatsCache::setOwnerSourceForTesting(std::function<std::string()> source) {
  // An empty function restores the signed-in lookup.
  ownerSource_ = source ? std::move(source) : std::function<std::string()>(statsCacheSignedInUser);
}

std::string SimulationStatsCache::owner() const {
  return ownerSource_ ? ownerSource_() : "";
}

// Issue numbers start at 1 and grow across all keys, so comparing two of them tells which request
// was started later.
SimulationStatsCache::Ticket SimulationStatsCache::ticket() {
  return Ticket{generation_, ++issued_, owner()};
}

SimulationStatsCache::Data SimulationStatsCache::getIndividual() {
  return read(individualKey(), kIndividualTtlSeconds);
}
void SimulationStatsCache::putIndividual(Json data, const std::optional<Ticket>& t) {
  write(individualKey(), std::move(data), false, t);
}
SimulationStatsCache::Data SimulationStatsCache::getAnalytics(
    std::optional<int> days, std::optional<std::string_view> source) {
  return read(analyticsKey(days, source), kAnalyticsTtlSeconds);
}
void SimulationStatsCache::putAnalytics(std::optional<int> days,
                                        std::optional<std::string_view> source, Json data,
                                        const std::optional<Ticket>& t) {
  write(analyticsKey(days, source), std::move(data), false, t);
}
SimulationStatsCache::Data SimulationStatsCache::getRivals(std::optional<int> days) {
  return read(rivalsKey(days), kAnalyticsTtlSeconds);
}
void SimulationStatsCache::putRivals(std::optional<int> days, Json data,
                                     const std::optional<Ticket>& t) {
  write(rivalsKey(days), std::move(data), false, t);
}
SimulationStatsCache::Data SimulationStatsCache::getInsights(std::string_view roomId) {
  return read(insightsKey(roomId), kRoomTtlSeconds);
}
void SimulationStatsCache::putInsights(std::string_view roomId, Json data,
                                       const std::optional<Ticket>& t) {
  write(insightsKey(roomId), std::move(data), true, t);
}
SimulationStatsCache::Data SimulationStatsCache::getRoom(std::string_view roomId) {
  return read(roomKey(roomId), kRoomTtlSeconds);
}
void SimulationStatsCache::putRoom(std::string_view roomId, Json data,
                                   const std::optional<Ticket>& t) {
  write(roomKey(roomId), std::move(data), true, t);
}

SimulationStatsCache::Data SimulationStatsCache::read(const std::string& key,
                                                      int64_t lifetimeSeconds) {
  const int64_t now = Clock::instance().nowMs();
  const int64_t lifetimeMs = lifetimeSeconds * 1000;
  const std::string me = owner();
  if (auto it = mem_.find(key); it != mem_.end()) {
    // The limit is inclusive: with a lifetime of 300 s, an entry 300000 ms old is served and one
    // 300001 ms old is not. An entry of another account is erased like an expired one, and the
    // stored copy then faces the same tests.
    if (it->second.owner == me && now - it->second.savedAtMs <= lifetimeMs) return it->second.data;
    mem_.erase(it);
  }
  try {
    auto& prefs = PreferencesStore::instance();
    auto text = prefs.getString(key);
    if (!text) return nullptr;
    // With exceptions off, broken text parses to a discarded value that is not an object, so the
    // pointers below stay null and the entry is removed as malformed.
    Json stored = Json::parse(*text, nullptr, false);
    const Json* savedAt = stored.is_object() ? json_kinds::present(stored, "saved_at") : nullptr;
    const Json* data = stored.is_object() ? json_kinds::present(stored, "data") : nullptr;
    const Json* who = stored.is_object() ? json_kinds::present(stored, "owner") : nullptr;
    const bool wellFormed = savedAt && savedAt->is_number_integer() && data && data->is_object() &&
                            (who == nullptr || who->is_string());
    const std::string storedOwner = who ? who->get<std::string>() : std::string();
    // The order matters: the short circuit keeps savedAt from being dereferenced when it is
    // missing.
    if (!wellFormed || storedOwner != me || now - savedAt->get<int64_t>() > lifetimeMs) {
      prefs.remove(key);
      return nullptr;
    }
    auto shared = std::make_shared<const Json>(*data);
    // The original save time is kept, so reloading does not extend the lifetime: an entry saved
    // 200 s ago with 300 s to live expires 100 s from now. Issue number 0 lets any later put
    // replace it.
    mem_[key] = Entry{shared, savedAt->get<int64_t>(), me, 0};
    debugLog("💾 hit (disco) {}", key);
    return shared;
  } catch (const std::exception& e) {
    debugLog("⚠️ leitura falhou ({}): {}", key, e.what());
  }
  return nullptr;
}

void SimulationStatsCache::write(const std::string& key, Json data, bool indexed,
                                 const std::optional<Ticket>& t) {
  // Asked again at write time, since the account may have changed while the request was running.
  const std::string me = owner();
  // A reply asked for before an invalidation or a change of account is not stored.
  if (t && (t->generation != generation_ || t->owner != me)) return;
  // A slow reply to an older request does not replace a newer one.
  const uint64_t issued = t ? t->issued : ++issued_;
  // If tickets 5 and 6 are out and 6 is put first, the put with 5 stops here. A put without a
  // ticket draws a fresh number and so passes.
  if (auto it = mem_.find(key); it != mem_.end() && it->second.issued > issued) return;
  const int64_t now = Clock::instance().nowMs();
  auto shared = std::make_shared<const Json>(std::move(data));
  // Memory is filled before the store is tried, so a reply that is too large or fails to be
  // written is still served from memory.
  mem_[key] = Entry{shared, now, me, issued};
  try {
    Json stored = Json::object();
    stored["saved_at"] = now;
    stored["data"] = *shared;
    stored["owner"] = me;
    // Throws on strings that are not valid UTF-8; the catch below logs it.
    std::string text = stored.dump();
    // The cap counts characters, not bytes: accented names take two bytes each.
    if (static_cast<std::size_t>(g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size()))) >
        kMaxStoredChars) {
      debugLog("⚠️ entrada grande demais, só em memória ({})", key);
      return;
    }
    PreferencesStore::instance().setString(key, text);
    if (indexed) touchIndex(key);
  } catch (const std::exception& e) {
    debugLog("⚠️ escrita falhou ({}): {}", key, e.what());
  }
}

// The list runs from the oldest write to the newest. Writing a key moves it to the end, reading
// does not, and a 25th key evicts the one at the front from both levels.
void SimulationStatsCache::touchIndex(const std::string& key) {
  auto& prefs = PreferencesStore::instance();
  auto index = prefs.getStringList(kIndexKey).value_or(std::vector<std::string>{});
  std::erase(index, key);
  index.push_back(key);
  while (index.size() > kIndexLimit) {
    // Copied first, because the erase below would invalidate a reference to it.
    std::string evicted = index.front();
    index.erase(index.begin());
    mem_.erase(evicted);
    prefs.remove(evicted);
  }
  prefs.setStringList(kIndexKey, index);
}

void SimulationStatsCache::removeStored(const std::function<bool(const std::string&)>& test,
                                        const char* failure) {
  try {
    auto& prefs = PreferencesStore::instance();
    for (const auto& key : prefs.keys())
      if (test(key)) prefs.remove(key);
    if (auto index = prefs.getStringList(kIndexKey)) {
      // The same test filters the index, so removed entries do not use up its places.
      std::erase_if(*index, test);
      prefs.setStringList(kIndexKey, *index);
    }
  } catch (const std::exception& e) {
    debugLog("{}{}", failure, e.what());
  }
}

// The generation stays as it is, so a reply already requested can still refill the key.
void SimulationStatsCache::drop(const std::string& key) {
  mem_.erase(key);
  removeStored([&key](const std::string& k) { return k == key; });
}

void SimulationStatsCache::invalidateIndividual() {
  ++generation_;
  std::erase_if(mem_, [](const auto& entry) { return statsCacheIsIndividual(entry.first); });
  removeStored(statsCacheIsIndividual);
}

void SimulationStatsCache::invalidateRoom(std::string_view roomId) {
  // One counter covers all keys, so pending replies for other rooms are refused too.
  ++generation_;
  const std::string room = roomKey(roomId);
  const std::string insights = insightsKey(roomId);
  mem_.erase(room);
  mem_.erase(insights);
  removeStored([&](const std::string& k) { return k == room || k == insights; },
               "⚠️ remoção falhou: ");
}

void SimulationStatsCache::onSimulationDeleted(const std::optional<std::string>& roomId) {
  if (roomId) invalidateRoom(*roomId);
  invalidateIndividual();
}

// Stored entries remain, and the next read loads them again if still valid.
void SimulationStatsCache::clearMemory() {
  ++generation_;
  mem_.clear();
}

void SimulationStatsCache::clear() {
  ++generation_;
  mem_.clear();
  removeStored([](const std::string& k) { return statsCacheStartsWith(k, kStatsPrefix); });
  // Kept apart from the removal above, so the index is emptied even if that failed.
  try {
    PreferencesStore::instance().setStringList(kIndexKey, {});
  } catch (const std::exception& e) {
    debugLog("⚠️ limpeza falhou: {}", e.what());
  }
}

}  // namespace pexaro
