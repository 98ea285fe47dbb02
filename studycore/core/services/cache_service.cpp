/*
 * Keeps JSON values with their write time in one persistent box, together with refresh marks and
 * the id of the user the data belongs to. Key prefixes tell entries and marks apart. Access goes
 * through box(), whose first call opens the store, brings over entries from the preferences and
 * drops expired ones. Standard exceptions from the box are logged and read as a miss or a skipped
 * write, so callers need no error handling of their own.
 */
#include "core/services/cache_service.h"

#include <vector>

#include "core/crypto/digest.h"
#include "core/db/box_json.h"
#include "core/db/box_store.h"
#include "core/json/json_reader.h"
#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/time/clock.h"

namespace pexaro {

namespace {

constexpr const char* kBoxName = "app_cache";
constexpr const char* kEntryPrefix = "cache_";
constexpr const char* kRefreshPrefix = "last_refresh_";
constexpr const char* kOwnerKey = "owner_uid";
constexpr const char* kMigratedFlag = "cache_migrated_hive_v1";

// The open box is shared by all CacheService objects, which is why const methods can change what
// is stored.
std::shared_ptr<Box>& handle() {
  static std::shared_ptr<Box> box;
  return box;
}

int64_t nowMs() {
  return Clock::instance().nowMs();
}

bool startsWith(const std::string& s, std::string_view p) {
  return s.rfind(p, 0) == 0;
}
bool endsWith(const std::string& s, std::string_view p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Builds the stored map: "t" is the write time and "l" the lifetime, both in milliseconds. The
// value sits under kind, "d" for a box value or "j" for JSON text, and getJson picks its decoding
// by which key it finds.
BoxValue entry(int64_t t, int64_t l, const char* kind, BoxValue v) {
  return BoxValue(BoxValue::Map{{"t", BoxValue(t)}, {"l", BoxValue(l)}, {kind, std::move(v)}});
}

void logFailure(const char* what, const std::exception& e) {
  debugLog(std::string("🗄️ CacheService.") + what + " failed: " + e.what());
}

}  // namespace

Box& CacheService::box() {
  auto& h = handle();
  // A box that was closed meanwhile is fetched again, which also repeats the migration check and
  // the prune.
  if (h && h->isOpen()) return *h;
  BoxStore& store = BoxStore::instance();
  store.init(BoxStore::defaultDirectory());
  std::shared_ptr<Box> b =
      store.isBoxOpen(kBoxName) ? store.box(kBoxName) : store.openBox(kBoxName);
  // Migration comes before the prune so that old entries which have already expired are removed in
  // the same pass.
  migrateFromPreferences(*b);
  prune(*b);
  // Stored last: if opening throws, the handle stays as it was and the next call tries again.
  h = b;
  return *h;
}

void CacheService::migrateFromPreferences(Box& box) {
  try {
    PreferencesStore& prefs = PreferencesStore::instance();
    if (prefs.getBool(kMigratedFlag).value_or(false)) return;
    for (const std::string& key : prefs.keys()) {
      if (startsWith(key, kRefreshPrefix)) {
        if (auto mark = prefs.getInt(key)) box.put(key, BoxValue(*mark));
        prefs.remove(key);
      } else if (startsWith(key, kEntryPrefix) && endsWith(key, "_timestamp")) {
        prefs.remove(key);
      } else if (startsWith(key, kEntryPrefix)) {
        auto text = prefs.getString(key);
        auto stamp = prefs.getInt(key + "_timestamp");
        prefs.remove(key);
        prefs.remove(key + "_timestamp");
        // Without a stamp the age of an entry cannot be judged, so it is dropped like one without
        // text.
        if (!text || !stamp) continue;
        Json decoded = parseOrderedJsonOrDiscarded(*text);
        if (decoded.is_discarded()) continue;
        BoxValue stored;
        try {
          stored = boxFromJson(decoded);
        } catch (const BoxEncodeException&) {
          continue;  // like text that is not JSON: the key is dropped
        }
        // The original stamp is kept, so a migrated entry goes on ageing instead of starting
        // afresh.
        box.put(key, BoxValue(BoxValue::Map{{"d", std::move(stored)},
                                            {"t", BoxValue(*stamp)},
                                            {"l", BoxValue(kDefaultLifetimeMs)}}));
      }
    }
    // Set last, so an exception midway leaves the flag unset and the next opening takes up the
    // keys that remain.
    prefs.setBool(kMigratedFlag, true);
  } catch (const std::exception& e) {
    logFailure("migration", e);
  }
}

void CacheService::prune(Box& box) {
  try {
    int64_t now = nowMs();
    // Keys are gathered first and removed in one call, so the box does not change during the walk.
    std::vector<std::string> doomed;
    for (const auto& key : box.keys()) {
      if (!startsWith(key, kEntryPrefix)) continue;
      auto v = box.get(key);
      if (!v || !v->isMap()) {
        doomed.push_back(key);
        continue;
      }
      const BoxValue* t = v->find("t");
      const BoxValue* l = v->find("l");
      // An entry is still kept at exactly its lifetime: with l = 60000 and t = 100000 it stays at
      // 160000 and goes at 160001. One without integer times is left alone here; getJson removes
      // it if "t" is the bad one.
      if (t && l && t->isInt() && l->isInt() && l->asInt() < now - t->asInt()) {
        doomed.push_back(key);
      }
    }
    if (!doomed.empty()) box.removeAll(doomed);
  } catch (const std::exception& e) {
    logFailure("prune", e);
  }
}

std::optional<Json> CacheService::getJson(const std::string& key,
                                          std::chrono::milliseconds maxAge) const {
  try {
    Box& b = box();
    const std::string k = kEntryPrefix + key;
    auto v = b.get(k);
    if (!v || !v->isMap()) return std::nullopt;
    const BoxValue* t = v->find("t");
    if (t == nullptr || !t->isInt()) {
      b.remove(k);
      return std::nullopt;
    }
    // The caller's maxAge decides here, not the stored lifetime, which only prune reads. An entry
    // saved for an hour is thus deleted when a caller asks for at most five minutes and it is six
    // minutes old.
    if (maxAge.count() < nowMs() - t->asInt()) {
      b.remove(k);
      return std::nullopt;
    }
    if (const BoxValue* j = v->find("j")) {
      if (!j->isString()) return std::nullopt;
      return parseOrderedJson(j->asString());
    }
    const BoxValue* d = v->find("d");
    // A map with neither value key yields JSON null, which differs from nullopt: null is a hit,
    // nullopt a miss.
    return d ? jsonFromBox(*d) : Json(nullptr);
  } catch (const std::exception& e) {
    logFailure("get", e);
    return std::nullopt;
  }
}

void CacheService::set(const Json& value, const std::string& key,
                       std::chrono::milliseconds lifetime) const {
  // Opening has its own try block, so that a box that cannot be opened ends the call at once
  // instead of reaching the text fallback.
  Box* b = nullptr;
  try {
    b = &box();
  } catch (const std::exception& e) {
    logFailure("set", e);
    return;
  }
  const std::string k = kEntryPrefix + key;
  // Read once, so both attempts below carry the same write time.
  const int64_t t = nowMs();
  try {
    b->put(k, entry(t, lifetime.count(), "d", boxFromJson(value)));
    return;
  } catch (const BoxEncodeException&) {
    // Not encodable as a box value: keep it as JSON text instead.
  } catch (const std::exception& e) {
    logFailure("set", e);
    return;
  }
  try {
    b->put(k, entry(t, lifetime.count(), "j", BoxValue(value.dump())));
  } catch (const std::exception& e) {
    logFailure("set", e);
  }
}

void CacheService::clear(const std::string& key) const {
  try {
    box().remove(kEntryPrefix + key);
  } catch (const std::exception& e) {
    logFailure("clear", e);
  }
}

void CacheService::clearAll() const {
  try {
    Box& b = box();
    std::vector<std::string> doomed;
    for (const auto& k : b.keys()) {
      // Only entries match, so refresh marks and the owner id survive, unlike in wipeAll.
      if (startsWith(k, kEntryPrefix)) doomed.push_back(k);
    }
    if (!doomed.empty()) b.removeAll(doomed);
  } catch (const std::exception& e) {
    logFailure("clearAll", e);
  }
}

std::set<std::string> CacheService::getAllKeys() const {
  try {
    // These are raw keys: entries still carry their prefix, and refresh marks and the owner key
    // are among them.
    auto keys = box().keys();
    return {keys.begin(), keys.end()};
  } catch (const std::exception& e) {
    logFailure("getAllKeys", e);
    return {};
  }
}

std::optional<int64_t> CacheService::getAgeInMinutes(const std::string& key) const {
  try {
    auto v = box().get(kEntryPrefix + key);
    if (!v || !v->isMap()) return std::nullopt;
    const BoxValue* t = v->find("t");
    if (t == nullptr || !t->isInt()) return std::nullopt;
    // Whole minutes, rounded down: 119,999 ms gives 1. Expired entries still report their age and
    // are not removed.
    return (nowMs() - t->asInt()) / 60'000;
  } catch (const std::exception& e) {
    logFailure("getAgeInMinutes", e);
    return std::nullopt;
  }
}

bool CacheService::canRefresh(const std::string& key) const {
  try {
    auto v = box().get(kRefreshPrefix + key);
    // A missing or non-integer mark counts as never refreshed.
    if (!v || !v->isInt()) return true;
    return nowMs() - v->asInt() >= kRefreshIntervalMs;
  } catch (const std::exception& e) {
    logFailure("canRefresh", e);
    // A failing box allows the refresh, so cache trouble cannot block the user from loading new
    // data.
    return true;
  }
}

void CacheService::markRefreshed(const std::string& key) const {
  try {
    box().put(kRefreshPrefix + key, BoxValue(nowMs()));
  } catch (const std::exception& e) {
    logFailure("markRefreshed", e);
  }
}

int64_t CacheService::getSecondsUntilNextRefresh(const std::string& key) const {
  try {
    auto v = box().get(kRefreshPrefix + key);
    if (!v || !v->isInt()) return 0;
    int64_t remaining = v->asInt() + kRefreshIntervalMs - nowMs();
    // Whole seconds, rounded down, so 1,500 ms left gives 1; a time already past gives 0 rather
    // than a negative number.
    return remaining <= 0 ? 0 : remaining / 1000;
  } catch (const std::exception& e) {
    logFailure("getSecondsUntilNextRefresh", e);
    return 0;
  }
}

std::string CacheService::digest(const std::string& text) {
  // Keeps the first 16 hex digits, which is 64 of the 160 bits of SHA-1.
  return sha1Hex(text).substr(0, 16);
}

void CacheService::ensureOwner(const std::optional<std::string>& userId) {
  // Having no user id leaves the box untouched, so the same user finds the cache again after
  // signing back in.
  if (!userId || userId->empty()) return;
  try {
    Box& b = box();
    auto owner = b.get(kOwnerKey);
    if (owner && owner->isString() && owner->asString() == *userId) return;
    // A different owner empties the whole box, refresh marks included; a box without an owner is
    // taken over as it is. The new id must be written after the clear, which would otherwise erase
    // it.
    if (owner) b.clear();
    b.put(kOwnerKey, BoxValue(*userId));
  } catch (const std::exception& e) {
    logFailure("ensureOwner", e);
  }
}

void CacheService::wipeAll() {
  try {
    // The owner id goes too, so the next ensureOwner claims the empty box without clearing it
    // again.
    box().clear();
  } catch (const std::exception& e) {
    logFailure("wipeAll", e);
  }
}

void CacheService::warmUp() {
  try {
    // Opening the box early moves the cost of migration and pruning here, away from the first
    // read.
    box();
  } catch (const std::exception& e) {
    logFailure("warmUp", e);
  }
}

void CacheService::resetForTesting() {
  // Only the shared handle is dropped; the box itself is not closed here, and the next access asks
  // the store for it again.
  handle().reset();
}

}  // namespace pexaro
