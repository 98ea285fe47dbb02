#pragma once
// One page of the user's mock exams in a hub group, with the group's total.

#include <cstdint>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

struct SimulationListResult {
  std::vector<Json> items;
  int64_t total = 0;

  bool operator==(const SimulationListResult&) const = default;
};

}  // namespace pexaro
