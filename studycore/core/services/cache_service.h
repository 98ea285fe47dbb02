#pragma once
// The app-wide time-to-live cache in the box "app_cache", bound to one signed-in user. Entries
// carry their write time and lifetime; manual refreshes are throttled to one per 30 s per key.
// The box is local SQLite on the main loop, so every operation completes before it returns; none
// reports a failure to its caller.

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

class Box;

class CacheService {
 public:
  static constexpr int64_t kDefaultLifetimeMs = 86'400'000;
  static constexpr int64_t kRefreshIntervalMs = 30'000;

  // The stored value converted by `convert`, or none when absent, too old, or on any failure
  // (the conversion's included).
  template <typename T>
  std::optional<T> get(const std::string& key, std::chrono::milliseconds maxAge,
                       const std::function<T(const Json&)>& convert) const {
    auto v = getJson(key, maxAge);
    if (!v) return std::nullopt;
    try {
      return convert(*v);
    } catch (...) {
      return std::nullopt;
    }
  }
  std::optional<Json> getJson(const std::string& key, std::chrono::milliseconds maxAge) const;

  void set(
      const Json& value, const std::string& key,
      std::chrono::milliseconds lifetime = std::chrono::milliseconds(kDefaultLifetimeMs)) const;
  void clear(const std::string& key) const;
  void clearAll() const;
  std::set<std::string> getAllKeys() const;
  std::optional<int64_t> getAgeInMinutes(const std::string& key) const;

  bool canRefresh(const std::string& key) const;
  void markRefreshed(const std::string& key) const;
  int64_t getSecondsUntilNextRefresh(const std::string& key) const;

  // First 16 lower-case hex characters of the SHA-1 of the text.
  static std::string digest(const std::string& text);
  static void ensureOwner(const std::optional<std::string>& userId);
  static void wipeAll();
  static void warmUp();

  // Forgets the process-wide box handle (tests only).
  static void resetForTesting();

 private:
  // Opens the box on first use (migration and prune run then); throws on failure.
  static Box& box();
  static void migrateFromPreferences(Box& box);
  static void prune(Box& box);
};

// A small in-memory map that keeps the most recently used entries up to a fixed capacity.
template <typename K, typename V>
class MemoCache {
 public:
  explicit MemoCache(size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

  const V& putIfAbsent(const K& key, const std::function<V()>& compute);
  size_t size() const { return order_.size(); }
  bool contains(const K& key) const { return index_.count(key) != 0; }
  void clear() {
    order_.clear();
    index_.clear();
  }

 private:
  size_t capacity_;
  std::list<std::pair<K, V>> order_;  // oldest first
  std::map<K, typename std::list<std::pair<K, V>>::iterator> index_;
};

template <typename K, typename V>
const V& MemoCache<K, V>::putIfAbsent(const K& key, const std::function<V()>& compute) {
  auto it = index_.find(key);
  if (it != index_.end()) {
    order_.splice(order_.end(), order_, it->second);
    return it->second->second;
  }
  order_.emplace_back(key, compute());
  index_[key] = std::prev(order_.end());
  while (order_.size() > capacity_) {
    index_.erase(order_.front().first);
    order_.pop_front();
  }
  return order_.back().second;
}

}  // namespace pexaro
