#include "features/screens/simulations/services/simulation_list_cache.h"

#include "core/time/clock.h"

namespace pexaro {

SimulationListCache& SimulationListCache::instance() {
  static SimulationListCache cache;
  return cache;
}

std::shared_ptr<const SimulationListResult> SimulationListCache::get(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  const int64_t ttlMs = key == "ongoing" ? 30'000 : 300'000;
  if (Clock::instance().nowMs() - it->second.storedAtMs <= ttlMs) return it->second.page;
  entries_.erase(it);
  return nullptr;
}

void SimulationListCache::put(const std::string& key,
                              std::shared_ptr<const SimulationListResult> page) {
  entries_[key] = Entry{std::move(page), Clock::instance().nowMs()};
}

void SimulationListCache::onSimulationFinished() {
  entries_.erase("ongoing");
  entries_.erase("finished");
}

void SimulationListCache::clear() {
  entries_.clear();
}

}  // namespace pexaro
