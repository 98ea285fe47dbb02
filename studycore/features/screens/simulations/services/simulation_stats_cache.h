#pragma once
// Cached mock-exam statistics, in memory and in the preferences store.

#include <map>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

class SimulationStatsCache {
 public:
  static SimulationStatsCache& instance();

  void put(const std::string& key, Json value);
  const Json* get(const std::string& key) const;

  // Drops the individual, analytics and rivals entries (memory and stored); room and insight
  // entries stay. Never throws.
  void invalidateIndividual();

 private:
  std::map<std::string, Json> mem_;
};

}  // namespace pexaro
