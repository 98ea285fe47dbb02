#pragma once
// One page of the user's mock exams in a hub group, with the group's total on the server.

#include <cstdint>
#include <optional>
#include <vector>

#include "features/screens/simulations/models/simulation_list_item.h"

namespace pexaro {

struct SimulationListResult {
  std::vector<SimulationListItem> items;
  std::optional<int64_t> total;

  bool operator==(const SimulationListResult&) const = default;
};

}  // namespace pexaro
