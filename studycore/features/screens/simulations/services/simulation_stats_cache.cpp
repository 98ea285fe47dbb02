#include "features/screens/simulations/services/simulation_stats_cache.h"

#include <array>
#include <exception>
#include <string_view>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"

namespace pexaro {

namespace {

constexpr std::array<std::string_view, 3> kIndividualStatsPrefixes{
    "sim_stats_individual_", "sim_stats_analytics_", "sim_stats_rivals_"};

bool statsCacheIsIndividual(const std::string& key) {
  for (auto prefix : kIndividualStatsPrefixes)
    if (key.rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace

SimulationStatsCache& SimulationStatsCache::instance() {
  static SimulationStatsCache cache;
  return cache;
}

void SimulationStatsCache::put(const std::string& key, Json value) {
  mem_[key] = std::move(value);
  try {
    PreferencesStore::instance().setString(key, mem_[key].dump());
  } catch (const std::exception& e) {
    debugLog("📝 SimulationStatsCache.put: {}", e.what());
  }
}

const Json* SimulationStatsCache::get(const std::string& key) const {
  auto it = mem_.find(key);
  return it == mem_.end() ? nullptr : &it->second;
}

void SimulationStatsCache::invalidateIndividual() {
  std::erase_if(mem_, [](const auto& entry) { return statsCacheIsIndividual(entry.first); });
  try {
    auto& prefs = PreferencesStore::instance();
    for (const auto& key : prefs.keys())
      if (statsCacheIsIndividual(key)) prefs.remove(key);
  } catch (const std::exception& e) {
    debugLog("📝 SimulationStatsCache.invalidateIndividual: {}", e.what());
  }
}

}  // namespace pexaro
