#pragma once
// The hub's last page of each group, kept briefly in memory; every flow that changes the lists
// clears it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "features/screens/simulations/models/simulation_list_result.h"

namespace pexaro {

class SimulationListCache {
 public:
  static SimulationListCache& instance();

  // The page while its age is within the key's time to live (30 s "ongoing", else 300 s); an
  // older entry is removed.
  std::shared_ptr<const SimulationListResult> get(const std::string& key);
  void put(const std::string& key, std::shared_ptr<const SimulationListResult> page);
  void onSimulationFinished();
  void clear();

 private:
  struct Entry {
    std::shared_ptr<const SimulationListResult> page;
    int64_t storedAtMs = 0;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace pexaro
