#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "core/async/task.h"

namespace pexaro {

// One in-flight request per key: concurrent callers of run() with the same key share the first
// caller's work and all receive its result or its failure. The key is forgotten as soon as that
// work settles, so the next call starts afresh.
template <typename Key, typename T>
class SingleFlight {
 public:
  SingleFlight() : inFlight_(std::make_shared<Map>()) {}
  SingleFlight(const SingleFlight&) = delete;
  SingleFlight& operator=(const SingleFlight&) = delete;

  Task<T> run(Key key, std::function<Task<T>()> factory) {
    SharedTask<T> shared;
    if (auto it = inFlight_->find(key); it != inFlight_->end()) {
      shared = it->second;
    } else {
      std::weak_ptr<Map> weakMap = inFlight_;
      auto slot = std::make_shared<SharedTask<T>>();
      shared = SharedTask<T>(factory(), [weakMap, key, slot] {
        auto map = weakMap.lock();
        if (!map) return;
        auto found = map->find(key);
        if (found != map->end() && found->second.sameAs(*slot)) map->erase(found);
      });
      *slot = shared;
      inFlight_->emplace(key, shared);
      shared.start();
    }
    co_return co_await shared;
  }

  bool inFlight(const Key& key) const { return inFlight_->count(key) > 0; }
  std::size_t size() const { return inFlight_->size(); }

 private:
  using Map = std::map<Key, SharedTask<T>>;
  std::shared_ptr<Map> inFlight_;
};

}  // namespace pexaro
